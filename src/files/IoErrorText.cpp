/*
 * Maps an errno value to the short text shown for a failed file operation; related codes share one
 * text.
 */
#include "IoErrorText.h"

#include <cerrno>

namespace IoErrorText {

QString fromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disk full");
    default:
        // Any other code keeps its number, for example 5 gives "I/O error 5".
        return QStringLiteral("I/O error %1").arg(error);
    }
}

} // namespace IoErrorText
