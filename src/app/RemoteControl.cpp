/*
 * Ties the remote server to the persisted remote choices and to one reusable dialog. apply()
 * stores and writes every choice, sets read-only on the live server, and restarts the server only
 * when enabled or network access changes. showState() mirrors the server into the dialog whenever
 * one exists.
 */
#include "RemoteControl.h"

#include "Mixer.h"
#include "RemoteServer.h"
#include "TRemoteBox.h"

#include <QWidget>

RemoteControl::RemoteControl(Mixer& mixer, ConsoleSettings& settings, QWidget* window)
    : QObject(window), m_mixer(mixer), m_settings(settings), m_window(window), m_server(new RemoteServer(mixer, this))
{
    // m_box is a QPointer, so after the dialog deletes itself on close it reads null and counts
    // are dropped.
    connect(m_server, &RemoteServer::clientCountChanged, this, [this](int n) {
        if (m_box)
            m_box->showClients(n);
    });
}

RemoteControl::~RemoteControl()
{
    delete m_box;
    m_server->stop();
}

void RemoteControl::startFromSettings()
{
    m_values = m_settings.readRemote();
    if (m_values.enabled)
        apply(true, m_values.allowNetwork, m_values.readOnly);
}

void RemoteControl::apply(bool enabled, bool allowNetwork, bool readOnly)
{
    // Compared before m_values is overwritten, so toggling read-only alone (enabled stays true,
    // same network flag) does not restart the server.
    const bool restart = enabled != m_server->isListening() || allowNetwork != m_values.allowNetwork;
    m_values.enabled = enabled;
    m_values.allowNetwork = allowNetwork;
    m_values.readOnly = readOnly;
    // A token is made only when none is stored, and it is written with the other values.
    if (m_values.token.isEmpty())
        m_values.token = RemoteServer::newToken();
    if (!m_settings.writeRemote(m_values))
        m_mixer.status().show(m_settings.lastError());
    m_server->setReadOnly(readOnly);
    if (restart) {
        // An old start error is cleared so the dialog does not show it after a stop or a new
        // start.
        m_error.clear();
        m_server->stop();
        if (enabled) {
            RemoteServer::Options o;
            o.allowNetwork = allowNetwork;
            o.readOnly = readOnly;
            o.port = quint16(m_values.port);
            o.token = m_values.token;
            if (!m_server->start(o)) {
                m_error = m_server->errorString();
                m_mixer.status().show(m_error);
            }
        }
    }
    showState();
}

void RemoteControl::openDialog()
{
    if (!m_box) {
        m_box = new TRemoteBox(m_window);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_box, &TRemoteBox::choicesChanged, this,
                [this](const TRemoteBox::Choices& c) { apply(c.enabled, c.allowNetwork, c.readOnly); });
    }
    // The dialog always starts from the stored choices, including when it is reopened.
    m_box->setChoices({m_values.enabled, m_values.allowNetwork, m_values.readOnly});
    showState();
    m_box->show();
    m_box->raise();
    m_box->activateWindow();
}

void RemoteControl::showState()
{
    if (!m_box)
        return;
    if (m_server->isListening())
        m_box->showRunning(m_server->addresses());
    else
        m_box->showStopped(m_error);
    m_box->showClients(m_server->clientCount());
}
