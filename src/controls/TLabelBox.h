#pragma once

#include "ValuePopup.h"

#include <functional>

class MixerModel;
class QLineEdit;

// Channel-label popup. Enter in the text closes it; on close the text, cut
// to 30 characters, becomes the strip's label and the hints follow.
class TLabelBox : public ValuePopup
{
    Q_OBJECT
public:
    TLabelBox(QWidget* owner, MixerModel& model, int strip, std::function<void()> faderHintsUpdate);

    QLineEdit* Edit1;

    void done(int result) override;

private:
    void FormClose();

    MixerModel& m_model;
    int m_strip;
    std::function<void()> m_hintsUpdate;
};
