/*
 * Defines the logging category under which the remote's warnings are written.
 */
#include "RemoteLog.h"

Q_LOGGING_CATEGORY(remoteLog, "tarnovelle.remote")
