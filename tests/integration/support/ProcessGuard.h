#pragma once

// A child process that a test owns: started with posix_spawn, stopped by its
// own PID (SIGTERM, then SIGKILL if it lingers) when the guard goes, also
// when an assertion ends the test early. Standard output and error go,
// merged, to a log file of the guard's own: a pipe nobody reads would fill
// up and block a chatty process (jackd reports every late cycle). Standard
// input stays open until the process is stopped (tools with a command shell,
// like fluidsynth, keep running while it is open).
//
// posix_spawn, not QProcess: QProcess runs code of this process in a child
// that shares its memory until exec, and under ThreadSanitizer that code
// changes the sanitizer's view of the parent's thread (it then misses the
// locks that thread takes).
//
//   ProcessGuard dump("jack_midi_dump", {"tarn-dump"}, server.environment());
//   ASSERT_TRUE(dump.start()) << dump.errorText();
//   ASSERT_TRUE(dump.waitForOutput([](const QString& out) { return out.contains("f7"); }))
//       << dump.output();

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <sys/types.h>

class ProcessGuard
{
public:
    ProcessGuard(QString program, QStringList arguments,
                 QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~ProcessGuard();
    ProcessGuard(const ProcessGuard&) = delete;
    ProcessGuard& operator=(const ProcessGuard&) = delete;

    bool start(int timeoutMs = 10000);
    // Stops the process if it runs; safe to call more than once. True when
    // it ended by itself on SIGTERM with exit code 0 (or had already ended
    // so), false when it had to be killed or failed.
    bool stop();
    bool isRunning();
    qint64 pid() const { return m_pid; }
    QString commandLine() const;
    QString errorText() const;

    // Everything the process has printed so far.
    QString output();
    // Waits until `done` holds for the output, or the process has ended, or
    // the time is up; returns whether `done` holds.
    bool waitForOutput(const std::function<bool(const QString&)>& done, int timeoutMs = 20000);
    void write(const QByteArray& input);

    // Runs a program to its end (at most `timeoutMs`); its exit code, -1
    // when it could not run or did not end. Its standard output goes to
    // `output`.
    static int run(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, int timeoutMs, QString* output,
                   QString* error);

private:
    // Waits up to `timeoutMs` for the process to end; whether it has.
    bool waitForExit(int timeoutMs);

    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    QTemporaryDir m_logDir;
    QString m_logFile;
    pid_t m_pid = 0;
    int m_pidfd = -1;
    int m_input = -1;
    bool m_exited = true;
    int m_exitStatus = 0;
    QString m_error;
};
