#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The mixer file type on the desktop, for the current user only: a
// shared-mime-info package that names "*.qzf" files, the console's icon in
// the user's hicolor theme and, unless the installation already put one in a
// system data folder, the console's desktop entry that opens such a file.
// The entry has the console's one desktop id, so the menu never shows it
// twice. After writing or removing the files the desktop's databases are
// brought up to date where their tools are installed. No widgets: callers
// show the result.
class FileTypeRegistration
{
public:
    static constexpr auto MimeType = "application/x-tarnovelle-mixer";
    static constexpr auto Comment = "Tarnovelle File";
    static constexpr auto IconName = "tarnovelle";
    // The console's desktop id: the installed entry (data/) and the one
    // written here are <DesktopId>.desktop; the window names it as well.
    static constexpr auto DesktopId = "org.brisk.Tarnovelle";

    // Where the registration reads and writes, and which tools it runs.
    struct Locations
    {
        // The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
        QString dataHome;
        // The system's data folders ($XDG_DATA_DIRS), where an installation
        // puts the console's desktop entry.
        QStringList systemDataDirs;
        // Absolute path of the console's executable (the desktop entry runs it).
        QString program;
        // The console's icon as shipped with the program.
        QString iconSource;
        // The databases' update tools; a name not found on PATH is skipped.
        QString mimeDatabaseTool = QStringLiteral("update-mime-database");
        QString desktopDatabaseTool = QStringLiteral("update-desktop-database");
    };

    // For the running program: the data folder from the environment, the
    // executable, and the icon found from the program's own folder (never
    // from the working folder).
    static Locations forThisProgram();
    // Where an icon shipped with a program in `programDir` may lie, in the
    // order they are tried: a "resources" folder beside it, then the shared
    // data of its installation prefix.
    static QStringList iconCandidates(const QString& programDir);

    explicit FileTypeRegistration(Locations where);

    // Writes the files (the same bytes every time), removes the launcher an
    // earlier release wrote under another name, then updates the databases.
    // Empty on success, else what failed.
    QString registerType();
    // Removes every file registerType may have written (missing ones are
    // fine), then updates the databases. Empty on success, else what failed.
    QString unregisterType();

    QString mimePackagePath() const;
    // The user's own entry, <DesktopId>.desktop.
    QString desktopEntryPath() const;
    QString iconPath() const;
    // The installation's desktop entry, empty when there is none.
    QString installedDesktopEntry() const;
    // The launcher earlier releases wrote, "tarnovelle.desktop".
    QString legacyDesktopEntryPath() const;
    // What registerType writes, in that order: the mime package, the user's
    // desktop entry unless one is installed, the icon.
    QStringList files() const;

    QByteArray mimePackage() const;
    // Empty when the program's path cannot be written into an Exec line.
    QByteArray desktopEntry() const;

    // One argument of a desktop entry's Exec line: quoted, with the quoting
    // and string escapes applied; empty for a path holding control characters.
    static QString execArgument(const QString& path);

private:
    QString writeFile(const QString& path, const QByteArray& bytes) const;
    QString removeLegacyEntry() const;
    QString updateDatabases() const;
    QString runTool(const QString& tool, const QString& folder) const;

    Locations m_where;
};
