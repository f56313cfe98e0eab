// A million control gestures through the mixer of a started console on the
// memory port, the way a long evening at the desk mixes them: faders, knobs,
// pans, mutes, solos, group moves, whole refreshes and mixer files opened.
// The views follow every change as they do for the musician. Every message
// that leaves is well-formed, and after a warm-up the heap stays where it
// was: nothing a gesture does accumulates.
#include "ConsoleFixture.h"
#include "FileCommands.h"
#include "Mixer.h"
#include "MixerFileCodec.h"

#include <QApplication>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer run-time (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int Gestures = 1'000'000;
constexpr int WarmUp = 100'000;
constexpr int Checkpoint = 50'000;
// What the heap may move by after the warm-up: a leak of one byte in ten
// gestures would pass this twice over.
constexpr std::size_t HeapSlack = 48 * 1024;

// Bytes the process holds on the heap now (malloc and new alike).
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A short message as the console may send it: a channel status with as many
// data bytes as it implies, each below 0x80.
bool wellFormed(const Bytes &m) {
  if (m.empty() || m[0] < 0x80 || m[0] >= 0xF0)
    return false;
  const std::size_t size =
      (m[0] & 0xF0) == 0xC0 || (m[0] & 0xF0) == 0xD0 ? 2 : 3;
  if (m.size() != size)
    return false;
  for (std::size_t i = 1; i < m.size(); ++i)
    if (m[i] >= 0x80)
      return false;
  return true;
}

class SoakTest : public ConsoleFixture {
protected:
  // Two mixer files to open in turn: the defaults, and every strip changed.
  void writeFiles() {
    MixerSetup changed = MixerSetup::defaults();
    for (int s = 0; s < StripCount; ++s) {
      StripSettings &r = changed.Strips[std::size_t(s)];
      r.MidiChannel = 15 - s;
      r.FaderValue = 90 + s;
      r.PanValue = 8 * s;
      r.Knob2Value = 3 * s;
      r.Group = s % 3;
    }
    changed.Strips[5].Muted = 1;
    const std::pair<QString, MixerSetup> files[] = {
        {QStringLiteral("defaults.qzf"), MixerSetup::defaults()},
        {QStringLiteral("changed.qzf"), changed}};
    for (const auto &[name, setup] : files) {
      QFile f(m_dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(MixerFileCodec::write(setup));
      m_files << f.fileName();
    }
  }

  // One gesture, drawn from a mix like a session's: mostly faders and
  // knobs, now and then a refresh or a file.
  void gesture() {
    const int kind = int(m_random() % 1000);
    const int s = int(m_random() % StripCount);
    const int value = int(m_random() % 128);
    Mixer &mixer = m_form->mixer();
    if (kind < 400) {
      const Mixer::Fader &f = mixer.fader(s);
      mixer.moveFader(s, f.minimum + value % (f.maximum - f.minimum + 1));
    } else if (kind < 600) {
      const int k = int(m_random() % KnobCount);
      const int low = std::min(mixer.knob(k).minimum, mixer.knob(k).maximum);
      const int high = std::max(mixer.knob(k).minimum, mixer.knob(k).maximum);
      mixer.turnKnob(k, low + value % (high - low + 1));
    } else if (kind < 750) {
      mixer.pan(s, value);
    } else if (kind < 850) {
      mixer.mute(s, !mixer.controls(s).muteLit);
    } else if (kind < 920) {
      mixer.solo(s, !mixer.controls(s).soloLit);
    } else if (kind < 980) {
      // A few groups, so that group moves are frequent.
      mixer.setGroup(s, value % 4);
    } else if (kind < 985) {
      mixer.UpdateControls(MixerAspect::Pans);
    } else if (kind < 990) {
      mixer.setAllMutes(value % 2 == 0);
    } else if (kind < 998) {
      mixer.UpdateControls(MixerAspect::All);
    } else {
      ++m_opened;
      ASSERT_TRUE(m_form->files()->openPath(m_files.at(m_opened % 2)));
    }
  }

  // What was sent since the last look: all well-formed; then dropped.
  void checkSent() {
    for (const Bytes &m : sent())
      ASSERT_TRUE(wellFormed(m))
          << "message of " << m.size() << " bytes from " << int(m[0]);
    m_messages += m_midi->messageCount();
    clearSent();
  }

  // Lets the console run what it queued (repaints, deferred deletes).
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::mt19937 m_random{1234567};
  QStringList m_files;
  int m_opened = 0;
  std::size_t m_messages = 0;
};

TEST_F(SoakTest, AMillionGesturesKeepMessagesWellFormedAndTheHeapFlat) {
  writeFiles();
  start();
  std::vector<std::size_t> heap;
  for (int i = 1; i <= Gestures; ++i) {
    gesture();
    if (HasFatalFailure())
      return;
    if (i % 100 == 0) {
      settle();
      checkSent();
      if (HasFatalFailure())
        return;
    }
    if (i >= WarmUp && i % Checkpoint == 0)
      heap.push_back(heapInUse());
  }
  ASSERT_FALSE(heap.empty());
  const auto [low, high] = std::minmax_element(heap.begin(), heap.end());
  std::printf("heap after the warm-up %zu bytes, at the end %zu, range %zu; "
              "%zu messages, %d "
              "files opened\n",
              heap.front(), heap.back(), *high - *low, m_messages, m_opened);
  EXPECT_LE(*high - *low, HeapSlack)
      << "heap after the warm-up: " << heap.front() << " bytes, at the end "
      << heap.back() << ", highest " << *high;
  // The mix reached everything: files opened and plenty sent.
  EXPECT_GT(m_opened, 500);
  EXPECT_GT(m_messages, std::size_t(Gestures));
}

} // namespace
