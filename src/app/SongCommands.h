#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MidiThru;
class Mixer;
class QAction;
class QTimer;
class QWidget;
class SongPlayer;
class TMidiOutput;
class TSongBox;

// "File > Play MIDI File..." and the song's transport: reads the chosen
// file, shows the "Song Player" box and plays; tells the box where the song
// stands while it plays, and the box's gestures to the player. A file that
// cannot be played is reported and changes nothing.
class SongCommands : public QObject
{
    Q_OBJECT
public:
    using ErrorReport = std::function<void(const QString& text)>;

    SongCommands(TMidiOutput& output, Mixer& mixer, const MidiThru& thru, QAction& item,
                 QWidget& window, ErrorReport reportError);
    ~SongCommands() override;

    // Asks for a file, then plays it.
    void PlayMidiFile1Click();
    // Reads and plays `path`; false (said through the error report) when it
    // cannot be played.
    bool playFile(const QString& path);
    // The output was opened again: the item and Play follow whether it can
    // take the player's sends.
    void outputChanged();
    // The output is about to close: a song playing or paused stops.
    void outputClosing();

    SongPlayer& player() { return *m_player; }
    // Null until a song was first played.
    TSongBox* box() const { return m_box; }

    static QStringList nameFilters();

private:
    TSongBox& showBox();
    void playLoaded();
    void playerStateChanged();
    void showPosition();

    TMidiOutput& m_output;
    Mixer& m_mixer;
    QAction& m_item;
    QWidget& m_window;
    ErrorReport m_reportError;
    SongPlayer* m_player;
    TSongBox* m_box = nullptr;
    // Puts the box's position right while a song plays.
    QTimer* m_clock;
    // The folder of the last song chosen: the next dialog starts there.
    QString m_folder;
};
