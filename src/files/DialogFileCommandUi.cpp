/*
 * Implements FileCommandUi with QFileDialog and QMessageBox, all over the main window held in a
 * QPointer. createDialog configures an Open or Save As dialog from a MixerFileDialog. execute runs
 * it modally, deletes it, and writes the chosen path back.
 */
#include "DialogFileCommandUi.h"

#include "MixerFileDialog.h"
#include "TarnovelleVersion.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>

#include <memory>

namespace {

// "*.*" only matches names with a dot here; under "All Files" the list must
// also show files without an extension.
void showAllFilesUnderAllFiles(QFileDialog* dialog)
{
    // Takes the last name filter to be "All Files". If no QFileSystemModel child is found, the
    // list keeps the dialog's own filtering.
    const QString allFiles = MixerFileDialog::nameFilters().constLast();
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, allFiles](const QString& filter) {
        if (filter != allFiles)
            return;
        if (auto* model = dialog->findChild<QFileSystemModel*>())
            model->setNameFilters({QStringLiteral("*")});
    });
}

} // namespace

DialogFileCommandUi::DialogFileCommandUi(QWidget* parent) : m_parent(parent) {}

QFileDialog* DialogFileCommandUi::createDialog(const MixerFileDialog& d, QWidget* parent)
{
    const bool open = d.mode == MixerFileDialog::Mode::Open;
    auto* dialog = new QFileDialog(parent, open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Save As asks itself, about the name it will actually write.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !open);
    dialog->setNameFilters(MixerFileDialog::nameFilters());
    showAllFilesUnderAllFiles(dialog);
    // With no previous file the dialog starts in InitialDir, if one is given. Otherwise it starts
    // in the last file's folder with its name preselected.
    if (d.FileName.isEmpty()) {
        if (!d.InitialDir.isEmpty())
            dialog->setDirectory(d.InitialDir);
    } else {
        const QFileInfo last(d.FileName);
        dialog->setDirectory(last.absolutePath());
        dialog->selectFile(last.fileName());
    }
    return dialog;
}

bool DialogFileCommandUi::execute(MixerFileDialog& d)
{
    // Owned here, so the dialog is deleted on every return path.
    const std::unique_ptr<QFileDialog> dialog(createDialog(d, m_parent));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog->selectedFiles();
    // On cancel or an empty selection, d.FileName keeps its old value.
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return false;
    d.FileName = chosen.constFirst();
    return true;
}

bool DialogFileCommandUi::confirmReplace(const QString& path)
{
    // No is the default, so pressing Enter does not overwrite.
    return QMessageBox::question(m_parent, QString::fromLatin1(TarnovelleVersion::ProgramTitle),
                                 QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(path).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void DialogFileCommandUi::reportError(const QString& text)
{
    QMessageBox::warning(m_parent, QString::fromLatin1(TarnovelleVersion::ProgramTitle), text, QMessageBox::Ok);
}
