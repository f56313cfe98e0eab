#pragma once

#include <QString>
#include <QStringList>

class TMidiInput;

// Which input port the console opens beside its output: the remembered one,
// found by its name when the indexes have shifted, else the console's own
// port "Tarnovelle In" for a sequencer to connect to.
class InputPortPolicy
{
public:
    explicit InputPortPolicy(TMidiInput& input) : m_input(input) {}

    // The input ports that exist now, by index; empty when the MIDI stack
    // cannot list them.
    QStringList ports();
    // Selects the remembered port and updates `index` to where it was found;
    // a port that has gone is never replaced by the one that now has its
    // index: the console's own port is opened then.
    void select(int& index, const QString& name);
    void open();
    void close();

private:
    TMidiInput& m_input;
    bool m_selected = false;
};
