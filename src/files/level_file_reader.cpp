#include "files/level_file_reader.h"

#include "files/level_file_storage.h"
#include "files/text_encoding.h"
#include "model/entry.h"

#include <algorithm>

namespace grhw {
namespace {

constexpr std::string_view kItemEnds = ",\r\n";
constexpr std::string_view kQuoteOrLineEnds = "\"\r\n";

// Splits the bytes into items, undoing the quoting.
class ItemScanner
{
public:
    explicit ItemScanner(std::string_view bytes) : bytes_(bytes) {}

    std::vector<std::string> items()
    {
        std::vector<std::string> found;
        if (bytes_.empty()) {
            return found;
        }
        for (;;) {
            lines_.push_back(line_);
            found.push_back(nextItem());
            if (atEnd()) {
                return found;
            }
            const char end = bytes_[position_++];
            skipLineEnd(end);
            if (end != ',') {
                ++line_;
            }
            if (atEnd()) {
                return found; // the line end or comma that ends the last item starts no other
            }
        }
    }

    // The line of each item found so far.
    const std::vector<int> &lines() const { return lines_; }

private:
    bool atEnd() const { return position_ >= bytes_.size(); }

    std::size_t find(std::string_view anyOf, std::size_t from) const
    {
        return std::min(bytes_.find_first_of(anyOf, from), bytes_.size());
    }

    // After a CR, an LF belongs to the same line end; a comma is the end alone.
    void skipLineEnd(char end)
    {
        if (end == '\r' && !atEnd() && bytes_[position_] == '\n') {
            ++position_;
        }
    }

    std::string nextItem()
    {
        std::string item;
        if (!atEnd() && bytes_[position_] == '"') {
            // Looking no further than the partner or the line end keeps a long line of quoted
            // items from being scanned to its end once per item.
            const std::size_t closing = find(kQuoteOrLineEnds, position_ + 1);
            if (closing < bytes_.size() && bytes_[closing] == '"') {
                item = bytes_.substr(position_ + 1, closing - position_ - 1);
                position_ = closing + 1;
            }
        }
        const std::size_t end = find(kItemEnds, position_);
        item += bytes_.substr(position_, end - position_);
        position_ = end;
        return item;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
    int line_ = 1;
    std::vector<int> lines_;
};

LevelItems scannedItems(std::string_view text)
{
    ItemScanner scanner(text);
    std::vector<std::string> items = scanner.items();
    return {std::move(items), scanner.lines(), false};
}

} // namespace

std::vector<std::string> readLevelItems(std::string_view bytes)
{
    return readLevelItemsWithLines(bytes).items;
}

LevelItems readLevelItemsWithLines(std::string_view bytes)
{
    if (const std::optional<Utf16ByteOrder> order = utf16ByteOrderMark(bytes)) {
        const std::string text = utf16ToUtf8(bytes.substr(kUtf16ByteOrderMarkSize), *order);
        return scannedItems(text);
    }
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // The separators are ASCII, which no UTF-8 sequence contains and Latin-1 keeps, so the
    // file can be split first and decoded item by item.
    LevelItems read = scannedItems(bytes);
    for (std::string &item : read.items) {
        if (!isUtf8(item)) { // almost every item is, and is kept without a copy
            item = utf8OrLatin1ToUtf8(item);
            read.readAsLatin1 = true;
        }
    }
    return read;
}

namespace {

LevelFileItems levelFileItemsOf(FileBytes file)
{
    if (file.error) {
        return {{}, std::move(file.error)};
    }
    return {readLevelItemsWithLines(file.bytes), std::nullopt};
}

} // namespace

LevelFileItems readLevelFile(const std::string &path)
{
    return levelFileItemsOf(readFileBytes(path));
}

LevelFileItems readLevelFrom(int fd)
{
    return levelFileItemsOf(readAllBytes(fd));
}

ItemCount countEntries(const std::vector<std::string> &items)
{
    // The last entry has no separator after it: n items hold (n + 1) / 6 entries.
    std::size_t used = items.size();
    while ((used + 1) % kItemsPerEntry != 0) {
        if (used == 0 || !items[used - 1].empty()) {
            // Nothing but blank lines is no level at all; anything else is a damaged one.
            const bool blank = std::all_of(items.begin(), items.end(),
                                           [](const std::string &item) { return item.empty(); });
            return {0, 0, blank ? ItemCountProblem::Empty : ItemCountProblem::NotWholeEntries};
        }
        --used;
    }
    if (used > static_cast<std::size_t>(kMaxLevelItems)) {
        return {used, 0, ItemCountProblem::TooManyItems};
    }
    return {used, static_cast<int>((used + 1) / kItemsPerEntry), std::nullopt};
}

} // namespace grhw
