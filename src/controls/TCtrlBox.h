#pragma once

#include "ValuePopup.h"

#include <functional>

class QSpinBox;

// Controller-number popup. On every close (OK is the only way out) the
// number goes to `store`.
class TCtrlBox : public ValuePopup
{
    Q_OBJECT
public:
    TCtrlBox(QWidget* owner, std::function<void(int)> store);

    QSpinBox* SpinEdit1;

    void done(int result) override;

private:
    std::function<void(int)> m_store;
};
