#pragma once

#include "ControllerSurface.h"
#include "FeedbackSink.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class MidiBackend;
class MidiInputBackend;
class Mixer;
class TMidiInput;
class TMidiOutput;

// The hardware controller's two ports beside the console's own: its input
// (a second TMidiInput, never passed to the synth) and the optional output
// its faders and LEDs follow. Each is chosen by name; an empty name is none.
// What arrives is handed to the ControllerSurface in bursts, as the input
// queue holds it.
class ControllerPorts : public QObject, private FeedbackSink
{
    Q_OBJECT
public:
    ControllerPorts(std::unique_ptr<MidiInputBackend> input, std::unique_ptr<MidiBackend> feedback,
                    Mixer& mixer, QObject* parent = nullptr);
    ~ControllerPorts() override;

    ControllerSurface& surface() { return m_surface; }
    TMidiInput& input() { return *m_input; }
    TMidiOutput& feedback() { return *m_feedback; }

    // The ports that exist now, by name; empty when the stack cannot list them.
    QStringList inputPorts();
    QStringList feedbackPorts();

    QString inputName() const { return m_inputName; }
    QString feedbackName() const { return m_feedbackName; }
    void select(const QString& inputName, const QString& feedbackName);

    // Opens what is chosen and exists; closes both.
    void open();
    void close();

private:
    void sendFeedback(std::uint32_t message) override;
    void sendAllFeedback();
    void drain();

    TMidiInput* m_input = nullptr;
    TMidiOutput* m_feedback = nullptr;
    ControllerSurface m_surface;
    QString m_inputName;
    QString m_feedbackName;
    bool m_inputSelected = false;
    bool m_feedbackSelected = false;
    std::vector<std::uint32_t> m_burst;
    static constexpr int RetryMs = 50;
    static constexpr int MaxRetries = 40;
    QTimer m_retry;
    int m_retries = 0;
    bool m_sendFailed = false;
};
