#pragma once

#include "ConsoleContext.h"
#include "StripSection.h"
#include "StripSettings.h"

#include <QObject>

#include <array>

class TQXEdit;
class QWidget;

// The group displays under the knobs ("---" for no group).
class GroupSection : public QObject, public StripSection
{
    Q_OBJECT
public:
    GroupSection(ConsoleContext context, QWidget* panel);

    TQXEdit* display(int strip) const { return m_displays[std::size_t(strip)]; }

    void updateControls(int selector) override;

private:
    ConsoleContext m_ctx;
    std::array<TQXEdit*, StripCount> m_displays{};
};
