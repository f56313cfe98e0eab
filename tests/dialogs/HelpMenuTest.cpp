/*
 * Drives the console's Help keys through the main window. F11 must open the controller reference
 * as the active modal dialog, with its right and top frame edges on the window's. F2 must open the
 * about box, and Escape must close it. Each dialog must be deleted once it is closed, and nothing
 * may have been sent. Both dialogs are found among the window's children by type and visibility.
 */
#include "ConsoleFixture.h"
#include "MainMenu.h"
#include "TAboutBox.h"
#include "TMIDICtrlBox.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using HelpMenuTest = ConsoleFixture;

namespace {
// Returns the first visible child of the given type, or null when none is shown. Hidden instances
// are skipped.
template <typename Dialog> Dialog* shownDialog(QWidget* owner)
{
    for (Dialog* d : owner->findChildren<Dialog*>())
        if (d->isVisible())
            return d;
    return nullptr;
}
} // namespace

TEST_F(HelpMenuTest, F11OpensTheControllerReferenceBesideTheWindow)
{
    start();
    m_form->move(150, 60);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_F11);
    QPointer<TMIDICtrlBox> box = shownDialog<TMIDICtrlBox>(m_form.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "MIDI Controller");
    EXPECT_EQ(QApplication::activeModalWidget(), box.data());
    // The frames' right edges must coincide (left plus width), and so must their tops.
    EXPECT_EQ(box->frameGeometry().left() + box->frameGeometry().width(),
              m_form->frameGeometry().left() + m_form->frameGeometry().width());
    EXPECT_EQ(box->frameGeometry().top(), m_form->frameGeometry().top());

    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
    EXPECT_EQ(QApplication::focusWidget(), box->TreeView1);
    // Home makes the root current, so five Down presses land on the sixth row, "7 - Volume", whose
    // description is checked next.
    QTest::keyClick(box->TreeView1, Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box->TreeView1, Qt::Key_Down);
    EXPECT_EQ(box->TreeView1->currentItem()->text(0), "7 - Volume");
    EXPECT_EQ(box->Edit1->toPlainText(), "Main Volume of the midi channel");
    // Reading the reference sends nothing.
    EXPECT_TRUE(sent().empty());
    box->close();
    // Deferred deletions are flushed so that the QPointer reads null only if closing scheduled the
    // box for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
}

TEST_F(HelpMenuTest, F2OpensTheAboutBoxAndEscapeClosesIt)
{
    start();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_F2);
    QPointer<TAboutBox> box = shownDialog<TAboutBox>(m_form.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(QApplication::activeModalWidget(), box.data());
    // The box takes the keyboard: Escape goes wherever the focus now is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }));
    // Falls back to the box itself when no widget holds the focus, so the key is always delivered
    // somewhere.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box.data(),
                    Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
    EXPECT_TRUE(sent().empty());
}
