/*
 * Shows the remote control settings: three check boxes that each emit choicesChanged with the full
 * current Choices, plus a state line, a read-only address field, its QR code and a count of
 * connected pages. The owner pushes state back with setChoices (signals blocked), showRunning or
 * showStopped, and showClients. It starts in the stopped state with zero pages.
 */
#include "TRemoteBox.h"

#include "QrCodeImage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The rendered code image is scaled by this factor; for example, a 29-pixel image becomes 116
// pixels.
constexpr int QrModulePixels = 4;
} // namespace

TRemoteBox::TRemoteBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Remote Control"));
    auto* layout = new QVBoxLayout(this);

    EnableBox = new QCheckBox(QStringLiteral("&Remote control in a web browser"), this);
    NetworkBox = new QCheckBox(QStringLiteral("Allow other devices on the &network"), this);
    NetworkBox->setToolTip(QStringLiteral("Off: only a browser on this computer can connect."));
    ReadOnlyBox = new QCheckBox(QStringLiteral("Read-&only"), this);
    ReadOnlyBox->setToolTip(QStringLiteral("Connected pages show the mixer but cannot move it."));
    // Every box emits all three choices at once, so the owner never has to merge a single change.
    for (QCheckBox* box : {EnableBox, NetworkBox, ReadOnlyBox}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { emit choicesChanged(choices()); });
    }

    StateLabel = new QLabel(this);
    StateLabel->setWordWrap(true);
    layout->addWidget(StateLabel);

    auto* addressCaption = new QLabel(QStringLiteral("&Address to open:"), this);
    AddressEdit = new QLineEdit(this);
    AddressEdit->setReadOnly(true);
    AddressEdit->setAccessibleName(QStringLiteral("Address to open"));
    addressCaption->setBuddy(AddressEdit);
    layout->addWidget(addressCaption);
    layout->addWidget(AddressEdit);

    QrLabel = new QLabel(this);
    QrLabel->setAlignment(Qt::AlignCenter);
    QrLabel->setAccessibleName(QStringLiteral("QR code of the address"));
    layout->addWidget(QrLabel);

    ClientsLabel = new QLabel(this);
    ClientsLabel->setAccessibleName(QStringLiteral("Connected pages"));
    layout->addWidget(ClientsLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The dialog starts as switched off with nobody connected, until the owner says otherwise.
    showStopped({});
    showClients(0);
}

// Blocks signals so that setting the boxes from the owner does not emit choicesChanged back to it.
void TRemoteBox::setChoices(const Choices& c)
{
    const QSignalBlocker a(EnableBox), b(NetworkBox), d(ReadOnlyBox);
    EnableBox->setChecked(c.enabled);
    NetworkBox->setChecked(c.allowNetwork);
    ReadOnlyBox->setChecked(c.readOnly);
}

TRemoteBox::Choices TRemoteBox::choices() const
{
    return {EnableBox->isChecked(), NetworkBox->isChecked(), ReadOnlyBox->isChecked()};
}

void TRemoteBox::showRunning(const QStringList& addresses)
{
    // value(0) is empty for an empty list, which leaves the field blank and hides the QR code.
    const QString address = addresses.value(0);
    StateLabel->setText(QStringLiteral("Open this address on a phone, tablet or computer:"));
    AddressEdit->setText(address);
    // The whole address in view, to be read off or copied.
    AddressEdit->setMinimumWidth(AddressEdit->fontMetrics().horizontalAdvance(address) + 16);
    // The cursor is put at the start so the beginning of the address is in view.
    AddressEdit->setCursorPosition(0);
    // The tooltip lists every address, one per line.
    AddressEdit->setToolTip(addresses.join(QLatin1Char('\n')));
    AddressEdit->setEnabled(true);
    const QImage code = QrCodeImage::render(address);
    QrLabel->setPixmap(code.isNull() ? QPixmap()
                                     : QPixmap::fromImage(code.scaled(code.size() * QrModulePixels)));
    // When the code cannot be rendered, its label is hidden rather than left blank.
    QrLabel->setVisible(!code.isNull());
}

// An empty reason shows the switched-off text; the address field is cleared and disabled.
void TRemoteBox::showStopped(const QString& why)
{
    StateLabel->setText(why.isEmpty() ? QStringLiteral("The remote is off.") : why);
    AddressEdit->clear();
    AddressEdit->setEnabled(false);
    QrLabel->clear();
    QrLabel->setVisible(false);
}

// Uses the singular only for exactly 1; 0 reads "0 pages connected".
void TRemoteBox::showClients(int count)
{
    ClientsLabel->setText(count == 1 ? QStringLiteral("1 page connected")
                                     : QStringLiteral("%1 pages connected").arg(count));
}
