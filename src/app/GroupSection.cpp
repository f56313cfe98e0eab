/*
 * Gives each strip a group display and an up-down selector, and adds one shared popup menu with
 * Reset and Reset All. A selector click loads the strip into the model's CurrentStrip, stores the
 * selector position as its group, shows the group on the status line and the display, and writes
 * the strip back. The popup remembers the strip it was opened on in m_popupStrip, which Reset then
 * uses. Reset All goes through the console with selector 4, and updateControls(4) reloads every
 * selector and display from the model.
 */
#include "GroupSection.h"

#include "MixerConsole.h"
#include "MixerModel.h"
#include "StatusLine.h"
#include "StatusTexts.h"
#include "TQXEdit.h"
#include "UpDownControl.h"

#include <QAction>
#include <QMenu>

GroupSection::GroupSection(ConsoleContext context, QWidget* panel)
    : QObject(panel), m_ctx(context), m_popup(new QMenu(panel))
{
    m_popup->setObjectName(QStringLiteral("GrpPopupMenu"));
    m_reset = m_popup->addAction(QStringLiteral("Reset"));
    m_resetAll = m_popup->addAction(QStringLiteral("Reset All"));
    connect(m_reset, &QAction::triggered, this, &GroupSection::Reset1Click);
    connect(m_resetAll, &QAction::triggered, this, &GroupSection::ResetAll1Click);

    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("GrpL%1").arg(s));
        d->setGeometry(18 + 40 * s, 243, 30, 17);
        d->setAccessibleName(QStringLiteral("Group display %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;

        auto* u = new UpDownControl(panel);
        u->setObjectName(QStringLiteral("UpDown%1").arg(s));
        u->setTag(s);
        // Group numbers range over 0..126; 0 is the value Reset writes.
        u->setRange(0, 126);
        u->setGeometry(20 + 40 * s, 260, 26, 9);
        u->setAccessibleName(QStringLiteral("Group %1").arg(s + 1));
        u->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(u, &UpDownControl::OnClick, this, &GroupSection::GrpChange);
        connect(u, &QWidget::customContextMenuRequested, this, [this, u, s](const QPoint& pos) {
            m_popupStrip = s;
            m_popup->popup(u->mapToGlobal(pos));
        });
        m_selectors[std::size_t(s)] = u;
    }
}

void GroupSection::GrpChange(UpDownControl* sender)
{
    MixerModel& m = m_ctx.model;
    const int s = sender->tag();
    m.GetFaderX(s);
    // Only the low 16 bits of the position are kept; within 0..126 this is the position unchanged.
    m.CurrentStrip.Group = sender->Position() & 0xFFFF;
    StatusGrpOut(s);
    m.PutFaderX(s);
}

void GroupSection::StatusGrpOut(int strip)
{
    const std::int32_t g = m_ctx.model.CurrentStrip.Group;
    m_ctx.status.show(StatusTexts::group(g));
    // A strip outside 0..15 still updates the status line but no display.
    if (strip >= 0 && strip < StripCount)
        m_displays[std::size_t(strip)]->setString_(StatusTexts::groupDisplay(g));
}

void GroupSection::Reset1Click()
{
    MixerModel& m = m_ctx.model;
    const int s = m_popupStrip;
    m.GetFaderX(s);
    m.CurrentStrip.Group = 0;
    // The selector is moved to 0 so that it agrees with the model.
    m_selectors[std::size_t(s)]->setPosition(0);
    StatusGrpOut(s);
    m.PutFaderX(s);
}

void GroupSection::ResetAll1Click()
{
    // The console resets all groups first, then refreshes the selectors and displays from the
    // model.
    m_ctx.console.ResetValuesToDefault(4);
    m_ctx.console.UpdateControls(4);
    m_ctx.status.show(QStringLiteral("Full Fadergroup-reset done"));
}

void GroupSection::updateControls(int selector)
{
    if (selector != 4)
        return;
    for (int s = 0; s < StripCount; ++s)
        m_selectors[std::size_t(s)]->setPosition(m_ctx.model.Strips[std::size_t(s)].Group & 0xFFFF);
    for (int s = 0; s < StripCount; ++s)
        m_displays[std::size_t(s)]->setString_(
            StatusTexts::groupDisplay(m_ctx.model.Strips[std::size_t(s)].Group));
}
