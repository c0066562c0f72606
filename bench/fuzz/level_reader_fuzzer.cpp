// Any bytes through the level file reader: it must end, give UTF-8 items, each with a sound
// line, and a sound entry count, and a level made of those items must come back unchanged through
// the writer.

#include "fuzz_check.h"

#include "files/level_file_reader.h"
#include "files/level_file_writer.h"
#include "files/text_encoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grhw::fuzz::check;

// The entries whose fields the items fill, positions past the last item left empty.
std::vector<grhw::FieldTexts> entriesOf(const std::vector<std::string> &items)
{
    std::vector<grhw::FieldTexts> entries((items.size() + 5) / 6);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 6 != 5) {
            entries[i / 6][i % 6] = items[i];
        }
    }
    return entries;
}

// What the reader gives for a level file of these entries: the fields, an empty separator
// between two entries.
std::vector<std::string> itemsOf(const std::vector<grhw::FieldTexts> &entries)
{
    std::vector<std::string> items;
    for (const grhw::FieldTexts &texts : entries) {
        if (!items.empty()) {
            items.emplace_back();
        }
        items.insert(items.end(), texts.begin(), texts.end());
    }
    return items;
}

void checkCount(const std::vector<std::string> &items)
{
    const grhw::ItemCount count = grhw::countEntries(items);
    check(count.used <= items.size(), "the count uses no more items than were read");
    if (count.problem) {
        check(count.entries == 0, "a refused file counts no entries");
        return;
    }
    check((count.used + 1) % 6 == 0, "a whole number of entries");
    check(count.entries >= 1 && count.used + 1 == 6 * static_cast<std::size_t>(count.entries),
          "the entries match the items used");
    check(count.used <= static_cast<std::size_t>(grhw::kMaxLevelItems), "at most 600 items");
    for (std::size_t i = count.used; i < items.size(); ++i) {
        check(items[i].empty(), "only empty items are dropped from the end");
    }
}

void checkRoundTrip(const std::vector<std::string> &items)
{
    const std::vector<grhw::FieldTexts> entries = entriesOf(items);
    if (entries.empty() || grhw::findUnreadableText(entries)) {
        return;
    }
    const std::vector<std::string> readBack = grhw::readLevelItems(grhw::levelFileBytes(entries));
    check(readBack == itemsOf(entries), "a written level reads back as written");
    if (entries.size() * 6 - 1 <= static_cast<std::size_t>(grhw::kMaxLevelItems)) {
        check(!grhw::countEntries(readBack).problem, "a written level opens again");
    }
}

// Characters are decoded one sequence at a time: a line holding only a byte that is not UTF-8,
// added at the end, changes none of the items before it.
void checkStrayByteChangesNoOtherItem(std::string_view bytes, const std::vector<std::string> &items)
{
    const std::string withStrayByte = std::string(bytes) + "\n\xFF";
    if (grhw::utf16ByteOrderMark(withStrayByte)) {
        return; // UTF-16 text, whose units a byte more would shift
    }
    const std::vector<std::string> more = grhw::readLevelItems(withStrayByte);
    check(more.size() >= items.size() && std::equal(items.begin(), items.end(), more.begin()),
          "a stray byte on a line of its own changes no item before it");
}

// Every item has its line, the lines run from 1 without going back, and no item starts a line
// beyond the line ends the bytes hold.
void checkLines(std::string_view bytes, const std::vector<std::string> &items)
{
    const grhw::LevelItems read = grhw::readLevelItemsWithLines(bytes);
    check(read.items == items, "the items with their lines are the items");
    check(read.lines.size() == items.size(), "one line for each item");
    const auto lineEnds = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                           std::count(bytes.begin(), bytes.end(), '\r'));
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        check(read.lines[i] >= (i == 0 ? 1 : read.lines[i - 1]), "lines never go back");
        check(read.lines[i] <= lineEnds + 1, "no line beyond the bytes' line ends");
    }
    check(read.lines.empty() || read.lines.front() == 1, "the first item is on line 1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> items = grhw::readLevelItems(bytes);
    for (const std::string &item : items) {
        check(grhw::isUtf8(item), "every item is UTF-8");
        check(item.size() <= 2 * size, "no item is longer than its bytes decoded");
    }
    checkCount(items);
    checkLines(bytes, items);
    checkRoundTrip(items);
    checkStrayByteChangesNoOtherItem(bytes, items);
    return 0;
}
