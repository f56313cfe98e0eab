/*
 * Lays out the shared popup frame: caption along the top, OK at the bottom right, and a subclass's
 * entry at the bottom left via placeEntry; OK accepts the dialog.
 */
#include "ValuePopup.h"

#include <QLabel>
#include <QPushButton>

ValuePopup::ValuePopup(QWidget* owner, const QSize& clientSize, const QString& designCaption)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(designCaption, this)), Button1(new QPushButton(QStringLiteral("OK"), this))
{
    setModal(true);
    // The dialog survives closing, so its fields can still be read after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(clientSize);
    setStyleSheet(QStringLiteral("ValuePopup, TCtrlBox, TValBox, TLabelBox { border: 1px solid #3a3f47; }"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    Label1->setGeometry(4, 2, clientSize.width() - 8, 14);
    // A 41x25 button 4 pixels from the right and 3 from the bottom: in a 127x46 popup it sits at
    // (82, 18).
    Button1->setGeometry(clientSize.width() - 41 - 4, clientSize.height() - 25 - 3, 41, 25);
    // Enter in a number field must not close the popup.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &ValuePopup::Button1Click);
}

void ValuePopup::Button1Click()
{
    accept();
}

void ValuePopup::showEvent(QShowEvent* event)
{
    // Example: a caption 150 pixels wide needs 158 > 127, so the popup widens to 158, the label to
    // 150 and the button moves to x 113.
    const int needed = Label1->sizeHint().width() + 8;
    if (needed > width()) {
        setFixedWidth(needed);
        Label1->resize(needed - 8, Label1->height());
        Button1->move(needed - Button1->width() - 4, Button1->y());
    }
    QDialog::showEvent(event);
}

void ValuePopup::placeEntry(QWidget* entry)
{
    // 73x22 entry 3 pixels from the bottom: in a 46-high popup it sits at y 21.
    entry->setGeometry(4, height() - 22 - 3, 73, 22);
}
