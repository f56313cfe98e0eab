/*
 * Builds the song player's controls and keeps them in step with what it is told: showSong resets
 * the length and slider, showPosition moves the thumb and time text, and showPlaying switches the
 * Play/Pause text. What the user does leaves only as signals, with the slider working in whole
 * seconds and seeks sent in milliseconds. m_showing and the slider-down check stop position
 * updates from coming back as seeks. updateEnabled derives every control's enabled state from
 * m_hasSong and m_playable.
 */
#include "TSongBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

TSongBox::TSongBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SongBox"));
    setWindowTitle(QStringLiteral("Song Player"));
    setModal(false);

    SongLabel = new QLabel(QStringLiteral("No song"), this);
    SongLabel->setObjectName(QStringLiteral("SongLabel"));

    PlayButton = new QPushButton(QStringLiteral("&Play"), this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setAccessibleName(QStringLiteral("Play"));
    StopButton = new QPushButton(QStringLiteral("&Stop"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setAccessibleName(QStringLiteral("Stop"));
    LoopBox = new QCheckBox(QStringLiteral("&Loop"), this);
    LoopBox->setObjectName(QStringLiteral("LoopBox"));
    LoopBox->setAccessibleName(QStringLiteral("Loop"));

    PositionSlider = new QSlider(Qt::Horizontal, this);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    PositionSlider->setAccessibleName(QStringLiteral("Song position"));
    PositionSlider->setAccessibleDescription(QStringLiteral("Seconds from the start"));
    PositionSlider->setRange(0, 0);
    PositionSlider->setSingleStep(1);
    PositionSlider->setPageStep(10);
    PositionSlider->setMinimumWidth(260);
    TimeLabel = new QLabel(this);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    // Its text ("0:12 / 3:45") is what a screen reader reads.
    TimeLabel->setMinimumWidth(
        TimeLabel->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 / 00:00:00")));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PlayButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(LoopBox);
    buttons->addStretch(1);
    auto* place = new QHBoxLayout;
    place->addWidget(PositionSlider, 1);
    place->addWidget(TimeLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SongLabel);
    layout->addLayout(place);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(PlayButton, &QPushButton::clicked, this, &TSongBox::playPauseClicked);
    connect(StopButton, &QPushButton::clicked, this, &TSongBox::stopClicked);
    connect(LoopBox, &QCheckBox::toggled, this, &TSongBox::loopToggled);
    // A drag seeks once, where it is let go; keys, the wheel and a screen
    // reader's set value seek at once.
    connect(PositionSlider, &QSlider::valueChanged, this, &TSongBox::positionMoved);
    connect(PositionSlider, &QSlider::sliderReleased, this,
            [this] { emit seekRequested(qint64(PositionSlider->value()) * 1000); });
    // While dragging, only the time text follows the thumb; no seek is sent until release.
    connect(PositionSlider, &QSlider::sliderMoved, this,
            [this](int seconds) { showTime(qint64(seconds) * 1000); });
    // Starts in the "No song" state: range 0..0, time "0:00 / 0:00", and Stop, the slider and Loop
    // disabled.
    showSong(QString(), 0);
}

// Partial seconds are dropped; the minutes are padded to two digits only when there are hours.
// 225000 ms gives 225 s and "3:45"; 3725000 ms gives h = 1, minutes 62 % 60 = 2 and "1:02:05".
QString TSongBox::timeText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    const qint64 h = seconds / 3600;
    const QString ms2 = QStringLiteral("%1:%2")
                            .arg((seconds / 60) % 60, h > 0 ? 2 : 1, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:%2").arg(h).arg(ms2) : ms2;
}

void TSongBox::showSong(const QString& name, qint64 lengthMs)
{
    m_hasSong = !name.isEmpty();
    m_lengthMs = m_hasSong ? lengthMs : 0;
    SongLabel->setText(m_hasSong ? name : QStringLiteral("No song"));
    {
        const QSignalBlocker blocker(PositionSlider);
        // The length is rounded up to whole seconds (3001 ms gives 4) so the last partial second
        // can be reached. The blocker keeps this reset from emitting valueChanged, which would
        // reach positionMoved and seek.
        PositionSlider->setRange(0, int((m_lengthMs + 999) / 1000));
        PositionSlider->setValue(0);
    }
    // Runs after m_lengthMs is updated, since showTime prints that length as the total.
    showTime(0);
    updateEnabled();
}

void TSongBox::showPlaying(bool playing)
{
    m_playing = playing;
    PlayButton->setText(playing ? QStringLiteral("&Pause") : QStringLiteral("&Play"));
    PlayButton->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TSongBox::showPosition(qint64 ms)
{
    // During a drag the song's position moves neither the thumb nor the label, so the user's drag
    // is not overridden.
    if (PositionSlider->isSliderDown())
        return;
    // Truncates: 12999 ms shows as 12.
    const int seconds = int(ms / 1000);
    if (seconds != PositionSlider->value()) {
        // setValue emits valueChanged synchronously to positionMoved, which checks this flag, so
        // the reported position is not sent back as a seek.
        m_showing = true;
        PositionSlider->setValue(seconds);
        m_showing = false;
    }
    showTime(ms);
}

void TSongBox::showLoop(bool on)
{
    // Blocked so showing the state does not emit loopToggled back.
    const QSignalBlocker blocker(LoopBox);
    LoopBox->setChecked(on);
}

void TSongBox::setPlayable(bool playable)
{
    m_playable = playable;
    updateEnabled();
}

void TSongBox::updateEnabled()
{
    // Play needs a song and an output that can play it; the other controls need only a song.
    PlayButton->setEnabled(m_hasSong && m_playable);
    StopButton->setEnabled(m_hasSong);
    PositionSlider->setEnabled(m_hasSong);
    LoopBox->setEnabled(m_hasSong);
}

void TSongBox::positionMoved(int seconds)
{
    if (m_showing || PositionSlider->isSliderDown())
        return;
    // Widened before multiplying so the milliseconds are computed in 64 bits.
    emit seekRequested(qint64(seconds) * 1000);
}

void TSongBox::showTime(qint64 ms)
{
    const QString text = QStringLiteral("%1 / %2").arg(timeText(ms), timeText(m_lengthMs));
    // The label is only set when its text changes, so reports within the same second do not set it
    // again.
    if (TimeLabel->text() != text)
        TimeLabel->setText(text);
}
