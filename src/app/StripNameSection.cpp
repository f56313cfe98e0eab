/*
 * Creates one frameless, centred line edit per strip in a row under the faders, limited to the
 * name length, and keeps both typed and loaded names in upper case.
 */
#include "StripNameSection.h"

#include "LcdFonts.h"

#include <QLineEdit>

StripNameSection::StripNameSection(QWidget* panel) : QObject(panel)
{
    for (int s = 0; s < StripCount; ++s) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QStringLiteral("Edit%1").arg(s + 2));
        // Boxes step 40 px from x 14, so strip 0 is at 14 and strip 2 at 94, each 36 wide at y
        // 580.
        e->setGeometry(14 + 40 * s, 580, 36, 10);
        e->setMaxLength(StripNameLength);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        e->setTextMargins(0, 0, 0, 0);
        e->setFont(LcdFonts::text(7));
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #0b1710; color: #7dff9a; border: none;"
                                        " padding: 0px; selection-background-color: #2e6b44; }"));
        e->setAccessibleName(QStringLiteral("Name %1").arg(s + 1));
        e->setText(defaultName(s));
        // Names show in upper case, as a strip label on a desk would.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString upper = t.toUpper();
            if (upper != t) {
                // The cursor is saved and restored because setText would otherwise move it to the
                // end.
                const int pos = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(pos);
            }
        });
        m_boxes[std::size_t(s)] = e;
    }
}

QString StripNameSection::defaultName(int strip)
{
    // Strips 0 to 8 get a space to fill five letters: strip 0 is "CH. 1", strip 9 is "CH.10".
    return strip < 9 ? QStringLiteral("CH. %1").arg(strip + 1) : QStringLiteral("CH.%1").arg(strip + 1);
}

QString StripNameSection::name(int strip) const
{
    return m_boxes[std::size_t(strip)]->text();
}

void StripNameSection::setName(int strip, const QString& name)
{
    // Loaded names are cut to the box's length and upper-cased, like typed ones.
    m_boxes[std::size_t(strip)]->setText(name.left(StripNameLength).toUpper());
}
