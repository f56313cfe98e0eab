#include "TLabelBox.h"

#include "MixerModel.h"

#include <QLineEdit>
#include <QPushButton>

TLabelBox::TLabelBox(QWidget* owner, MixerModel& model, int strip, std::function<void()> faderHintsUpdate)
    : ValuePopup(owner, QSize(127, 45), QStringLiteral("Label")), Edit1(new QLineEdit(QStringLiteral("Label"), this)),
      m_model(model), m_strip(strip), m_hintsUpdate(std::move(faderHintsUpdate))
{
    setObjectName(QStringLiteral("LabelBox"));
    Edit1->setAccessibleName(QStringLiteral("Label"));
    placeEntry(Edit1);
    setTabOrder(Edit1, Button1);
    // Enter in the text is a click on OK.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
}

void TLabelBox::done(int result)
{
    FormClose();
    ValuePopup::done(result);
}

void TLabelBox::FormClose()
{
    if (m_strip >= 0 && m_strip < StripCount)
        m_model.ChannelLabels[std::size_t(m_strip)] = Edit1->text().left(LabelLength);
    if (m_hintsUpdate)
        m_hintsUpdate();
}
