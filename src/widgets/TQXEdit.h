#pragma once

#include <QWidget>

// LCD-style text display. Writing String_ shows the new text at once.
class TQXEdit : public QWidget
{
    Q_OBJECT
public:
    enum class Face { Numeric, Text };

    explicit TQXEdit(QWidget* parent = nullptr, Face face = Face::Numeric);

    QString String_() const { return m_text; }
    void setString_(const QString& text);

    QSize sizeHint() const override { return {30, 17}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text = QStringLiteral("---");
    Face m_face;
};
