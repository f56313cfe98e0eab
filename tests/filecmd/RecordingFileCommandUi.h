#pragma once

#include "FileCommandUi.h"
#include "MixerFileDialog.h"

#include <QStringList>

#include <deque>
#include <vector>

// Answers the File commands' dialogs from a queue (an empty answer is
// Cancel) and records what they asked and reported.
class RecordingFileCommandUi : public FileCommandUi
{
public:
    bool execute(MixerFileDialog& dialog) override
    {
        shown.push_back(dialog);
        if (answers.empty())
            return false;
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isEmpty())
            return false;
        dialog.FileName = answer;
        return true;
    }
    bool confirmReplace(const QString& path) override
    {
        replaceQuestions << path;
        return replaceAnswer;
    }
    void reportError(const QString& text) override { errors << text; }

    std::deque<QString> answers;
    std::vector<MixerFileDialog> shown; // each dialog as it was when shown
    QStringList replaceQuestions;
    bool replaceAnswer = true;
    QStringList errors;
};
