/*
 * Turns jack_midi_dump's text into byte vectors: each line that starts with an index, a colon and
 * space-led two-digit lowercase hex pairs yields one message, in line order.
 */
#include "MidiDumpParser.h"

#include <QRegularExpression>
#include <QStringList>

std::vector<MidiBytes> parseMidiDump(const QString& output)
{
    // The capture takes hex pairs only up to the first word that is not one, so "0: b2 07 64
    // control change" yields " b2 07 64".
    static const QRegularExpression message(
        QStringLiteral(R"(^\s*\d+:((?:\s[0-9a-f]{2}(?=\s|$))+))"));
    std::vector<MidiBytes> messages;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = message.match(line);
        if (!match.hasMatch())
            continue;
        MidiBytes bytes;
        for (const QString& hex : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes.push_back(static_cast<unsigned char>(hex.toUInt(nullptr, 16)));
        messages.push_back(std::move(bytes));
    }
    return messages;
}
