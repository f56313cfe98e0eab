/*
 * Paces feedback per control: m_entries keeps each control's last send time and at most one
 * waiting value, and m_waitOrder lists the controls holding a waiting value in the order they
 * began waiting. offer sends a value or parks it, nextDue tells the caller when to call takeDue,
 * drop clears a waiting value and forget removes the whole entry.
 */
#include "FeedbackPacer.h"

bool FeedbackPacer::offer(const QString& control, int value, std::int64_t now)
{
    Entry& e = m_entries[control];
    // The first offer for a control always goes. With interval 10 and a send at 100, an offer at
    // 105 waits, while one at 110 goes and discards the value waiting.
    if (!e.sentOnce || now - e.lastSent >= m_interval) {
        if (e.waiting)
            m_waitOrder.removeOne(control);
        e.waiting.reset();
        e.lastSent = now;
        e.sentOnce = true;
        return true;
    }
    if (!e.waiting)
        m_waitOrder.append(control);
    e.waiting = value;
    return false;
}

QList<std::pair<QString, int>> FeedbackPacer::takeDue(std::int64_t now)
{
    QList<std::pair<QString, int>> due;
    for (auto it = m_waitOrder.begin(); it != m_waitOrder.end();) {
        Entry& e = m_entries[*it];
        if (now - e.lastSent >= m_interval) {
            due.append({*it, *e.waiting});
            e.waiting.reset();
            e.lastSent = now;
            it = m_waitOrder.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

std::optional<std::int64_t> FeedbackPacer::nextDue() const
{
    std::optional<std::int64_t> next;
    for (const QString& c : m_waitOrder) {
        const std::int64_t t = m_entries.value(c).lastSent + m_interval;
        if (!next || t < *next)
            next = t;
    }
    return next;
}

void FeedbackPacer::forget(const QString& control)
{
    m_entries.remove(control);
    m_waitOrder.removeOne(control);
}

void FeedbackPacer::drop(const QString& control)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end() || !it->waiting)
        return;
    it->waiting.reset();
    m_waitOrder.removeOne(control);
}
