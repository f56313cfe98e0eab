#pragma once

#include <QDialog>

class CardDriverHost;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
struct CardReport;

// "System Information": the versions of the card's driver, firmware and VxD
// and the number of active cards, asked once when the dialog is built. With
// no card (a firmware answer of 0) only "No ZPK64 Soundcard found." shows.
class TSysInfoBox : public QDialog
{
    Q_OBJECT
public:
    explicit TSysInfoBox(CardDriverHost& card, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QGroupBox* GroupBox1;
    QLabel* Label7;  // driver version
    QLabel* Label8;  // firmware version
    QLabel* Label9;  // VxD version
    QLabel* Label10; // active cards
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void FormCreate(CardDriverHost& card);
    void showReport(const CardReport& report);
};
