#include "StatusTexts.h"

namespace StatusTexts {

QString fader(const StripSettings& s)
{
    QString text;
    if (s.FaderSendType == ProgramChangeStatus)
        text = QStringLiteral("Channel: %1 Program Change: %2").arg(s.MidiChannel + 1).arg(s.FaderController);
    else if (s.FaderSendType == ControlChangeStatus)
        text = QStringLiteral("Channel: %1 Controller(%2): %3")
                   .arg(s.MidiChannel + 1)
                   .arg(s.FaderController)
                   .arg(s.FaderValue);
    else
        return {};
    if (s.Muted == 1)
        text += QStringLiteral(" - (muted) sending no data");
    return text;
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
