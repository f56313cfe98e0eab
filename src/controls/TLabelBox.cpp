#include "TLabelBox.h"

#include <QLineEdit>
#include <QPushButton>

TLabelBox::TLabelBox(QWidget* owner, std::function<void(const QString&)> store)
    : ValuePopup(owner, QSize(127, 45), QStringLiteral("Label")), Edit1(new QLineEdit(QStringLiteral("Label"), this)),
      m_store(std::move(store))
{
    setObjectName(QStringLiteral("LabelBox"));
    Edit1->setAccessibleName(QStringLiteral("Label"));
    placeEntry(Edit1);
    setTabOrder(Edit1, Button1);
    // Enter in the text is a click on OK.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
}

void TLabelBox::showEvent(QShowEvent* event)
{
    ValuePopup::showEvent(event);
    // A label is typed at once, its old text selected.
    Edit1->setFocus(Qt::PopupFocusReason);
    Edit1->selectAll();
}

void TLabelBox::done(int result)
{
    if (m_store && result == Accepted)
        m_store(Edit1->text());
    ValuePopup::done(result);
}
