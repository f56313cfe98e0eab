/*
 * Checks that FileTypeRegistration writes, rewrites and removes a MIME package, a desktop entry
 * and an icon under a user's data folder, and that registerType and unregisterType return an empty
 * string on success or an error naming the failed step. Each fixture test gets a fresh temporary
 * home, and where() builds Locations that point into it. Other tests cover how the program path is
 * quoted for the Exec line, how the launcher is kept single when an installed entry exists in the
 * system data folders, and what the real desktop tools answer when they are present. The last test
 * checks how forThisProgram derives its Locations from the environment and the program's own
 * folder.
 */
#include "FileTypeRegistration.h"

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
// A file that cannot be opened reads as empty, so tests that care whether a file exists check that
// with QFileInfo::exists.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can plant a file deep inside a data home that does
// not exist yet. Returns true only if the file opened and every byte was written.
bool writeText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs a tool with the user's data folder set to `dataHome`, as a desktop
// session of that user would; its trimmed standard output.
QString runAsUser(const QString& dataHome, const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tools look for the user's MIME packages under XDG_DATA_HOME, so they see what the
    // registration wrote into the temporary home.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // No desktop session: the tools answer from the shared MIME database.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("DESKTOP_SESSION"));
    env.remove(QStringLiteral("KDE_FULL_SESSION"));
    env.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    // Trimming drops the trailing newline, so the output can be compared directly with
    // FileTypeRegistration::MimeType.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class FileTypeRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // Each call builds fresh Locations. The program path contains a space so that the Exec line
    // has to be quoted (see the test's Exec check). systemDataDirs keeps its default unless a test
    // sets it.
    FileTypeRegistration::Locations where() const
    {
        FileTypeRegistration::Locations w;
        w.dataHome = m_home.filePath(QStringLiteral("share"));
        w.program = QStringLiteral("/opt/Tarn Studio/bin/zpktarn");
        w.iconSource = QStringLiteral(TARN_ICON_SOURCE);
        return w;
    }

    QTemporaryDir m_home;
};
} // namespace

TEST_F(FileTypeRegistrationTest, RegisterTwiceGivesTheSameFilesAndUnregisterRemovesOnlyThem)
{
    FileTypeRegistration reg(where());
    const QString share = where().dataHome;
    // Another program's entries in the same folders stay untouched.
    const QString foreignEntry = share + QStringLiteral("/applications/other.desktop");
    const QString foreignMime = share + QStringLiteral("/mime/packages/other.xml");
    // Another program's files are planted before registering, so the test can show that
    // unregistering leaves them in place.
    ASSERT_TRUE(
        writeText(foreignEntry, "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n"));
    ASSERT_TRUE(writeText(foreignMime, "<?xml version=\"1.0\"?>\n<mime-info "
                                       "xmlns=\"http://www.freedesktop.org/standards/"
                                       "shared-mime-info\"/>\n"));

    // An empty string means success.
    ASSERT_EQ(reg.registerType(), QString());
    const QStringList files = reg.files();
    ASSERT_EQ(files.size(), 3);
    // Records each file's bytes, so the second registerType can be compared byte for byte.
    std::map<QString, QByteArray> first;
    for (const QString& f : files) {
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        first[f] = contents(f);
    }
    EXPECT_TRUE(files.contains(share + QStringLiteral("/mime/packages/tarnovelle-mixer.xml")));
    EXPECT_TRUE(files.contains(share + QStringLiteral("/applications/org.brisk.Tarnovelle.desktop")));
    EXPECT_TRUE(
        files.contains(share + QStringLiteral("/icons/hicolor/scalable/apps/tarnovelle.svg")));
    EXPECT_EQ(contents(reg.iconPath()), contents(QStringLiteral(TARN_ICON_SOURCE)));
    const QByteArray mime = contents(reg.mimePackagePath());
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.qzf\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Tarnovelle File</comment>"));
    const QByteArray entry = contents(reg.desktopEntryPath());
    // The quoted path is followed by the %f field code, which passes a single file.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Tarn Studio/bin/zpktarn\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tarnovelle-mixer;\n"));

    ASSERT_EQ(reg.registerType(), QString());
    for (const QString& f : files)
        EXPECT_EQ(contents(f), first[f]) << "same bytes the second time: " << f.toStdString();

    ASSERT_EQ(reg.unregisterType(), QString());
    for (const QString& f : files)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(foreignEntry));
    EXPECT_TRUE(QFileInfo::exists(foreignMime));
    // A second unregister finds nothing left to remove and must still return an empty string.
    EXPECT_EQ(reg.unregisterType(), QString()) << "nothing left to remove is no failure";
}

