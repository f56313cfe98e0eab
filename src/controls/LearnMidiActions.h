#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ControllerSurface;
class QAction;
class QMenu;
class QWidget;

// "Learn MIDI" and "Forget MIDI" for the controls a controller can drive:
// added to a control's own popup menu, or as a popup of their own for
// controls without one (pans, mutes, solos, the effects dialog's knobs and
// program selectors). The popup opens from the mouse
// and from the keyboard (the menu key, Shift+F10); while learning, Escape
// cancels.
class LearnMidiActions : public QObject
{
    Q_OBJECT
public:
    explicit LearnMidiActions(ControllerSurface& surface, QObject* parent = nullptr);
    ~LearnMidiActions() override;

    // Adds both items to `menu`; `control` names the control the menu was
    // opened for when it shows.
    void addTo(QMenu* menu, std::function<QString()> control);
    // Gives every control under `panel` (the window's panel, the effects
    // dialog) whose accessible name starts with one of `prefixes` and names a
    // control a binding drives a popup with both items.
    void attach(QWidget* panel, const QStringList& prefixes);
    QMenu* popupMenu() const { return m_popup; }

    void learn(const QString& control);
    void forget(const QString& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void learnEnded();

    ControllerSurface& m_surface;
    QMenu* m_popup = nullptr;
    QString m_popupControl;
    bool m_filtering = false;
};
