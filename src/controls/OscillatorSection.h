#pragma once

#include "StripSettings.h"

#include <QObject>

#include <array>

class TBitCheckBox;
class QWidget;

// The per-strip oscillator switches. They stand disabled, as the window
// design has them.
class OscillatorSection : public QObject
{
    Q_OBJECT
public:
    explicit OscillatorSection(QWidget* panel);

    TBitCheckBox* button(int strip) const { return m_buttons[std::size_t(strip)]; }

private:
    std::array<TBitCheckBox*, StripCount> m_buttons{};
};
