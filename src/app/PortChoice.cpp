/*
 * Maps a remembered index and name to a current index: for {"A","B"}, index 0 with name "B" gives
 * 1.
 */
#include "PortChoice.h"

int PortChoice::find(const QStringList& ports, int index, const QString& name)
{
    const bool inRange = index >= 0 && index < ports.size();
    if (name.isEmpty())
        return inRange ? index : NotFound;
    if (inRange && ports.at(index) == name)
        return index;
    const qsizetype at = ports.indexOf(name);
    return at < 0 ? NotFound : int(at);
}
