/*
 * Registers the mixer file type for the current user. It writes a shared-mime-info package, a
 * desktop entry and the icon under the user's data folder, then runs the desktop's database tools.
 * forThisProgram gathers the folders and the program path, and every target path is derived from
 * dataHome. registerType checks its inputs, writes each path from files() through writeFile, drops
 * the old launcher and updates the databases. unregisterType removes the same three paths plus the
 * legacy entry, and updates the databases only when every removal worked. Each step returns an
 * empty string on success or the text of its first failure.
 */
#include "FileTypeRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace {
// A path relative to a data folder, "applications/<DesktopId>.desktop". Both the user's own entry
// and the search through the system folders use it, so the two always name the same file.
QString desktopEntryName()
{
    return QStringLiteral("applications/") + QLatin1String(FileTypeRegistration::DesktopId) +
           QStringLiteral(".desktop");
}

// A database update on the user's own folder takes well under a second; this
// only bounds a tool that hangs.
constexpr int ToolTimeoutMs = 30000;
// The same file name serves as the shipped source, in both candidate folders, and as the installed
// name in the user's hicolor theme.
constexpr auto IconFile = "tarnovelle.svg";
} // namespace

FileTypeRegistration::Locations FileTypeRegistration::forThisProgram()
{
    // The writable folder is dropped from the system list so that installedDesktopEntry never
    // takes the user's own entry for an installed one. Otherwise, after a first registration,
    // files() would stop listing that entry.
    Locations where;
    where.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    where.systemDataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    where.systemDataDirs.removeAll(where.dataHome);
    where.program = QCoreApplication::applicationFilePath();
    // iconCandidates always returns two paths, so first() has one. When neither file exists,
    // iconSource stays the first candidate and registerType reports that path as unreadable.
    const QStringList icons = iconCandidates(QCoreApplication::applicationDirPath());
    where.iconSource = icons.first();
    for (const QString& icon : icons) {
        if (QFileInfo::exists(icon)) {
            where.iconSource = icon;
            break;
        }
    }
    return where;
}

QStringList FileTypeRegistration::iconCandidates(const QString& programDir)
{
    const QDir dir(programDir);
    // cleanPath resolves the "..": a program in /opt/x/bin gives
    // /opt/x/bin/resources/tarnovelle.svg, then /opt/x/share/tarnovelle/tarnovelle.svg.
    return {QDir::cleanPath(dir.filePath(QStringLiteral("resources/") + QLatin1String(IconFile))),
            QDir::cleanPath(
                dir.filePath(QStringLiteral("../share/tarnovelle/") + QLatin1String(IconFile)))};
}

FileTypeRegistration::FileTypeRegistration(Locations where) : m_where(std::move(where)) {}

QString FileTypeRegistration::mimePackagePath() const
{
    return QDir(m_where.dataHome).filePath(QStringLiteral("mime/packages/tarnovelle-mixer.xml"));
}

QString FileTypeRegistration::desktopEntryPath() const
{
    return QDir(m_where.dataHome).filePath(desktopEntryName());
}

QString FileTypeRegistration::legacyDesktopEntryPath() const
{
    return QDir(m_where.dataHome).filePath(QStringLiteral("applications/tarnovelle.desktop"));
}

QString FileTypeRegistration::installedDesktopEntry() const
{
    // The folders are tried in their environment order, and the first regular file found wins; a
    // missing path or a folder of that name is passed over.
    for (const QString& dir : m_where.systemDataDirs) {
        const QString entry = QDir(dir).filePath(desktopEntryName());
        if (QFileInfo(entry).isFile())
            return entry;
    }
    return {};
}

QString FileTypeRegistration::iconPath() const
{
    return QDir(m_where.dataHome)
        .filePath(QStringLiteral("icons/hicolor/scalable/apps/") + QLatin1String(IconFile));
}

QStringList FileTypeRegistration::files() const
{
    // Leaving the entry out here means registerType never writes it while an installed one exists.
    if (!installedDesktopEntry().isEmpty())
        return {mimePackagePath(), iconPath()};
    return {mimePackagePath(), desktopEntryPath(), iconPath()};
}

QByteArray FileTypeRegistration::mimePackage() const
{
    // The package is built only from the class constants, so every call gives the same bytes. Its
    // glob is what ties "*.qzf" names to the type.
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           MimeType + "\">\n    <comment>" + Comment + "</comment>\n    <icon name=\"" + IconName +
           "\"/>\n    <glob pattern=\"*.qzf\"/>\n  </mime-type>\n</mime-info>\n";
}

