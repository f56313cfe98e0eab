/*
 * Builds a console window (TForm1) for UI tests on in-memory MIDI output and input backends, with
 * a settings file in a temporary folder owned by the fixture. Warnings and file-type registration
 * requests are captured into fixture fields instead of reaching the user. start has to run before
 * the accessors that use m_midi or m_form. restart reopens the console on the same settings file,
 * and onNextModal polls for the next modal popup.
 */
#include "ConsoleFixture.h"

#include <QApplication>
#include <QTimer>

#include <memory>

void ConsoleFixture::SetUp()
{
    // The settings file lives in this folder, so the test cannot go on without it.
    ASSERT_TRUE(m_dir.isValid());
}

void ConsoleFixture::TearDown()
{
    if (m_form)
        m_form->close();
    m_form.reset();
}

QString ConsoleFixture::settingsFile() const
{
    return m_dir.filePath(QStringLiteral("Tarnovelle.conf"));
}

void ConsoleFixture::start(std::vector<std::string> ports, std::vector<std::string> inputPorts)
{
    // Raw pointers are taken before the unique_ptrs move into the options, so the fixture can
    // still read and clear what the backends recorded.
    auto backend = std::make_unique<MemoryMidiBackend>(std::move(ports));
    m_midi = backend.get();
    auto input = std::make_unique<MemoryMidiInputBackend>(std::move(inputPorts));
    m_midiIn = input.get();
    ConsoleOptions options;
    options.backend = std::move(backend);
    options.inputBackend = std::move(input);
    options.settingsFile = settingsFile();
    options.synth = m_synth;
    options.splash = false;
    options.warn = [this](const QString& c, const QString& t) { m_warnings.emplace_back(c, t); };
    // Each request is logged and answered with whatever m_registrationAnswer holds when it is
    // asked.
    options.registerFiletype = [this](bool reg) {
        m_registrations.push_back(reg);
        return m_registrationAnswer;
    };
    m_form = std::make_unique<TForm1>(std::move(options));
    m_form->FormCreate();
    m_form->show();
}

void ConsoleFixture::restart(std::vector<std::string> ports)
{
    if (m_form)
        m_form->close();
    m_form.reset();
    // No input ports are passed on, so the reopened console has none.
    start(std::move(ports));
}

void ConsoleFixture::onNextModal(std::function<void(QWidget*)> action)
{
    // Gives up after a deadline: a popup that never shows fails the test
    // (the modal loop it waits on is then closed) instead of hanging it.
    static constexpr int PollMs = 5;
    static constexpr int DeadlineMs = 10000;
    // The timer has no parent; both exits stop it and call deleteLater on it. The counter is
    // shared because the lambda is copied into the connection.
    auto* poll = new QTimer;
    poll->setInterval(PollMs);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, waited] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(w);
            return;
        }
        // Time is counted as one interval per tick rather than measured: at 5 ms a tick, 2000
        // ticks reach the deadline.
        if ((*waited += PollMs) >= DeadlineMs) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal popup showed within " << DeadlineMs << " ms";
        }
    });
    poll->start();
}
