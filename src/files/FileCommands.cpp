/*
 * Runs the File menu commands against the mixer. New resets it; Open and openPath load through
 * FileAccess::readHead and MixerFileCodec; Save and Save As write captureSetup through
 * FileAccess::replace. MixerFile holds the current path, and Save turns into Save As while it is
 * empty. The Save action is disabled by New and enabled after a successful load or Save As.
 * Questions and errors go through m_ui, which setUi can replace.
 */
#include "FileCommands.h"

#include "DialogFileCommandUi.h"
#include "FileAccess.h"
#include "MixerFileCodec.h"
#include "MixerFileHost.h"
#include "Mixer.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

FileCommands::FileCommands(Mixer& mixer, MixerFileHost& host, QAction* save1,
                           QWidget* dialogParent)
    : QObject(dialogParent), m_mixer(mixer), m_host(host), m_save1(save1),
      m_ui(std::make_unique<DialogFileCommandUi>(dialogParent))
{
}

FileCommands::~FileCommands() = default;

void FileCommands::setUi(std::unique_ptr<FileCommandUi> ui)
{
    m_ui = std::move(ui);
}

// Only a dot inside the last path segment counts. "/a/b.mix" gives "/a/b.qzf", "/a.d/name" gives
// "/a.d/name.qzf", and ".hidden" gives ".hidden.qzf" because its dot is the name's first
// character.
QString FileCommands::withMixerExtension(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > nameStart ? path.left(dot) : path;
    return stem + QStringLiteral(".qzf");
}

QString FileCommands::folderOf(const QString& path)
{
    // Keeps the trailing slash: "/a/b.qzf" gives "/a/". A path with no slash gives an empty
    // folder.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileCommands::loadedText(int corrected)
{
    if (corrected <= 0)
        return QStringLiteral("Mixer File loaded");
    if (corrected == 1)
        return QStringLiteral("Mixer File loaded (1 value out of range was corrected)");
    return QStringLiteral("Mixer File loaded (%1 values out of range were corrected)").arg(corrected);
}

bool FileCommands::runDialog(MixerFileDialog& dialog)
{
    // The folder of the last mixer file as stored at the previous close.
    dialog.InitialDir = m_host.initialDirectory();
    return m_ui->execute(dialog);
}

void FileCommands::New1Click()
{
    m_mixer.resetAll();
    m_mixer.status().show(QStringLiteral("New Mixer File"));
    m_save1->setEnabled(false);
}

void FileCommands::Open1Click()
{
    if (!runDialog(OpenD))
        return;
    load(OpenD.FileName);
}

bool FileCommands::openPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    return load(path);
}

bool FileCommands::load(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    // Reads at most FileSize bytes; MixerFileCodec::read decides what a wrong length means.
    const FileAccess::ReadResult bytes = FileAccess::readHead(file, MixerFileCodec::FileSize);
    if (!bytes.error.isEmpty()) {
        m_ui->reportError(bytes.error);
        return false;
    }
    MixerFileCodec::ReadResult read = MixerFileCodec::read(bytes.bytes);
    // On a codec error the mixer and MixerFile are left as they were.
    if (!read.setup) {
        m_ui->reportError(read.error);
        return false;
    }
    // The values end up in MIDI data bytes: a file from elsewhere must not
    // make the console send malformed messages.
    const int corrected = MixerFileCodec::sanitize(*read.setup);

    // The setup is applied before UpdateControls so the controls show the new values. The path and
    // folder are recorded only after the read succeeded.
    m_mixer.applySetup(*read.setup);
    MixerFile = file;
    m_host.setLastDirectory(folderOf(file));
    m_mixer.UpdateControls(MixerAspect::All);
    m_mixer.status().show(loadedText(corrected));
    m_save1->setEnabled(true);
    return true;
}

void FileCommands::Save1Click()
{
    if (MixerFile.isEmpty()) {
        SaveAs1Click();
        return;
    }
    if (saveTo(MixerFile))
        m_mixer.status().show(QStringLiteral("Mixer File saved."));
}

void FileCommands::SaveAs1Click()
{
    if (!runDialog(SaveD))
        return;
    // The extension is forced before the existence check, so the question is asked about the name
    // actually written. SaveD keeps that name for the next Save As.
    const QString file = withMixerExtension(QFileInfo(SaveD.FileName).absoluteFilePath());
    SaveD.FileName = file;
    if (QFileInfo::exists(file) && !m_ui->confirmReplace(file))
        return;
    if (!saveTo(file))
        return;
    MixerFile = file;
    m_host.setLastDirectory(folderOf(file));
    m_mixer.status().show(QStringLiteral("Mixer File: ") + file + QStringLiteral(" saved."));
    m_save1->setEnabled(true);
}

bool FileCommands::saveTo(const QString& path)
{
    // On failure MixerFile stays unchanged and the reason is reported.
    const QString error = FileAccess::replace(path, MixerFileCodec::write(m_mixer.captureSetup()));
    if (error.isEmpty())
        return true;
    m_ui->reportError(error);
    return false;
}
