#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;

// "Remote Control": switches the browser remote on and off, shows the
// address to open (with its QR code) and how many pages are connected. A
// view: it is told what the remote is doing and says what was asked.
class TRemoteBox : public QDialog
{
    Q_OBJECT
public:
    struct Choices
    {
        bool enabled = false;
        bool allowNetwork = false;
        bool readOnly = false;
    };

    explicit TRemoteBox(QWidget* parent = nullptr);

    void setChoices(const Choices& choices);
    Choices choices() const;
    // The addresses while running (the first gets the QR code), or why it
    // is not running (empty: switched off).
    void showRunning(const QStringList& addresses);
    void showStopped(const QString& why);
    void showClients(int count);

    QCheckBox* EnableBox;
    QCheckBox* NetworkBox;
    QCheckBox* ReadOnlyBox;
    QLineEdit* AddressEdit;
    QLabel* QrLabel;
    QLabel* ClientsLabel;
    QLabel* StateLabel;

signals:
    // A box was ticked or cleared; the owner applies it and tells back.
    void choicesChanged(const TRemoteBox::Choices& choices);
};
