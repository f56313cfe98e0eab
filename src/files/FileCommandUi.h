#pragma once

#include <QString>

struct MixerFileDialog;

// The questions and reports of the File commands: the real one shows
// dialogs and message boxes; tests answer and record instead.
class FileCommandUi
{
public:
    virtual ~FileCommandUi() = default;

    // Runs the dialog. True with dialog.FileName set to the chosen path; false
    // when the user cancelled.
    virtual bool execute(MixerFileDialog& dialog) = 0;
    // Whether an existing file at `path` may be replaced.
    virtual bool confirmReplace(const QString& path) = 0;
    virtual void reportError(const QString& text) = 0;
};
