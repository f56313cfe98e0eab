#pragma once

#include "ValuePopup.h"

#include <QString>

class MixerModel;
class QSpinBox;

// Controller-number popup. On every close it stores the number into the
// working copy: for "Fader" into the fader's controller (and back into the
// strip at once), for "Knob" into the controller of row KnobControllerSlot
// (the caller stores the strip back).
class TCtrlBox : public ValuePopup
{
    Q_OBJECT
public:
    TCtrlBox(QWidget* owner, MixerModel& model, QString controllerBoxTarget, int knobControllerSlot,
             int faderTag);

    QSpinBox* SpinEdit1;

    void done(int result) override;

private:
    void FormClose();

    MixerModel& m_model;
    QString m_target;
    int m_knobSlot;
    int m_faderTag;
};
