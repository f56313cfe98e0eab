#include "GroupSection.h"

#include "MixerModel.h"
#include "StatusTexts.h"
#include "TQXEdit.h"

GroupSection::GroupSection(ConsoleContext context, QWidget* panel) : QObject(panel), m_ctx(context)
{
    for (int s = 0; s < StripCount; ++s) {
        auto* d = new TQXEdit(panel);
        d->setObjectName(QStringLiteral("GrpL%1").arg(s));
        d->setGeometry(18 + 40 * s, 243, 30, 17);
        d->setAccessibleName(QStringLiteral("Group display %1").arg(s + 1));
        m_displays[std::size_t(s)] = d;
    }
}

void GroupSection::updateControls(int selector)
{
    if (selector != 4)
        return;
    for (int s = 0; s < StripCount; ++s)
        m_displays[std::size_t(s)]->setString_(
            StatusTexts::groupDisplay(m_ctx.model.Strips[std::size_t(s)].Group));
}
