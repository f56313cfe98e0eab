#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// "Song Player": the transport of the song player, non-modal. A view: it is
// told the song's name, length, place and whether it plays, and says what
// was asked. Every control has its name for a screen reader; the position
// is a slider it can read and set, in seconds.
class TSongBox : public QDialog
{
    Q_OBJECT
public:
    explicit TSongBox(QWidget* parent = nullptr);

    // An empty name: no song (the controls are disabled).
    void showSong(const QString& name, qint64 lengthMs);
    void showPlaying(bool playing);
    void showPosition(qint64 ms);
    void showLoop(bool on);
    // Whether the output can play a song now.
    void setPlayable(bool playable);

    QLabel* SongLabel;
    QPushButton* PlayButton;
    QPushButton* StopButton;
    QSlider* PositionSlider;
    QLabel* TimeLabel;
    QCheckBox* LoopBox;

    static QString timeText(qint64 ms);

signals:
    // Play when stopped or paused, pause while playing.
    void playPauseClicked();
    void stopClicked();
    void seekRequested(qint64 ms);
    void loopToggled(bool on);

private:
    void updateEnabled();
    void positionMoved(int seconds);
    void showTime(qint64 ms);

    qint64 m_lengthMs = 0;
    bool m_hasSong = false;
    bool m_playable = true;
    bool m_playing = false;
    // Set while the slider is put where the song stands (not a seek).
    bool m_showing = false;
};
