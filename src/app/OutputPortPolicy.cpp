/*
 * Picks and opens the console's MIDI output and returns what the port display should show.
 * select() resolves a remembered index and name through PortChoice; when the port is missing it
 * falls back to the virtual port and notes this on the status line. open() then opens the selected
 * port. On a stack that answers later, the display meant for success waits in m_awaited until
 * opened() or openFailed() takes it. Both open() and close() drop any answer still pending.
 */
#include "OutputPortPolicy.h"

#include "EmidioutputError.h"
#include "MidiBackend.h"
#include "PortChoice.h"
#include "StatusLine.h"
#include "TMidiOutput.h"

#include <QApplication>

#include <array>
#include <utility>

namespace {
// Output ports of the card, in the order the scan compares them.
constexpr std::array<const char*, 3> CardPortNames{"ZPK64XL MIDI Play", "ZPK64L MIDI Play",
                                                   "ZPK64S MIDI Play"};
} // namespace

int OutputPortPolicy::cardPort(int fallback) const
{
    int found = fallback;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < m_output.DeviceCount(); ++i) {
        try {
            m_output.setDeviceID(i);
        } catch (const EmidioutputError&) {
            continue;
        }
        const QString name = m_output.ProductName();
        // Later matches overwrite earlier ones, so with card ports at 1 and 4 the result is 4.
        for (const char* card : CardPortNames)
            if (name == QLatin1String(card))
                found = i;
    }
    QApplication::restoreOverrideCursor();
    return found;
}

int OutputPortPolicy::portNamed(const QString& name)
{
    const qsizetype at = ports().indexOf(name);
    // A missing name gives the virtual port's index rather than NotFound, so the result can be
    // used directly as a device ID.
    return at < 0 ? MidiBackend::VirtualPort : int(at);
}

QStringList OutputPortPolicy::ports()
{
    QStringList names;
    try {
        for (const std::string& name : m_output.backend().portNames())
            names.append(QString::fromStdString(name));
    } catch (const std::exception& e) {
        m_status.show(QStringLiteral("MIDI output ports cannot be listed (%1)")
                          .arg(QString::fromUtf8(e.what())));
        // A listing failure gives an empty list, which PortChoice::find treats as every index
        // being out of range.
        return {};
    }
    return names;
}

OutputPortPolicy::Display OutputPortPolicy::select(int& index, const QString& name)
{
    // The console's own port is chosen, not missing.
    if (name == TMidiOutput::virtualPortName() ||
        (name.isEmpty() && index == MidiBackend::VirtualPort)) {
        try {
            m_output.setDeviceID(MidiBackend::VirtualPort);
        } catch (const EmidioutputError&) {
        }
        index = MidiBackend::VirtualPort;
        return {TMidiOutput::virtualPortName(), TMidiOutput::virtualPortName()};
    }
    const int found = PortChoice::find(ports(), index, name);
    // The message names the port by its quoted name, or by its number when no name is remembered:
    // MIDI output "Out A" is not available, or MIDI output 3 is not available.
    const QString which = name.isEmpty() ? QString::number(index) : u'"' + name + u'"';
    if (found == PortChoice::NotFound)
        return useVirtualPort(QStringLiteral("MIDI output %1 is not available").arg(which));
    try {
        m_output.setDeviceID(found);
    } catch (const EmidioutputError& e) {
        return useVirtualPort(QStringLiteral("MIDI output %1 is not available (%2)")
                                  .arg(which, QString::fromUtf8(e.what())));
    }
    // index changes only on success, so a port found at a shifted index is remembered at its new
    // place.
    index = found;
    return {m_output.ProductName(), m_output.ProductName()};
}

OutputPortPolicy::Display OutputPortPolicy::useVirtualPort(const QString& why)
{
    try {
        m_output.CloseDevice();
        m_output.setDeviceID(MidiBackend::VirtualPort);
    } catch (const EmidioutputError&) {
    }
    m_status.show(why + QStringLiteral(": using ") + TMidiOutput::virtualPortName());
    return {TMidiOutput::virtualPortName(), TMidiOutput::virtualPortName()};
}

OutputPortPolicy::Display OutputPortPolicy::open(const Display& selected)
{
    // Clearing first means that a late answer to an earlier open makes opened() return nothing.
    m_awaited.reset();
    if (m_output.OpenDevice())
        return opening(selected);
    return fallBack();
}

OutputPortPolicy::Display OutputPortPolicy::opening(const Display& shown)
{
    if (!m_output.isOpening())
        return shown;
    m_awaited = shown;
    return {openingText(), shown.toolTip};
}

OutputPortPolicy::Display OutputPortPolicy::fallBack()
{
    // Only a port other than the virtual one gets the virtual port as a second try; when the
    // virtual port itself failed, nothing is left to try.
    if (m_output.DeviceID() != MidiBackend::VirtualPort) {
        const Display virtualPort = useVirtualPort(
            QStringLiteral("MIDI output %1 could not be opened").arg(m_output.ProductName()));
        if (m_output.OpenDevice())
            return opening(virtualPort);
    }
    m_status.show(QStringLiteral("No MIDI output could be opened: nothing will be sent"));
    return {QStringLiteral("No output"), QStringLiteral("No MIDI output could be opened")};
}

std::optional<OutputPortPolicy::Display> OutputPortPolicy::opened()
{
    return std::exchange(m_awaited, std::nullopt);
}

std::optional<OutputPortPolicy::Display> OutputPortPolicy::openFailed()
{
    // An answer that no open awaited is ignored. Otherwise fallBack may start another pending open
    // of the virtual port and fill m_awaited again.
    if (!std::exchange(m_awaited, std::nullopt))
        return std::nullopt;
    return fallBack();
}

void OutputPortPolicy::close()
{
    m_awaited.reset();
    try {
        m_output.CloseDevice();
    } catch (const EmidioutputError& e) {
        m_status.show(QString::fromUtf8(e.what()));
    }
}
