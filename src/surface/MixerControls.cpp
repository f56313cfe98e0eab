/*
 * Maps accessible control names onto the Mixer: parse turns a name into a Type and a zero-based
 * index, and range, value and apply switch on that Type to read or move the matching Mixer state.
 * Effect controls are matched by exact name against EffectControls, and their position there is
 * the index. Other controls are matched by a prefix and a one-based number checked against the
 * strip or knob count. all and effects build their name lists from the same names, so every listed
 * name parses back to its control.
 */
#include "MixerControls.h"

#include "Mixer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {
// Tops of the pan and group ranges that range() reports; the fader and knob bounds come from the
// Mixer itself.
constexpr int GroupTop = 126;
constexpr int PanTop = 127;

struct Prefix
{
    const char* text;
    int count;
};

// The effects dialog's controls by their accessible names, and the byte of
// the effect table each one sets (row 0 reverb, row 1 chorus).
struct EffectControl
{
    const char* name;
    int row;
    int column;
};
// The order here fixes each effect control's index in Target and the order effects() lists them,
// while row and column pick the byte; e.g. "Reverb level" is index 3 and reads byte [0][0].
constexpr std::array<EffectControl, 10> EffectControls{{
    {"Reverb program", 0, 1},
    {"Reverb time", 0, 2},
    {"Reverb feedback", 0, 3},
    {"Reverb level", 0, 0},
    {"Chorus program", 1, 1},
    {"Chorus delay", 1, 2},
    {"Chorus feedback", 1, 3},
    {"Chorus level", 1, 0},
    {"Chorus rate", 1, 4},
    {"Chorus depth", 1, 5},
}};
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
    // Effect names are checked first and must match the whole name.
    for (std::size_t i = 0; i < EffectControls.size(); ++i)
        if (control == QLatin1String(EffectControls[i].name))
            return {Type::Effect, int(i)};
    for (const auto& [type, prefix] : prefixes) {
        const QLatin1String p(prefix.text);
        if (!control.startsWith(p))
            continue;
        bool ok = false;
        const int n = QStringView(control).mid(p.size()).toInt(&ok);
        // The round trip through QString::number rejects forms toInt accepts but the name list
        // never produces, such as "Fader 01". A name with a known prefix but a bad number returns
        // None without trying the other prefixes.
        if (!ok || n < 1 || n > prefix.count || QString::number(n) != control.mid(p.size()))
            return {};
        // The number is one-based in the name and zero-based in Target: "Knob 1" is knob index 0.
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
        // Only the knob prefix uses KnobCount; every strip control has StripCount entries.
        const int count = QLatin1String(prefix).startsWith(QLatin1String("Knob")) ? KnobCount : StripCount;
        for (int i = 1; i <= count; ++i)
            names.append(QString::fromLatin1(prefix).arg(i));
    }
    names.append(effects());
    return names;
}

QStringList MixerControls::effects()
{
    QStringList names;
    for (const EffectControl& e : EffectControls)
        names.append(QString::fromLatin1(e.name));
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
    case Type::Effect: {
        // What the Mixer keeps of the byte: programs 0..7, levels 0..127.
        const EffectControl& e = EffectControls[std::size_t(t.index)];
        return {0, Mixer::effectInRange(e.row, e.column, 0xFF)};
    }
    case Type::Mute:
    case Type::Solo:
    case Type::Oscillator:
    case Type::None:
        break;
    }
    // Buttons and unknown names get 0..1, matching the 1 or 0 that value() reports for a button.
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
    case Type::Effect: {
        const EffectControl& e = EffectControls[std::size_t(t.index)];
        return m_mixer.effectSettings()[std::size_t(e.row)][std::size_t(e.column)];
    }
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
        // While oscillators are disabled the press is ignored, so value() keeps reporting the
        // Mixer's own state.
        if (m_oscillatorsEnabled)
            m_mixer.switchOscillator(t.index, value != 0);
        break;
    case Type::Effect: {
        // As a hand on the dialog's control: the byte is stored and sent.
        const EffectControl& e = EffectControls[std::size_t(t.index)];
        // Values beyond a byte are clamped first, so 300 stores 0xFF and -5 stores 0.
        m_mixer.setEffect(e.row, e.column, std::uint8_t(std::clamp(value, 0, 0xFF)));
        break;
    }
    case Type::None:
        break;
    }
}
