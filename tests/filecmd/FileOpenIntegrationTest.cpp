// The program itself, started afresh with a mixer file on its command line,
// on a private X server and a private JACK server, sending to a recorder.
#include "JackMidiRecorder.h"
#include "JackServer.h"
#include "MemoryMidiBackend.h"
#include "MixerFileCodec.h"
#include "ProcessGuard.h"
#include "QtPrinters.h"
#include "FileCommands.h"
#include "GlobalCommands.h"
#include "TForm1.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ByteList = std::vector<JackMidiRecorder::Message>;

// A setup the defaults would not produce in any strip.
MixerSetup fileSetup()
{
    MixerSetup setup = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s) {
        StripSettings& r = setup.Strips[std::size_t(s)];
        r.MidiChannel = 15 - s;
        r.Knob1Value = 10 + s;
        r.Knob3Controller = 20 + s;
        r.PanValue = 4 * s;
        r.FaderValue = 100 + s;
        r.FaderController = 11;
    }
    setup.Strips[3].Muted = 1;
    return setup;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

class CommandLineOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start()) << m_server.errorText().toStdString();
        m_recorder = std::make_unique<JackMidiRecorder>(QStringLiteral("tarn-rec"));
        ASSERT_TRUE(m_recorder->isOpen()) << m_recorder->errorText().toStdString();
        ASSERT_TRUE(m_server.waitForPort(m_recorder->portName())) << m_server.errorText().toStdString();

        m_xvfb = std::make_unique<ProcessGuard>(
            QStringLiteral("Xvfb"),
            QStringList{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb->start()) << m_xvfb->errorText().toStdString();
        static const QRegularExpression number(QStringLiteral("^(\\d+)\\s*$"),
                                               QRegularExpression::MultilineOption);
        ASSERT_TRUE(m_xvfb->waitForOutput([](const QString& out) { return number.match(out).hasMatch(); }))
            << m_xvfb->output().toStdString();
        m_display = QLatin1Char(':') + number.match(m_xvfb->output()).captured(1);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // `zpktarn FILE` with no stored settings: it takes the first JACK MIDI
    // input there is, the recorder's.
    bool startConsole(const QString& file)
    {
        QProcessEnvironment env = m_server.environment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("TARNOVELLE_MIDI_API"), QStringLiteral("jack"));
        m_app = std::make_unique<ProcessGuard>(QStringLiteral(TARN_ZPKTARN), QStringList{file}, env);
        return m_app->start();
    }

    QString xdotool(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(20000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // The program's visible windows (the main window, and a message box).
    QStringList windows()
    {
        return xdotool({"search", "--onlyvisible", "--name", "ZPK64 Tarnovelle"})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What a console started afresh sends for `action`, in this process on
    // the memory port.
    static ByteList expected(const std::function<void(TForm1&)>& action)
    {
        QTemporaryDir dir;
        auto backend = std::make_unique<MemoryMidiBackend>(std::vector<std::string>{"Synth"});
        MemoryMidiBackend* midi = backend.get();
        ConsoleOptions options;
        options.backend = std::move(backend);
        options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
        options.splash = false;
        options.warn = [](const QString&, const QString&) {};
        TForm1 form(std::move(options));
        form.FormCreate();
        midi->clearMessages();
        action(form);
        return midi->messages();
    }

    // What to look at when the console's messages did not come.
    std::string diagnosis()
    {
        return ("ports: " + m_server.ports().join(QStringLiteral(", ")) + "\nprogram output:\n" +
                m_app->output())
            .toStdString();
    }

    // Declared first, so that it stops last (see JackServer).
    JackServer m_server;
    std::unique_ptr<JackMidiRecorder> m_recorder;
    std::unique_ptr<ProcessGuard> m_xvfb;
    QString m_display;
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    std::unique_ptr<ProcessGuard> m_app;
};

TEST_F(CommandLineOpenTest, AFreshStartWithAMixerFileSendsItsFullRefresh)
{
    const QString file = writeFile(QStringLiteral("mix.qzf"), MixerFileCodec::write(fileSetup()));
    const ByteList want = expected([&](TForm1& form) { ASSERT_TRUE(form.files()->openPath(file)); });
    ASSERT_GT(want.size(), 127u) << "more than one JACK cycle's worth for jack_midi_dump";

    ASSERT_TRUE(startConsole(file)) << m_app->errorText().toStdString();
    m_recorder->waitForMessages(want.size());
    const ByteList got = m_recorder->settle();

    ASSERT_EQ(got.size(), want.size()) << diagnosis();
    EXPECT_EQ(got, want);
    EXPECT_EQ(m_recorder->dropped(), 0);
}

TEST_F(CommandLineOpenTest, ATruncatedFileShowsItsErrorAndTheConsoleKeepsWhatItHad)
{
    // Complete up to the labels: the strips in it would change every message.
    const QString file = writeFile(QStringLiteral("short.qzf"), MixerFileCodec::write(fileSetup()).left(4000));
    ASSERT_TRUE(startConsole(file)) << m_app->errorText().toStdString();

    // The main window and the error box; nothing is sent.
    ASSERT_TRUE(waitFor([&] { return windows().size() == 2; })) << diagnosis();
    EXPECT_TRUE(m_recorder->settle().empty());

    // The box has the focus: Return closes it.
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return windows().size() == 1; }));

    // Send all Values (Insert) sends the state of a fresh console.
    const ByteList want = expected([](TForm1& form) { form.globals()->SendallValues1Click(); });
    const QString window = windows().constFirst();
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--clearmodifiers", "Insert"});
    m_recorder->waitForMessages(want.size());
    const ByteList got = m_recorder->settle();

    ASSERT_EQ(got.size(), want.size()) << diagnosis();
    EXPECT_EQ(got, want);
    EXPECT_EQ(m_recorder->dropped(), 0);
}

} // namespace
