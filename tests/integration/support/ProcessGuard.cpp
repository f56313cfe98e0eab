/*
 * Runs child programs for integration tests through setpriv with posix_spawnp, so a child gets
 * SIGTERM should this process die. A ProcessGuard sends the child's standard output and error to a
 * log file in its own temporary directory and keeps a pipe to its standard input. It learns of the
 * end through waitpid, with a pidfd polled as a bounded sleep between checks. stop closes that
 * input, then sends SIGTERM and, if needed, SIGKILL, and the destructor calls it. The static run
 * instead reads both streams through pipes until they close or time runs out, then reaps the
 * child.
 */
#include "ProcessGuard.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The strings of a list, kept alive, and the null-terminated array of them.
class CStrings
{
public:
    // The pointers are taken only after m_bytes holds every string, and a null entry ends the
    // array as argv and envp need.
    explicit CStrings(const QStringList& strings)
    {
        for (const QString& s : strings)
            m_bytes.push_back(s.toLocal8Bit());
        for (QByteArray& b : m_bytes)
            m_pointers.push_back(b.data());
        m_pointers.push_back(nullptr);
    }
    char* const* data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};

// Waits until `fd` is readable (a pidfd: the process ended), at most `ms`.
bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    // Both callers ignore the result and use this as a bounded sleep; poll skips a negative fd, so
    // with no pidfd it simply waits `ms`.
    return ::poll(&p, 1, ms) > 0;
}

// Spawns `program` with `arguments`; the child's descriptors as `actions`
// say. Under setpriv, so that the child gets SIGTERM should this process die
// before its guard runs (a crash).
pid_t spawn(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment, posix_spawn_file_actions_t* actions,
            QString& error)
{
    // Resolved here, so setpriv gets an absolute path and a missing program is reported before
    // anything is spawned.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        error = QStringLiteral("not found");
        // A pid of 0 is how every caller tells a failed spawn.
        return 0;
    }
    QStringList argv{QStringLiteral("setpriv"), QStringLiteral("--pdeathsig"),
                     QStringLiteral("TERM"), QStringLiteral("--"), path};
    argv += arguments;
    CStrings args(argv);
    CStrings env(environment.toStringList());
    pid_t pid = 0;
    // posix_spawnp searches PATH for setpriv; the given environment replaces the child's whole
    // environment, and after "--" come the program's path and its arguments.
    const int result = ::posix_spawnp(&pid, "setpriv", actions, nullptr, args.data(), env.data());
    if (result != 0) {
        // posix_spawn returns its error number instead of setting errno.
        error = QString::fromLocal8Bit(std::strerror(result));
        return 0;
    }
    return pid;
}

} // namespace

// m_logDir is declared before m_logFile, so the temporary directory already exists when its path
// is taken here.
ProcessGuard::ProcessGuard(QString program, QStringList arguments, QProcessEnvironment environment)
    : m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_environment(std::move(environment)),
      m_logFile(m_logDir.filePath(QStringLiteral("output.log")))
{
}

ProcessGuard::~ProcessGuard()
{
    stop();
}

bool ProcessGuard::start(int)
{
    int input[2];
    // Both ends are close-on-exec; the dup2 action gives the child a copy of the read end as fd 0,
    // while the write end stays out of the child, so closing it here gives the child end-of-file.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    // The child opens the log itself as fd 1, truncating an earlier run's output, and fd 2 becomes
    // a copy of it, so both streams interleave in one file.
    const QByteArray log = m_logFile.toLocal8Bit();
    ::posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    m_pid = spawn(m_program, m_arguments, m_environment, &actions, m_error);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    // The read end was closed above in either case; on failure the write end goes too, leaving
    // m_input at -1.
    if (m_pid == 0) {
        ::close(input[1]);
        return false;
    }
    m_input = input[1];
    m_exited = false;
    // Can be -1 if pidfd_open fails; waiting then falls back to polling waitpid with plain sleeps.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    return true;
}

