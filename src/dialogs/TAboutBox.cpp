/*
 * Lays out the about box over a fixed painted picture: bold white labels placed by hand, a link
 * label that opens the documentation file, and a news ticker in the LCD face. The dialog is
 * centred on the owner's screen. The labels and the ticker let mouse events through, so
 * mouseReleaseEvent closes the box on a left click anywhere except the link, which takes its own
 * clicks. The link calls the replaceable opener, and a warning box reports a failed open.
 */
#include "TAboutBox.h"

#include "AboutArt.h"
#include "LcdFonts.h"
#include "SkinPalette.h"
#include "TJLabel.h"
#include "TScrollText.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
const QColor Aqua(0x00, 0xff, 0xff);

QFont boldPixels(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}
QFont tickerFont()
{
    // The segment face's space is a sliver; widen it to a full blank cell so
    // the words stay apart.
    QFont font = LcdFonts::text(8);
    const QFontMetricsF metrics(font);
    // Word spacing is added to every space's advance, so this difference makes a space as wide as
    // '!', a full cell of the segment face.
    font.setWordSpacing(metrics.horizontalAdvance(QLatin1Char('!')) -
                        metrics.horizontalAdvance(QLatin1Char(' ')));
    return font;
}
} // namespace

TAboutBox::TAboutBox(QWidget* owner, const QString& documentation)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tarnovelle"));
    setAccessibleName(QStringLiteral("About Tarnovelle"));
    setModal(true);
    // The size comes from the picture, so the hand-placed rectangles below are in the picture's
    // own coordinates.
    setFixedSize(AboutArt::Size);

    Label1 = addLine(QString::fromLatin1(VersionText), QRect(150, 8, 90, 14), Qt::AlignRight);
    Label1->setAccessibleName(QStringLiteral("Version %1").arg(QString::fromLatin1(VersionText)));

    Label2 = addLine(QString::fromLatin1(BuildText), QRect(10, 33, 229, 14), Qt::AlignLeft);
    Label3 = addLine(QString::fromLatin1(ContactText), QRect(10, 47, 229, 14), Qt::AlignLeft);
    Label4 = addLine(QString::fromLatin1(ThanksText), QRect(10, 61, 229, 14), Qt::AlignLeft);
    Label5 = addLine(QString::fromLatin1(UpdatesText), QRect(10, 81, 229, 14), Qt::AlignHCenter);

    JLabel1 = new TJLabel(QString::fromLatin1(LinkText), this);
    JLabel1->setObjectName(QStringLiteral("JLabel1"));
    JLabel1->setGeometry(10, 96, 229, 24);
    JLabel1->setAlignment(Qt::AlignCenter);
    JLabel1->setTransparent(true);
    JLabel1->setFont(boldPixels(font(), 15));
    JLabel1->setOnMoveFColor(Aqua);
    JLabel1->setOffMoveFColor(Qt::white);
    JLabel1->setOnStyles({});
    JLabel1->setOnEnabled(true);
    QPalette white = JLabel1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::Disabled, QPalette::WindowText, SkinPalette::Engraving);
    JLabel1->setPalette(white);
    JLabel1->setCursor(Qt::PointingHandCursor);
    JLabel1->setFocusPolicy(Qt::TabFocus);
    JLabel1->setAccessibleName(QStringLiteral("Open the Tarnovelle documentation"));
    // With no documentation path the link stays disabled and m_target stays empty, which also
    // makes JLabel1Click return at once.
    if (documentation.isEmpty()) {
        JLabel1->setEnabled(false);
        JLabel1->setToolTip(QStringLiteral("The console's documentation is not installed."));
    } else {
        m_target = QUrl::fromLocalFile(documentation);
        JLabel1->setToolTip(documentation);
    }
    connect(JLabel1, &TJLabel::OnClick, this, &TAboutBox::JLabel1Click);

    ScrollText1 = new TScrollText(this);
    ScrollText1->setObjectName(QStringLiteral("ScrollText1"));
    ScrollText1->setGeometry(AboutArt::Ticker);
    ScrollText1->setColor(SkinPalette::LcdGlass);
    ScrollText1->setFontColor(SkinPalette::LcdLit);
    ScrollText1->setFont(tickerFont());
    ScrollText1->setItems({QString::fromLatin1(TickerText)});
    ScrollText1->setSteps(300);
    ScrollText1->setSpeed(1);
    ScrollText1->setContinuous(true);
    ScrollText1->setScrollDirection(TScrollDirection::sdRightToLeft);
    ScrollText1->setAccessibleName(QStringLiteral("News"));
    // A click on the ticker closes the box like one on the picture.
    ScrollText1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Uses the owner's screen when there is an owner, otherwise the primary screen; with no screen
    // the box keeps its default position.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* TAboutBox::addLine(const QString& text, const QRect& place, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
    // AlignVCenter is added to every line, so its text sits in the middle of its 14-pixel strip.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(boldPixels(font(), 11));
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    // Clicks fall through to the picture, which closes the box.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void TAboutBox::JLabel1Click()
{
    if (m_target.isEmpty())
        return;
    // An unset opener counts as a failure, as does one that returns false; both end in the
    // warning.
    if (m_opener && m_opener(m_target))
        return;
    QMessageBox::warning(
        this, QStringLiteral("Tarnovelle"),
        QStringLiteral("The documentation could not be opened:\n%1").arg(m_target.toLocalFile()));
}

void TAboutBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    AboutArt::paint(p);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the box, so a press dragged out and released elsewhere leaves
    // it open; accept() ends the dialog.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}
