#pragma once

#include "ValuePopup.h"

class QSpinBox;

// Value popup (a maximum or minimum); the caller reads SpinEdit1 afterwards.
class TValBox : public ValuePopup
{
    Q_OBJECT
public:
    explicit TValBox(QWidget* owner);

    QSpinBox* SpinEdit1;
};
