// One knob move and one pan drag step, as the user makes them: a synthesized
// pointer event through the widget's handler, the value, the redraw of the
// picture and the change event. And one step of the about box's marquee.
#include "LcdFonts.h"
#include "StripControlFactory.h"
#include "TRangeSlider.h"
#include "TScrollText.h"
#include "TXSpinSlider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void KnobMove(benchmark::State& state)
{
    QWidget panel;
    TXSpinSlider* knob = StripControlFactory::createKnob(0, &panel);
    int events = 0;
    QObject::connect(knob, &TXSpinSlider::OnPosChange, [&events](TXSpinSlider*) { ++events; });
    send(knob, QEvent::MouseButtonPress, QPointF(9, 1), Qt::LeftButton);
    // Sweep the pointer round the knob so every move changes the value.
    const QPointF path[] = {{1, 9}, {3, 3}, {9, 1}, {15, 3}, {17, 9}, {15, 15}};
    size_t i = 0;
    for (auto _ : state) {
        send(knob, QEvent::MouseMove, path[i], Qt::LeftButton);
        i = (i + 1) % std::size(path);
        benchmark::DoNotOptimize(knob->Position());
    }
    send(knob, QEvent::MouseButtonRelease, QPointF(9, 1), Qt::NoButton);
    state.counters["events"] = events;
}
BENCHMARK(KnobMove);

void KnobPaint(benchmark::State& state)
{
    QWidget panel;
    TXSpinSlider* knob = StripControlFactory::createKnob(0, &panel);
    knob->setPosition(40);
    QImage target(knob->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        knob->render(&p);
    }
}
BENCHMARK(KnobPaint);

void PanDragStep(benchmark::State& state)
{
    QWidget panel;
    TRangeSlider* pan = StripControlFactory::createPan(0, &panel);
    int events = 0;
    QObject::connect(pan, &TRangeSlider::OnMinChange, [&events](TRangeSlider*) { ++events; });
    send(pan, QEvent::MouseButtonPress, QPointF(17, 5), Qt::LeftButton);
    // One pixel right, one pixel left: five values each way.
    qreal x = 17;
    for (auto _ : state) {
        x = x == 17 ? 18 : 17;
        send(pan, QEvent::MouseMove, QPointF(x, 5), Qt::LeftButton);
        benchmark::DoNotOptimize(pan->MinPosition());
    }
    send(pan, QEvent::MouseButtonRelease, QPointF(x, 5), Qt::NoButton);
    state.counters["events"] = events;
}
BENCHMARK(PanDragStep);

void PanPaint(benchmark::State& state)
{
    QWidget panel;
    TRangeSlider* pan = StripControlFactory::createPan(0, &panel);
    QImage target(pan->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        pan->render(&p);
    }
}
BENCHMARK(PanPaint);

// One step of a marquee the size of the about box's, with a line as long as
// its: the step and the repaint of the strip, at 1x and 2x.
void ScrollTextStep(benchmark::State& state)
{
    const qreal ratio = qreal(state.range(0));
    TScrollText text;
    text.resize(231, 11);
    text.setFont(LcdFonts::text(8));
    text.setItems({QStringLiteral("ZPK64 Tarnovelle - a line of news as long as the one the "
                                  "about box runs, with its words and dashes -")});
    text.setSteps(300);
    QImage target(text.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        text.timerTick();
        text.render(&target);
    }
}
BENCHMARK(ScrollTextStep)->ArgName("ratio")->Arg(1)->Arg(2);
} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
