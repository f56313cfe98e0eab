#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

// Paces feedback per control: at most one value every `interval` ms, and the
// last value offered always goes out (a value offered too soon waits and is
// replaced by a later one). Pure: the caller says what time it is.
class FeedbackPacer
{
public:
    static constexpr std::int64_t DefaultInterval = 10;

    explicit FeedbackPacer(std::int64_t interval = DefaultInterval) : m_interval(interval) {}

    // `value` for `control` at time `now`: true when it may go at once (the
    // caller sends it), false when it waits for takeDue.
    bool offer(const QString& control, int value, std::int64_t now);
    // The waiting values whose time has come, oldest control first; each
    // counts as sent at `now`.
    QList<std::pair<QString, int>> takeDue(std::int64_t now);
    // When the next waiting value is due; nothing while none waits.
    std::optional<std::int64_t> nextDue() const;
    // Forgets a control (its binding went).
    void forget(const QString& control);
    // Drops the value waiting for `control`, keeping its pace (the
    // controller itself has just moved it: what waited is out of date).
    void drop(const QString& control);

private:
    struct Entry
    {
        std::int64_t lastSent = 0;
        bool sentOnce = false;
        std::optional<int> waiting;
    };
    std::int64_t m_interval;
    QHash<QString, Entry> m_entries;
    QList<QString> m_waitOrder;
};
