/*
 * Maps the console's widget classes to accessible interfaces through one factory that Qt consults
 * by class name. Faders, pans and group selectors get a ValueAccessible built from lambdas over
 * the widget's own getters and setter. The check box and the LCD edit get their own interface
 * classes. install() registers the factory lazily, the first time any widget's constructor calls
 * it.
 */
#include "WidgetAccessibility.h"

#include "LcdAccessible.h"
#include "TBitCheckBox.h"
#include "TBitCheckBoxAccessible.h"
#include "TQXEdit.h"
#include "TQXSlider.h"
#include "TRangeSlider.h"
#include "UpDownControl.h"
#include "ValueAccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface* fader(TQXSlider* f)
{
    // A value set this way reports through OnValueChanged, like a key press.
    return new ValueAccessible(f, QAccessible::Slider,
                               {[f] { return f->CurrentValue(); }, [f] { return f->MinimumValue(); },
                                [f] { return f->MaximumValue(); }, [f](int v) { f->setValue(v); }});
}

QAccessibleInterface* pan(TRangeSlider* r)
{
    return new ValueAccessible(r, QAccessible::Slider,
                               {[r] { return r->value(); }, [r] { return r->minimum(); },
                                [r] { return r->maximum(); }, [r](int v) { r->setValue(v); }});
}

QAccessibleInterface* groupSelector(UpDownControl* u)
{
    // Steps onto the wanted value, so the selector reports like a click.
    return new ValueAccessible(u, QAccessible::SpinBox,
                               {[u] { return u->Position(); }, [u] { return u->Min(); },
                                [u] { return u->Max(); },
                                [u](int v) {
                                    // Setting the value the selector already has does nothing, so
                                    // no OnClick is raised.
                                    if (v == u->Position())
                                        return;
                                    // Places the selector one below the target, wrapping from Min
                                    // to Max, and then steps up. The final move therefore goes
                                    // through step() and raises OnClick. With Min 0, Max 126 and
                                    // target 0, the position becomes 126 and stepUp wraps it to 0.
                                    u->setPosition(v - 1 < u->Min() ? u->Max() : v - 1);
                                    u->stepUp();
                                }});
}

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Each class name selects that class's interface; the static_cast depends on the name matching
    // the object's real class.
    if (className == QLatin1String("TQXSlider"))
        return fader(static_cast<TQXSlider*>(object));
    if (className == QLatin1String("TRangeSlider"))
        return pan(static_cast<TRangeSlider*>(object));
    if (className == QLatin1String("UpDownControl"))
        return groupSelector(static_cast<UpDownControl*>(object));
    if (className == QLatin1String("TBitCheckBox"))
        return new TBitCheckBoxAccessible(static_cast<TBitCheckBox*>(object));
    if (className == QLatin1String("TQXEdit"))
        return new LcdAccessible(static_cast<TQXEdit*>(object));
    // A null result lets Qt fall back to its other factories and default handling for any other
    // class.
    return nullptr;
}

} // namespace

namespace WidgetAccessibility {
void install()
{
    // A function-local static initialiser runs exactly once, even under concurrent calls, so
    // repeated install() calls register nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
} // namespace WidgetAccessibility
