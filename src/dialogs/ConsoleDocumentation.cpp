/*
 * Builds the README search list for a program directory: its doc folder, then the share folder of
 * the prefix above it, then each system data location. locate returns the first entry that is a
 * readable file.
 */
#include "ConsoleDocumentation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString Readme = QStringLiteral("README.md");
const QString InstalledFolder = QStringLiteral("doc/tarnovelle");
} // namespace

QStringList ConsoleDocumentation::candidates(const QString& programDir)
{
    const QDir dir(programDir);
    QStringList places{
        QDir::cleanPath(dir.filePath(QStringLiteral("doc/") + Readme)),
        QDir::cleanPath(
            dir.filePath(QStringLiteral("../share/") + InstalledFolder + u'/' + Readme)),
    };
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        places << QDir::cleanPath(data + u'/' + InstalledFolder + u'/' + Readme);
    // Duplicates keep their first place, so the order of preference holds when a data location
    // equals the prefix's share folder.
    places.removeDuplicates();
    return places;
}

QString ConsoleDocumentation::locate(const QString& programDir)
{
    for (const QString& place : candidates(programDir)) {
        const QFileInfo info(place);
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return QString();
}
