#pragma once

#include "ValuePopup.h"

#include <functional>

class QSpinBox;

// Controller-number popup. OK hands the number to `store`; Escape stores
// nothing.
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
