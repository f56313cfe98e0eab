/*
 * Builds the oscillator settings dialog for one strip and pushes each edit out through the apply
 * callback. m_applied starts as the strip's opening settings; the track bar on every move, and
 * each spin edit when editing finishes, overwrite their one field in it and call apply, so the
 * callback always gets all four values. Closing through done re-reads all four from the widgets
 * via shown() and applies once more, which also catches a spin edit changed without
 * editingFinished.
 */
#include "TOscBox.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <initializer_list>

namespace {

QSpinBox* dataByteSpin(QWidget* parent, int value, const QString& name)
{
    auto* spin = new QSpinBox(parent);
    // QSpinBox clamps setValue to this range, so an opening value of 127 shows as 126 and is
    // applied as 126 on close.
    spin->setRange(0, 126);
    spin->setValue(value);
    spin->setAccessibleName(name);
    return spin;
}

} // namespace

TOscBox::TOscBox(QWidget* owner, int strip, const OscSettings& settings,
                 std::function<void(const OscSettings&)> apply)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QStringLiteral("Oscillator Intervall:"), this)),
      Label2(new QLabel(QString::number(settings.OscInterval), this)),
      TrackBar1(new QSlider(Qt::Horizontal, this)),
      Label3(new QLabel(QStringLiteral("Controller"), this)),
      SpinEdit1(dataByteSpin(this, settings.OscController,
                             QStringLiteral("Oscillator controller of strip %1").arg(strip + 1))),
      Label4(new QLabel(QStringLiteral("Min"), this)),
      SpinEdit2(dataByteSpin(this, settings.OscMin,
                             QStringLiteral("Oscillator minimum of strip %1").arg(strip + 1))),
      Label5(new QLabel(QStringLiteral("Max"), this)),
      SpinEdit3(dataByteSpin(this, settings.OscMax,
                             QStringLiteral("Oscillator maximum of strip %1").arg(strip + 1))),
      m_apply(std::move(apply)), m_applied(settings)
{
    setObjectName(QStringLiteral("OscBox"));
    setWindowTitle(QStringLiteral("Oscillator Settings"));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    Label1->setGeometry(6, 4, 200, 16);
    // Right-aligned 6 pixels from the right edge: x = 405 - 6 - 80 = 319.
    Label2->setGeometry(ClientWidth - 6 - 80, 4, 80, 16);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAccessibleName(QStringLiteral("Oscillator interval in ticks"));

    TrackBar1->setGeometry(2, 22, 400, 30);
    TrackBar1->setRange(0, 500);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(10);
    TrackBar1->setPageStep(10);
    // Set before the connections below, so seeding the bar applies nothing.
    TrackBar1->setValue(settings.OscInterval);
    TrackBar1->setAccessibleName(QStringLiteral("Oscillator interval of strip %1").arg(strip + 1));

    // Bottom row of labels and spin edits: y = 89 - 4 - 24 = 61.
    const int row = ClientHeight - 4 - 24;
    Label3->setGeometry(6, row, 64, 24);
    SpinEdit1->setGeometry(74, row, 62, 24);
    Label4->setGeometry(154, row, 30, 24);
    SpinEdit2->setGeometry(186, row, 62, 24);
    Label5->setGeometry(266, row, 30, 24);
    SpinEdit3->setGeometry(298, row, 62, 24);
    Label3->setBuddy(SpinEdit1);
    Label4->setBuddy(SpinEdit2);
    Label5->setBuddy(SpinEdit3);

    // Connected last so none of the initial values above triggers apply.
    connect(TrackBar1, &QSlider::valueChanged, this, &TOscBox::TrackBar1Change);
    connect(SpinEdit1, &QSpinBox::editingFinished, this, &TOscBox::SpinEdit1Exit);
    connect(SpinEdit2, &QSpinBox::editingFinished, this, &TOscBox::SpinEdit2Exit);
    connect(SpinEdit3, &QSpinBox::editingFinished, this, &TOscBox::SpinEdit3Exit);
}

TOscBox::~TOscBox()
{
    // QDialog's destructor hides the box, and the focus leaving a spin edit
    // then would reach this half-destroyed box. Being destroyed applies
    // nothing; only a close does.
    for (QWidget* edit : std::initializer_list<QWidget*>{TrackBar1, SpinEdit1, SpinEdit2, SpinEdit3})
        edit->disconnect(this);
}

OscSettings TOscBox::shown() const
{
    return {TrackBar1->value(), SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()};
}

void TOscBox::done(int result)
{
    // Applied before QDialog::done, while the widgets still hold the user's values and before exec
    // returns to the caller.
    FormClose();
    QDialog::done(result);
}

void TOscBox::TrackBar1Change(int position)
{
    Label2->setText(QString::number(position));
    m_applied.OscInterval = position;
    apply();
}

void TOscBox::SpinEdit1Exit()
{
    m_applied.OscController = SpinEdit1->value();
    apply();
}

void TOscBox::SpinEdit2Exit()
{
    m_applied.OscMin = SpinEdit2->value();
    apply();
}

void TOscBox::SpinEdit3Exit()
{
    m_applied.OscMax = SpinEdit3->value();
    apply();
}

void TOscBox::FormClose()
{
    // Replaces every field, not just the last edited one.
    m_applied = shown();
    apply();
}

void TOscBox::apply()
{
    // An empty callback makes every edit a no-op beyond the box itself.
    if (m_apply)
        m_apply(m_applied);
}
