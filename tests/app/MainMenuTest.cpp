/*
 * Checks the main menu's captions, shortcuts, separators and enabled state by building MainMenu on
 * a bare QMenuBar and comparing each top-level menu with a flat list of strings from describe().
 */
#include "MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// "-" is a separator; a leading "!" marks an item that starts disabled.
QStringList describe(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << "-";
            continue;
        }
        // Example: a disabled Save item with Ctrl+S becomes "!&Save [Ctrl+S]". Text and shortcut
        // are compared as they stand, accelerator ampersands included.
        QString d = (a->isEnabled() ? "" : "!") + a->text();
        if (!a->shortcut().isEmpty())
            d += " [" + a->shortcut().toString() + "]";
        out << d;
    }
    return out;
}
} // namespace

TEST(MainMenu, EveryCaptionShortcutSeparatorAndDisabledItem)
{
    QMenuBar bar;
    MainMenu menu(&bar);
    const QList<QAction*> tops = bar.actions();
    ASSERT_EQ(tops.size(), 4);
    EXPECT_EQ(tops[0]->text(), "&File");
    EXPECT_EQ(tops[1]->text(), "&Edit");
    EXPECT_EQ(tops[2]->text(), "&Options");
    EXPECT_EQ(tops[3]->text(), "&Help");

    EXPECT_EQ(describe(tops[0]->menu()),
              QStringList({"&New [Ctrl+N]", "&Open... [Ctrl+O]", "!&Save [Ctrl+S]", "Save &As... [Ctrl+A]",
                           "-", "!&Play MIDI File...", "-", "E&xit"}));
    EXPECT_EQ(describe(tops[1]->menu()),
              QStringList({"!&Cut [Ctrl+X]", "!C&opy [Ctrl+C]", "!&Paste [Ctrl+V]", "-",
                           "Send all &Values [Ins]", "Send &Fader Values", "Send &Pan Values",
                           "Send &Knob Values", "-", "&Reset all Values [Ctrl+R]", "R&eset Fader Values",
                           "Center Pa&nning", "Reset Kno&b Values", "Reset Midi C&hannels",
                           "Reset &Group Values", "Reset &Labels", "&Unmute all [Ctrl+U]",
                           "&Mute all [Ctrl+M]", "-", "Rese&t All Controllers [F12]", "Pan&ic"}));
    EXPECT_EQ(describe(tops[2]->menu()),
              QStringList({"S&ettings... [Ctrl+E]", "&FX Settings... [Ctrl+F]", "&Remote Control...",
                           "Controller &Bindings...", "-",
                           "MIDI &Thru",
                           "&Stay On Top [Ctrl+T]"}));
    // describe() does not record whether an item is checkable, so the checkable items are asserted
    // here separately.
    EXPECT_TRUE(menu.StayonTop1->isCheckable());
    EXPECT_TRUE(menu.MidiThru1->isCheckable());
    EXPECT_EQ(describe(tops[3]->menu()),
              QStringList({"!&Help Index...", "&System Information...", "MIDI &Controller... [F11]", "-",
                           "&About... [F2]"}));
}
