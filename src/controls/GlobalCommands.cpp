#include "GlobalCommands.h"

GlobalCommands::GlobalCommands(ConsoleContext context, QObject* parent) : QObject(parent), m_ctx(context) {}

void GlobalCommands::MidiReset1Click() {}
void GlobalCommands::Panic1Click() {}
void GlobalCommands::SendallValues1Click() {}
void GlobalCommands::GSReset1Click() {}
