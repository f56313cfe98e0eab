/*
 * Checks the about box: a frameless, always-on-top modal picture centred on the primary screen,
 * with its text lines, a link label and a scrolling ticker. The fixture opens a box that deletes
 * itself on close, and it swaps the link's opener for a recorder. Tests can then tell closing from
 * opening the documentation by whether the QPointer went null and by which URLs were recorded. The
 * last test builds a box with no documentation path to check that its link is disabled.
 */
#include "TAboutBox.h"

#include "HelpCommands.h"
#include "QtPrinters.h"
#include "TJLabel.h"
#include "TScrollText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {
// The documentation path handed to the box. Following the link must give the opener exactly this
// path as a local file URL.
const QString Readme = QStringLiteral("/opt/tarnovelle/share/doc/tarnovelle/README.md");

// An about box open as the Help menu opens it, with the link's opener
// recorded instead of run.
class AboutBoxTest : public testing::Test
{
protected:
    void SetUp() override { open(); }
    void open()
    {
        box = new TAboutBox(nullptr, Readme);
        // Deletion on close lets gone() tell a closed box from a hidden one through the QPointer.
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Records each URL instead of opening it and reports success by returning true.
        box->setOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        box->show();
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    }
    // When a test has already closed the box, data() is null and deleting null does nothing, so
    // the box is never deleted twice.
    void TearDown() override { delete box.data(); }

    // Whether the box went away (closed and deleted).
    bool gone()
    {
        // Runs the pending deferred deletions first; otherwise a box just closed would still exist
        // and the pointer would not yet be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return box.isNull();
    }

    QPointer<TAboutBox> box;
    std::vector<QUrl> opened;
};
} // namespace

TEST_F(AboutBoxTest, ABorderlessPictureCentredOnTop)
{
    EXPECT_EQ(box->size(), QSize(249, 150));
    EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(box->isModal());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The box's centre must lie within one pixel of the available area's centre. This allows for
    // rounding, since the width of 249 is odd.
    EXPECT_LE((box->geometry().center() - screen.center()).manhattanLength(), 1);

    EXPECT_EQ(box->Label1->text(), "v0.60 qx");
    EXPECT_TRUE(box->Label2->text().contains("20.01.99"));
    EXPECT_EQ(box->Label5->text(), "For updates visit:");
    for (const QLabel* line : {box->Label2, box->Label3, box->Label4, box->Label5}) {
        EXPECT_FALSE(line->text().isEmpty());
        // Every line fits the picture.
        EXPECT_LE(line->sizeHint().width(), line->width()) << line->text().toStdString();
    }

    const TJLabel* link = box->JLabel1;
    EXPECT_EQ(link->OnMoveFColor(), QColor(Qt::cyan));
    EXPECT_EQ(link->OffMoveFColor(), QColor(Qt::white));
    EXPECT_EQ(link->OnStyles(), TJLabel::FontStyles());
    EXPECT_TRUE(link->OnEnabled());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_FALSE(link->accessibleName().isEmpty());
}

TEST_F(AboutBoxTest, TheTickerCrossesItsStripRightToLeft)
{
    const TScrollText* ticker = box->ScrollText1;
    EXPECT_EQ(ticker->size(), QSize(231, 11));
    EXPECT_EQ(ticker->Steps(), 300);
    EXPECT_EQ(ticker->Speed(), 1);
    EXPECT_TRUE(ticker->Continuous());
    EXPECT_EQ(ticker->ScrollDirection(), TScrollDirection::sdRightToLeft);
    EXPECT_EQ(ticker->Items(),
              QStringList{"ZPK64 Tarnovelle - new features: New Slider Controls, 4 Controller "
                          "Knobs, Value Display, Save & Load... - this is not a Velquist (tm) "
                          "product -"});
    EXPECT_TRUE(ticker->isTicking());
    // Hiding the box must stop the ticker, so a hidden box does not keep scrolling.
    box->hide();
    EXPECT_FALSE(ticker->isTicking());
}

TEST_F(AboutBoxTest, EscapeCloses)
{
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(gone());
}

TEST_F(AboutBoxTest, AClickAnywhereButTheLinkCloses)
{
    // Clicks go in through the window, as the pointer's do, so each lands on
    // whatever lies under it.
    struct Case
    {
        const char* what;
        QPoint at;
        bool closes;
    };
    const Case cases[] = {
        {"picture", QPoint(5, 125), true},
        {"version", QPoint(220, 14), true},
        {"build line", QPoint(40, 40), true},
        {"thanks line", QPoint(40, 68), true},
        {"updates line", QPoint(124, 88), true},
        {"ticker", QPoint(120, 137), true},
        {"link", box->JLabel1->geometry().center(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A closing case deletes the box, so the next case opens a fresh one and records afresh.
        if (!box)
            open();
        opened.clear();
        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(gone(), c.closes);
        // A closing click must open nothing, and a click on the link must record exactly one URL.
        EXPECT_EQ(opened.size(), c.closes ? 0u : 1u);
    }
}

TEST_F(AboutBoxTest, TheLinkOpensTheDocumentation)
{
    QTest::mouseClick(box->JLabel1, Qt::LeftButton, {}, box->JLabel1->rect().center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(Readme));
    // Following the link leaves the box open and visible.
    EXPECT_FALSE(gone());
    EXPECT_TRUE(box->isVisible());
}

TEST(AboutBox, WithoutDocumentationTheLinkIsDisabled)
{
    // With an empty documentation path the link is disabled and has no target.
    TAboutBox box(nullptr, QString());
    EXPECT_FALSE(box.JLabel1->isEnabled());
    EXPECT_TRUE(box.linkTarget().isEmpty());
}
