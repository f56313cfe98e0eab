#pragma once

#include "ConsoleSettings.h"
#include "TRemoteBox.h"

#include <QObject>
#include <QPointer>

class Mixer;
class QWidget;
class RemoteServer;
class StatusLine;


// Composes the browser remote: its server over the Mixer, its persisted
// choices and the "Remote Control" dialog.
class RemoteControl : public QObject
{
    Q_OBJECT
public:
    RemoteControl(Mixer& mixer, ConsoleSettings& settings, QWidget* window);
    ~RemoteControl() override;

    // Starts the remote when the settings say it was on.
    void startFromSettings();
    // Options > "Remote Control...": one dialog, shown again if open.
    void openDialog();

    RemoteServer& server() { return *m_server; }
    TRemoteBox* dialog() const { return m_box; }

private:
    void apply(bool enabled, bool allowNetwork, bool readOnly);
    void showState();

    Mixer& m_mixer;
    ConsoleSettings& m_settings;
    QWidget* m_window;
    RemoteServer* m_server;
    ConsoleSettings::RemoteValues m_values;
    QString m_error;
    QPointer<TRemoteBox> m_box;
};
