#pragma once

#include "ControlBinding.h"

#include <QList>
#include <QString>

class QSettings;

// Which message drives which control. One message drives one control and a
// control listens to one message: binding either again moves it.
class BindingTable
{
public:
    const QList<ControlBinding>& bindings() const { return m_bindings; }
    bool isEmpty() const { return m_bindings.isEmpty(); }

    // Binds `control` to `message`, replacing whatever either was bound to.
    void bind(const ControlBinding& binding);
    // Returns whether the control had a binding.
    bool forget(const QString& control);
    // Returns whether the control had a binding.
    bool setMode(const QString& control, TakeoverMode mode);
    const ControlBinding* findControl(const QString& control) const;
    const ControlBinding* findMessage(const ControlMessage& message) const;

    // The bindings as the settings keep them (group "ControllerBindings");
    // entries that do not read as a binding are skipped.
    void load(QSettings& settings);
    void save(QSettings& settings) const;

private:
    QList<ControlBinding> m_bindings;
};
