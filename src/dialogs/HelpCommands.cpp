/*
 * Opens the Help menu's dialogs as children of the main window and returns them, so callers can
 * reach the open dialog.
 */
#include "HelpCommands.h"

#include "ConsoleDocumentation.h"
#include "TAboutBox.h"
#include "TMIDICtrlBox.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
// show() returns at once instead of running a nested loop; application modality still blocks the
// other windows, and WA_DeleteOnClose frees the dialog when it closes.
void openModal(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
} // namespace

HelpCommands::HelpCommands(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow) {}

TMIDICtrlBox* HelpCommands::MIDIController1Click()
{
    auto* box = new TMIDICtrlBox(m_mainWindow);
    box->placeBesideOwner();
    openModal(box);
    return box;
}

TAboutBox* HelpCommands::About1Click()
{
    auto* box = new TAboutBox(m_mainWindow,
                              ConsoleDocumentation::locate(QCoreApplication::applicationDirPath()));
    openModal(box);
    return box;
}
