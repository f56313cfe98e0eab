/*
 * Wraps one QSettings store, either the per-user native store or an INI file the caller names, and
 * turns its raw values into typed settings. Numbers are read through their text form, and a value
 * that does not parse keeps the caller's default. Choice keys map anything unrecognised to a fixed
 * value. Each writer sets its keys and then calls sync, which flushes the store and turns its
 * status into a bool while setting lastError.
 */
#include "ConsoleSettings.h"

#include <QSettings>

#include <algorithm>

namespace {
// Parses the text form, so both " 42 " and 42 give 42. On failure out is left untouched, which is
// how read keeps its defaults.
bool toInt(const QVariant& v, int& out)
{
    if (!v.isValid())
        return false;
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok)
        out = i;
    return ok;
}

// A missing value or one without a text form leaves out untouched.
void readString(const QVariant& v, QString& out)
{
    if (v.isValid() && v.canConvert<QString>())
        out = v.toString();
}
} // namespace

ConsoleSettings::ConsoleSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Brisk"), QStringLiteral("Tarnovelle")))
{
}

// An empty name opens the same per-user native store as the default constructor. Any other name is
// read and written as an INI file.
ConsoleSettings::ConsoleSettings(const QString& fileName)
    : m_settings(fileName.isEmpty()
                     ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                   QStringLiteral("Brisk"), QStringLiteral("Tarnovelle"))
                     : std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

ConsoleSettings::~ConsoleSettings() = default;

QString ConsoleSettings::fileName() const
{
    return m_settings->fileName();
}

bool ConsoleSettings::readVersion(int& version) const
{
    return toInt(m_settings->value(QStringLiteral("Version")), version);
}

ConsoleSettings::Values ConsoleSettings::read(const Values& defaults) const
{
    Values v = defaults;
    // readVersion's result is ignored: a missing or malformed Version keeps defaults.version.
    readVersion(v.version);
    toInt(m_settings->value(QStringLiteral("WindowTop")), v.windowTop);
    toInt(m_settings->value(QStringLiteral("WindowLeft")), v.windowLeft);
    readString(m_settings->value(QStringLiteral("lastDir")), v.lastDir);
    // StayOnTop is stored as 0 or 1. Only 1 reads as on, so 2 reads as off, while a non-number
    // keeps the default.
    int onTop = 0;
    if (toInt(m_settings->value(QStringLiteral("StayOnTop")), onTop))
        v.stayOnTop = onTop == 1;
    toInt(m_settings->value(QStringLiteral("selectedMidiInput")), v.selectedMidiInput);
    toInt(m_settings->value(QStringLiteral("selectedMidiOutput")), v.selectedMidiOutput);
    readString(m_settings->value(QStringLiteral("selectedMidiInputName")), v.selectedMidiInputName);
    readString(m_settings->value(QStringLiteral("selectedMidiOutputName")),
               v.selectedMidiOutputName);
    // These three come from their own getters, which turn unknown text into a fixed choice instead
    // of the caller's default.
    v.midiApi = midiApi();
    v.cardDriver = cardDriver();
    v.enableOscillators = enableOscillators();
    return v;
}

QString ConsoleSettings::cardDriver() const
{
    const QString driver = m_settings->value(QStringLiteral("cardDriver")).toString();
    // Only the exact text "none" is kept. A missing key, "None" or any other text reads as "gs".
    return driver == QLatin1String("none") ? driver : QStringLiteral("gs");
}

QString ConsoleSettings::soundFont() const
{
    return m_settings->value(QStringLiteral("soundFont")).toString().trimmed();
}

QString ConsoleSettings::audioDriver() const
{
    const QString driver =
        m_settings->value(QStringLiteral("audioDriver"), QStringLiteral("auto")).toString().trimmed();
    // A key that is present but blank, such as "  ", becomes "auto" just as a missing key does.
    return driver.isEmpty() ? QStringLiteral("auto") : driver;
}

