/*
 * Builds a display and a 0..126 up-down selector for each strip, plus one Reset/Reset All popup.
 * Each selector click goes to the Mixer, and the displays repaint from Mixer::changed.
 * m_popupStrip is set on every right-click before the menu opens, so Reset acts on the strip
 * clicked last.
 */
#include "GroupSection.h"

#include "Mixer.h"
#include "TQXEdit.h"
#include "UpDownControl.h"

#include <QAction>
#include <QMenu>

GroupSection::GroupSection(Mixer& mixer, QWidget* panel)
    : QObject(panel), m_mixer(mixer), m_popup(new QMenu(panel))
{
    m_popup->setObjectName(QStringLiteral("GrpPopupMenu"));
    QAction* reset = m_popup->addAction(QStringLiteral("Reset"));
    QAction* resetAll = m_popup->addAction(QStringLiteral("Reset All"));
    connect(reset, &QAction::triggered, this, [this] { m_mixer.resetGroup(m_popupStrip); });
    // Reset All resets the group values, then refreshes the group controls, so the selectors show
    // the defaults.
    connect(resetAll, &QAction::triggered, this, [this] {
        m_mixer.ResetValuesToDefault(MixerAspect::Groups);
        m_mixer.UpdateControls(MixerAspect::Groups);
        m_mixer.status().show(QStringLiteral("Full Fadergroup-reset done"));
    });

    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("GrpL%1").arg(s));
        // Strips sit 40 px apart, displays from x 18 and selectors from x 20; strip 2 starts at 98
        // and 100.
        d->setGeometry(18 + 40 * s, 243, 30, 17);
        d->setAccessibleName(QStringLiteral("Group display %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;

        auto* u = new UpDownControl(panel);
        u->setObjectName(QStringLiteral("UpDown%1").arg(s));
        u->setRange(0, 126);
        u->setGeometry(20 + 40 * s, 260, 26, 9);
        u->setAccessibleName(QStringLiteral("Group %1").arg(s + 1));
        u->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(u, &UpDownControl::OnClick, this,
                [this, s](UpDownControl* sender) { m_mixer.setGroup(s, sender->Position()); });
        connect(u, &QWidget::customContextMenuRequested, this, [this, u, s](const QPoint& pos) {
            m_popupStrip = s;
            m_popup->popup(u->mapToGlobal(pos));
        });
        m_selectors[std::size_t(s)] = u;
        showGroup(s);
    }
    connect(&m_mixer, &Mixer::changed, this, &GroupSection::show);
}

void GroupSection::show(int strip, MixerAspect aspect)
{
    // Only group and whole-mixer changes repaint here, and a negative strip means every strip.
    if (aspect != MixerAspect::Groups && aspect != MixerAspect::All)
        return;
    if (strip >= 0)
        return showGroup(strip);
    for (int s = 0; s < StripCount; ++s)
        showGroup(s);
}

void GroupSection::showGroup(int s)
{
    const Mixer::StripControls& c = m_mixer.controls(s);
    m_selectors[std::size_t(s)]->setPosition(c.groupPosition);
    // Only a null display string leaves the shown text untouched; an empty non-null one is still
    // passed on.
    if (!c.groupDisplay.isNull())
        m_displays[std::size_t(s)]->setString_(c.groupDisplay);
}
