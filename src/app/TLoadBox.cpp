/*
 * The start-up splash: centred on the primary screen, it waits the given interval on a one-shot
 * timer, then runs the start-up work once and accepts itself, painting the splash art meanwhile.
 */
#include "TLoadBox.h"

#include "SplashArt.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TLoadBox::TLoadBox(std::function<void()> work, QWidget* parent, int intervalMs)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_work(std::move(work)), m_timer(new QTimer(this))
{
    setFixedSize(SplashArt::Size);
    setAccessibleName(QStringLiteral("Tarnovelle is starting"));
    // Without a primary screen the splash keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer->setSingleShot(true);
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &TLoadBox::Timer1Timer);
    m_timer->start();
}

void TLoadBox::Timer1Timer()
{
    // The timer goes first, so the work can never run twice.
    if (m_timer == nullptr)
        return;
    // deleteLater, not delete, because this runs inside the timer's own timeout signal.
    m_timer->deleteLater();
    m_timer = nullptr;
    if (m_work)
        m_work();
    // Accepts only after the work has returned.
    accept();
}

void TLoadBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SplashArt::paint(p);
}
