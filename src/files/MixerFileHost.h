#pragma once

#include <QString>

// Where the File commands keep the folder of the last mixer file (the
// console's settings).
class MixerFileHost
{
public:
    virtual ~MixerFileHost() = default;

    virtual QString lastDirectory() const = 0;
    virtual void setLastDirectory(const QString& folder) = 0;
    // Folder the open and save dialogs start in (the stored "lastDir").
    virtual QString initialDirectory() const = 0;
};
