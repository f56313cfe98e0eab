// A thousand full refreshes from the console to a real JACK client: every
// message arrives, none twice, in the order sent. A twin console on the
// memory port does the same gestures and says what must arrive.
#include "JackMidiRecorder.h"
#include "JackServer.h"
#include "OpenAnswer.h"
#include "MainMenu.h"
#include "MemoryMidiBackend.h"
#include "Mixer.h"
#include "TForm1.h"
#include "TMidiOutput.h"
#include "backends/jack/JackMidiBackend.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Message = JackMidiRecorder::Message;

constexpr int Refreshes = 1000;
// A full refresh: every knob, fader, group, pan, mute and solo message, more
// than JACK's own dump client keeps per cycle.
constexpr std::size_t LeastRefreshMessages = 160;

std::unique_ptr<TForm1> startConsole(std::unique_ptr<MidiBackend> backend,
                                     const QTemporaryDir &dir) {
  // The recorder's input is the only port: stored as the chosen one (a
  // first start would take the console's own port instead).
  {
    QSettings stored(dir.filePath(QStringLiteral("Tarnovelle.conf")), QSettings::IniFormat);
    stored.setValue(QStringLiteral("Version"), 220199060);
    stored.setValue(QStringLiteral("selectedMidiOutput"), 0);
  }
  ConsoleOptions options;
  options.backend = std::move(backend);
  options.settingsFile = dir.filePath(QStringLiteral("Tarnovelle.conf"));
  options.splash = false;
  options.warn = [](const QString &, const QString &) {};
  auto form = std::make_unique<TForm1>(std::move(options));
  form->FormCreate();
  form->show();
  return form;
}

TEST(RefreshSoak, AThousandFullRefreshesReachAJackClientWholeAndInOrder) {
  // Declared first, stopped last (see JackServer).
  JackServer server;
  ASSERT_TRUE(server.start()) << server.errorText().toStdString();
  JackMidiRecorder recorder(QStringLiteral("tarn-soak"));
  ASSERT_TRUE(recorder.isOpen()) << recorder.errorText().toStdString();

  // The recorder's input is the only destination: port 0.
  QTemporaryDir jackDir;
  QTemporaryDir twinDir;
  std::unique_ptr<TForm1> console =
      startConsole(std::make_unique<JackMidiBackend>(), jackDir);
  // JACK answers the open on the event loop.
  ASSERT_TRUE(waitUntilOpened(*console->MidiOutput1));
  ASSERT_EQ(console->MidiOutput1->ProductName(), recorder.portName());
  auto memory = std::make_unique<MemoryMidiBackend>(
      std::vector<std::string>{"Synth"}, 1 << 20);
  MemoryMidiBackend *twinMidi = memory.get();
  std::unique_ptr<TForm1> twin = startConsole(std::move(memory), twinDir);

  std::size_t refreshSize = 0;
  for (int i = 0; i < Refreshes; ++i) {
    // A fader move between refreshes, so that no two are alike.
    for (TForm1 *form : {console.get(), twin.get()})
      form->mixer().moveFader(i % StripCount, i % 127);
    const std::size_t before = twinMidi->messageCount();
    // Send all Values, as the menu (or Insert) gives it.
    for (TForm1 *form : {console.get(), twin.get()})
      form->menu()->SendallValues1->trigger();
    if (i == 0)
      refreshSize = twinMidi->messageCount() - before;
    ASSERT_GE(refreshSize, LeastRefreshMessages);
    ASSERT_EQ(twinMidi->messageCount() - before, refreshSize)
        << "refresh " << i;
    QApplication::processEvents();

    // One refresh in flight at a time, as fast as JACK takes them.
    const std::size_t total = twinMidi->messageCount();
    QDeadlineTimer deadline(10000);
    while (recorder.count() < total && !deadline.hasExpired())
      QThread::usleep(500);
    ASSERT_GE(recorder.count(), total)
        << "refresh " << i << ": " << console->status().text().toStdString();
  }
  const std::vector<Message> received = recorder.settle(300);
  const std::vector<Message> sent = twinMidi->messages();
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i)
    ASSERT_EQ(received[i], sent[i]) << "message " << i << " of " << sent.size();
  EXPECT_EQ(recorder.dropped(), 0);
  std::printf("%d refreshes of %zu messages and %d fader moves received whole "
              "and in order\n",
              Refreshes, refreshSize, Refreshes);
  console->close();
}

} // namespace
