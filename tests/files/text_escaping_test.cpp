// The one reading of UTF-8 and the one escaper that every report, message and list prints
// texts through.

#include "files/printable_text.h"
#include "files/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace grhw::testing {
namespace {

TEST(Utf8Reading, GivesEachWellFormedCharacterAndNothingForAnythingElse)
{
    const struct
    {
        const char *name;
        std::string bytes;
        std::optional<char32_t> code; // of the character at the start; its length is the bytes'
    } cases[] = {
        {"ASCII", "A", U'A'},
        {"two bytes", "\xC3\xBC", U'\u00FC'},
        {"three bytes", "\xE2\x80\x8B", U'\u200B'},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600'},
        {"the highest code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
        {"an overlong form", "\xC0\xAF", std::nullopt},
        {"an overlong three-byte form", "\xE0\x80\xAF", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"cut off", "\xE2\x80", std::nullopt},
        {"a stray continuation byte", "\x80", std::nullopt},
        {"a Latin-1 byte", "\xFC", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Utf8Character> read = utf8CharacterAt(c.bytes, 0);
        ASSERT_EQ(read.has_value(), c.code.has_value());
        EXPECT_EQ(isUtf8(c.bytes), c.code.has_value());
        if (read) {
            EXPECT_EQ(read->code, *c.code);
            EXPECT_EQ(read->length, c.bytes.size());
        }
    }
    EXPECT_FALSE(utf8CharacterAt("A", 1)) << "past the end";
    EXPECT_EQ(utf8CharacterAt("A\xC3\xBC", 1)->code, U'\u00FC');
}

// What a warning names as a character that does not show is what the escaper escapes, and the
// escape is the warning's name of it.
TEST(PrintableText, EscapesEveryCharacterThatDoesNotShowAsTheWarningNamesIt)
{
    const struct
    {
        std::string text;
        std::string printed;
        std::string json;
        std::vector<char32_t> invisible;
    } cases[] = {
        {"plain \u00FC", "plain \u00FC", "\"plain \u00FC\"", {}},
        {"a\x1B[2J\x7F", "a\\x1B[2J\\x7F", "\"a\\u001B[2J\\u007F\"", {0x1B, 0x7F}},
        {"\u0085\u202E\u2066",
         "\\u0085\\u202E\\u2066",
         "\"\\u0085\\u202E\\u2066\"",
         {0x85, 0x202E, 0x2066}},
        {"2\u200B\u200B\u2060\uFEFF",
         "2\\u200B\\u200B\\u2060\\uFEFF",
         "\"2\\u200B\\u200B\\u2060\\uFEFF\"",
         {0x200B, 0x2060, 0xFEFF}},
        {"\xFF\"\\", "\\xFF\"\\", "\"\\\\xFF\\\"\\\\\"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(printable(c.text), c.printed);
        EXPECT_EQ(jsonString(c.text), c.json);
        EXPECT_EQ(invisibleCharacters(c.text), c.invisible);
    }
}

} // namespace
} // namespace grhw::testing
