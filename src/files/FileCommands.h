#pragma once

#include "ConsoleContext.h"

#include <QObject>
#include <QString>

class MixerFileHost;
class QAction;
class QWidget;

// New, Open, Save and Save As of mixer files.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    FileCommands(ConsoleContext context, MixerFileHost& host, QAction* save1, QWidget* dialogParent);

    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    // Opens `path` as Open does, without a dialog (command line, file type).
    bool openPath(const QString& path);

private:
    ConsoleContext m_ctx;
    MixerFileHost& m_host;
    QAction* m_save1;
    QWidget* m_dialogParent;
};
