#include "MixerControls.h"

#include "Mixer.h"

#include <array>
#include <utility>

namespace {
constexpr int GroupTop = 126;
constexpr int PanTop = 127;

struct Prefix
{
    const char* text;
    int count;
};
} // namespace

MixerControls::Target MixerControls::parse(const QString& control)
{
    static const std::array<std::pair<Type, Prefix>, 7> prefixes{{
        {Type::Fader, {"Fader ", StripCount}},
        {Type::Knob, {"Knob ", KnobCount}},
        {Type::Pan, {"Pan ", StripCount}},
        {Type::Mute, {"Mute ", StripCount}},
        {Type::Solo, {"Solo ", StripCount}},
        {Type::Group, {"Group ", StripCount}},
        {Type::Oscillator, {"Oscillator ", StripCount}},
    }};
    for (const auto& [type, prefix] : prefixes) {
        const QLatin1String p(prefix.text);
        if (!control.startsWith(p))
            continue;
        bool ok = false;
        const int n = QStringView(control).mid(p.size()).toInt(&ok);
        if (!ok || n < 1 || n > prefix.count || QString::number(n) != control.mid(p.size()))
            return {};
        return {type, n - 1};
    }
    return {};
}

bool MixerControls::exists(const QString& control)
{
    return parse(control).type != Type::None;
}

bool MixerControls::isButton(const QString& control)
{
    const Type t = parse(control).type;
    return t == Type::Mute || t == Type::Solo || t == Type::Oscillator;
}

QStringList MixerControls::all()
{
    QStringList names;
    for (const char* prefix :
         {"Fader %1", "Knob %1", "Group %1", "Pan %1", "Mute %1", "Solo %1", "Oscillator %1"}) {
        const int count = QLatin1String(prefix).startsWith(QLatin1String("Knob")) ? KnobCount : StripCount;
        for (int i = 1; i <= count; ++i)
            names.append(QString::fromLatin1(prefix).arg(i));
    }
    return names;
}

ControlRange MixerControls::range(const QString& control) const
{
    const Target t = parse(control);
    switch (t.type) {
    case Type::Fader:
        return {m_mixer.fader(t.index).minimum, m_mixer.fader(t.index).maximum};
    case Type::Knob:
        return {m_mixer.knob(t.index).minimum, m_mixer.knob(t.index).maximum};
    case Type::Pan:
        return {0, PanTop};
    case Type::Group:
        return {0, GroupTop};
    case Type::Mute:
    case Type::Solo:
    case Type::Oscillator:
    case Type::None:
        break;
    }
    return {0, 1};
}

int MixerControls::value(const QString& control) const
{
    const Target t = parse(control);
    switch (t.type) {
    case Type::Fader:
        return m_mixer.fader(t.index).position;
    case Type::Knob:
        return m_mixer.knob(t.index).position;
    case Type::Pan:
        return m_mixer.controls(t.index).panPosition;
    case Type::Group:
        return m_mixer.controls(t.index).groupPosition;
    case Type::Mute:
        return m_mixer.controls(t.index).muteLit ? 1 : 0;
    case Type::Solo:
        return m_mixer.controls(t.index).soloLit ? 1 : 0;
    case Type::Oscillator:
        return m_mixer.oscillatorOn(t.index) ? 1 : 0;
    case Type::None:
        break;
    }
    return 0;
}

void MixerControls::apply(const QString& control, int value)
{
    const Target t = parse(control);
    switch (t.type) {
    case Type::Fader:
        m_mixer.moveFader(t.index, value);
        break;
    case Type::Knob:
        m_mixer.turnKnob(t.index, value);
        break;
    case Type::Pan:
        m_mixer.pan(t.index, value);
        break;
    case Type::Group:
        m_mixer.setGroup(t.index, value);
        break;
    case Type::Mute:
        m_mixer.mute(t.index, value != 0);
        break;
    case Type::Solo:
        m_mixer.solo(t.index, value != 0);
        break;
    case Type::Oscillator:
        if (m_oscillatorsEnabled)
            m_mixer.switchOscillator(t.index, value != 0);
        break;
    case Type::None:
        break;
    }
}
