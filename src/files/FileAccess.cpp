#include "FileAccess.h"

#include "IoErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

ReadResult readFailure(int error)
{
    return {{}, IoErrorText::fromErrno(error)};
}

// Creates a new, empty file beside `target` for its replacement. The name
// starts with a dot so that file lists do not show it while it is written.
int createSibling(const QByteArray& target, QByteArray& sibling)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    for (int attempt = 0; attempt < 64; ++attempt) {
        sibling = folder + '.' + name + '.' +
                  QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        // 0666 lets the umask decide, as for any new file.
        const int fd = ::open(sibling.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

ReadResult readHead(const QString& path, qsizetype maxBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return readFailure(errno);
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(maxBytes - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break; // nothing more without waiting: the file is short
            const int error = errno;
            ::close(fd);
            return readFailure(error);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return {bytes, {}};
}

QString replace(const QString& path, QByteArrayView bytes)
{
    QString targetPath = QFileInfo(path).absoluteFilePath();
    if (const QFileInfo link(targetPath); link.isSymLink()) {
        const QString canonical = link.canonicalFilePath();
        targetPath = canonical.isEmpty() ? link.symLinkTarget() : canonical; // dangling: create it
    }
    const QByteArray target = QFile::encodeName(targetPath);

    struct stat old = {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return IoErrorText::fromErrno(EISDIR);
        if (::access(target.constData(), W_OK) != 0)
            return IoErrorText::fromErrno(errno);
    }

    QByteArray sibling;
    int fd = createSibling(target, sibling);
    if (fd < 0)
        return IoErrorText::fromErrno(errno);

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(sibling.constData());
        return IoErrorText::fromErrno(error);
    };

    if (!writeAll(fd, bytes))
        return fail(errno);
    if (exists) {
        // Best effort: keep the old file's mode and owner.
        (void)::fchmod(fd, old.st_mode & 07777);
        (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(sibling.constData(), target.constData()) != 0)
        return fail(errno);

    // Make the rename itself durable; the new file is complete either way.
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    if (const int dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace FileAccess
