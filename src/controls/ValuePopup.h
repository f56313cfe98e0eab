#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Base of the three in-place editors: frameless, on top, modal, placed by
// the caller beside the control. "OK" applies what was typed; Escape leaves
// without applying anything (exec() then returns Rejected).
class ValuePopup : public QDialog
{
    Q_OBJECT
public:
    ValuePopup(QWidget* owner, const QSize& clientSize, const QString& designCaption);

    QLabel* Label1;
    QPushButton* Button1;

    void Button1Click();

protected:
    // Lays out the entry below the label and the button to its right.
    void placeEntry(QWidget* entry);
    // Widens the popup when the caller's caption would not fit, so the strip
    // or knob number always shows.
    void showEvent(QShowEvent* event) override;
};
