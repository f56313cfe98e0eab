/*
 * Controller-number popup: a 0..126 spin edit below the caption, whose value reaches the store
 * callback only when the popup is accepted.
 */
#include "TCtrlBox.h"

#include <QPushButton>
#include <QSpinBox>

TCtrlBox::TCtrlBox(QWidget* owner, std::function<void(int)> store)
    : ValuePopup(owner, QSize(127, 46), QStringLiteral("Controller")), SpinEdit1(new QSpinBox(this)),
      m_store(std::move(store))
{
    setObjectName(QStringLiteral("CtrlBox"));
    SpinEdit1->setRange(0, 126);
    SpinEdit1->setAccessibleName(QStringLiteral("Controller"));
    placeEntry(SpinEdit1);
    // Tab moves from OK to the number.
    setTabOrder(Button1, SpinEdit1);
}

void TCtrlBox::done(int result)
{
    // With an empty store, OK stores nothing.
    if (m_store && result == Accepted)
        m_store(SpinEdit1->value());
    ValuePopup::done(result);
}
