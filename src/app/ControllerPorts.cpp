#include "ControllerPorts.h"

#include "EMidiInputError.h"
#include "EmidioutputError.h"
#include "MidiBackend.h"
#include "MidiInputBackend.h"
#include "MidiLog.h"
#include "QueuedMidiEvent.h"
#include "TMidiInput.h"
#include "TMidiOutput.h"

namespace {
template <typename Backend>
QStringList namesOf(Backend& backend)
{
    QStringList names;
    try {
        for (const std::string& name : backend.portNames())
            names.append(QString::fromStdString(name));
    } catch (const std::exception&) {
        return {};
    }
    return names;
}
} // namespace

ControllerPorts::ControllerPorts(std::unique_ptr<MidiInputBackend> input,
                                 std::unique_ptr<MidiBackend> feedback, Mixer& mixer,
                                 QObject* parent)
    : QObject(parent), m_surface(mixer)
{
    m_input = new TMidiInput(std::move(input), this);
    m_input->setSysexBufferCount(0); // a controller's gestures are short messages
    m_feedback = new TMidiOutput(std::move(feedback), this);
    m_burst.reserve(m_input->Capacity());
    connect(m_input, &TMidiInput::OnMidiInput, this, &ControllerPorts::drain);
    connect(m_input, &TMidiInput::OnOverflow, this, &ControllerPorts::drain);
    // The controller's lights and motors show the console again once their
    // port is back.
    connect(m_feedback, &TMidiOutput::portRestored, this, [this] {
        m_retries = 0;
        sendAllFeedback();
    });
    // On JACK the feedback port opens a moment after it was asked for.
    connect(m_feedback, &TMidiOutput::opened, this, [this] {
        m_retries = 0;
        sendAllFeedback();
    });
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ControllerPorts::sendAllFeedback);
    m_surface.setFeedbackSink(this);
}

ControllerPorts::~ControllerPorts()
{
    m_surface.setFeedbackSink(nullptr);
    close();
}

QStringList ControllerPorts::inputPorts()
{
    return namesOf(m_input->backend());
}

QStringList ControllerPorts::feedbackPorts()
{
    return namesOf(m_feedback->backend());
}

void ControllerPorts::select(const QString& inputName, const QString& feedbackName)
{
    m_inputName = inputName;
    m_feedbackName = feedbackName;
    m_inputSelected = false;
    m_feedbackSelected = false;
    if (const int i = inputPorts().indexOf(inputName); !inputName.isEmpty() && i >= 0 && i <= 0xFFFF) {
        try {
            m_input->setDeviceID(std::uint16_t(i));
            m_inputSelected = true;
        } catch (const EMidiInputError&) {
        }
    }
    if (const int i = feedbackPorts().indexOf(feedbackName); !feedbackName.isEmpty() && i >= 0) {
        try {
            m_feedback->setDeviceID(i);
            m_feedbackSelected = true;
        } catch (const EmidioutputError&) {
        }
    }
}

void ControllerPorts::open()
{
    // A controller that is not there leaves the console as it is.
    if (m_inputSelected && !m_input->OpenDevice())
        qCInfo(lcMidi) << "controller input not opened:" << m_input->errorText();
    if (m_feedbackSelected) {
        if (m_feedback->OpenDevice()) {
            m_retries = 0;
            // Once open; opened() follows where it is still opening.
            if (!m_feedback->isOpening())
                sendAllFeedback();
        } else {
            qCInfo(lcMidi) << "controller feedback not opened";
        }
    }
}

void ControllerPorts::sendAllFeedback()
{
    // A port may refuse sends for a moment after it opened (its connection
    // is still being made): the whole state is sent again shortly.
    m_sendFailed = false;
    m_surface.sendAllFeedback();
    if (m_sendFailed && m_feedback->isOpen() && ++m_retries <= MaxRetries)
        m_retry.start();
}

void ControllerPorts::close()
{
    m_retry.stop();
    try {
        m_input->CloseDevice();
    } catch (const EMidiInputError&) {
    }
    try {
        m_feedback->CloseDevice();
    } catch (const EmidioutputError&) {
    }
}

void ControllerPorts::drain()
{
    // Everything waiting goes to the surface as one burst: a swept fader
    // moves once per burst, to its last value, so the console keeps up.
    const std::size_t most = m_burst.capacity();
    QueuedMidiEvent event;
    bool more = true;
    while (more) {
        m_burst.clear();
        while ((more = m_input->takeEvent(event)))
            if (event.sysexBuffer == 0) {
                m_burst.push_back(event.shortMessage);
                if (m_burst.size() == most)
                    break;
            }
        m_surface.receive(m_burst);
    }
}

void ControllerPorts::sendFeedback(std::uint32_t message)
{
    if (!m_feedback->isOpen())
        return;
    try {
        m_feedback->SendShortMessage(message & 0xFF, (message >> 8) & 0x7F, (message >> 16) & 0x7F);
    } catch (const EmidioutputError& e) {
        // The controller's lights miss one value; the console goes on.
        m_sendFailed = true;
        qCInfo(lcMidi) << "controller feedback not sent:" << e.what();
    }
}
