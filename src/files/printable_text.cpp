#include "files/printable_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace grhw {
namespace {

// One UTF-8 character at the start of `text`: its code point and length, or nothing when the
// bytes there are no well-formed character (overlong forms and surrogates included).
struct Character
{
    char32_t code;
    std::size_t length;
};

std::optional<Character> firstCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return Character{lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return Character{code, length};
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool isBidirectionalControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string hexEscape(const char *format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

// `text` with each character that must not reach a reader raw escaped as `escapeCharacter`
// gives, each byte of no UTF-8 character as "\xNN" behind `byteEscapePrefix`, and `plain`
// applied to the rest.
template <typename EscapeCharacter, typename Plain>
std::string escaped(std::string_view text, std::string_view byteEscapePrefix,
                    EscapeCharacter escapeCharacter, Plain plain)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Character> character = firstCharacter(text);
        if (!character) {
            out += byteEscapePrefix;
            out += hexEscape("\\x%02X", static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        if (isControl(character->code) || isBidirectionalControl(character->code)) {
            out += escapeCharacter(character->code);
        } else {
            plain(out, text.substr(0, character->length));
        }
        text.remove_prefix(character->length);
    }
    return out;
}

} // namespace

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
                   if (character == "\"" || character == "\\") {
                       out += '\\';
                   }
                   out += character;
               }) +
           '"';
}

} // namespace grhw
