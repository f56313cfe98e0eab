#pragma once

#include "TarnovelleVersion.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class TJLabel;
class TScrollText;

// The about box: a borderless picture on top of everything with the version,
// the build, contact and thanks lines, a link to the console's documentation
// and a news ticker. A click anywhere but the link closes it, and so does
// Escape.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;

    static constexpr auto VersionText = TarnovelleVersion::Tag;
    static constexpr auto BuildText = "Build 20.01.99 - Tarnovelle crew";
    static constexpr auto ContactText = "Contact: see the README";
    static constexpr auto ThanksText = "Thanks to all who rode the faders";
    static constexpr auto UpdatesText = "For updates visit:";
    static constexpr auto LinkText = "Tarnovelle README";
    static constexpr auto TickerText =
        "ZPK64 Tarnovelle - new features: New Slider Controls, 4 Controller Knobs, Value "
        "Display, Save & Load... - this is not a Velquist (tm) product -";

    // documentation: the file the link opens; empty leaves the link disabled.
    explicit TAboutBox(QWidget* owner = nullptr, const QString& documentation = QString());

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    TJLabel* JLabel1;
    TScrollText* ScrollText1;

    QUrl linkTarget() const { return m_target; }
    // How the link is opened; the system's opener unless replaced.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Opens the link's target; says so when that fails.
    void JLabel1Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* addLine(const QString& text, const QRect& place, Qt::Alignment alignment);

    QUrl m_target;
    Opener m_opener;
};
