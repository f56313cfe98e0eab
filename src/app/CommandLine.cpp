/*
 * Reads the arguments once with QCommandLineParser and settles on one action: show help, show the
 * version, fail with a message, or run. Qt's own options are registered as hidden options, so
 * their values are never taken for the file. Help or version wins over any parse error. A single
 * positional argument becomes the song file when its suffix marks a MIDI file, and the mixer file
 * otherwise.
 */
#include "CommandLine.h"

#include "TarnovelleVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {
const char* const ProgramName = "zpktarn";

// Options the Qt application object takes off the line itself. They are
// known here too, so that the line is read once, before any display is
// needed, and their values are not taken for a mixer file.
const char* const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowtitle",
                                      "title",
                                      "qwindowicon",
                                      "icon",
                                      "session",
                                      "display",
                                      "name",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger"};
const char* const QtFlagOptions[] = {"reverse", "nograb", "dograb", "widgetcount", "testability"};

// Value options take one argument and flag options none. Every one is hidden from the help text,
// so it is accepted without being shown.
void addQtOptions(QCommandLineParser& parser)
{
    for (const char* name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The usage line names the program as it was called, whatever the
// application object (if any) calls itself.
QString helpFor(const QCommandLineParser& parser, const QString& name)
{
    QString text = parser.helpText();
    const QString usage = text.section(QLatin1Char('\n'), 0, 0);
    // indexOf gives -1 when ": " is missing, making start 1, and start >= 2 then leaves the text
    // alone. With "Usage: /usr/bin/app [options] [file]", start is 7 and the path up to "
    // [options]" is replaced by the name.
    const qsizetype start = usage.indexOf(QStringLiteral(": ")) + 2;
    const qsizetype end = usage.indexOf(QStringLiteral(" [options]"));
    if (start >= 2 && end > start)
        text.replace(start, end - start, name);
    return text;
}
} // namespace

QString CommandLine::version()
{
    return QString::fromLatin1(TarnovelleVersion::Number);
}

CommandLine::CommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Tarnovelle: a sixteen-strip MIDI mixing console for a GS-compatible synthesizer."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A mixer file (.qzf) to open, or a MIDI file (.mid) to play, at start."),
                                 QStringLiteral("[file]"));
    addQtOptions(parser);
    const bool parsed = parser.parse(arguments);

    // Asking for help or the version wins over anything else on the line.
    if (parser.isSet(help)) {
        m_action = Action::ShowHelp;
        // Only the file name of the first argument is shown, so "/usr/bin/mixer" becomes "mixer".
        // The fixed program name stands in only when the list is empty.
        m_text = helpFor(parser, arguments.isEmpty() ? QString::fromLatin1(ProgramName)
                                                     : QFileInfo(arguments.first()).fileName());
        return;
    }
    if (parser.isSet(versionOption)) {
        m_action = Action::ShowVersion;
        m_text = QStringLiteral("%1 (Tarnovelle) %2\n").arg(QLatin1String(ProgramName), version());
        return;
    }
    QString error;
    // A parse error takes precedence over too many files. Both end as Fail, with a message that
    // names the program and points to --help.
    if (!parsed)
        error = parser.errorText();
    else if (parser.positionalArguments().size() > 1)
        error = QStringLiteral("Only one mixer file can be opened at a time.");
    if (!error.isEmpty()) {
        m_action = Action::Fail;
        m_text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                     .arg(QLatin1String(ProgramName), error);
        return;
    }
    // value(0) gives an empty string when no file was given. An empty path has no suffix, so it
    // goes to m_mixerFile and both files stay empty.
    const QString file = parser.positionalArguments().value(0);
    (isSongFile(file) ? m_songFile : m_mixerFile) = file;
}

bool CommandLine::isSongFile(const QString& path)
{
    // suffix() is the text after the last dot, lowered so that "Song.MID" counts. "tune.mid.gz"
    // gives "gz", so that file is taken as a mixer file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi") ||
           suffix == QLatin1String("smf");
}
