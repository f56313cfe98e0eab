#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Whole-file reads and replacements for mixer files, with failures given as
// the texts of IoErrorText, from the error number the failing call set.
namespace FileAccess {

struct ReadResult
{
    QByteArray bytes; // at most the bytes asked for; fewer when the file is shorter
    QString error;    // empty on success
};

// Reads up to `maxBytes` from the start of `path`, opened read-only. Never
// waits for data: a pipe or device with nothing to give reads as short.
ReadResult readHead(const QString& path, qsizetype maxBytes);

// Replaces `path` with `bytes` all at once: the bytes go to a new file beside
// it, which is flushed to disk and renamed over the old one only when
// complete, so a full disk or a crash leaves the old file whole. An existing
// file keeps its permissions; a read-only one is refused as an in-place write
// would be; a symbolic link stays and its target is replaced. Returns the
// error text, empty on success.
QString replace(const QString& path, QByteArrayView bytes);

} // namespace FileAccess
