#pragma once

#include <QString>
#include <QStringList>

// Where the console's own documentation lies: beside the program in the
// build tree ("doc/README.md"), under the installation prefix
// ("share/doc/tarnovelle/README.md") or in the system's data folders.
class ConsoleDocumentation
{
public:
    // The places looked at, first match wins, for a program in programDir.
    static QStringList candidates(const QString& programDir);
    // The first readable candidate, or an empty string when there is none.
    static QString locate(const QString& programDir);
};
