#pragma once

#include <QDialog>

#include <functional>

class QTimer;

// The start-up splash: a borderless picture on top of everything whose
// one-shot timer runs the start-up work once, then closes the splash.
class TLoadBox : public QDialog
{
    Q_OBJECT
public:
    TLoadBox(std::function<void()> work, QWidget* parent = nullptr, int intervalMs = 1000);

    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_work;
    QTimer* m_timer;
};
