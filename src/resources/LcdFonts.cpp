/*
 * Registers the two bundled segment faces with the application font database and builds fonts for
 * them by family name. load only adds a face whose id is still negative, so calling it again
 * retries a failure without adding a face twice. unload removes what was added and resets both
 * ids; the destructor calls it.
 */
#include "LcdFonts.h"

#include <QFontDatabase>

LcdFonts::~LcdFonts()
{
    unload();
}

bool LcdFonts::load()
{
    if (m_sevenId < 0)
        m_sevenId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DSEG7Classic-Bold.ttf"));
    if (m_fourteenId < 0)
        m_fourteenId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DSEG14Classic-Bold.ttf"));
    return m_sevenId >= 0 && m_fourteenId >= 0;
}

void LcdFonts::unload()
{
    if (m_sevenId >= 0)
        QFontDatabase::removeApplicationFont(m_sevenId);
    if (m_fourteenId >= 0)
        QFontDatabase::removeApplicationFont(m_fourteenId);
    m_sevenId = m_fourteenId = -1;
}

QString LcdFonts::numericFamily()
{
    return QStringLiteral("DSEG7 Classic");
}

QString LcdFonts::textFamily()
{
    return QStringLiteral("DSEG14 Classic");
}

namespace {
QFont lcdFont(const QString& family, qreal pixelSize)
{
    QFont f(family);
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    // Rounded and kept at least 1 pixel, so very small layouts still get a valid size.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
} // namespace

QFont LcdFonts::numeric(qreal pixelSize)
{
    return lcdFont(numericFamily(), pixelSize);
}

QFont LcdFonts::text(qreal pixelSize)
{
    return lcdFont(textFamily(), pixelSize);
}
