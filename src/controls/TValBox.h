#pragma once

#include "ValuePopup.h"

class QSpinBox;

// Value popup (a maximum or minimum); after OK the caller reads SpinEdit1,
// after Escape it changes nothing.
class TValBox : public ValuePopup
{
    Q_OBJECT
public:
    explicit TValBox(QWidget* owner);

    QSpinBox* SpinEdit1;
};
