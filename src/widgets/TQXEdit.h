#pragma once

#include "LcdArt.h"
#include "SkinPicture.h"

#include <QWidget>
#include <optional>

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
    void resizeEvent(QResizeEvent* event) override;

private:
    LcdArt::Face artFace() const;

    QString m_text = QStringLiteral("---");
    Face m_face;
    // The glass and its unlit cells, and where the cells sit, worked out
    // once per size (and pixel ratio): a new text draws only the lit cells.
    std::optional<LcdArt::TextLayout> m_layout;
    SkinPicture m_glass;
};
