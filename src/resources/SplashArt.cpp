/*
 * Paints the 200 × 144 start-up picture onto a caller's painter: the desk gradient with a
 * one-pixel light border, a mark of three small faders, the title and subtitle, and an LCD window
 * that shows the version tag through LcdArt. The whole painting sits between save and restore, so
 * the caller's painter state is kept.
 */
#include "SplashArt.h"

#include "LcdArt.h"
#include "SkinPalette.h"
#include "TarnovelleVersion.h"

#include <QLinearGradient>
#include <QPainter>

namespace SplashArt {

void paint(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(Size));
    QLinearGradient bg(0, 0, 0, r.height());
    bg.setColorAt(0, SkinPalette::PanelTop);
    bg.setColorAt(1, SkinPalette::PanelBottom);
    p.fillRect(r, bg);
    p.setPen(QPen(SkinPalette::Highlight, 1));
    // The half-pixel inset puts the 1-pixel border on the outermost whole pixels, fully inside the
    // picture.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));

    // Three little faders as the mark.
    for (int i = 0; i < 3; ++i) {
        // The three fader slots sit at x = 30, 44 and 58.
        const qreal x = 30 + i * 14;
        p.setPen(QPen(SkinPalette::Groove, 3));
        p.drawLine(QPointF(x, 26), QPointF(x, 78));
        // The caps land at y = 40, 32 and 64, so the three faders stand at different heights.
        const qreal y = 40 + (i == 1 ? -8 : i * 12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc8, 0xcd, 0xd4));
        p.drawRoundedRect(QRectF(x - 5, y, 10, 7), 1.5, 1.5);
    }

    QFont title = p.font();
    title.setPixelSize(20);
    title.setWeight(QFont::DemiBold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(title);
    p.setPen(QColor(0xe6, 0xe9, 0xee));
    p.drawText(QRectF(76, 28, 120, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarnovelle"));
    QFont sub = title;
    sub.setPixelSize(9);
    sub.setWeight(QFont::Normal);
    p.setFont(sub);
    p.setPen(SkinPalette::Engraving);
    p.drawText(QRectF(76, 54, 120, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MIDI MIXING CONSOLE"));

    const QRectF lcd(20, 100, 160, 22);
    LcdArt::paintGlass(p, lcd);
    LcdArt::paintText(p, lcd, QString::fromLatin1(TarnovelleVersion::Tag), LcdArt::Face::Text);
    p.restore();
}

} // namespace SplashArt
