#pragma once

// What another process has cost so far, read from /proc.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <unistd.h>

// CPU time in milliseconds that a process has spent so far: all its threads,
// those that have ended included (clock ticks), and its GUI (main) thread
// (nanoseconds).
struct CpuTime
{
    double total = 0;
    double gui = 0;
};

inline CpuTime cpuOf(qint64 pid)
{
    CpuTime t;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // utime and stime are the 14th and 15th fields; the command name
        // before them ends with the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
        t.total = (fields.value(11).toDouble() + fields.value(12).toDouble()) * tick;
    }
    QFile schedstat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (schedstat.open(QIODevice::ReadOnly))
        t.gui = schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    return t;
}

// How many threads the process has now.
inline int threadsOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return 0;
}
