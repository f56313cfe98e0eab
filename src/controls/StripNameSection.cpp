/*
 * Puts one borderless line edit per strip under the faders and sends what the user types straight
 * to Mixer::setStripName. Mixer::changed for the Names aspect writes the Mixer's stored name back
 * into the box, keeping the caret where it was.
 */
#include "StripNameSection.h"

#include "LcdFonts.h"
#include "Mixer.h"

#include <QLineEdit>

StripNameSection::StripNameSection(Mixer& mixer, QWidget* panel) : QObject(panel), m_mixer(mixer)
{
    for (int s = 0; s < StripCount; ++s) {
        auto* e = new QLineEdit(panel);
        // Object names start at Edit2 for strip 0, while accessible names start at "Name 1".
        e->setObjectName(QStringLiteral("Edit%1").arg(s + 2));
        e->setGeometry(14 + 40 * s, 580, 36, 10);
        e->setMaxLength(StripNameLength);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        e->setTextMargins(0, 0, 0, 0);
        e->setFont(LcdFonts::text(7));
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #0b1710; color: #7dff9a; border: none;"
                                        " padding: 0px; selection-background-color: #2e6b44; }"));
        e->setAccessibleName(QStringLiteral("Name %1").arg(s + 1));
        // textEdited fires only on user edits, not on setText, so showName writing a name never
        // sends it back to the Mixer.
        connect(e, &QLineEdit::textEdited, this, [this, s](const QString& t) { m_mixer.setStripName(s, t); });
        m_boxes[std::size_t(s)] = e;
        showName(s);
    }
    connect(&m_mixer, &Mixer::changed, this, &StripNameSection::show);
}

void StripNameSection::show(int strip, MixerAspect aspect)
{
    if (aspect != MixerAspect::Names)
        return;
    if (strip >= 0)
        return showName(strip);
    for (int s = 0; s < StripCount; ++s)
        showName(s);
}

void StripNameSection::showName(int s)
{
    // Names show in upper case, as a strip label on a desk would.
    QLineEdit* e = m_boxes[std::size_t(s)];
    const QString& name = m_mixer.stripName(s);
    // Unchanged text is left alone, so echoing the user's own keystroke back does not disturb the
    // caret or selection.
    if (e->text() == name)
        return;
    // setText moves the caret to the end; restoring it keeps typing in place when the Mixer stores
    // a different text than was typed.
    const int pos = e->cursorPosition();
    e->setText(name);
    e->setCursorPosition(pos);
}
