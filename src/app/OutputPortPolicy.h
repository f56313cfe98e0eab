#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class StatusLine;
class TMidiOutput;

// Which output port the console opens: at start the card's own port when
// one is present; otherwise the chosen port, found by its name when the
// indexes have shifted; when that port is missing or does not open, the
// console's own virtual port, said on the status line. On a stack that
// answers opens later the display says "opening..." until it has.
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
    // Opens the selected port, or else the virtual port; "opening..." while
    // the stack has not answered yet.
    Display open(const Display& selected);
    // The stack's answer to the open: what the display shows now; nothing
    // when no open of this policy was waiting for it.
    std::optional<Display> opened();
    std::optional<Display> openFailed();
    // Closes the port; an error goes to the status line.
    void close();

    static QString openingText() { return QStringLiteral("opening..."); }

private:
    Display useVirtualPort(const QString& why);
    // `shown` once open; "opening..." meanwhile.
    Display opening(const Display& shown);
    // After the selected port did not open: the virtual port, or none.
    Display fallBack();

    TMidiOutput& m_output;
    StatusLine& m_status;
    // What the display shows once the port waited for is open.
    std::optional<Display> m_awaited;
};
