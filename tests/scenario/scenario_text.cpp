/*
 * Turns the escapes of a script's text into bytes, and bytes into escapes for the transcript.
 * decodeText reads back the two-digit form that appendHexByte writes. The two writers differ in
 * how much they escape: quotedText leaves UTF-8 readable, while escapedFileContent lets only
 * printable ASCII through.
 */
#include "scenario/scenario_text.h"

#include <optional>

namespace grhw::scenario {
namespace {

// Gives none for a character that is no hex digit, so decodeText can tell it from the digit 0.
std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

std::optional<char> simpleEscape(char c)
{
    switch (c) {
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case '\\':
        return '\\';
    case '"':
        return '"';
    default:
        return std::nullopt;
    }
}

// Every byte gets two digits, so 0x0A becomes \x0A. The unsigned parameter keeps the shifted index
// within 0 to 15.
void appendHexByte(std::string &out, unsigned char byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

} // namespace

std::string decodeText(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (const std::optional<char> escaped = simpleEscape(text[i + 1])) {
                bytes += *escaped;
                ++i;
                continue;
            }
            // Both digits must lie within the text: \x41 at the very end passes and gives 4 * 16 +
            // 1 = 65, while a cut-off \x4 stays as written.
            if (text[i + 1] == 'x' && i + 3 < text.size()) {
                const std::optional<int> high = hexDigit(text[i + 2]);
                const std::optional<int> low = hexDigit(text[i + 3]);
                if (high && low) {
                    bytes += static_cast<char>(*high * 16 + *low);
                    i += 3;
                    continue;
                }
            }
        }
        bytes += text[i];
    }
    return bytes;
}

std::string quotedText(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would pass for one below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            appendHexByte(out, byte);
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string escapedFileContent(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            if (byte < 0x20 || byte > 0x7E) {
                appendHexByte(out, byte);
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace grhw::scenario
