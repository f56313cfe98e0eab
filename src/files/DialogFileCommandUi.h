#pragma once

#include "FileCommandUi.h"

#include <QPointer>

class QFileDialog;
class QWidget;

// File dialogs and message boxes over the main window.
class DialogFileCommandUi : public FileCommandUi
{
public:
    explicit DialogFileCommandUi(QWidget* parent);

    bool execute(MixerFileDialog& dialog) override;
    bool confirmReplace(const QString& path) override;
    // A warning box titled with the program's title, as the main window is.
    void reportError(const QString& text) override;

    // The dialog `execute` runs, ready to be shown; the caller owns it.
    static QFileDialog* createDialog(const MixerFileDialog& dialog, QWidget* parent);

private:
    QPointer<QWidget> m_parent;
};
