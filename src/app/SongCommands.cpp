/*
 * Wires the Play MIDI File action, a song box created on first use, and a SongPlayer that sends
 * through the output backend and the thru. A chosen file is loaded, then played at once, or, while
 * the output is still opening, once it reports opened. The player's stateChanged starts and stops
 * a 250 ms timer that pushes the position into the box. The box's buttons drive the player, and
 * outputChanged and outputClosing keep the action and playback in step with the port.
 */
#include "SongCommands.h"

#include "Mixer.h"
#include "SongPlayer.h"
#include "TMidiOutput.h"
#include "TSongBox.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {
// The box's time shows seconds: four looks a second keep it close.
constexpr int PositionInterval = 250;
} // namespace

SongCommands::SongCommands(TMidiOutput& output, Mixer& mixer, const MidiThru& thru, QAction& item,
                           QWidget& window, ErrorReport reportError)
    : QObject(&window),
      m_output(output),
      m_mixer(mixer),
      m_item(item),
      m_window(window),
      m_reportError(std::move(reportError)),
      m_player(new SongPlayer(output.backend(), mixer, &thru, this)),
      m_clock(new QTimer(this))
{
    m_clock->setInterval(PositionInterval);
    connect(m_clock, &QTimer::timeout, this, &SongCommands::showPosition);
    connect(m_player, &SongPlayer::stateChanged, this, &SongCommands::playerStateChanged);
    connect(m_player, &SongPlayer::sendsFailed, this,
            [this](const QString& text) { m_mixer.status().show(text); });
    connect(&m_item, &QAction::triggered, this, &SongCommands::PlayMidiFile1Click);
    // Sets the action's enabled state right away, before any port has been opened; the box does
    // not exist yet.
    outputChanged();
}

SongCommands::~SongCommands()
{
    // The player's thread stops before anything it sends to goes.
    delete std::exchange(m_player, nullptr);
}

QStringList SongCommands::nameFilters()
{
    return {QStringLiteral("MIDI Files (*.mid *.midi *.smf *.MID *.MIDI *.SMF)"),
            QStringLiteral("All Files (*)")};
}

void SongCommands::PlayMidiFile1Click()
{
    QFileDialog dialog(&m_window, QStringLiteral("Play MIDI File"));
    dialog.setObjectName(QStringLiteral("PlayMidiFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(nameFilters());
    if (!m_folder.isEmpty())
        dialog.setDirectory(m_folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is kept only in this object, so the next dialog starts there for the rest of the
    // run.
    m_folder = QFileInfo(path).absolutePath();
    playFile(path);
}

bool SongCommands::playFile(const QString& path)
{
    if (!m_player->load(path)) {
        m_reportError(m_player->errorText());
        return false;
    }
    TSongBox& box = showBox();
    // The player's times are divided by 1000 for the box, which takes milliseconds: 90500000 shows
    // as 90500.
    box.showSong(m_player->songName(), m_player->lengthUs() / 1000);
    box.showLoop(m_player->loop());
    if (m_output.isOpening()) {
        // A song given at start-up plays once the port has opened; a port
        // that fails says so itself, and Play is there for the next one.
        auto* once = new QObject(this);
        connect(&m_output, &TMidiOutput::opened, once, [this, once] {
            once->deleteLater();
            playLoaded();
        });
        connect(&m_output, &TMidiOutput::openFailed, once, &QObject::deleteLater);
        return true;
    }
    playLoaded();
    return true;
}

void SongCommands::playLoaded()
{
    // Checked again at play time, because the port that opened may not take the player's sends.
    if (m_player->available())
        m_player->play();
    else
        m_mixer.status().show(
            QStringLiteral("%1 cannot be played on this output").arg(m_player->songName()));
}

void SongCommands::outputChanged()
{
    const bool available = m_player->available();
    m_item.setEnabled(available);
    if (m_box)
        m_box->setPlayable(available);
}

void SongCommands::outputClosing()
{
    // Only a playing or paused song is stopped; a song already stopped is left alone.
    if (m_player->state() == SongPlayer::State::Playing ||
        m_player->state() == SongPlayer::State::Paused)
        m_player->stop();
}

TSongBox& SongCommands::showBox()
{
    if (!m_box) {
        m_box = new TSongBox(&m_window);
        m_box->setPlayable(m_player->available());
        connect(m_box, &TSongBox::playPauseClicked, this, [this] {
            if (m_player->state() == SongPlayer::State::Playing)
                m_player->pause();
            else if (m_player->available())
                m_player->play();
        });
        connect(m_box, &TSongBox::stopClicked, m_player, &SongPlayer::stop);
        connect(m_box, &TSongBox::seekRequested, this, [this](qint64 ms) {
            // The box gives milliseconds and the player takes them times 1000. The position is
            // shown at once, because while paused no timer tick would show it.
            m_player->seek(ms * 1000);
            showPosition();
        });
        connect(m_box, &TSongBox::loopToggled, m_player, &SongPlayer::setLoop);
        // With the box gone nothing could stop the song: closing it stops.
        connect(m_box, &QDialog::finished, this, [this] {
            if (m_player->state() == SongPlayer::State::Playing ||
                m_player->state() == SongPlayer::State::Paused)
                m_player->stop();
        });
    }
    m_box->show();
    m_box->raise();
    return *m_box;
}

void SongCommands::playerStateChanged()
{
    // The timer runs only while a song plays; a paused song keeps showing its last position.
    const bool playing = m_player->state() == SongPlayer::State::Playing;
    if (playing)
        m_clock->start();
    else
        m_clock->stop();
    if (m_box) {
        m_box->showPlaying(playing);
        showPosition();
    }
}

void SongCommands::showPosition()
{
    if (m_box)
        m_box->showPosition(m_player->positionUs() / 1000);
}
