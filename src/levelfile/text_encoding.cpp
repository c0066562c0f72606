/*
 * Checks bytes for UTF-8 with Qt's decoder and converts Latin-1 to UTF-8 by bit arithmetic.
 */
#include "text_encoding.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace grhw {

bool isUtf8(std::string_view bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

std::string latin1ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            // Two bytes hold any code from 0x80 to 0xFF: 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

} // namespace grhw
