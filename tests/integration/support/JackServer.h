#pragma once

// A JACK server of the test's own: jackd on the dummy driver (no sound
// hardware needed) under a name no other test uses. While it runs,
// JACK_DEFAULT_SERVER names it in this process, so RtMidi and libjack
// clients created here find it, and environment() gives the same to child
// processes. The server is stopped by its PID when the guard goes.
//
// Stop the server before the peer processes: jackd spends seconds cleaning
// up after a client that was killed while it ran, whereas its clients just
// see it shut down. Declaring the guard after the peers' guards does that:
//
//   std::unique_ptr<ProcessGuard> dump;   // member of a fixture, or a local
//   JackServer server;
//   ASSERT_TRUE(server.start()) << server.errorText();
//   dump = std::make_unique<ProcessGuard>("jack_midi_dump", QStringList{"tarn-dump"},
//                                         server.environment());
//   ASSERT_TRUE(dump->start());
//   ASSERT_TRUE(server.waitForPort("tarn-dump:input")) << server.errorText();
//   TMidiOutput out(createMidiBackend("jack"));
//   out.setProductName("tarn-dump:input");

#include "ProcessGuard.h"

#include <QByteArray>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

class JackServer
{
public:
    struct Options
    {
        int sampleRate = 48000;
        int periodFrames = 64;
        // Synchronous mode: a cycle ends when every client has run. In the
        // default mode a client that runs late on a loaded machine misses
        // its cycle, and the MIDI events of that cycle are lost.
        bool synchronous = true;
        // Real-time scheduling for the server and its clients' process
        // threads, where the machine allows it (benchmarks of latency).
        bool realtime = false;
    };

    JackServer();
    explicit JackServer(Options options);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // Starts jackd and waits until it accepts clients.
    bool start(int timeoutMs = 30000);
    // For measurements: a started server with real-time scheduling where the
    // machine allows it, else without; `options.realtime` says which. Null
    // (and `error` says why) when neither starts.
    static std::unique_ptr<JackServer> startPreferringRealtime(Options& options, QString* error);
    // Stops jackd (clients see the server shut down); safe to call twice.
    // JACK_DEFAULT_SERVER keeps naming the stopped server until the guard
    // goes, so that clients do not find some other server meanwhile.
    void stop();
    bool isRunning();
    qint64 pid() const;

    QString name() const { return m_name; }
    QProcessEnvironment environment() const;
    QString errorText() const { return m_error; }

    // Full names of the server's ports (jack_lsp).
    QStringList ports();
    bool waitForPort(const QString& port, int timeoutMs = 20000);
    // The first port whose name matches, once one appears; empty on timeout.
    QString waitForPortMatching(const QRegularExpression& pattern, int timeoutMs = 20000);
    bool connectPorts(const QString& source, const QString& destination);
    // Whether `source` is connected to `destination` (jack_lsp -c).
    bool isConnected(const QString& source, const QString& destination);
    // Waits until it is (a port opened toward a client that is still
    // starting is connected a moment later).
    bool waitForConnection(const QString& source, const QString& destination,
                           int timeoutMs = 20000);

private:
    // Takes the first free pooled name from `from` on, else a unique one.
    void takeName(int from);
    bool startUnder(int timeoutMs);
    // Runs a JACK tool against this server; false when it failed.
    bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

    Options m_options;
    // Held while the server may run: the name is this guard's alone.
    std::unique_ptr<QLockFile> m_nameLock;
    QString m_name;
    int m_poolIndex = 0;
    QString m_error;
    std::unique_ptr<ProcessGuard> m_jackd;
    bool m_environmentSet = false;
    bool m_hadEnvironment = false;
    QByteArray m_previousEnvironment;
};
