/*
 * Makes text fit to show by replacing invisible characters and undecodable bytes with visible
 * escapes. One loop, escaped(), walks the text and leaves the spelling of the escapes to its
 * callers, printable() and jsonString(). isInvisibleCharacter() decides for that loop and for
 * invisibleCharacters() alike, so the characters listed are the ones escaped.
 */
#include "files/printable_text.h"

#include "files/text_encoding.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace grhw {
namespace {

// Nearly every byte of a level file and its path: shown as it is, with no decoding.
bool isPrintableAscii(char byte)
{
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7E), and so go to the UTF-8 decoder.
    return byte >= 0x20 && byte < 0x7F;
}

std::string hexEscape(const char *format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

// `text` with each invisible character escaped as `escapeCharacter` gives, each byte of no
// UTF-8 character as "\xNN" behind `byteEscapePrefix`, and `plain` applied to the rest.
template <typename EscapeCharacter, typename Plain>
std::string escaped(std::string_view text, std::string_view byteEscapePrefix,
                    EscapeCharacter escapeCharacter, Plain plain)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (isPrintableAscii(text[at])) {
            plain(out, text.substr(at, 1));
            ++at;
            continue;
        }
        const std::optional<Utf8Character> character = utf8CharacterAt(text, at);
        if (!character) {
            out += byteEscapePrefix;
            out += hexEscape("\\x%02X", static_cast<unsigned char>(text[at]));
            // Moves on by one byte only, so a whole character right after a broken byte is still
            // found.
            ++at;
            continue;
        }
        if (isInvisibleCharacter(character->code)) {
            out += escapeCharacter(character->code);
        } else {
            plain(out, text.substr(at, character->length));
        }
        at += character->length;
    }
    return out;
}

} // namespace

bool isInvisibleCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::vector<char32_t> invisibleCharacters(std::string_view text)
{
    std::vector<char32_t> found;
    for (std::size_t at = 0; at < text.size();) {
        if (isPrintableAscii(text[at])) {
            ++at;
            continue;
        }
        const std::optional<Utf8Character> character = utf8CharacterAt(text, at);
        if (!character) {
            ++at;
            continue;
        }
        // A linear search is enough: the ranges hold 85 codes in all, so the list cannot grow past
        // that.
        if (isInvisibleCharacter(character->code) &&
            std::find(found.begin(), found.end(), character->code) == found.end()) {
            found.push_back(character->code);
        }
        at += character->length;
    }
    return found;
}

std::string printable(std::string_view text)
{
    return escaped(
        text, "",
        [](char32_t code) {
            return code < 0x80 ? hexEscape("\\x%02X", static_cast<unsigned>(code))
                               : hexEscape("\\u%04X", static_cast<unsigned>(code));
        },
        [](std::string &out, std::string_view character) { out += character; });
}

std::string jsonString(std::string_view text)
{
    return '"' +
           escaped(
               text, "\\", // "\\xNN": JSON has no escape for a byte
               [](char32_t code) { return hexEscape("\\u%04X", static_cast<unsigned>(code)); },
               [](std::string &out, std::string_view character) {
                   // A quote or backslash arrives here alone, as a one-byte piece, so comparing
                   // the whole piece is enough.
                   if (character == "\"" || character == "\\") {
                       out += '\\';
                   }
                   out += character;
               }) +
           '"';
}

} // namespace grhw
