#pragma once

#include <QColor>

// The console's one palette: a dark graphite desk, engraved captions, green
// LCD glass and coloured LED keys.
namespace SkinPalette {

inline const QColor PanelTop{0x1d, 0x20, 0x26};
inline const QColor PanelBottom{0x25, 0x29, 0x2f};
inline const QColor Groove{0x0e, 0x10, 0x13};
inline const QColor Highlight{0x3a, 0x3f, 0x47};
inline const QColor Engraving{0x8a, 0x93, 0xa0};
inline const QColor LcdGlass{0x0b, 0x17, 0x10};
inline const QColor LcdLit{0x7d, 0xff, 0x9a};
inline const QColor LcdGhost{0x17, 0x33, 0x22};
inline const QColor MuteLit{0xe5, 0x48, 0x3b};
inline const QColor SoloLit{0xf2, 0xb1, 0x34};
inline const QColor OscLit{0x47, 0xd1, 0x6c};
inline const QColor IndicatorRest{0xff, 0xff, 0xff};
inline const QColor IndicatorHeld{0x00, 0xff, 0xff};

} // namespace SkinPalette
