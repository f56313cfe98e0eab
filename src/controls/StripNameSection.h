#pragma once

#include "MixerAspect.h"
#include "StripSettings.h"

#include <QObject>
#include <QString>

#include <array>

class Mixer;
class QLineEdit;
class QWidget;

// The five-letter strip names under the faders ("CH. 1" .. "CH.16"), typed
// by the user (upper case) into the Mixer, which keeps them for mixer files.
class StripNameSection : public QObject
{
    Q_OBJECT
public:
    StripNameSection(Mixer& mixer, QWidget* panel);

    QLineEdit* box(int strip) const { return m_boxes[std::size_t(strip)]; }

private:
    void show(int strip, MixerAspect aspect);
    void showName(int strip);

    Mixer& m_mixer;
    std::array<QLineEdit*, StripCount> m_boxes{};
};