bool ProcessGuard::waitForExit(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_exited) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        // ECHILD counts as ended with status 0, which stop then reads as a clean exit.
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            m_exited = true;
            m_exitStatus = status;
            break;
        }
        // With a timeout of 0 the deadline has already expired, so this makes exactly one waitpid
        // check.
        if (deadline.hasExpired())
            return false;
        // The pidfd turns readable when the process ends.
        readable(m_pidfd, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    // The pidfd is closed once the process is reaped; the next start opens a new one.
    if (m_pidfd >= 0) {
        ::close(m_pidfd);
        m_pidfd = -1;
    }
    return true;
}

bool ProcessGuard::stop()
{
    // Closing standard input first lets tools that read commands end on their own before any
    // signal.
    if (m_input >= 0) {
        ::close(m_input);
        m_input = -1;
    }
    // Never started, or the spawn failed.
    if (m_pid == 0)
        return false;
    if (!m_exited) {
        ::kill(m_pid, SIGTERM);
        if (!waitForExit(5000)) {
            ::kill(m_pid, SIGKILL);
            waitForExit(5000);
            // Killed: a failure whatever the status says.
            return false;
        }
    }
    // An end by SIGTERM itself gives WIFEXITED false, so only a process that catches it and exits
    // with 0 counts as success.
    return WIFEXITED(m_exitStatus) && WEXITSTATUS(m_exitStatus) == 0;
}

bool ProcessGuard::isRunning()
{
    // waitForExit(0) checks once without waiting, and closes the pidfd when it sees the end.
    return !m_exited && !waitForExit(0);
}

QString ProcessGuard::commandLine() const
{
    // Joined with single spaces and no quoting, so the text is for messages only.
    return (QStringList{m_program} + m_arguments).join(QLatin1Char(' '));
}

QString ProcessGuard::errorText() const
{
    return commandLine() + QStringLiteral(": ") + m_error;
}

QString ProcessGuard::output()
{
    // Rereads the whole log from its start on each call; empty when it cannot be opened, as before
    // start.
    QFile log(m_logFile);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll());
}

bool ProcessGuard::waitForOutput(const std::function<bool(const QString&)>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done(output())) {
        if (deadline.hasExpired())
            return false;
        // Checked once more after the end, as the last lines may have been written after the check
        // above.
        if (!isRunning())
            return done(output());
        // Looks again at once should the process end meanwhile.
        readable(m_pidfd, 20);
    }
    return true;
}

void ProcessGuard::write(const QByteArray& input)
{
    // Does nothing once stop has closed the pipe; a failure only records errno's text in m_error.
    if (m_input >= 0 && ::write(m_input, input.constData(), static_cast<size_t>(input.size())) < 0)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

int ProcessGuard::run(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeoutMs, QString* output,
                      QString* error)
{
    int out[2];
    int err[2];
    // As in start, these ends are close-on-exec and the child gets copies as fd 1 and fd 2, with
    // /dev/null as its input.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    QString why;
    const pid_t pid = spawn(program, arguments, environment, &actions, why);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    QByteArray outBytes;
    QByteArray errBytes;
    QDeadlineTimer deadline(timeoutMs);
    // A failed spawn leaves both flags false, so the loop is skipped and `error` gets the spawn's
    // reason.
    bool outOpen = pid != 0;
    bool errOpen = pid != 0;
    while ((outOpen || errOpen) && !deadline.hasExpired()) {
        // A stream already closed gets fd -1, which poll ignores.
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        // A timeout or an interrupted poll just goes round again, where the deadline is checked.
        if (::poll(fds, 2, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000))) <= 0)
            continue;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            // A read of 0 (end-of-file) or an error marks that stream closed.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? outBytes : errBytes).append(buffer, n);
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    if (output)
        *output = QString::fromLocal8Bit(outBytes);
    if (error)
        *error = pid == 0 ? why : QString::fromLocal8Bit(errBytes);
    if (pid == 0)
        return -1;
    // A stream still open means the deadline passed: the child is killed so that waitpid cannot
    // block, and -1 is returned as for a child that did not end.
    if (outOpen || errOpen)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (outOpen || errOpen)
        return -1;
    // An end by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
