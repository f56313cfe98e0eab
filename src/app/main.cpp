#include "ConsoleStyle.h"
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
    return QApplication::exec();
}
