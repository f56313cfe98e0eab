// "Settings" in the real program under its own X server and JACK server:
// opened with Ctrl+E and driven with the keyboard, choosing a real JACK
// client; and the first start's file-type registration, seen by the desktop.
#include "FileTypeRegistration.h"
#include "GuiSession.h"
#include "JackMidiRecorder.h"
#include "QtPrinters.h"
#include "WireBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GuiSettings, CtrlEChoosesTheJackClientCapAndEveryLaterMessageGoesThere)
{
    GuiSession session;
    ASSERT_TRUE(session.start()) << session.diagnosis();
    JackMidiRecorder cap(QStringLiteral("cap"));
    ASSERT_TRUE(cap.isOpen()) << cap.errorText().toStdString();
    ASSERT_TRUE(session.waitForPort(cap.portName())) << session.diagnosis();

    // Before: the port chosen at start (the session's recorder) gets the move.
    ASSERT_TRUE(session.drag(QPoint(111, 520), QPoint(111, 470))) << session.diagnosis();
    const std::size_t before = session.settle().size();
    ASSERT_GE(before, 2u) << session.diagnosis();

    // Ctrl+E; the dialog opens on "General" with the page tabs focused:
    // Left shows "Midi", Shift+Tab five times goes back past Cancel, OK and
    // the controller's two lists to the output list, "c" picks "cap:input",
    // Return is OK.
    ASSERT_TRUE(session.key(QStringLiteral("ctrl+e"))) << session.diagnosis();
    const QString box = session.waitForWindowNamed(QStringLiteral("Settings"));
    ASSERT_FALSE(box.isEmpty()) << session.diagnosis();
    ASSERT_TRUE(session.keyIn(
        box, {"Left", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "c", "Return"}))
        << session.diagnosis();
    ASSERT_TRUE(session.waitForWindowGone(QStringLiteral("Settings"))) << session.diagnosis();

    // After: every message of the next move reaches cap, none the old port.
    ASSERT_TRUE(session.drag(QPoint(111, 470), QPoint(111, 420))) << session.diagnosis();
    cap.waitForMessages(2);
    const std::vector<GuiSession::Message> atCap = cap.settle();
    ASSERT_GE(atCap.size(), 2u) << session.diagnosis();
    EXPECT_TRUE(allOnStrip3Fader(atCap));
    // The port left behind gets what Panic sends (no note hangs there) and
    // nothing of the move.
    const std::vector<GuiSession::Message> left = session.settle();
    ASSERT_GE(left.size(), before);
    std::vector<GuiSession::Message> panic;
    for (int channel = 0; channel < 16; ++channel)
        panic.push_back({static_cast<unsigned char>(0xB0 + channel), 0x7B, 0x00});
    EXPECT_EQ(std::vector<GuiSession::Message>(left.begin() + static_cast<std::ptrdiff_t>(before), left.end()), panic)
        << "only All Notes Off on every channel after the switch";
    EXPECT_EQ(cap.dropped(), 0);
}

TEST(GuiSettings, AFreshFirstStartRegistersTheMixerFileTypeForTheUser)
{
    GuiSession session;
    GuiSession::Options options;
    options.firstStart = true;
    ASSERT_TRUE(session.start(options)) << session.diagnosis();

    const QString share = session.dataHome();
    const QString mime = share + QStringLiteral("/mime/packages/tarnovelle-mixer.xml");
    // The console's one desktop id (no package is installed on the machine
    // under test).
    const QString entry = share + QStringLiteral("/applications/") +
                          QLatin1String(FileTypeRegistration::DesktopId) + QStringLiteral(".desktop");
    const QString icon = share + QStringLiteral("/icons/hicolor/scalable/apps/tarnovelle.svg");
    EXPECT_TRUE(QFileInfo(mime).isFile()) << session.diagnosis();
    EXPECT_TRUE(QFileInfo(entry).isFile());
    EXPECT_TRUE(QFileInfo(icon).isFile()) << "the icon is found beside the program";
    QFile desktop(entry);
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString expectedExec = QStringLiteral("\nExec=") +
                                 FileTypeRegistration::execArgument(QStringLiteral(TARN_ZPKTARN)) +
                                 QStringLiteral(" %f\n");
    EXPECT_TRUE(QString::fromUtf8(desktop.readAll()).contains(expectedExec));

    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    QTemporaryDir files;
    const QString mixer = files.filePath(QStringLiteral("Evening set.qzf"));
    QFile f(mixer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4272, '\0'));
    f.close();
    QProcess query;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), share);
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    query.setProcessEnvironment(env);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), mixer});
    ASSERT_TRUE(query.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(),
              QLatin1String(FileTypeRegistration::MimeType));
}
