// The titles the desktop shows: a window manager reads WM_NAME and, where it
// is set, _NET_WM_NAME. Every window of the program carries its own caption
// in both, with nothing added.
#include "GuiSession.h"
#include "PanelPoints.h"
#include "TarnovelleVersion.h"
#include "WaitUntil.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {


// Both title properties of one window. A property xprop does not report holds "(not set: …)" with
// xprop's whole answer, so a failed comparison shows what was there.
struct Titles
{
    QString wmName;
    QString netWmName;
};

Titles titlesOf(GuiSession& session, const QString& window)
{
    // With -notype, xprop prints each property as `NAME = "value"`. The anchored multiline pattern
    // captures everything between the first quote and the last quote of that property's line.
    const QString said =
        session.tool(QStringLiteral("xprop"), {"-id", window, "-notype", "WM_NAME", "_NET_WM_NAME"});
    const auto value = [&said](const char* property) {
        const QRegularExpression line(QStringLiteral("^%1 = \"(.*)\"$").arg(QLatin1String(property)),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(said);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("(not set: %1)").arg(said.trimmed());
    };
    return {value("WM_NAME"), value("_NET_WM_NAME")};
}

// Every visible window whose name contains `text`.
QStringList windowsNamed(GuiSession& session, const QString& text)
{
    // xdotool prints one window id per line, and no match leaves the list empty. Callers trim each
    // id before using it.
    return session.tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", text})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(GuiWindowTitles, EachWindowCarriesExactlyItsCaptionInBothTitleProperties)
{
    // A file that cannot be read brings the program's error box up at start.
    QTemporaryDir files;
    // A file of 100 zero bytes is given to the program. Start is not told to wait for a window,
    // and the test waits below for both windows itself.
    const QString bad = files.filePath(QStringLiteral("short.qzf"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, '\0'));
    }
    GuiSession session;
    GuiSession::Options options;
    options.arguments = {bad};
    options.waitForWindow = false;
    options.settings = {QStringLiteral("enableOscillators=true")};
    ASSERT_TRUE(session.start(options)) << session.diagnosis();

    const QString program = QString::fromLatin1(TarnovelleVersion::ProgramTitle);
    QStringList both;
    // `both` is assigned inside the predicate, so after the wait it holds the ids from the last
    // search, here exactly two.
    ASSERT_TRUE(waitUntil([&] { return (both = windowsNamed(session, program)).size() == 2; }, 30000))
        << session.diagnosis();
    for (const QString& id : both) {
        SCOPED_TRACE("the main window and the file's error box");
        const Titles t = titlesOf(session, id.trimmed());
        EXPECT_EQ(t.wmName, program);
        EXPECT_EQ(t.netWmName, program);
    }
    // Escape leaves the error box; the main window takes no notice.
    for (const QString& id : both)
        session.keyIn(id.trimmed(), {QStringLiteral("Escape")});
    // Escape goes to both windows, and one of them must remain: the main window.
    ASSERT_TRUE(waitUntil([&] { return windowsNamed(session, program).size() == 1; })) << session.diagnosis();

    // A right click (button 3) on the first oscillator button, then 300 ms for the menu, then Down
    // and Return choose its first entry. `ok` only says that xdotool ran; whether the dialog came
    // up is left to the search in the loop below.
    const std::function<bool()> rightClickOscillator = [&session] {
        if (!session.click(OscButton1, 3))
            return false;
        QThread::msleep(300);
        bool ok = false;
        session.tool(QStringLiteral("xdotool"), {"key", "Down", "Return"}, &ok);
        return ok;
    };
    // Builds an opener that sends the keys in turn, 300 ms apart, and gives up at the first key
    // that fails. The sequence is copied into the function, so it outlives the argument.
    const auto keys = [&session](QStringList sequence) {
        return std::function<bool()>([&session, sequence] {
            for (const QString& k : sequence) {
                if (!session.key(k))
                    return false;
                QThread::msleep(300);
            }
            return true;
        });
    };
    const struct
    {
        const char* caption;
        std::function<bool()> open;
    } dialogs[] = {
        {"Settings", keys({QStringLiteral("ctrl+e")})},
        {"General FX Settings", keys({QStringLiteral("ctrl+f")})},
        {"System Information", keys({QStringLiteral("alt+h"), QStringLiteral("s")})},
        {"MIDI Controller", keys({QStringLiteral("F11")})},
        {"Oscillator Settings", rightClickOscillator},
    };
    for (const auto& d : dialogs) {
        const QString caption = QString::fromLatin1(d.caption);
        SCOPED_TRACE(d.caption);
        // A loaded machine may take the keys before the menu is up: tried
        // again (a dialog already there takes the second try's keys).
        QStringList ids;
        // Up to three tries, each given 10 s for a window with the caption to show. The wait's own
        // result is not used; the list is checked after the loop.
        for (int attempt = 0; attempt < 3 && ids.isEmpty(); ++attempt) {
            ASSERT_TRUE(d.open()) << session.diagnosis();
            waitUntil([&] { return !(ids = windowsNamed(session, caption)).isEmpty(); }, 10000);
        }
        ASSERT_FALSE(ids.isEmpty()) << session.diagnosis();
        // When several windows carry the caption, the last id listed is the one inspected and
        // closed.
        const QString id = ids.last().trimmed();
        const Titles t = titlesOf(session, id);
        EXPECT_EQ(t.wmName, caption);
        EXPECT_EQ(t.netWmName, caption);
        ASSERT_TRUE(session.keyIn(id, {QStringLiteral("Escape")})) << session.diagnosis();
        // The dialog must be gone before the next entry's keys are sent.
        ASSERT_TRUE(waitUntil([&] { return windowsNamed(session, caption).isEmpty(); })) << session.diagnosis();
    }
}

} // namespace
