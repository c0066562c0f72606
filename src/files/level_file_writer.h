#pragma once

// Writing level files: five lines per entry (CType, Rank, Team, XPOS, ZPOS), every line ended by
// CR LF, one empty line between two entries and none after the last. Texts are written as they
// stand, unquoted and unescaped, as UTF-8.

#include "model/entry.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace grhw {

// One entry's five texts where they are held (in the model, by Save), indexed by fieldIndex():
// what the file is made of, without a copy of each text on the way.
using FieldTextViews = std::array<std::string_view, std::tuple_size_v<FieldTexts>>;

std::string levelFileBytes(const std::vector<FieldTexts> &entries);
std::string levelFileBytes(const std::vector<FieldTextViews> &entries);

// The size of levelFileBytes(entries), without building it.
std::size_t levelFileSize(const std::vector<FieldTexts> &entries);

// Why a text, written unquoted, would not come back the same from the reader, or would not be
// read by the game as it stands.
enum class UnreadableReason
{
    Comma, // ends an item: the text comes back split and later items move on
    // Opens a quoted item. The game runs one on to the next quote wherever it is, also over the
    // line end, even where this reader takes a quote with no partner on its line as it stands.
    LeadingQuote,
    LineBreak,            // ends a line
    NotUtf8,              // those bytes would be read as Latin-1 characters
    LeadingByteOrderMark, // at the very start of the file it is taken for an encoding mark
    // The file would be larger than Open reads (kMaxLevelFileBytes); the text named is the
    // longest of the level, the one to shorten.
    FileTooLarge
};

struct UnreadableText
{
    int entry; // numbered from 1
    Field field;
    UnreadableReason reason;
};

// Why `text` would not read back unchanged, written as the first text of the file when
// `startsTheFile`, or nothing when it would.
std::optional<UnreadableReason> textUnreadableReason(std::string_view text, bool startsTheFile);

// The first text of the entries, in file order, that would not read back unchanged; failing
// that, the longest text when the file would be too large to be opened again.
std::optional<UnreadableText> findUnreadableText(const std::vector<FieldTexts> &entries);
std::optional<UnreadableText> findUnreadableText(const std::vector<FieldTextViews> &entries);

} // namespace grhw
