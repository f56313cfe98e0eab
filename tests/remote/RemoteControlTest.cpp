// Options > "Remote Control...": the dialog switches the remote, shows where
// to point a browser and who is connected, and the choices outlive a restart.
#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "RemoteControl.h"
#include "RemoteServer.h"
#include "TRemoteBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

namespace {

class RemoteControlTest : public ConsoleFixture
{
protected:
    // The remote's port before the console starts: any free one.
    void storePort(int port)
    {
        // The port goes into the same INI file the console reads at start(), so it must be written
        // before start(); port 0 lets the system pick a free port, which server().port() then
        // reports.
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("remote/port"), port);
    }
    TRemoteBox* openDialog()
    {
        // The dialog is looked up only after the menu action has run; a null result is reported
        // here, and each caller asserts on it before use.
        m_form->menu()->RemoteControl1->trigger();
        TRemoteBox* box = m_form->remote()->dialog();
        EXPECT_NE(box, nullptr);
        return box;
    }
    RemoteServer& server() { return m_form->remote()->server(); }
};

TEST_F(RemoteControlTest, TickedOnItShowsTheAddressItsCodeAndThePagesAndStaysOn)
{
    storePort(0);
    start();
    TRemoteBox* box = openDialog();
    ASSERT_TRUE(box);
    EXPECT_FALSE(server().isListening());
    EXPECT_FALSE(box->AddressEdit->isEnabled());
    EXPECT_FALSE(box->QrLabel->isVisibleTo(box));

    box->EnableBox->setChecked(true);
    ASSERT_TRUE(server().isListening());
    const QString address = box->AddressEdit->text();
    // The address shown is the loopback URL on the port actually bound, followed by a token path
    // segment.
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:%1/").arg(server().port()))) << address.toStdString();
    EXPECT_TRUE(box->QrLabel->isVisibleTo(box));
    EXPECT_FALSE(box->QrLabel->pixmap().isNull());
    EXPECT_EQ(box->ClientsLabel->text(), "0 pages connected");

    // A page from that very address counts.
    QWebSocket page(QStringLiteral("http://127.0.0.1:%1").arg(server().port()));
    page.open(QUrl(QString(address).replace(QStringLiteral("http:"), QStringLiteral("ws:")) + QStringLiteral("ws")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->ClientsLabel->text() == "1 page connected"; }, 5000));

    box->ReadOnlyBox->setChecked(true);
    EXPECT_TRUE(server().readOnly());
    const QString token = address.section(QLatin1Char('/'), 3, 3);

    restart();
    EXPECT_TRUE(server().isListening());
    EXPECT_TRUE(server().readOnly());
    EXPECT_TRUE(server().addresses().constLast().contains(token));
    box = openDialog();
    EXPECT_TRUE(box->EnableBox->isChecked());
    EXPECT_FALSE(box->NetworkBox->isChecked());
    EXPECT_TRUE(box->ReadOnlyBox->isChecked());

    box->EnableBox->setChecked(false);
    EXPECT_FALSE(server().isListening());
    EXPECT_EQ(box->StateLabel->text(), "The remote is off.");
}

TEST_F(RemoteControlTest, APortInUseIsSaidAndNothingRuns)
{
    QTcpServer taken;
    // This server keeps the port bound for the whole test, so the console's remote finds it taken
    // when the box is ticked.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    storePort(taken.serverPort());
    start();
    TRemoteBox* box = openDialog();
    ASSERT_TRUE(box);
    box->EnableBox->setChecked(true);
    EXPECT_FALSE(server().isListening());
    const QString said = QStringLiteral("The remote cannot listen on port %1").arg(taken.serverPort());
    EXPECT_TRUE(box->StateLabel->text().startsWith(said)) << box->StateLabel->text().toStdString();
    // The status bar starts with the same text as the dialog.
    EXPECT_TRUE(statusText().startsWith(said));
    EXPECT_FALSE(box->AddressEdit->isEnabled());
}

} // namespace
