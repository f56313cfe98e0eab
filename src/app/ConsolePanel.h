#pragma once

#include <QPixmap>
#include <QWidget>

// The 662 x 595 background on which every strip control sits.
class ConsolePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ConsolePanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_cache;
};
