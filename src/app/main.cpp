#include "ConsoleStyle.h"
#include "FileCommands.h"
#include "LcdFonts.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovelle"));
    QApplication::setOrganizationName(QStringLiteral("Brisk"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(TForm1::Caption));

    LcdFonts fonts;
    fonts.load();
    applyConsoleStyle(app);

    ConsoleOptions options;
    options.fonts = &fonts;
    TForm1 form(std::move(options));
    form.FormCreate();
    form.show();
    // `zpktarn FILE` opens FILE as Open does, for the command line and the
    // file type's association.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        form.files()->openPath(args.at(1));
    return QApplication::exec();
}
