/*
 * Captures Qt log messages of the "tarnovelle.timer" category while a recorder lives. The
 * constructor points a static `s_current` at itself and installs a static handler; the destructor
 * puts the previous handler back. Messages of other categories are dropped, not passed on to the
 * previous handler. Because there is a single static pointer, only one recorder should live at a
 * time.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

// Collects the messages of the timer's logging category (from any thread)
// while it lives.
class TimerLogRecorder
{
public:
    TimerLogRecorder()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&TimerLogRecorder::handle);
    }
    ~TimerLogRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    TimerLogRecorder(const TimerLogRecorder&) = delete;
    TimerLogRecorder& operator=(const TimerLogRecorder&) = delete;

    // Returns a copy made under the lock, so callers can iterate while workers keep logging.
    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (s_current == nullptr || context.category == nullptr ||
            QLatin1StringView(context.category) != QLatin1StringView("tarnovelle.timer"))
            return;
        // Messages come from the timer's worker thread as well as the test thread.
        const std::lock_guard lock(s_current->m_mutex);
        s_current->m_lines.append(text);
    }

    static inline TimerLogRecorder* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};
