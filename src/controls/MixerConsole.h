#pragma once

#include <QPoint>

class QWidget;

// What the strip sections need from the main window: the two operations
// behind every reset and refresh, the hints, and where popups go.
class MixerConsole
{
public:
    virtual ~MixerConsole() = default;

    virtual void ResetValuesToDefault(int selector) = 0;
    virtual void UpdateControls(int selector) = 0;
    virtual void FaderHintsUpdate() = 0;
    // Owner of the value popups.
    virtual QWidget* popupOwner() = 0;
    // Screen position of the main window's frame (its left and top).
    virtual QPoint windowOrigin() const = 0;
};