// The menu shows the console once: the user's entry has the installed
// entry's id, none is written beside an installed one, and the launcher an
// earlier release wrote under another name goes.
TEST_F(FileTypeRegistrationTest, OneLauncherWhetherTheConsoleIsInstalledOrNot)
{
    // Requires that the installed entry under TARN_DATA_DIR uses the same DesktopId as the entry
    // written for the user.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TARN_DATA_DIR "/") +
                                  QLatin1String(FileTypeRegistration::DesktopId) + QStringLiteral(".desktop")))
        << "the installed entry has the same id";
    const QString share = where().dataHome;
    const QString system = m_home.filePath(QStringLiteral("system"));
    const QByteArray earlierLauncher = "[Desktop Entry]\nType=Application\nName=Tarnovelle\n"
                                       "Exec=\"/opt/zpktarn\" %f\nIcon=tarnovelle\n"
                                       "MimeType=application/x-tarnovelle-mixer;\n";
    // When the console is installed, no user desktop entry is written. When it runs from its
    // build, one entry with the installed id is written. In both cases the old tarnovelle.desktop
    // launcher must be gone, because entryList has to equal exactly the expected list.
    const struct
    {
        const char* what;
        bool installed;
        QStringList userEntries;
    } cases[] = {
        {"installed", true, {}},
        {"run from its build", false, {QStringLiteral("org.brisk.Tarnovelle.desktop")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are cleared on each pass, so the installed entry from the first case cannot
        // leak into the second.
        QDir(share).removeRecursively();
        QDir(system).removeRecursively();
        ASSERT_TRUE(writeText(share + QStringLiteral("/applications/tarnovelle.desktop"), earlierLauncher));
        if (c.installed) {
            ASSERT_TRUE(writeText(system + QStringLiteral("/applications/org.brisk.Tarnovelle.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=Tarnovelle\nExec=zpktarn %f\n"));
        }
        FileTypeRegistration::Locations w = where();
        // A folder that does not exist comes first, so the installed entry is found only if the
        // whole list of system data folders is searched.
        w.systemDataDirs = {m_home.filePath(QStringLiteral("elsewhere")), system};
        FileTypeRegistration reg(w);

        ASSERT_EQ(reg.registerType(), QString());
        EXPECT_EQ(QDir(share + QStringLiteral("/applications")).entryList({QStringLiteral("*.desktop")}),
                  c.userEntries);
        EXPECT_TRUE(QFileInfo::exists(reg.mimePackagePath()));
        EXPECT_TRUE(QFileInfo::exists(reg.iconPath()));

        ASSERT_EQ(reg.unregisterType(), QString());
        EXPECT_TRUE(QDir(share + QStringLiteral("/applications")).entryList({QStringLiteral("*.desktop")}).isEmpty());
        // The system entry survives unregistering only in the installed case, where it was
        // planted.
        EXPECT_EQ(QFileInfo::exists(system + QStringLiteral("/applications/org.brisk.Tarnovelle.desktop")),
                  c.installed)
            << "the installation's entry is not the user's to remove";
    }
}

TEST_F(FileTypeRegistrationTest, TheDesktopAnswersTheConsolesTypeOnlyWhileRegistered)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "xdg-mime or update-mime-database is not installed";
    FileTypeRegistration reg(where());
    const QString mixer = m_home.filePath(QStringLiteral("Live set.qzf"));
    // The name ends in .qzf, so the registered glob should match it. The name also contains a
    // space.
    ASSERT_TRUE(writeText(mixer, QByteArray(4272, '\0')));
    const QStringList query{QStringLiteral("query"), QStringLiteral("filetype"), mixer};

    ASSERT_EQ(reg.registerType(), QString());
    EXPECT_EQ(runAsUser(where().dataHome, xdgMime, query),
              QLatin1String(FileTypeRegistration::MimeType));

    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Validating the desktop entry is optional and runs only when desktop-file-validate is
    // installed.
    if (!validate.isEmpty()) {
        QProcess p;
        p.start(validate, {reg.desktopEntryPath()});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    ASSERT_EQ(reg.unregisterType(), QString());
    // Once unregistered, the query must answer something other than the console's type.
    EXPECT_NE(runAsUser(where().dataHome, xdgMime, query),
              QLatin1String(FileTypeRegistration::MimeType));
}

TEST_F(FileTypeRegistrationTest, AFailedStepNamesWhatFailed)
{
    const QString share = where().dataHome;
    const QString failingTool = m_home.filePath(QStringLiteral("failing-tool"));
    // The script prints to standard error and exits with status 3. The expected error "<tool>
    // failed: cache is locked" shows that the registration quotes the tool's standard error.
    ASSERT_TRUE(writeText(failingTool, "#!/bin/sh\necho 'cache is locked' >&2\nexit 3\n"));
    QFile::setPermissions(failingTool, QFile::ReadOwner | QFile::ExeOwner);

    struct Case
    {
        const char* what;
        std::function<void(FileTypeRegistration::Locations&)> arrange;
        bool registerType;
        QString error;
        bool nothingWritten;
    };
    // nothingWritten is true only where the fault should stop registration before any file is
    // written: a missing icon, a path that cannot go in a desktop entry, and a blocked mime
    // folder. When the desktop entry is blocked or a database tool fails, earlier files may
    // already exist.
    const Case cases[] = {
        {"the icon is missing",
         [&](auto& w) { w.iconSource = m_home.filePath(QStringLiteral("none.svg")); }, true,
         QStringLiteral("Could not read the icon %1: No such file or directory")
             .arg(m_home.filePath(QStringLiteral("none.svg"))),
         true},
        {"the program's path holds a line break",
         [](auto& w) { w.program = QStringLiteral("/opt/a\nb/zpktarn"); }, true,
         QStringLiteral("The program's path /opt/a\nb/zpktarn cannot be written into a desktop "
                        "entry"),
         true},
        {"a file stands where the mime folder belongs",
         [&](auto&) { writeText(share + QStringLiteral("/mime"), "x"); }, true,
         QStringLiteral("Could not create the folder %1/mime/packages").arg(share), true},
        {"a folder stands where the desktop entry belongs",
         [&](auto&) { QDir().mkpath(share + QStringLiteral("/applications/org.brisk.Tarnovelle.desktop")); },
         true, QStringLiteral("Could not write %1/applications/org.brisk.Tarnovelle.desktop").arg(share),
         false},
        {"the mime database tool fails", [&](auto& w) { w.mimeDatabaseTool = failingTool; }, true,
         failingTool + QStringLiteral(" failed: cache is locked"), false},
        {"the desktop database tool fails", [&](auto& w) { w.desktopDatabaseTool = failingTool; },
         true, failingTool + QStringLiteral(" failed: cache is locked"), false},
        {"the icon cannot be removed",
         [&](auto&) {
             // A file inside a folder named tarnovelle.svg turns the icon path into a non-empty
             // folder, so unregisterType cannot remove it.
             writeText(share + QStringLiteral("/icons/hicolor/scalable/apps/tarnovelle.svg/x"),
                       "x");
         },
         false,
         QStringLiteral("Could not remove %1/icons/hicolor/scalable/apps/tarnovelle.svg")
             .arg(share),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty data folder, so a file left by an earlier case cannot
        // cause or hide a failure.
        QDir(share).removeRecursively();
        FileTypeRegistration::Locations w = where();
        c.arrange(w);
        FileTypeRegistration reg(w);
        const QString error = c.registerType ? reg.registerType() : reg.unregisterType();
        // Only the beginning of the error is compared, so the registration may add more detail
        // after it.
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        if (c.nothingWritten) {
            for (const QString& f : reg.files())
                EXPECT_FALSE(QFileInfo(f).isFile()) << f.toStdString();
        }
    }
}

TEST(FileTypeExecLine, ArgumentsAreQuotedAndEscapedForTheDesktopEntry)
{
    struct Case
    {
        QString path;
        QString line;
    };
    const Case cases[] = {
        {QStringLiteral("/usr/bin/zpktarn"), QStringLiteral(R"("/usr/bin/zpktarn")")},
        {QStringLiteral("/opt/my apps/zpktarn"), QStringLiteral(R"("/opt/my apps/zpktarn")")},
        {QStringLiteral(R"(/opt/a"b/zpktarn)"), QStringLiteral(R"("/opt/a\\"b/zpktarn")")},
        {QStringLiteral("/opt/$HOME/zpktarn"), QStringLiteral(R"("/opt/\\$HOME/zpktarn")")},
        {QStringLiteral("/opt/`x`/zpktarn"), QStringLiteral(R"("/opt/\\`x\\`/zpktarn")")},
        {QStringLiteral(R"(/opt/a\b/zpktarn)"), QStringLiteral(R"("/opt/a\\\\b/zpktarn")")},
        {QStringLiteral("/opt/100%/zpktarn"), QStringLiteral(R"("/opt/100%%/zpktarn")")},
        {QStringLiteral("/opt/Tarnövelle/zpktarn"), QStringLiteral(R"("/opt/Tarnövelle/zpktarn")")},
        {QStringLiteral("/opt/a\tb/zpktarn"), QString()},
        {QStringLiteral("/opt/a\nb/zpktarn"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTypeRegistration::execArgument(c.path), c.line) << c.path.toStdString();
}

TEST(FileTypeLocations, ComeFromTheUsersDataFolderAndTheProgramsOwnFolder)
{
    // The first candidate is a resources folder beside the program, the second is share/tarnovelle
    // beside the program's parent folder.
    EXPECT_EQ(FileTypeRegistration::iconCandidates(QStringLiteral("/usr/bin")),
              (QStringList{QStringLiteral("/usr/bin/resources/tarnovelle.svg"),
                           QStringLiteral("/usr/share/tarnovelle/tarnovelle.svg")}));

    QTemporaryDir elsewhere;
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME and the working folder both point at the same temporary folder, so the test
    // can tell whether dataHome comes from the environment and iconSource does not come from the
    // working folder.
    qputenv("XDG_DATA_HOME", elsewhere.path().toUtf8());
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const FileTypeRegistration::Locations w = FileTypeRegistration::forThisProgram();
    // Both are restored before any EXPECT runs, so a failure does not leave them changed for later
    // tests. isNull tells an unset variable apart from an empty one.
    QDir::setCurrent(oldCwd);
    if (oldHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldHome);

    EXPECT_EQ(w.dataHome, elsewhere.path());
    EXPECT_EQ(w.program, QCoreApplication::applicationFilePath());
    // The icon may be found beside the program or under its parent folder, matching the two
    // iconCandidates.
    EXPECT_TRUE(w.iconSource.startsWith(QCoreApplication::applicationDirPath()) ||
                w.iconSource.startsWith(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/.."))))
        << "found from the program, not the working folder: " << w.iconSource.toStdString();
}
