/*
 * Presents a TBitCheckBox to assistive technology as a standard check box. Its state is always
 * checkable and takes checked or mixed from the box's State, its name falls back to the caption,
 * and while the box is enabled the press and toggle actions click it.
 */
#include "TBitCheckBoxAccessible.h"

#include "TBitCheckBox.h"

#include <QAccessible>

TBitCheckBoxAccessible::TBitCheckBoxAccessible(TBitCheckBox* box)
    : QAccessibleWidget(box, QAccessible::CheckBox)
{
}

TBitCheckBox* TBitCheckBoxAccessible::box() const
{
    return static_cast<TBitCheckBox*>(widget());
}

QAccessible::State TBitCheckBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    // Checked and mixed are both read from the one State, so at most one of them is set, and an
    // unchecked box sets neither.
    s.checked = box()->State() == Qt::Checked;
    s.checkStateMixed = box()->State() == Qt::PartiallyChecked;
    return s;
}

QString TBitCheckBoxAccessible::text(QAccessible::Text t) const
{
    QString result = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && result.isEmpty()) {
        result = box()->Caption();
        // Every ampersand is dropped from the fallback name, so a caption "&Mute" is read as
        // "Mute".
        result.remove(QLatin1Char('&'));
    }
    return result;
}

QStringList TBitCheckBoxAccessible::actionNames() const
{
    const QStringList inherited = QAccessibleWidget::actionNames();
    // A disabled box lists only the inherited actions, which matches doAction ignoring every
    // request while disabled.
    if (!box()->isEnabled())
        return inherited;
    return QStringList{pressAction(), toggleAction()} + inherited;
}

void TBitCheckBoxAccessible::doAction(const QString& actionName)
{
    if (!box()->isEnabled())
        return;
    if (actionName == pressAction() || actionName == toggleAction())
        box()->click();
    else
        QAccessibleWidget::doAction(actionName);
}
