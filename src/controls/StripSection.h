#pragma once

// One group of strip controls (faders, knobs, pans...). The main window
// forwards the reset and refresh selectors to every section; each reacts to
// its own.
class StripSection
{
public:
    virtual ~StripSection() = default;

    // Control half of ResetValuesToDefault (the model half is already done).
    virtual void resetControls(int /*selector*/) {}
    // Push the records into the controls (and send) for one selector.
    virtual void updateControls(int selector) = 0;
};
