/*
 * Turns a page's JSON text into one checked RemoteGesture, and builds the compact JSON messages
 * sent back to pages. parse checks the size, the JSON form and the type against a table of kinds,
 * then the key count, the index and the value. It refuses with a reason at the first check that
 * fails. The outgoing builders share stripObject, which reads one strip's fader, controls and
 * knobs from the Mixer. strips picks strips by mask, while state takes all of them plus the
 * read-only flag and the status line.
 */
#include "RemoteMessage.h"

#include "Mixer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

using Kind = RemoteGesture::Kind;

// One accepted message type: its name, the gesture it yields, the key naming its target and how
// many targets exist, and whether its value is a true/false "on" rather than a number.
struct KindName
{
    const char* name;
    Kind kind;
    const char* indexKey;
    int indexCount;
    bool toggle;
};

// parse walks this table in order, and the entry whose name equals "type" decides every other key
// the message must carry.
constexpr KindName Kinds[] = {
    {"fader", Kind::Fader, "strip", StripCount, false},
    {"knob", Kind::Knob, "knob", KnobCount, false},
    {"pan", Kind::Pan, "strip", StripCount, false},
    {"mute", Kind::Mute, "strip", StripCount, true},
    {"solo", Kind::Solo, "strip", StripCount, true},
};

// A whole number in [0, count): JSON numbers are doubles, so 3.5, 1e9 and
// "3" are all refused.
std::optional<int> wholeNumber(const QJsonValue& v, int count)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // For count 16, the value 15.0 gives 15, while 16.0, -1 and 2.5 fail, so the int cast below
    // never truncates.
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d >= count)
        return std::nullopt;
    return int(d);
}

RemoteMessage::Parsed refuse(const QString& why)
{
    return {std::nullopt, why};
}

QJsonObject stripObject(const Mixer& mixer, int s)
{
    const Mixer::Fader& f = mixer.fader(s);
    const Mixer::StripControls& c = mixer.controls(s);
    QJsonArray knobs;
    // Knob k is in row k / StripCount, and rows are walked downward so the top row comes first;
    // with StripCount 16 and KnobRows 4, strip 2 lists knobs 50, 34, 18, 2.
    for (int row = KnobRows; row >= 1; --row) {
        const int k = (row - 1) * StripCount + s;
        const Mixer::Knob& kn = mixer.knob(k);
        knobs.append(QJsonObject{{"knob", k},
                                 {"min", kn.minimum},
                                 {"max", kn.maximum},
                                 {"value", kn.position},
                                 {"display", kn.display}});
    }
    return QJsonObject{
        {"strip", s},
        {"name", mixer.stripName(s)},
        {"label", mixer.channelLabel(s)},
        {"group", c.groupDisplay},
        {"fader", QJsonObject{{"min", f.minimum},
                              {"max", f.maximum},
                              {"value", f.position},
                              {"display", f.display}}},
        {"pan", c.panPosition},
        {"mute", c.muteLit},
        {"solo", c.soloLit},
        {"knobs", knobs},
    };
}

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

RemoteMessage::Parsed RemoteMessage::parse(QByteArrayView text)
{
    // Length is checked before parsing, so an oversized message costs no JSON work and its content
    // is never read.
    if (text.size() > MaxBytes)
        return refuse(QStringLiteral("message of %1 bytes is too long").arg(text.size()));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return refuse(QStringLiteral("not JSON: %1").arg(error.errorString()));
    if (!doc.isObject())
        return refuse(QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    // A missing or non-string "type" becomes an empty string, which matches no kind and ends in
    // "unknown message type".
    const QString type = o.value(QLatin1String("type")).toString();
    for (const KindName& k : Kinds) {
        if (type != QLatin1String(k.name))
            continue;
        const char* valueKey = k.toggle ? "on" : "value";
        // Exactly three keys: "type" is one, and if the other two are not the index key and the
        // value key, one of those lookups below comes back undefined and is refused.
        if (o.size() != 3)
            return refuse(QStringLiteral("%1 takes exactly \"%2\" and \"%3\"").arg(type, k.indexKey, valueKey));
        const std::optional<int> index = wholeNumber(o.value(QLatin1String(k.indexKey)), k.indexCount);
        if (!index)
            return refuse(QStringLiteral("%1: \"%2\" missing or out of range").arg(type, k.indexKey));
        const QJsonValue v = o.value(QLatin1String(valueKey));
        int value = 0;
        if (k.toggle) {
            if (!v.isBool())
                return refuse(QStringLiteral("%1: \"on\" must be true or false").arg(type));
            value = v.toBool() ? 1 : 0;
        } else {
            // Numeric values are only held to 0..127 here; RemoteMixerView narrows fader and knob
            // values further to each control's own range.
            const std::optional<int> n = wholeNumber(v, 128);
            if (!n)
                return refuse(QStringLiteral("%1: \"value\" missing or not 0..127").arg(type));
            value = *n;
        }
        // A toggle is stored as 1 or 0, so every kind shares the one int field; error stays empty
        // to mark acceptance.
        return {RemoteGesture{k.kind, *index, value}, {}};
    }
    return refuse(QStringLiteral("unknown message type"));
}

QByteArray RemoteMessage::strips(const Mixer& mixer, const StripMask& which)
{
    QJsonArray list;
    // Strips go out in index order, only those whose mask entry is set; an all-false mask still
    // gives a "strips" message with an empty list.
    for (int s = 0; s < StripCount; ++s)
        if (which[std::size_t(s)])
            list.append(stripObject(mixer, s));
    return compact(QJsonObject{{"type", "strips"}, {"strips", list}});
}

QByteArray RemoteMessage::state(const Mixer& mixer, bool readOnly)
{
    QJsonArray list;
    for (int s = 0; s < StripCount; ++s)
        list.append(stripObject(mixer, s));
    // Unlike strips, state always carries every strip together with the read-only flag and the
    // current status text, so a page can rebuild itself from it alone.
    return compact(QJsonObject{{"type", "state"},
                               {"readOnly", readOnly},
                               {"status", mixer.status().text()},
                               {"strips", list}});
}

QByteArray RemoteMessage::status(const QString& text)
{
    return compact(QJsonObject{{"type", "status"}, {"text", text}});
}

QByteArray RemoteMessage::refused(const QString& reason)
{
    return compact(QJsonObject{{"type", "refused"}, {"reason", reason}});
}
