#include "WidgetAccessibility.h"

#include "FaderAccessible.h"
#include "LcdAccessible.h"
#include "TQXEdit.h"
#include "TQXSlider.h"
#include "UpDownAccessible.h"
#include "UpDownControl.h"

#include <QAccessible>

namespace {
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TQXSlider"))
        return new FaderAccessible(static_cast<TQXSlider*>(object));
    if (className == QLatin1String("UpDownControl"))
        return new UpDownAccessible(static_cast<UpDownControl*>(object));
    if (className == QLatin1String("TQXEdit"))
        return new LcdAccessible(static_cast<TQXEdit*>(object));
    return nullptr;
}
} // namespace

namespace WidgetAccessibility {
void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
} // namespace WidgetAccessibility