QString FileTypeRegistration::execArgument(const QString& path)
{
    // Example: /a b/c$d becomes "/a b/c\\$d", quotes included. A backslash gets three more and
    // becomes four, and 50% becomes 50%%.
    QString quoted;
    // This is only a capacity hint; escapes can outgrow it.
    quoted.reserve(path.size() + 8);
    for (const QChar c : path) {
        // A control character or DEL makes the whole result empty, which makes desktopEntry return
        // empty and registerType refuse the program path.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
        // Inside a quoted argument these four take a backslash; the string
        // escape then doubles every backslash; a percent sign is doubled so it
        // is not read as a field code.
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\");
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\");
        else if (c == u'%')
            quoted += u'%';
        // Every character is appended exactly once, after whatever escape prefix it took.
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

QByteArray FileTypeRegistration::desktopEntry() const
{
    // The program path is the only part of the entry that varies. The trailing %f field code lets
    // the desktop pass a single file to the console.
    const QString exec = execArgument(m_where.program);
    if (exec.isEmpty())
        return {};
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Tarnovelle\n"
                             "GenericName=MIDI Mixing Console\n"
                             "Comment=Ride sixteen channel strips of a GS synthesizer by hand\n"
                             "Exec=") +
           exec.toUtf8() + " %f\nIcon=" + IconName + "\nTerminal=false\nMimeType=" + MimeType +
           ";\nCategories=AudioVideo;Audio;Midi;\n";
}

QString FileTypeRegistration::writeFile(const QString& path, const QByteArray& bytes) const
{
    // The whole folder chain is created first. QSaveFile then writes a temporary file and replaces
    // the target only on commit, so a failed or short write leaves any earlier file untouched.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Could not create the folder %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return {};
}

// The order is checks, then writes, then legacy removal, then database update. The first failure
// ends the run and is returned.
QString FileTypeRegistration::registerType()
{
    // Everything that can be checked is checked before the first file is
    // written, so a missing icon or an unusable program path leaves nothing
    // half registered.
    if (m_where.dataHome.isEmpty())
        return QStringLiteral("No data folder for this user");
    const QByteArray entry = desktopEntry();
    if (entry.isEmpty())
        return QStringLiteral("The program's path %1 cannot be written into a desktop entry")
            .arg(m_where.program);
    QFile iconFile(m_where.iconSource);
    if (!iconFile.open(QIODevice::ReadOnly))
        return QStringLiteral("Could not read the icon %1: %2")
            .arg(m_where.iconSource, iconFile.errorString());
    // The icon is read once, and its bytes are reused for the icon path in the loop below.
    const QByteArray icon = iconFile.readAll();

    // files() leaves the user's entry out when the installation has one: a
    // second entry would be a second launcher, and the installed one
    // already names the mixer type.
    const QString ownEntry = desktopEntryPath();
    for (const QString& path : files()) {
        const QByteArray bytes =
            path == mimePackagePath() ? mimePackage() : path == ownEntry ? entry : icon;
        if (QString error = writeFile(path, bytes); !error.isEmpty())
            return error;
    }
    // This runs only after every file has been written, so a failed write leaves the earlier
    // launcher in place.
    if (QString error = removeLegacyEntry(); !error.isEmpty())
        return error;
    return updateDatabases();
}

QString FileTypeRegistration::unregisterType()
{
    QString firstError = removeLegacyEntry();
    // The user's entry is listed even when an installed entry exists, so one written before that
    // installation is removed as well.
    for (const QString& path : {mimePackagePath(), desktopEntryPath(), iconPath()}) {
        QFile file(path);
        // QFile::exists follows symbolic links, so a dangling link looks missing; the link check
        // makes sure such a link is still removed.
        if (!QFileInfo(path).isSymLink() && !file.exists())
            continue;
        // A failed removal does not stop the loop: the remaining paths are still tried, and only
        // the first error is kept.
        if (!file.remove() && firstError.isEmpty())
            firstError = QStringLiteral("Could not remove %1: %2").arg(path, file.errorString());
    }
    if (!firstError.isEmpty())
        return firstError;
    return updateDatabases();
}

QString FileTypeRegistration::removeLegacyEntry() const
{
    // Only the entry an earlier release of the console wrote: it opened the
    // mixer type under the console's name.
    const QString path = legacyDesktopEntryPath();
    QFile file(path);
    // A missing or unreadable legacy file counts as success.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first 64 KiB are read. A file is treated as the console's own only if it starts
    // with the section header and names both the console and the mixer type.
    const QByteArray entry = file.read(64 * 1024);
    file.close();
    const bool ours = entry.startsWith("[Desktop Entry]\n") && entry.contains("\nName=Tarnovelle\n") &&
                      entry.contains(QByteArrayLiteral("\nMimeType=") + MimeType + ";\n");
    // A file that does not match is left alone and still counts as success.
    if (!ours || file.remove())
        return {};
    return QStringLiteral("Could not remove %1: %2").arg(path, file.errorString());
}

QString FileTypeRegistration::updateDatabases() const
{
    const QDir home(m_where.dataHome);
    // The mime database goes first, and a failure there skips the desktop database.
    if (QString error = runTool(m_where.mimeDatabaseTool, home.filePath(QStringLiteral("mime")));
        !error.isEmpty())
        return error;
    return runTool(m_where.desktopDatabaseTool, home.filePath(QStringLiteral("applications")));
}

QString FileTypeRegistration::runTool(const QString& tool, const QString& folder) const
{
    // Nothing registered there yet (an unregister on a clean account): no
    // database to bring up to date.
    if (!QFileInfo(folder).isDir())
        return {};
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME is set to dataHome, so the tool works on the same folder this object wrote,
    // even when dataHome differs from the environment's.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_where.dataHome);
    process.setProcessEnvironment(env);
    // Standard error is kept apart so that a failure message is built from error output alone.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, {folder});
    if (!process.waitForStarted())
        return QStringLiteral("%1 could not be started: %2").arg(tool, process.errorString());
    // After the timeout the tool is killed, and the code waits for it to end before returning.
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not finish").arg(tool);
    }
    // A crash or a nonzero exit is reported with the first line of standard error, for example
    // "tool failed: x" for "x\ny". When standard error is empty, the exit code is given instead.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        const QString line = why.section(u'\n', 0, 0);
        return line.isEmpty()
                   ? QStringLiteral("%1 failed (exit code %2)").arg(tool).arg(process.exitCode())
                   : QStringLiteral("%1 failed: %2").arg(tool, line);
    }
    return {};
}
