/*
 * Checks PortChoice::find, which picks a port from the current list given a remembered index and
 * name. When a name is given it must match exactly, and the index only chooses among ports of
 * equal name; if the index points at none of them, the first match wins. With no name, the index
 * is used if it is in range.
 */
#include "PortChoice.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// After unplugging, the indexes of the remaining ports shift: the remembered
// name decides, and a port that is gone is never replaced by its neighbour.
TEST(PortChoice, ARememberedNameWinsOverAnIndexThatNowPointsElsewhere)
{
    const QStringList now{QStringLiteral("Midi Through Port-0"), QStringLiteral("FLUID Synth"),
                          QStringLiteral("cap")};
    const QStringList twins{QStringLiteral("USB MIDI"), QStringLiteral("Other"),
                            QStringLiteral("USB MIDI")};
    // One row: a label printed on failure, the three inputs to find, and the index expected back.
    struct Case
    {
        const char* what;
        QStringList ports;
        int index;
        QString name;
        int found;
    };
    const Case cases[] = {
        {"same index, same name", now, 2, QStringLiteral("cap"), 2},
        {"the port moved down after an unplug", now, 3, QStringLiteral("cap"), 2},
        {"the port moved up after a plug-in", now, 0, QStringLiteral("FLUID Synth"), 1},
        {"the port is gone, its index is another's", now, 1, QStringLiteral("ZPK64XL MIDI Play"),
         PortChoice::NotFound},
        {"the port is gone, its index is out of range", now, 7, QStringLiteral("Gone"),
         PortChoice::NotFound},
        {"no ports at all", {}, 0, QStringLiteral("cap"), PortChoice::NotFound},
        {"names are compared exactly", now, 2, QStringLiteral("Cap"), PortChoice::NotFound},
        {"twins: the remembered index among them", twins, 2, QStringLiteral("USB MIDI"), 2},
        {"twins: the first when the index is another's", twins, 1, QStringLiteral("USB MIDI"), 0},
        {"no name remembered: the index", now, 1, QString(), 1},
        {"no name remembered, index out of range", now, 3, QString(), PortChoice::NotFound},
        {"no name remembered, negative index", now, -1, QString(), PortChoice::NotFound},
    };
    // Streaming the label names the failing row, since every row reports from this same line.
    for (const Case& c : cases)
        EXPECT_EQ(PortChoice::find(c.ports, c.index, c.name), c.found) << c.what;
}
