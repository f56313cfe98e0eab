#pragma once

#include <QImage>
#include <QString>

// A QR code of a text (libqrencode, error correction M), one pixel per
// module with a four-module quiet zone; a null image when the text does not
// fit in a code.
class QrCodeImage
{
public:
    static QImage render(const QString& text);
};
