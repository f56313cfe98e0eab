#pragma once

#include "ConsoleContext.h"

#include <QObject>

// The commands that act on all channels at once.
class GlobalCommands : public QObject
{
    Q_OBJECT
public:
    GlobalCommands(ConsoleContext context, QObject* parent);

    void MidiReset1Click();
    void Panic1Click();
    void SendallValues1Click();
    void GSReset1Click();

private:
    ConsoleContext m_ctx;
};
