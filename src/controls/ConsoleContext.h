#pragma once

class MixerConsole;
class MixerModel;
class StatusLine;
class StripOutput;

// What every strip section shares: the model, the output, the status line
// and the console's refresh operations.
struct ConsoleContext
{
    MixerModel& model;
    StripOutput& output;
    StatusLine& status;
    MixerConsole& console;
};