bool ConsoleSettings::enableOscillators() const
{
    const QString on = m_settings->value(QStringLiteral("enableOscillators")).toString().trimmed();
    // Off unless the text is "true" in any letter case or "1", so "yes" and a missing key both
    // read as off.
    return on.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || on == QLatin1String("1");
}

bool ConsoleSettings::midiThru() const
{
    const QString on = m_settings->value(QStringLiteral("midiThru")).toString().trimmed();
    // The opposite default from enableOscillators: on unless the text is "false" in any letter
    // case or "0", so a missing or empty key reads as on.
    return on.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && on != QLatin1String("0");
}

bool ConsoleSettings::writeMidiThru(bool on)
{
    m_settings->setValue(QStringLiteral("midiThru"), on);
    return sync();
}

QString ConsoleSettings::midiApi() const
{
    const QString api = m_settings->value(QStringLiteral("midiApi"), QStringLiteral("auto")).toString();
    // The comparison is case-sensitive, so "ALSA" reads as "auto".
    if (api == QLatin1String("alsa") || api == QLatin1String("jack"))
        return api;
    return QStringLiteral("auto");
}

bool ConsoleSettings::writeDefaults(const Values& v)
{
    // Version and the per-session values are overwritten. The option keys below are written only
    // when missing, so an earlier choice of oscillators, API, thru, driver, font or audio survives
    // writing the defaults.
    m_settings->setValue(QStringLiteral("Version"), CurrentVersion);
    m_settings->setValue(QStringLiteral("WindowTop"), v.windowTop);
    m_settings->setValue(QStringLiteral("WindowLeft"), v.windowLeft);
    m_settings->setValue(QStringLiteral("lastDir"), QString());
    m_settings->setValue(QStringLiteral("StayOnTop"), 0);
    m_settings->setValue(QStringLiteral("selectedMidiInput"), 0);
    m_settings->setValue(QStringLiteral("selectedMidiOutput"), v.selectedMidiOutput);
    m_settings->setValue(QStringLiteral("selectedMidiInputName"), QString());
    m_settings->setValue(QStringLiteral("selectedMidiOutputName"), v.selectedMidiOutputName);
    if (!m_settings->contains(QStringLiteral("enableOscillators")))
        m_settings->setValue(QStringLiteral("enableOscillators"), false);
    if (!m_settings->contains(QStringLiteral("midiApi")))
        m_settings->setValue(QStringLiteral("midiApi"), QStringLiteral("auto"));
    if (!m_settings->contains(QStringLiteral("midiThru")))
        m_settings->setValue(QStringLiteral("midiThru"), true);
    if (!m_settings->contains(QStringLiteral("cardDriver")))
        m_settings->setValue(QStringLiteral("cardDriver"), QStringLiteral("gs"));
    if (!m_settings->contains(QStringLiteral("soundFont")))
        m_settings->setValue(QStringLiteral("soundFont"), QString());
    if (!m_settings->contains(QStringLiteral("audioDriver")))
        m_settings->setValue(QStringLiteral("audioDriver"), QStringLiteral("auto"));
    return sync();
}

bool ConsoleSettings::writeOnClose(const Values& v)
{
    // Only window, folder and port values are written here; Version and the option keys stay as
    // they were.
    m_settings->setValue(QStringLiteral("WindowTop"), v.windowTop);
    m_settings->setValue(QStringLiteral("WindowLeft"), v.windowLeft);
    m_settings->setValue(QStringLiteral("lastDir"), v.lastDir);
    m_settings->setValue(QStringLiteral("StayOnTop"), v.stayOnTop ? 1 : 0);
    m_settings->setValue(QStringLiteral("selectedMidiInput"), v.selectedMidiInput);
    m_settings->setValue(QStringLiteral("selectedMidiOutput"), v.selectedMidiOutput);
    m_settings->setValue(QStringLiteral("selectedMidiInputName"), v.selectedMidiInputName);
    m_settings->setValue(QStringLiteral("selectedMidiOutputName"), v.selectedMidiOutputName);
    return sync();
}

