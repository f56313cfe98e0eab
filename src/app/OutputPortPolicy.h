#pragma once

#include <QString>
#include <QStringList>

class StatusLine;
class TMidiOutput;

// Which output port the console opens: at start the card's own port when
// one is present; otherwise the chosen port, found by its name when the
// indexes have shifted; when that port is missing or does not open, the
// console's own virtual port, said on the status line.
class OutputPortPolicy
{
public:
    OutputPortPolicy(TMidiOutput& output, StatusLine& status) : m_output(output), m_status(status) {}

    // The highest index whose port is one of the card's, else `fallback`.
    int cardPort(int fallback) const;
    // The index of the port named `name` now, or the virtual port's index
    // when there is none.
    int portNamed(const QString& name);

    // What the port display shows after select() or open().
    struct Display
    {
        QString text;
        QString toolTip;
    };
    // The output ports that exist now, by index; empty (and said on the
    // status line) when the MIDI stack cannot list them.
    QStringList ports();
    // Selects the remembered port: the one named `name` wherever it is now
    // (by `index` when no name is known), and updates `index` to where it
    // was found. A port that has gone is never replaced by the one that now
    // has its index: the virtual port is selected instead, and said.
    Display select(int& index, const QString& name);
    // Opens the selected port, or else the virtual port.
    Display open(const Display& selected);
    // Closes the port; an error goes to the status line.
    void close();

private:
    Display useVirtualPort(const QString& why);

    TMidiOutput& m_output;
    StatusLine& m_status;
};
