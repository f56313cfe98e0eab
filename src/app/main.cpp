#include "CommandLine.h"
#include "ConsoleStyle.h"
#include "FileCommands.h"
#include "FileTypeRegistration.h"
#include "LcdFonts.h"
#include "SongCommands.h"
#include "TForm1.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

namespace {
int answer(const CommandLine& line)
{
    std::FILE* out = line.action() == CommandLine::Action::Fail ? stderr : stdout;
    std::fputs(line.text().toLocal8Bit().constData(), out);
    return line.exitCode();
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
} // namespace

int main(int argc, char** argv)
{
    // Read before anything needs a display.
    const CommandLine line(argumentsOf(argc, argv));
    if (line.action() != CommandLine::Action::Run)
        return answer(line);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovelle"));
    QApplication::setOrganizationName(QStringLiteral("Brisk"));
    QApplication::setApplicationVersion(CommandLine::version());
    // No application display name: Qt would add it to the title of every
    // dialog on the desktop, and each window carries its own caption.
    // The installed desktop entry and icon (data/).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(FileTypeRegistration::DesktopId));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarnovelle")));

    LcdFonts fonts;
    fonts.load();
    applyConsoleStyle(app);

    // A session ending or a terminal's Ctrl+C closes the console as Exit
    // does: the settings are written and the ports closed (a JACK client
    // that simply vanished stalls the server's graph for seconds).
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    ConsoleOptions options;
    options.fonts = &fonts;
    TForm1 form(std::move(options));
    form.FormCreate();
    form.show();
    // `zpktarn FILE` opens FILE as Open does, for the command line and the
    // file type's association; a file that cannot be read shows its error
    // over the console, which keeps its state.
    if (!line.mixerFile().isEmpty())
        form.files()->openPath(line.mixerFile());
    // `zpktarn song.mid` plays it, as "Play MIDI File..." does.
    if (!line.songFile().isEmpty())
        form.songs()->playFile(line.songFile());
    return QApplication::exec();
}