bool ConsoleSettings::writeChoices(const Values& v)
{
    m_settings->setValue(QStringLiteral("selectedMidiInput"), v.selectedMidiInput);
    m_settings->setValue(QStringLiteral("selectedMidiOutput"), v.selectedMidiOutput);
    m_settings->setValue(QStringLiteral("selectedMidiInputName"), v.selectedMidiInputName);
    m_settings->setValue(QStringLiteral("selectedMidiOutputName"), v.selectedMidiOutputName);
    // The oscillator switch and the card driver are stored along with the ports, but the API,
    // thru, font and audio keys are not.
    m_settings->setValue(QStringLiteral("enableOscillators"), v.enableOscillators);
    m_settings->setValue(QStringLiteral("cardDriver"), v.cardDriver);
    return sync();
}

QString ConsoleSettings::controllerInput() const
{
    return m_settings->value(QStringLiteral("controllerInputName")).toString();
}

QString ConsoleSettings::controllerFeedback() const
{
    return m_settings->value(QStringLiteral("controllerFeedbackName")).toString();
}

bool ConsoleSettings::writeControllerPorts(const QString& input, const QString& feedback)
{
    m_settings->setValue(QStringLiteral("controllerInputName"), input);
    m_settings->setValue(QStringLiteral("controllerFeedbackName"), feedback);
    return sync();
}

BindingTable ConsoleSettings::bindings() const
{
    BindingTable table;
    table.load(*m_settings);
    return table;
}

bool ConsoleSettings::writeBindings(const BindingTable& bindings)
{
    bindings.save(*m_settings);
    return sync();
}

ConsoleSettings::RemoteValues ConsoleSettings::readRemote() const
{
    RemoteValues v;
    // Matching is exact and case-sensitive, so "TRUE" or "yes" keeps the fallback. This differs
    // from enableOscillators, which ignores letter case.
    const auto flag = [this](const char* key, bool fallback) {
        const QString text = m_settings->value(QLatin1String(key)).toString().trimmed();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return fallback;
    };
    v.enabled = flag("remote/enabled", v.enabled);
    v.allowNetwork = flag("remote/allowNetwork", v.allowNetwork);
    v.readOnly = flag("remote/readOnly", v.readOnly);
    int port = v.port;
    // A non-number or a port outside 0..65535, such as 70000, keeps the struct's default port.
    if (toInt(m_settings->value(QStringLiteral("remote/port")), port) && port >= 0 && port <= 65535)
        v.port = port;
    // toLatin1 turns any character outside Latin-1 into '?', which then fails the character check
    // below.
    const QByteArray token = m_settings->value(QStringLiteral("remote/token")).toString().toLatin1();
    // A token is URL-safe base64 of at least 16 characters, or it is made anew.
    const bool urlSafe = std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    // A token shorter than 16 characters or holding any other character leaves v.token empty. For
    // example, 15 valid characters are refused.
    if (token.size() >= 16 && urlSafe)
        v.token = token;
    return v;
}

bool ConsoleSettings::writeRemote(const RemoteValues& v)
{
    m_settings->setValue(QStringLiteral("remote/enabled"), v.enabled);
    m_settings->setValue(QStringLiteral("remote/allowNetwork"), v.allowNetwork);
    m_settings->setValue(QStringLiteral("remote/readOnly"), v.readOnly);
    m_settings->setValue(QStringLiteral("remote/port"), v.port);
    m_settings->setValue(QStringLiteral("remote/token"), QString::fromLatin1(v.token));
    return sync();
}

bool ConsoleSettings::sync()
{
    // sync writes pending changes to storage, and status() then reports how that went.
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError: m_lastError.clear(); return true;
    case QSettings::AccessError:
        m_lastError = QStringLiteral("Settings could not be written to %1").arg(fileName());
        return false;
    case QSettings::FormatError:
        m_lastError = QStringLiteral("Settings file %1 is damaged").arg(fileName());
        return false;
    }
    // Reached only for a status other than the three handled above. In that case lastError keeps
    // its earlier text.
    return false;
}
