/*
 * Checks that ConsoleDocumentation::locate, given the program's bin folder, finds the README
 * either beside the program in bin/doc or under the prefix in share/doc/tarnovelle. It must return
 * an empty string when neither file exists or when the path names a folder, and it must prefer the
 * bin/doc copy when both exist. Each case builds its own temporary prefix, so no file carries over
 * from one case to the next.
 */
#include "ConsoleDocumentation.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Creates any missing parent folders, then the file with one line of content. The ASSERT only
// returns from this helper, not from the calling test, if the file cannot be opened.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Tarnovelle\n");
}
} // namespace

TEST(ConsoleDocumentation, FoundInTheBuildTreeOrUnderThePrefix)
{
    // Test mode points QStandardPaths at test-only locations, so a lookup through it cannot reach
    // the user's own files. It is switched off again at the end.
    QStandardPaths::setTestModeEnabled(true);
    struct Case
    {
        const char* what;
        const char* file; // relative to the prefix; empty: none
        const char* expected;
    };
    // The program lies in <prefix>/bin.
    const Case cases[] = {
        {"build tree", "bin/doc/README.md", "bin/doc/README.md"},
        {"installed", "share/doc/tarnovelle/README.md", "share/doc/tarnovelle/README.md"},
        {"nowhere", "", ""},
        {"a folder is no file", "bin/doc/README.md/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString file = QString::fromLatin1(c.file);
        // A trailing slash makes a folder at the README's path, so locate must reject a path that
        // exists but is not a file.
        if (file.endsWith(u'/'))
            QDir().mkpath(prefix.filePath(file));
        else if (!file.isEmpty())
            touch(prefix.filePath(file));
        // Expected paths are absolute, such as <prefix>/bin/doc/README.md. An empty expected
        // string means locate must return an empty QString.
        const QString expected =
            *c.expected ? QDir(prefix.path()).absoluteFilePath(c.expected) : QString();
        EXPECT_EQ(ConsoleDocumentation::locate(prefix.filePath("bin")), expected);
    }
    QStandardPaths::setTestModeEnabled(false);
}

TEST(ConsoleDocumentation, TheBuildTreeCopyComesFirst)
{
    QTemporaryDir prefix;
    touch(prefix.filePath("bin/doc/README.md"));
    touch(prefix.filePath("share/doc/tarnovelle/README.md"));
    EXPECT_EQ(ConsoleDocumentation::locate(prefix.filePath("bin")),
              QDir(prefix.path()).absoluteFilePath("bin/doc/README.md"));
}
