#pragma once

#include <QLoggingCategory>

// The thread timer's diagnostics: a refused thread priority and a failing
// tick handler, each said once per timer.
Q_DECLARE_LOGGING_CATEGORY(lcTimer)
