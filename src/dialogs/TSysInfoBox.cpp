/*
 * Builds a fixed-size, stay-on-top dialog with one "Soundcard" tab of four selectable labels,
 * centres it on a screen, and then queries the card once through CardCalls::queryCard to fill the
 * labels from the report. The contents are not refreshed later. OK and Cancel both just close the
 * dialog.
 */
#include "TSysInfoBox.h"

#include "CardCalls.h"
#include "CardVersion.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString versionText(CardVersion version)
{
    return QString::fromStdString(version.text());
}
} // namespace

// The flags give a title bar with a system menu and close button, keep the window above others,
// and hint a fixed size.
TSysInfoBox::TSysInfoBox(CardDriverHost& card, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SysInfoBox"));
    setWindowTitle(QStringLiteral("System Information"));
    setFixedSize(329, 283);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Soundcard"));

    GroupBox1 = new QGroupBox(QStringLiteral("ZPK Information"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* lines = new QVBoxLayout(GroupBox1);
    lines->setSpacing(10);
    // Each label is created in GroupBox1 with its designed text and made selectable by mouse so
    // the text can be copied. The order of the calls sets the order from top to bottom.
    const auto line = [this, lines](const char* name, const char* designed) {
        auto* label = new QLabel(QString::fromLatin1(designed), GroupBox1);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(label);
        return label;
    };
    // These texts never show: showReport sets or clears all four labels before the constructor
    // returns.
    Label7 = line("Label7", "Driver version");
    Label8 = line("Label8", "Firmware version");
    Label9 = line("Label9", "VXD version");
    Label10 = line("Label10", "Active Cards");
    lines->addStretch();
    auto* sheet = new QVBoxLayout(TabSheet1);
    sheet->addWidget(GroupBox1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    all->addLayout(buttons);

    // Centred on the parent's screen, else on its own; with no screen known it stays where Qt puts
    // it. size() is already the fixed 329x283.
    if (const QScreen* s = parent ? parent->screen() : screen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }

    // Comes last because showReport writes into the labels built above.
    FormCreate(card);
}

void TSysInfoBox::FormCreate(CardDriverHost& card)
{
    showReport(CardCalls::queryCard(card));
}

void TSysInfoBox::showReport(const CardReport& report)
{
    // Without a card, the other labels are cleared so no design text remains.
    if (!report.cardFound()) {
        Label7->setText(QStringLiteral("No ZPK64 Soundcard found."));
        Label8->clear();
        Label9->clear();
        Label10->clear();
        return;
    }
    // The VxD and firmware values are read from their low word and the driver value from its high
    // word.
    Label9->setText(QStringLiteral("ZPK Vxd Version: ") +
                    versionText(CardVersion::fromLowWord(report.vxdVersion)));
    Label7->setText(QStringLiteral("ZPK Drv Version: ") +
                    versionText(CardVersion::fromHighWord(report.driverVersion)));
    Label10->setText(QStringLiteral("Active Cards: ") +
                     QString::number(quint32(report.activeCardCount)));
    Label8->setText(QStringLiteral("ZPK Firmware: ") +
                    versionText(CardVersion::fromLowWord(report.firmwareVersion)));
}
