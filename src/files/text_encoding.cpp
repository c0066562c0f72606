/*
 * Checks UTF-8, takes it apart, and turns Latin-1 and UTF-16 bytes into it. The three functions
 * that read UTF-8 rest on sequenceLength, so they agree on which bytes form a character. Both
 * conversions encode new characters through appendCodePoint, which leaves it to them to pass a
 * valid code point. Malformed input never stops a conversion: a stray byte is read as Latin-1, and
 * a broken UTF-16 unit is replaced. No state is kept between calls.
 */
#include "files/text_encoding.h"

namespace grhw {
namespace {

bool isContinuation(unsigned char byte, unsigned char lowest = 0x80, unsigned char highest = 0xBF)
{
    return byte >= lowest && byte <= highest;
}

// The length of the well-formed UTF-8 sequence at `position`, or 0 when none starts there.
// The ranges are those of the Unicode standard's table of well-formed sequences: the second
// byte's range after E0, ED, F0 and F4 keeps out overlong forms, surrogates and code points
// above U+10FFFF.
std::size_t sequenceLength(std::string_view bytes, std::size_t position)
{
    // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative numbers.
    const auto at = [&](std::size_t offset) {
        return static_cast<unsigned char>(bytes[position + offset]);
    };
    // `position` must lie inside the bytes: at(0) below reads without a check, and a larger
    // position would wrap this difference.
    const std::size_t left = bytes.size() - position;
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so at(1) is not read past the end: E2 82 at the end of the
    // bytes leaves 2 where 3 are needed, and gives 0.
    if (left < length || !isContinuation(at(1), lowest, highest)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i))) {
            return 0;
        }
    }
    return length;
}

// Picks the shortest form by the size of the code: U+20AC lies below 0x10000 and becomes E2 82 AC.
// Surrogates and codes above U+10FFFF are not refused here, so callers must keep them out.
void appendCodePoint(std::string &text, char32_t code)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80) {
        text += byte(code);
    } else if (code < 0x800) {
        text += byte(0xC0 | (code >> 6));
        text += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += byte(0xE0 | (code >> 12));
        text += byte(0x80 | ((code >> 6) & 0x3F));
        text += byte(0x80 | (code & 0x3F));
    } else {
        text += byte(0xF0 | (code >> 18));
        text += byte(0x80 | ((code >> 12) & 0x3F));
        text += byte(0x80 | ((code >> 6) & 0x3F));
        text += byte(0x80 | (code & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<Utf8Character> utf8CharacterAt(std::string_view bytes, std::size_t position)
{
    const std::size_t length = position < bytes.size() ? sequenceLength(bytes, position) : 0;
    if (length == 0) {
        return std::nullopt;
    }
    const auto at = [&](std::size_t offset) {
        return static_cast<unsigned char>(bytes[position + offset]);
    };
    // The lead byte keeps 7, 5, 4 or 3 bits of the code point; each byte after it, 6.
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For E2 82 AC the code grows from 0x02 to 0x82 to 0x20AC, six bits a step.
    char32_t code = at(0) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (at(i) & 0x3F);
    }
    return Utf8Character{code, length};
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t position = 0; position < bytes.size();) {
        if (static_cast<unsigned char>(bytes[position]) < 0x80) {
            ++position; // ASCII, nearly every byte of a level file
            continue;
        }
        const std::size_t length = sequenceLength(bytes, position);
        if (length == 0) {
            return false;
        }
        position += length;
    }
    return true;
}

std::string utf8OrLatin1ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t position = 0; position < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, position);
        if (length == 0) {
            // A Latin-1 byte is the code point of its character.
            appendCodePoint(text, static_cast<unsigned char>(bytes[position]));
            // One byte on, not the length its lead announced, so a good sequence right behind
            // survives: in E9 C3 A9 the E9 becomes C3 A9 and the pair after it is copied as it
            // stands.
            ++position;
        } else {
            text += bytes.substr(position, length);
            position += length;
        }
    }
    return text;
}

std::optional<Utf16ByteOrder> utf16ByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE")) {
        return Utf16ByteOrder::LittleEndian;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return Utf16ByteOrder::BigEndian;
    }
    return std::nullopt;
}

std::string utf16ToUtf8(std::string_view bytes, Utf16ByteOrder order)
{
    // Rounded down, so unitAt never reaches for the missing half of a last odd byte; that byte is
    // dealt with after the loop.
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t index) {
        const auto first = static_cast<unsigned char>(bytes[2 * index]);
        const auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
        return order == Utf16ByteOrder::LittleEndian ? char32_t{second} << 8 | first
                                                     : char32_t{first} << 8 | second;
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            appendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // A lone half uses up one unit, so the unit after it is still read in its own right.
            appendCodePoint(text, kReplacementCharacter);
        } else {
            appendCodePoint(text, unit);
        }
    }
    if (bytes.size() % 2 != 0) {
        appendCodePoint(text, kReplacementCharacter);
    }
    return text;
}

} // namespace grhw
