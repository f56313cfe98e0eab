// One pointer move of a pressed fader as the window system delivers it, with
// everything it causes up to the flushed window: the event's way to the
// fader, the model, the message, the value display, the status line and the
// repaint of all of them (offscreen backing store). The in-process companion
// of drag_cpu_bench, precise enough to profile.
#include "BenchConsole.h"
#include "FaderSection.h"
#include "TQXSlider.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

void BM_FaderDragMovePainted(benchmark::State& state)
{
    BenchConsole c(true);
    QWindow* window = c.form->windowHandle();
    TQXSlider* fader = c.form->faders()->fader(2);
    const QPoint centre = fader->mapTo(c.form.get(), fader->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    QApplication::processEvents();
    int offset = 0;
    int direction = -2;
    for (auto _ : state) {
        if (offset + direction < -50 || offset + direction > 50)
            direction = -direction;
        offset += direction;
        QTest::mouseMove(window, centre + QPoint(0, offset));
        QApplication::processEvents();
        c.drain();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre + QPoint(0, offset));
}
BENCHMARK(BM_FaderDragMovePainted);

} // namespace
