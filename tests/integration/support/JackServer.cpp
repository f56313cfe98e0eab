#include "JackServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {
const char* const ServerVariable = "JACK_DEFAULT_SERVER";

// JACK keeps every server name it has seen in a registry of eight places and
// frees a place only when a server of the same name starts again, so a
// server that did not exit cleanly would hold its place for good if every
// test used a new name. Tests therefore take names from a small pool, each
// held by a lock file while in use, and a new server reclaims its name's place.
constexpr int NamePool = 4;

// Whether a live process other than this one was started for the server
// `name` (JACK_DEFAULT_SERVER in its environment): a client left running
// after its test was killed keeps JACK's per-client synchronisation objects
// of that server name open, and a new server of the name would share them
// with it.
bool nameStillInUse(const QString& name)
{
    const QByteArray wanted = QByteArray(ServerVariable) + '=' + name.toLocal8Bit();
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid == self || pid.front() < u'0' || pid.front() > u'9')
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& entry : environ.readAll().split('\0'))
            if (entry == wanted)
                return true;
    }
    return false;
}

QString uniqueServerName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarn-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

JackServer::JackServer() : JackServer(Options{}) {}

JackServer::JackServer(Options options) : m_options(options)
{
    takeName(0);
}

void JackServer::takeName(int from)
{
    m_nameLock.reset();
    m_name.clear();
    for (int i = from; i < NamePool && m_name.isEmpty(); ++i) {
        auto lock = std::make_unique<QLockFile>(
            QDir::temp().filePath(QStringLiteral("tarnovelle-jack-%1.lock").arg(i)));
        // Stale only when its holder is gone: by default QLockFile also takes
        // a lock older than 30 s, and a suite that keeps its server longer
        // would share its name with another run's server.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0) && !nameStillInUse(QStringLiteral("tarn-test-%1").arg(i))) {
            m_nameLock = std::move(lock);
            m_name = QStringLiteral("tarn-test-%1").arg(i);
            m_poolIndex = i;
        }
    }
    // Every pooled name busy (tests running in parallel): a name of our own.
    if (m_name.isEmpty()) {
        m_name = uniqueServerName();
        m_poolIndex = NamePool;
    }
}

JackServer::~JackServer()
{
    stop();
    if (!m_environmentSet)
        return;
    if (m_hadEnvironment)
        qputenv(ServerVariable, m_previousEnvironment);
    else
        qunsetenv(ServerVariable);
}

QProcessEnvironment JackServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ServerVariable), m_name);
    return env;
}

std::unique_ptr<JackServer> JackServer::startPreferringRealtime(Options& options, QString* error)
{
    for (const bool realtime : {true, false}) {
        options.realtime = realtime;
        auto server = std::make_unique<JackServer>(options);
        if (server->start())
            return server;
        if (error)
            *error = server->errorText();
    }
    return nullptr;
}

bool JackServer::start(int timeoutMs)
{
    // A server of a crashed run may still be going down under our pooled
    // name: move on to the next name.
    for (;;) {
        if (startUnder(timeoutMs))
            return true;
        if (m_poolIndex >= NamePool || !m_error.contains(QLatin1String("already active")))
            return false;
        takeName(m_poolIndex + 1);
    }
}

bool JackServer::startUnder(int timeoutMs)
{
    QStringList arguments{m_options.realtime ? QStringLiteral("--realtime")
                                             : QStringLiteral("--no-realtime")};
    if (m_options.synchronous)
        arguments << QStringLiteral("--sync");
    arguments << QStringLiteral("-n") << m_name << QStringLiteral("-d") << QStringLiteral("dummy")
              << QStringLiteral("-r") << QString::number(m_options.sampleRate)
              << QStringLiteral("-p") << QString::number(m_options.periodFrames);
    m_jackd = std::make_unique<ProcessGuard>(QStringLiteral("jackd"), arguments, environment());
    if (!m_jackd->start()) {
        m_error = m_jackd->errorText();
        return false;
    }
    if (!m_environmentSet) {
        m_hadEnvironment = qEnvironmentVariableIsSet(ServerVariable);
        m_previousEnvironment = qgetenv(ServerVariable);
        m_environmentSet = true;
    }
    qputenv(ServerVariable, m_name.toLocal8Bit());

    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_jackd->isRunning())
            break;
        if (runTool(QStringLiteral("jack_lsp"), {}))
            return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("jackd did not accept clients: ") + m_jackd->output();
    return false;
}

void JackServer::stop()
{
    if (!m_jackd)
        return;
    m_jackd->stop();
    m_jackd.reset();
}

bool JackServer::isRunning()
{
    return m_jackd && m_jackd->isRunning();
}

qint64 JackServer::pid() const
{
    return m_jackd ? m_jackd->pid() : 0;
}

bool JackServer::runTool(const QString& program, const QStringList& arguments, QString* output)
{
    QString error;
    const int code = ProcessGuard::run(program, arguments, environment(), 10000, output, &error);
    if (code != 0) {
        m_error = program + QStringLiteral(": ") +
                  (code < 0 && error.isEmpty() ? QStringLiteral("did not finish") : error);
        return false;
    }
    return true;
}

QStringList JackServer::ports()
{
    QStringList result;
    QString listing;
    runTool(QStringLiteral("jack_lsp"), {}, &listing);
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result << line.trimmed();
    return result;
}

bool JackServer::waitForPort(const QString& port, int timeoutMs)
{
    const QString pattern =
        QStringLiteral("^") + QRegularExpression::escape(port) + QStringLiteral("$");
    return !waitForPortMatching(QRegularExpression(pattern), timeoutMs).isEmpty();
}

QString JackServer::waitForPortMatching(const QRegularExpression& pattern, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const QString& port : ports()) {
            if (pattern.match(port).hasMatch())
                return port;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("no port matching %1 among: %2")
                  .arg(pattern.pattern(), ports().join(QStringLiteral(", ")));
    return {};
}

bool JackServer::connectPorts(const QString& source, const QString& destination)
{
    return runTool(QStringLiteral("jack_connect"), {source, destination});
}

bool JackServer::isConnected(const QString& source, const QString& destination)
{
    // jack_lsp -c lists each port, then its connections indented.
    QString listing;
    runTool(QStringLiteral("jack_lsp"), {QStringLiteral("-c"), source}, &listing);
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(' ')) && line.trimmed() == destination)
            return true;
    }
    return false;
}

bool JackServer::waitForConnection(const QString& source, const QString& destination,
                                   int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        if (isConnected(source, destination))
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("%1 is not connected to %2").arg(source, destination);
    return false;
}
