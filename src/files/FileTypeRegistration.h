#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The mixer file type on the desktop, for the current user only: a
// shared-mime-info package that names "*.qzf" files, a desktop entry for the
// console that opens such a file, and the console's icon in the user's
// hicolor theme. After writing or removing them the desktop's databases are
// brought up to date where their tools are installed. No widgets: callers
// show the result.
class FileTypeRegistration
{
public:
    static constexpr auto MimeType = "application/x-tarnovelle-mixer";
    static constexpr auto Comment = "Tarnovelle File";
    static constexpr auto IconName = "tarnovelle";

    // Where the registration reads and writes, and which tools it runs.
    struct Locations
    {
        // The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
        QString dataHome;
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

    // Writes the three files (the same bytes every time), then updates the
    // databases. Empty on success, else what failed.
    QString registerType();
    // Removes exactly the files registerType writes (missing ones are fine),
    // then updates the databases. Empty on success, else what failed.
    QString unregisterType();

    QString mimePackagePath() const;
    QString desktopEntryPath() const;
    QString iconPath() const;
    // The three files above, in the order they are written.
    QStringList files() const;

    QByteArray mimePackage() const;
    // Empty when the program's path cannot be written into an Exec line.
    QByteArray desktopEntry() const;

    // One argument of a desktop entry's Exec line: quoted, with the quoting
    // and string escapes applied; empty for a path holding control characters.
    static QString execArgument(const QString& path);

private:
    QString writeFile(const QString& path, const QByteArray& bytes) const;
    QString updateDatabases() const;
    QString runTool(const QString& tool, const QString& folder) const;

    Locations m_where;
};
