#pragma once

#include <QFont>
#include <QString>

// The LCD faces used by every display. The program entry adds them to the
// process and the main window removes them again when it closes.
class LcdFonts
{
public:
    LcdFonts() = default;
    LcdFonts(const LcdFonts&) = delete;
    LcdFonts& operator=(const LcdFonts&) = delete;
    ~LcdFonts();

    // Adds the bundled faces; returns false when one could not be added
    // (the displays then fall back to a monospace face).
    bool load();
    void unload();
    bool isLoaded() const { return m_sevenId >= 0; }

    // Seven-segment face for numbers, fourteen-segment face for text.
    static QFont numeric(qreal pixelSize);
    static QFont text(qreal pixelSize);
    static QString numericFamily();
    static QString textFamily();

private:
    int m_sevenId = -1;
    int m_fourteenId = -1;
};
