#pragma once

#include <QString>

// The texts file errors are reported with: "File not found", "File access
// denied", "Disk full", or "I/O error <code>" with the system's error number
// for anything else. A file too short for a mixer setup is reported by the
// codec ("Read beyond end of file").
namespace IoErrorText {

QString fromErrno(int error);

} // namespace IoErrorText
