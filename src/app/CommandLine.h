#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read the desktop's way: --help, --version and
// an optional mixer file or MIDI file, beside Qt's own options (-platform, -style...),
// which are left to the application object. Reading it needs no display, so
// --help, --version and a mistyped option answer on a machine without one.
class CommandLine
{
public:
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    // `arguments` starts with the program's own name, as argv does.
    explicit CommandLine(const QStringList& arguments);

    Action action() const { return m_action; }
    // The mixer file to open at start, or empty.
    QString mixerFile() const { return m_mixerFile; }
    // The MIDI file (.mid, .midi, .smf) to play at start, or empty.
    QString songFile() const { return m_songFile; }
    static bool isSongFile(const QString& path);
    // What to print for every action but Run: the help, the version line,
    // or the error with a pointer to --help.
    QString text() const { return m_text; }
    // The exit status for every action but Run.
    int exitCode() const { return m_action == Action::Fail ? 2 : 0; }

    static QString version();

private:
    Action m_action = Action::Run;
    QString m_mixerFile;
    QString m_songFile;
    QString m_text;
};
