#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label that changes its colours and font style while the pointer is over
// it, used as a clickable link. The hover look follows enter and leave
// events; the label never grabs the mouse.
class TJLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor OnMoveBColor READ OnMoveBColor WRITE setOnMoveBColor)
    Q_PROPERTY(QColor OnMoveFColor READ OnMoveFColor WRITE setOnMoveFColor)
    Q_PROPERTY(QColor OffMoveBColor READ OffMoveBColor WRITE setOffMoveBColor)
    Q_PROPERTY(QColor OffMoveFColor READ OffMoveFColor WRITE setOffMoveFColor)
    Q_PROPERTY(FontStyles OnStyles READ OnStyles WRITE setOnStyles)
    Q_PROPERTY(bool OnEnabled READ OnEnabled WRITE setOnEnabled)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)

public:
    enum FontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
    Q_DECLARE_FLAGS(FontStyles, FontStyle)
    Q_FLAG(FontStyles)

    explicit TJLabel(QWidget* parent = nullptr);
    explicit TJLabel(const QString& caption, QWidget* parent = nullptr);

    // Plain stored values: setting them changes nothing on screen until the
    // pointer next enters or leaves.
    QColor OnMoveBColor() const { return m_onMoveBColor; }
    void setOnMoveBColor(const QColor& color) { m_onMoveBColor = color; }
    QColor OnMoveFColor() const { return m_onMoveFColor; }
    void setOnMoveFColor(const QColor& color) { m_onMoveFColor = color; }
    QColor OffMoveBColor() const { return m_offMoveBColor; }
    void setOffMoveBColor(const QColor& color) { m_offMoveBColor = color; }
    QColor OffMoveFColor() const { return m_offMoveFColor; }
    void setOffMoveFColor(const QColor& color) { m_offMoveFColor = color; }
    // Styles added to the label's own while hovered.
    FontStyles OnStyles() const { return m_onStyles; }
    void setOnStyles(FontStyles styles) { m_onStyles = styles; }
    // The hover look works only while this is true.
    bool OnEnabled() const { return m_onEnabled; }
    void setOnEnabled(bool enabled) { m_onEnabled = enabled; }

    // A transparent label shows what lies beneath it and no background colour.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // Whether the hover look is showing.
    bool isHovered() const { return m_inside; }

    static QFont styled(QFont font, FontStyles styles);

signals:
    // A click with the left button, or Return or Space while focused.
    void OnClick(TJLabel* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverIn();
    void hoverOut();
    void showLook(const QColor& background, const QColor& text, const QFont& font);

    QColor m_onMoveBColor;
    QColor m_onMoveFColor;
    QColor m_offMoveBColor;
    QColor m_offMoveFColor;
    FontStyles m_onStyles = Underline;
    bool m_onEnabled = true;
    bool m_transparent = false;

    bool m_inside = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    // The label's own font while the hover look shows.
    QFont m_restFont;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TJLabel::FontStyles)
