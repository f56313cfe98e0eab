#pragma once

#include "MixerFileDialog.h"

#include <QObject>
#include <QString>

#include <memory>

class FileCommandUi;
class Mixer;
class MixerFileHost;
class QAction;
class QWidget;

// New, Open, Save and Save As of mixer files.
//
// Open reads and checks the whole file before anything changes, so a failed
// Open leaves the console, MixerFile, LastDirectory and Save1 as they were.
// Save and Save As replace a file only once its new contents are complete on
// disk; a failed Save As binds nothing.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    FileCommands(Mixer& mixer, MixerFileHost& host, QAction* save1, QWidget* dialogParent);
    ~FileCommands() override;

    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    // Opens `path` as Open does, without a dialog (command line, file type).
    // Returns whether the file was loaded.
    bool openPath(const QString& path);

    // Replaces the dialogs and message boxes (tests answer and record).
    void setUi(std::unique_ptr<FileCommandUi> ui);

    // The name Save As writes: any extension replaced by ".qzf", one added
    // when there is none. A leading dot starts a name, not an extension.
    static QString withMixerExtension(const QString& path);
    // The folder part of a path, with its trailing separator.
    static QString folderOf(const QString& path);
    // "Mixer File loaded", with a note when values had to be corrected.
    static QString loadedText(int corrected);

    // The file Save writes to: bound by a completed Open or Save As.
    QString MixerFile;
    MixerFileDialog OpenD{MixerFileDialog::Mode::Open, {}, {}};
    MixerFileDialog SaveD{MixerFileDialog::Mode::Save, {}, {}};

private:
    bool runDialog(MixerFileDialog& dialog);
    bool load(const QString& path);
    bool saveTo(const QString& path);

    Mixer& m_mixer;
    MixerFileHost& m_host;
    QAction* m_save1;
    std::unique_ptr<FileCommandUi> m_ui;
};
