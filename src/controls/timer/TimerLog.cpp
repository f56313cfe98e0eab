/*
 * Defines the timer's logging category, with info and above shown by default.
 */
#include "TimerLog.h"

Q_LOGGING_CATEGORY(lcTimer, "tarnovelle.timer", QtInfoMsg)
