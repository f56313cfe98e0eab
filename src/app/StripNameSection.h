#pragma once

#include "StripSettings.h"

#include <QObject>
#include <QString>

#include <array>

class QLineEdit;
class QWidget;

// The five-letter strip names under the faders ("CH. 1" .. "CH.16"), typed
// by the user and kept in mixer files.
class StripNameSection : public QObject
{
    Q_OBJECT
public:
    explicit StripNameSection(QWidget* panel);

    QString name(int strip) const;
    void setName(int strip, const QString& name);
    QLineEdit* box(int strip) const { return m_boxes[std::size_t(strip)]; }

    static QString defaultName(int strip);

private:
    std::array<QLineEdit*, StripCount> m_boxes{};
};
