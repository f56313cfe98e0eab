/*
 * Adds Learn MIDI and Forget MIDI items to menus, including one shared popup for named controls,
 * and ties a learn session to an application-wide event filter. learn installs the filter only
 * when the surface really starts learning, while learnEnded and the destructor remove it;
 * m_filtering keeps installation and removal paired.
 */
#include "LearnMidiActions.h"

#include "ControllerSurface.h"
#include "MixerControls.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>

LearnMidiActions::LearnMidiActions(ControllerSurface& surface, QObject* parent)
    : QObject(parent), m_surface(surface)
{
    connect(&m_surface, &ControllerSurface::learnEnded, this, &LearnMidiActions::learnEnded);
}

LearnMidiActions::~LearnMidiActions()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
    delete m_popup;
}

void LearnMidiActions::addTo(QMenu* menu, std::function<QString()> control)
{
    menu->addSeparator();
    QAction* learnItem = menu->addAction(QStringLiteral("Learn MIDI"));
    learnItem->setObjectName(QStringLiteral("LearnMidi"));
    QAction* forgetItem = menu->addAction(QStringLiteral("Forget MIDI"));
    forgetItem->setObjectName(QStringLiteral("ForgetMidi"));
    forgetItem->setEnabled(false); // until the menu shows for a bound control
    // Forget is re-evaluated each time the menu is about to show, by looking up the binding of
    // whichever control the callback names at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, forgetItem, control] {
        forgetItem->setEnabled(m_surface.bindings().findControl(control()) != nullptr);
    });
    connect(learnItem, &QAction::triggered, this, [this, control] { learn(control()); });
    connect(forgetItem, &QAction::triggered, this, [this, control] { forget(control()); });
}

void LearnMidiActions::attach(QWidget* panel, const QStringList& prefixes)
{
    if (!m_popup) {
        m_popup = new QMenu(panel);
        m_popup->setObjectName(QStringLiteral("ControlPopupMenu"));
        // The shared popup acts on whatever m_popupControl holds when an item fires, which is set
        // by the last right-click below.
        addTo(m_popup, [this] { return m_popupControl; });
    }
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        const QString name = w->accessibleName();
        // Only the controls a binding can drive: not a display named after
        // its control ("Reverb level value").
        const bool wanted = MixerControls::exists(name) &&
                            std::any_of(prefixes.begin(), prefixes.end(),
                                        [&](const QString& p) { return name.startsWith(p); });
        // Once per widget; a knob asks for a custom menu of its own accord,
        // so the policy does not tell.
        constexpr const char* Attached = "learnMidiPopup";
        // The property marks a widget as handled, so calling attach again, for another panel or
        // prefix list, adds no second connection.
        if (!wanted || w->property(Attached).toBool())
            continue;
        w->setProperty(Attached, true);
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) {
            m_popupControl = w->accessibleName();
            m_popup->popup(w->mapToGlobal(pos));
        });
    }
}

void LearnMidiActions::learn(const QString& control)
{
    m_surface.startLearn(control);
    // If startLearn left no learning control, the request was not taken up and no filter is
    // installed; a session that is already filtering keeps its single installation.
    if (m_surface.learningControl().isEmpty() || m_filtering)
        return;
    qApp->installEventFilter(this);
    m_filtering = true;
}

void LearnMidiActions::forget(const QString& control)
{
    m_surface.forget(control);
}

void LearnMidiActions::learnEnded()
{
    if (!m_filtering)
        return;
    qApp->removeEventFilter(this);
    m_filtering = false;
}

bool LearnMidiActions::eventFilter(QObject* watched, QEvent* event)
{
    // Escape pressed during learning is consumed, so no widget also receives it, and it cancels
    // the learn; all other events pass through.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !m_surface.learningControl().isEmpty()) {
        m_surface.cancelLearn();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
