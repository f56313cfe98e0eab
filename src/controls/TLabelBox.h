#pragma once

#include "ValuePopup.h"

#include <functional>

class QLineEdit;

// Channel-label popup. It opens with the keyboard in the text; Enter is OK
// and hands the text to `store` (which cuts it to 30 characters); Escape
// stores nothing.
class TLabelBox : public ValuePopup
{
    Q_OBJECT
public:
    TLabelBox(QWidget* owner, std::function<void(const QString&)> store);

    QLineEdit* Edit1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(const QString&)> m_store;
};
