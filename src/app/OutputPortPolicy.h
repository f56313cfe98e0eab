#pragma once

#include <QString>

class StatusLine;
class TMidiOutput;

// Which output port the console opens: at start the card's own port when
// one is present; otherwise the chosen index; when that port is missing or
// does not open, the console's own virtual port, said on the status line.
class OutputPortPolicy
{
public:
    OutputPortPolicy(TMidiOutput& output, StatusLine& status) : m_output(output), m_status(status) {}

    // The highest index whose port is one of the card's, else `fallback`.
    int cardPort(int fallback) const;

    // What the port display shows after select() or open().
    struct Display
    {
        QString text;
        QString toolTip;
    };
    // Selects port `index`, or the virtual port when it is not there.
    Display select(int index);
    // Opens the selected port, or else the virtual port.
    Display open(const Display& selected);
    // Closes the port; an error goes to the status line.
    void close();

private:
    Display useVirtualPort(const QString& why);

    TMidiOutput& m_output;
    StatusLine& m_status;
};
