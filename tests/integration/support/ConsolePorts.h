#pragma once

#include <QString>

// The console's own JACK ports, as other clients name them.
inline const QString ConsoleOutPort = QStringLiteral("Tarnovelle:Tarnovelle Out");
inline const QString ConsoleInPort = QStringLiteral("Tarnovelle:Tarnovelle In");
