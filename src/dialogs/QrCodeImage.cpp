/*
 * Encodes the text as UTF-8 with libqrencode, letting it pick the smallest version, then copies
 * the module grid into a one-bit image framed by a white quiet zone.
 */
#include "QrCodeImage.h"

#include <qrencode.h>

#include <memory>

QImage QrCodeImage::render(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    constexpr int Quiet = 4;
    const int width = code->width;
    QImage image(width + 2 * Quiet, width + 2 * Quiet, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                image.setPixel(x + Quiet, y + Quiet, 1);
    return image;
}
