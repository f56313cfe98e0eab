#include "ProcessGuard.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>

ProcessGuard::ProcessGuard(QString program, QStringList arguments, QProcessEnvironment environment)
    : m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_logFile(m_logDir.filePath(QStringLiteral("output.log")))
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_logFile);
    // Should the test process die before its guards run (a crash), the
    // child follows it instead of lingering.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

ProcessGuard::~ProcessGuard()
{
    stop();
}

bool ProcessGuard::start(int timeoutMs)
{
    m_process.start(m_program, m_arguments);
    return m_process.waitForStarted(timeoutMs);
}

bool ProcessGuard::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // QProcess signals its own child only, by PID.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return false;
        }
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool ProcessGuard::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

qint64 ProcessGuard::pid() const
{
    return m_process.processId();
}

QString ProcessGuard::commandLine() const
{
    return (QStringList{m_program} + m_arguments).join(QLatin1Char(' '));
}

QString ProcessGuard::errorText() const
{
    return commandLine() + QStringLiteral(": ") + m_process.errorString();
}

QString ProcessGuard::output()
{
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
        if (m_process.state() == QProcess::NotRunning)
            return done(output());
        // Also lets QProcess notice when the process has ended.
        m_process.waitForFinished(20);
    }
    return true;
}

void ProcessGuard::write(const QByteArray& input)
{
    m_process.write(input);
    m_process.waitForBytesWritten(5000);
}
