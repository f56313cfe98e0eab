#include "FileAccess.h"

#include "IoErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// The error number a failed call left, or EIO when it left none.
int lastError()
{
    return errno != 0 ? errno : EIO;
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

    // Refused as an in-place write would be, with the system's own reason.
    struct stat old = {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return IoErrorText::fromErrno(EISDIR);
        if (::access(target.constData(), W_OK) != 0)
            return IoErrorText::fromErrno(errno);
    }

    // QSaveFile writes a new file beside the target, keeps an existing
    // file's permissions, flushes it to disk and renames it over the target
    // only on commit; a failure removes it. errno is read right after each
    // failing step, so the text names what the system said.
    //
    // Unbuffered, so that the bytes reach the system in write() and a short
    // write is seen there: a buffered QSaveFile only flushes in commit(),
    // where (Qt 6.4) a failed flush is not reported and the short file would
    // replace the whole one.
    QSaveFile file(targetPath);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return IoErrorText::fromErrno(lastError());
    if (exists)
        (void)::fchown(file.handle(), old.st_uid, old.st_gid); // best effort, as root only
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const int error = lastError();
        file.cancelWriting();
        return IoErrorText::fromErrno(error);
    }
    errno = 0;
    if (!file.commit())
        return IoErrorText::fromErrno(lastError());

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
