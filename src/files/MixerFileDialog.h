#pragma once

#include <QString>
#include <QStringList>

// What one of the two mixer-file dialogs keeps between uses: the name chosen
// last (where it starts again) and the folder it starts in before that.
struct MixerFileDialog
{
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    QString FileName;   // the chosen path after a completed run
    QString InitialDir; // the folder shown while FileName is empty

    // "ZPK64 Tarnovelle File (*.qzf)", "All Files (*.*)".
    static QStringList nameFilters();
};
