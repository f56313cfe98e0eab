#pragma once

#include "MixerSetup.h"

#include <QString>

// What the File commands need from the main window: the whole setup as the
// console holds it, a way to put a complete setup in place (model, limits,
// names, labels; no refresh), and the folder of the last mixer file.
class MixerFileHost
{
public:
    virtual ~MixerFileHost() = default;

    virtual MixerSetup captureSetup() const = 0;
    virtual void applySetup(const MixerSetup& setup) = 0;
    virtual QString lastDirectory() const = 0;
    virtual void setLastDirectory(const QString& folder) = 0;
    // Folder the open and save dialogs start in (the stored "lastDir").
    virtual QString initialDirectory() const = 0;
};
