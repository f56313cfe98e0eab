#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// "Settings": the MIDI ports and the general options, and the mixer file
// type's registration. A view: it is given the ports that exist now and the
// current choices, and hands back the chosen ones; nothing changes unless the
// dialog closes with OK.
class TSettingsBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 329;
    static constexpr int ClientHeight = 210;

    // The effects driver choices, as the settings store them.
    static constexpr auto CardDriverGs = "gs";
    static constexpr auto CardDriverNone = "none";

    struct Choices
    {
        int SelectedMidiInput = 0;
        int SelectedMidiOutput = 0;
        // The chosen ports' names, so a later start finds them again when
        // the indexes have shifted.
        QString selectedMidiInputName;
        QString selectedMidiOutputName;
        bool enableOscillators = false;
        QString cardDriver = QString::fromLatin1(CardDriverGs);
        // The hardware controller's ports by name; empty: none.
        QString controllerInputName;
        QString controllerFeedbackName;

        bool operator==(const Choices&) const = default;
    };

    // Registers (true) or unregisters (false) the file type; empty on
    // success, else what failed.
    using Registrar = std::function<QString(bool registerType)>;

    // `inputs` and `outputs` are the port names by port index.
    TSettingsBox(const QStringList& inputs, const QStringList& outputs, const Choices& current,
                 Registrar registrar, QWidget* parent = nullptr);

    // Without a MIDI input the input list stays disabled and says why.
    void disableInput(const QString& why);

    // Adds the hardware controller's input and feedback lists ("None" first)
    // to the MIDI page; a remembered port that is not there stays listed.
    void setControllerPorts(const QStringList& inputs, const QStringList& outputs);
    // After OK: what the dialog shows. Otherwise: what it was given.
    Choices chosen() const;

    // The pages and controls, named as the window design names them.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbInput = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbOutput = nullptr;
    QLabel* lblControllerInput = nullptr;
    QComboBox* cmbControllerInput = nullptr;
    QLabel* lblControllerFeedback = nullptr;
    QComboBox* cmbControllerFeedback = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* chkOscillators = nullptr;
    QLabel* lblCardDriver = nullptr;
    QComboBox* cmbCardDriver = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMidiPage();
    void buildGeneralPage();
    void showRegistration(const QString& error, const QString& doneText);
    static void fillPorts(QComboBox* list, const QStringList& ports, int selected,
                          const QString& remembered);
    static QString portName(const QStringList& ports, int index, const QString& fallback);

    QStringList m_inputs;
    QStringList m_outputs;
    Choices m_current;
    Registrar m_registrar;
};
