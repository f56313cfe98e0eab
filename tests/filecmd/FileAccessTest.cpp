/*
 * Tests FileAccess::readHead and FileAccess::replace on real files in a temporary folder, and the
 * texts that IoErrorText gives for errno values. The fixture builds paths in that folder, writes
 * and reads files directly, reads permission bits and lists every entry, hidden ones included, so
 * a temporary file left behind by replace would show. Both functions report failure as a returned
 * text, where an empty text means success. The midway-failure test briefly lowers the process file
 * size limit.
 */
#include "FileAccess.h"
#include "IoErrorText.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

class FileAccessTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static mode_t modeOf(const QString& file)
    {
        struct stat st = {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        // Keeps only the permission, setuid, setgid and sticky bits and drops the file type.
        return st.st_mode & 07777;
    }
    QStringList entries() const
    {
        // Hidden and system entries are listed too, so anything replace leaves beside the target
        // is caught.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                            QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST(IoErrorTextTest, SystemErrorsMapToTheRuntimeTexts)
{
    const struct
    {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "File not found"},  {EACCES, "File access denied"}, {EPERM, "File access denied"},
        {EROFS, "File access denied"}, {ENOSPC, "Disk full"},        {EDQUOT, "Disk full"},
        {EISDIR, "I/O error 21"},    {ENOTDIR, "I/O error 20"},      {EIO, "I/O error 5"},
    };
    // Errors without a wording of their own fall back to "I/O error" followed by the errno value.
    for (const auto& c : cases)
        EXPECT_EQ(IoErrorText::fromErrno(c.error), QString::fromUtf8(c.text)) << c.error;
}

TEST_F(FileAccessTest, ReadHeadReadsAtMostWhatWasAskedAndNeverWaits)
{
    writeFile(path("short"), QByteArray(10, 'a'));
    // The file holds 4372 bytes in all, so readHead with a limit of 4272 must return exactly the
    // leading 4272 'b' bytes.
    writeFile(path("long"), QByteArray(4272, 'b') + QByteArray(100, 'c'));
    // The FIFO has no writer, so an ordinary blocking open for reading would wait; readHead must
    // return at once with no bytes and no error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));

    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"short", QByteArray(10, 'a'), ""},
        {"long", QByteArray(4272, 'b'), ""},
        {"pipe", {}, ""}, // no writer: nothing to read, no wait
        {"missing", {}, "File not found"},
        {"folder", {}, "I/O error 21"},
    };
    for (const auto& c : cases) {
        const FileAccess::ReadResult r = FileAccess::readHead(path(QString::fromUtf8(c.name)), 4272);
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.name;
    }
}

TEST_F(FileAccessTest, ReplaceCreatesANewFileAsAnyNewFileIsCreated)
{
    // A umask of 022 clears group and other write, so a file created with mode 0666 ends up as
    // 0644; the previous mask is restored at once.
    const mode_t previous = ::umask(022);
    const QString error = FileAccess::replace(path("new.qzf"), "abc");
    ::umask(previous);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(readFile(path("new.qzf")), QByteArray("abc"));
    EXPECT_EQ(modeOf(path("new.qzf")), mode_t(0644));
    // Only the target exists afterwards, with no temporary file left beside it.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("new.qzf")});
}

TEST_F(FileAccessTest, ReplaceKeepsTheModeOfTheOldFileAndFollowsSymbolicLinks)
{
    writeFile(path("old.qzf"), "old contents");
    // The mode 0640 must survive the replace unchanged.
    ASSERT_EQ(::chmod(QFile::encodeName(path("old.qzf")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path("old.qzf"), path("link.qzf")));
    ASSERT_TRUE(QFile::link(path("gone.qzf"), path("dangling.qzf")));

    EXPECT_TRUE(FileAccess::replace(path("old.qzf"), "first").isEmpty());
    EXPECT_EQ(readFile(path("old.qzf")), QByteArray("first"));
    EXPECT_EQ(modeOf(path("old.qzf")), mode_t(0640));

    // Writing through a link changes the target's contents while the link itself stays a link.
    EXPECT_TRUE(FileAccess::replace(path("link.qzf"), "through the link").isEmpty());
    EXPECT_TRUE(QFileInfo(path("link.qzf")).isSymLink());
    EXPECT_EQ(readFile(path("old.qzf")), QByteArray("through the link"));

    // For a link to a missing file, replace creates the target, gone.qzf, and leaves the link in
    // place.
    EXPECT_TRUE(FileAccess::replace(path("dangling.qzf"), "made").isEmpty());
    EXPECT_TRUE(QFileInfo(path("dangling.qzf")).isSymLink());
    EXPECT_EQ(readFile(path("gone.qzf")), QByteArray("made"));
    EXPECT_EQ(entries(), (QStringList{"dangling.qzf", "gone.qzf", "link.qzf", "old.qzf"}));
}

TEST_F(FileAccessTest, ReplaceRefusesFoldersAndPlacesThatAreNoFolders)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    writeFile(path("plain"), "x");
    // A folder as the target, a plain file used as a folder and a missing folder each give their
    // own error text, and the folder and the file are left untouched.
    EXPECT_EQ(FileAccess::replace(path("folder"), "y"), QStringLiteral("I/O error 21"));
    EXPECT_EQ(FileAccess::replace(path("plain/inside"), "y"), QStringLiteral("I/O error 20"));
    EXPECT_EQ(FileAccess::replace(path("missing/inside"), "y"), QStringLiteral("File not found"));
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_EQ(entries(), (QStringList{"folder", "plain"}));
}

// The system refusing the bytes midway (here a file size limit; a full disk
// fails the same way) leaves the old file whole and nothing beside it.
TEST_F(FileAccessTest, AWriteRefusedMidwayLeavesTheOldFileWhole)
{
    writeFile(path("song.qzf"), "old contents");
    rlimit previous = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // A limit of 100 bytes stops the 4272-byte write partway. SIGXFSZ is ignored, so the process
    // is not killed and the write fails with EFBIG instead; the limit and the handler are restored
    // before any check.
    small.rlim_cur = 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = FileAccess::replace(path("song.qzf"), QByteArray(4272, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, IoErrorText::fromErrno(EFBIG));
    EXPECT_EQ(readFile(path("song.qzf")), QByteArray("old contents"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("song.qzf")});
}

TEST_F(FileAccessTest, ReplaceLeavesAReadOnlyFileAlone)
{
    // Root bypasses permission bits, so the refusal this test expects could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    writeFile(path("locked"), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0444), 0);
    EXPECT_EQ(FileAccess::replace(path("locked"), "y"), QStringLiteral("File access denied"));
    EXPECT_EQ(readFile(path("locked")), QByteArray("kept"));
}

} // namespace
