#pragma once

#include <QLoggingCategory>

// What the remote refused and why: "tarnovelle.remote".
Q_DECLARE_LOGGING_CATEGORY(remoteLog)
