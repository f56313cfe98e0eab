#pragma once

#include <QLabel>

class StatusLine;

// Shows the status line's current text. The text is the label's accessible
// name, and every new line is announced, so a screen reader hears the
// console's feedback.
class StatusLineView : public QLabel
{
    Q_OBJECT
public:
    StatusLineView(StatusLine& status, QWidget* parent = nullptr);

private:
    void showText(const QString& text);
};
