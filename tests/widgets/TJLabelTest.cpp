/*
 * Checks TJLabel's hover look and its click signal. makeLabel builds a bold label with separate
 * on-hover and off-hover colours and an underline hover style, and shows it in its own active
 * window. The enter, move and leave helpers send synthetic events straight to the label, so no
 * real pointer movement is involved. The tests read the palette's WindowText and Window roles and
 * the font to see which look is in force.
 */
#include "TJLabel.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
const QColor Aqua(0x00, 0xff, 0xff);
const QColor Navy(0x00, 0x00, 0x80);

// A bold link label in its own active window, the pointer elsewhere.
std::unique_ptr<TJLabel> makeLabel(bool onEnabled)
{
    auto label = std::make_unique<TJLabel>("Tarnovelle README");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->resize(160, 24);
    label->move(300, 300);
    label->setOnMoveFColor(Aqua);
    label->setOnMoveBColor(Navy);
    label->setOffMoveFColor(Qt::white);
    label->setOffMoveBColor(Qt::black);
    label->setOnStyles(TJLabel::Underline);
    label->setOnEnabled(onEnabled);
    // The cursor is parked at (5, 5) while the window sits at (300, 300), so the real pointer does
    // not start over the label; hover comes only from the sent events.
    QCursor::setPos(QPoint(5, 5));
    label->show();
    label->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(label.get()));
    return label;
}

void enter(TJLabel& label, QPoint at = QPoint(10, 10))
{
    // The label has no parent, so its local and window positions coincide.
    QEnterEvent event(at, at, label.mapToGlobal(at));
    QApplication::sendEvent(&label, &event);
}
void move(TJLabel& label, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, label.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&label, &event);
}
void leave(TJLabel& label)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&label, &event);
}
QColor textColour(const TJLabel& label)
{
    return label.palette().color(QPalette::WindowText);
}
QColor backColour(const TJLabel& label)
{
    return label.palette().color(QPalette::Window);
}

class JLabelTest : public testing::Test
{
protected:
    std::unique_ptr<TJLabel> link = makeLabel(true);
    // Declared after link, so it binds only once makeLabel has filled link; members initialise in
    // declaration order.
    TJLabel& label = *link;
    void enter(QPoint at = QPoint(10, 10)) { ::enter(label, at); }
    void move(QPoint at) { ::move(label, at); }
    void leave() { ::leave(label); }
};
} // namespace

TEST(JLabel, HoverShowsItsLookOnlyWhileOnEnabled)
{
    // Each pass builds its own label. With onEnabled false, the palette, font and rendered picture
    // must stay exactly as before through enter, move and leave.
    for (const bool onEnabled : {false, true}) {
        SCOPED_TRACE(onEnabled);
        const auto label = makeLabel(onEnabled);
        const QPalette before = label->palette();
        const QFont font = label->font();
        const QImage picture = label->grab().toImage();

        enter(*label);
        move(*label, QPoint(30, 12));
        if (onEnabled) {
            EXPECT_TRUE(label->isHovered());
            EXPECT_EQ(textColour(*label), Aqua);
            EXPECT_EQ(backColour(*label), Navy);
            // The label's own bold stays; the hover style is added to it.
            EXPECT_TRUE(label->font().bold());
            EXPECT_TRUE(label->font().underline());
        } else {
            EXPECT_FALSE(label->isHovered());
            EXPECT_EQ(label->palette(), before);
            EXPECT_EQ(label->font(), font);
            EXPECT_EQ(label->grab().toImage(), picture);
        }

        leave(*label);
        if (onEnabled) {
            EXPECT_FALSE(label->isHovered());
            // Leaving applies the off-hover colours, white on black, not the palette the label had
            // before hovering.
            EXPECT_EQ(textColour(*label), QColor(Qt::white));
            EXPECT_EQ(backColour(*label), QColor(Qt::black));
            EXPECT_EQ(label->font(), font);
        } else {
            EXPECT_EQ(label->palette(), before);
            EXPECT_EQ(label->font(), font);
            EXPECT_EQ(label->grab().toImage(), picture);
        }
    }
}

TEST_F(JLabelTest, HoverNeverGrabsTheMouse)
{
    // Hover comes from events alone, and mouseGrabber() must stay null both during it and after
    // it.
    enter();
    move(QPoint(20, 5));
    EXPECT_TRUE(label.isHovered());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Leaving by the far edge in one move still ends the hover.
    leave();
    EXPECT_FALSE(label.isHovered());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(JLabelTest, ClicksReachTheOwner)
{
    QSignalSpy clicks(&label, &TJLabel::OnClick);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks.count(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_EQ(clicks.count(), 1);
    // The keyboard reaches it too.
    label.setFocusPolicy(Qt::TabFocus);
    label.setFocus(Qt::TabFocusReason);
    // Return and Space each raise one more OnClick, for three in all.
    QTest::keyClick(&label, Qt::Key_Return);
    QTest::keyClick(&label, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    // The signal's first argument is the label itself.
    EXPECT_EQ(clicks.at(0).at(0).value<TJLabel*>(), &label);
}
