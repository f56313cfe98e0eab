#include "InputPortPolicy.h"

#include "EMidiInputError.h"
#include "PortChoice.h"
#include "TMidiInput.h"

QStringList InputPortPolicy::ports()
{
    QStringList names;
    try {
        for (const std::string& name : m_input.backend().portNames())
            names.append(QString::fromStdString(name));
    } catch (const std::exception&) {
        return {};
    }
    return names;
}

void InputPortPolicy::select(int& index, const QString& name)
{
    m_selected = false;
    const int found = PortChoice::find(ports(), index, name);
    if (found != PortChoice::NotFound && found <= 0xFFFF) {
        try {
            m_input.setDeviceID(static_cast<std::uint16_t>(found));
            index = found;
            m_selected = true;
            return;
        } catch (const EMidiInputError&) {
        }
    }
    // No port chosen or found: a sequencer connects to the console's own.
    try {
        m_input.selectOwnPort();
    } catch (const EMidiInputError&) {
    }
}

void InputPortPolicy::open()
{
    // A failed open leaves the input closed; the output works without it.
    m_input.OpenDevice();
}

void InputPortPolicy::close()
{
    try {
        m_input.CloseDevice();
    } catch (const EMidiInputError&) {
        // It delivers nothing more either way.
    }
}
