#include "StatusTexts.h"

#include <QStringBuilder>

namespace StatusTexts {

QString fader(const StripSettings& s)
{
    // Built in one go rather than through arg(): this text is made at every
    // fader step, and parsing a pattern per number was most of the step.
    const QLatin1StringView muted =
        s.Muted == 1 ? QLatin1StringView(" - (muted) sending no data") : QLatin1StringView();
    if (s.FaderSendType == ProgramChangeStatus)
        return QLatin1StringView("Channel: ") % QString::number(s.MidiChannel + 1)
               % QLatin1StringView(" Program Change: ") % QString::number(s.FaderController) % muted;
    if (s.FaderSendType == ControlChangeStatus)
        return QLatin1StringView("Channel: ") % QString::number(s.MidiChannel + 1)
               % QLatin1StringView(" Controller(") % QString::number(s.FaderController)
               % QLatin1StringView("): ") % QString::number(s.FaderValue) % muted;
    return {};
}

QString groupDisplay(std::int32_t group)
{
    return group == 0 ? QStringLiteral("---") : QString::number(group);
}

QString group(std::int32_t g)
{
    return QStringLiteral("Fadergroup: ") + groupDisplay(g);
}

} // namespace StatusTexts
