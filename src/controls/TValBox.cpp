/*
 * Value popup with a 0..126 spin edit that the caller reads after exec returns Accepted; it stores
 * nothing itself.
 */
#include "TValBox.h"

#include <QPushButton>
#include <QSpinBox>

TValBox::TValBox(QWidget* owner)
    : ValuePopup(owner, QSize(125, 47), QStringLiteral("Value")), SpinEdit1(new QSpinBox(this))
{
    setObjectName(QStringLiteral("ValBox"));
    SpinEdit1->setRange(0, 126);
    SpinEdit1->setAccessibleName(QStringLiteral("Value"));
    placeEntry(SpinEdit1);
    setTabOrder(Button1, SpinEdit1);
}
