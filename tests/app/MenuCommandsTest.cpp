#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "StatusLine.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

namespace {

class MenuCommandsTest : public ConsoleFixture
{
protected:
    QSet<QWidget*> shownWindows() const
    {
        QSet<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.insert(w);
        return shown;
    }
};

} // namespace

// An enabled item must be worth choosing: it sends something, says something
// on the status line, opens a window or changes the window. A modal popup it
// opens is cancelled on sight.
TEST_F(MenuCommandsTest, EveryEnabledItemDoesSomething)
{
    start();
    const QSet<QWidget*> before = shownWindows();
    const QString untouched = QStringLiteral("(menu test)");
    int tried = 0;

    for (QAction* top : m_form->menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            // Exit ends the console; its close sequence is tried on its own.
            if (item->isSeparator() || !item->isEnabled() || item == m_form->menu()->Exit1)
                continue;
            const QString caption = item->text();
            SCOPED_TRACE(caption.toStdString());
            clearSent();
            m_form->status().show(untouched);
            const Qt::WindowFlags flags = m_form->windowFlags();

            bool modalShown = false;
            QTimer cancel;
            cancel.setInterval(5);
            QObject::connect(&cancel, &QTimer::timeout, [&modalShown] {
                if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
                    modalShown = true;
                    w->close();
                }
            });
            cancel.start();
            item->trigger();
            cancel.stop();
            QApplication::processEvents();

            bool windowShown = false;
            for (QWidget* w : shownWindows() - before) {
                windowShown = true;
                w->close();
            }
            const bool didSomething = !sent().empty() || statusText() != untouched || modalShown ||
                                      windowShown || m_form->windowFlags() != flags;
            EXPECT_TRUE(didSomething) << "nothing came of choosing it";
            if (m_form->windowFlags() != flags)
                item->trigger(); // back as it was
            ++tried;
        }
    }
    // All but Exit and the five that start disabled (Save, Cut, Copy, Paste,
    // Help Index).
    EXPECT_EQ(tried, 25);
}
