#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Base of the three in-place editors: frameless, on top, modal, placed by
// the caller beside the control; "OK" is the only way out, so Escape does
// nothing.
class ValuePopup : public QDialog
{
    Q_OBJECT
public:
    ValuePopup(QWidget* owner, const QSize& clientSize, const QString& designCaption);

    QLabel* Label1;
    QPushButton* Button1;

    void Button1Click();
    void reject() override {}

protected:
    // Lays out the entry below the label and the button to its right.
    void placeEntry(QWidget* entry);
    // Widens the popup when the caller's caption would not fit, so the strip
    // or knob number always shows.
    void showEvent(QShowEvent* event) override;
};
