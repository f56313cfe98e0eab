#include "FileCommands.h"

FileCommands::FileCommands(ConsoleContext context, MixerFileHost& host, QAction* save1,
                           QWidget* dialogParent)
    : QObject(dialogParent), m_ctx(context), m_host(host), m_save1(save1), m_dialogParent(dialogParent)
{
}

void FileCommands::New1Click() {}
void FileCommands::Open1Click() {}
void FileCommands::Save1Click() {}
void FileCommands::SaveAs1Click() {}
bool FileCommands::openPath(const QString&)
{
    return false;
}
