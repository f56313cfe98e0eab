// The yardstick for the drag benchmark: what plain Qt costs for the same
// gesture. Sixteen stock QSliders where the console's faders sit, a label
// above each showing its value and a status bar line per move, nothing else.
// Sliders start mid-way. Prints where fader 3's handle is (window coordinates) once shown, so the
// benchmark can grab it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <array>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain sliders"));
    auto* panel = new QWidget(&window);
    panel->setFixedSize(662, 595);
    window.setCentralWidget(panel);
    auto* bar = new QStatusBar(&window);
    window.setStatusBar(bar);

    std::array<QSlider*, 16> sliders{};
    for (int s = 0; s < 16; ++s) {
        auto* label = new QLabel(QStringLiteral("63"), panel);
        label->setGeometry(16 + 40 * s, 356, 30, 17);
        auto* slider = new QSlider(Qt::Vertical, panel);
        slider->setGeometry(16 + 40 * s, 384, 31, 176);
        slider->setRange(0, 127);
        slider->setValue(63);
        QObject::connect(slider, &QSlider::valueChanged, label, [label, bar, s](int v) {
            label->setNum(v);
            bar->showMessage(QStringLiteral("Channel: %1 Controller(7): %2").arg(s + 1).arg(v));
        });
        sliders[std::size_t(s)] = slider;
    }
    // `plain_slider_window X Y` places the window.
    const QStringList args = QApplication::arguments();
    if (args.size() > 2)
        window.move(args.at(1).toInt(), args.at(2).toInt());
    window.show();

    QTimer::singleShot(0, &window, [&] {
        QSlider* fader = sliders[2];
        QStyleOptionSlider option;
        option.initFrom(fader);
        option.orientation = fader->orientation();
        option.minimum = fader->minimum();
        option.maximum = fader->maximum();
        option.sliderPosition = fader->sliderPosition();
        option.sliderValue = fader->value();
        option.upsideDown = true;
        const QRect handle = fader->style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, fader);
        const QPoint at = fader->mapTo(&window, handle.center());
        std::printf("handle %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    });
    return QApplication::exec();
}
