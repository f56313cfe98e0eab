#pragma once

#include <QLabel>
#include <QTimer>

class StatusLine;

// Shows the status line's current text. The text is the label's accessible
// name, and every new line is announced, so a screen reader hears the
// console's feedback. Lines written during one gesture (a solo writes
// seventeen) are shown and announced once, as the last of them, when the
// gesture is over.
class StatusLineView : public QLabel
{
    Q_OBJECT
public:
    StatusLineView(StatusLine& status, QWidget* parent = nullptr);

private:
    void showText();

    StatusLine& m_status;
    QTimer m_pending;
};
