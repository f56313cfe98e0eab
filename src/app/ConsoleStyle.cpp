/*
 * Sets the application-wide look. It wraps the Fusion style in a proxy that shows tooltips without
 * delay, builds a palette for the window, input, button, tooltip, selection and disabled-text
 * roles, and adds a style sheet that colours one named status bar and its labels. The proxy passes
 * every other hint on to its Fusion base, so only tooltip timing differs from plain Fusion.
 */
#include "ConsoleStyle.h"

#include "SkinPalette.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// Hints (the faders' channel labels) show at once.
class HintStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // Both tooltip timing hints return 0 milliseconds. Any other hint is answered by the
        // Fusion base style.
        if (hint == SH_ToolTip_WakeUpDelay || hint == SH_ToolTip_FallAsleepDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

void applyConsoleStyle(QApplication& app)
{
    // QApplication takes ownership of the proxy, and the proxy owns the Fusion style it is built
    // on.
    app.setStyle(new HintStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette pal;
    const QColor window(0x23, 0x26, 0x2c);
    const QColor base(0x17, 0x19, 0x1d);
    const QColor text(0xe3, 0xe6, 0xea);
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, base);
    // Alternate rows reuse the window colour rather than a separate shade.
    pal.setColor(QPalette::AlternateBase, window);
    pal.setColor(QPalette::ToolTipBase, QColor(0x10, 0x12, 0x15));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, QColor(0x2c, 0x30, 0x37));
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Highlight, QColor(0x2e, 0x6b, 0x44));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // Only these three text roles get a disabled colour; the other disabled roles keep what a
    // default-constructed QPalette holds.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6a, 0x70, 0x78));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x70, 0x78));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x70, 0x78));
    app.setPalette(pal);
    // These rules apply only to a QStatusBar whose object name is StatusBar1 and to the QLabels
    // inside it.
    app.setStyleSheet(QStringLiteral(
        "QStatusBar#StatusBar1 { background: #0b1710; color: #7dff9a; border-top: 1px solid #000; }"
        "QStatusBar#StatusBar1 QLabel { color: #7dff9a; }"));
}
