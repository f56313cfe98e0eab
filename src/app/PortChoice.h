#pragma once

#include <QString>
#include <QStringList>

// Finds a remembered port among the ports that exist now. Indexes shift when
// ports come and go, so a remembered name wins over the index: the wrong
// device is never opened silently.
class PortChoice
{
public:
    static constexpr int NotFound = -1;

    // The index of the port named `name` (the remembered index when several
    // share the name, else the first of them), or NotFound when no port has
    // that name. Without a name (settings from before names were kept): the
    // index when it is in range, else NotFound.
    static int find(const QStringList& ports, int index, const QString& name);
};
