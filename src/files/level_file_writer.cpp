/*
 * Turns a level's entries into the bytes of its file and finds texts that the reader would not
 * give back unchanged. Texts are written raw, never quoted, so one that would split, lose or
 * change characters has to be found beforehand. The check and the byte builder are separate:
 * levelFileBytes refuses nothing, so findUnreadableText has to come first. Templates let owned
 * texts and views share the same code.
 */
#include "files/level_file_writer.h"

#include "files/level_file_storage.h"
#include "files/text_encoding.h"

#include <algorithm>

namespace grhw {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::optional<UnreadableReason> unreadableReason(std::string_view text, bool startsTheFile)
{
    // The first match decides: a text that starts with a quote and also holds a comma is reported
    // as Comma.
    if (text.find(',') != std::string_view::npos) {
        return UnreadableReason::Comma;
    }
    // Only a quote at the start matters to the reader: "a"b would come back as ab, while a"b stays
    // whole.
    if (text.starts_with('"')) {
        return UnreadableReason::LeadingQuote;
    }
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return UnreadableReason::LineBreak;
    }
    // The reader would take a stray byte as Latin-1, so a lone E9 would come back as the two bytes
    // C3 A9.
    if (!isUtf8(text)) {
        return UnreadableReason::NotUtf8;
    }
    if (startsTheFile && text.starts_with(kUtf8ByteOrderMark)) {
        return UnreadableReason::LeadingByteOrderMark;
    }
    return std::nullopt;
}

// Nearly every text is ASCII without a comma, a line break or a leading quote, and reads back as
// it stands; only the others need unreadableReason's closer look.
bool readsBackAsItStands(std::string_view text)
{
    if (text.starts_with('"')) {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](const char byte) {
        return byte == ',' || byte == '\r' || byte == '\n' ||
               static_cast<unsigned char>(byte) >= 0x80;
    });
}

template <typename Entries> UnreadableText longestText(const Entries &entries)
{
    // Entries count from 1. With no entries, or only empty texts, this first field is the answer;
    // among equally long texts the first wins.
    UnreadableText longest{1, kFieldsInFileOrder.front(), UnreadableReason::FileTooLarge};
    std::size_t longestSize = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (const Field field : kFieldsInFileOrder) {
            const std::size_t size = entries[i][fieldIndex(field)].size();
            if (size > longestSize) {
                longest = {static_cast<int>(i) + 1, field, UnreadableReason::FileTooLarge};
                longestSize = size;
            }
        }
    }
    return longest;
}

template <typename Entries> std::size_t sizeOf(const Entries &entries)
{
    if (entries.empty()) {
        return 0;
    }
    // Counts the empty line between entries: two entries of five empty texts take 2 + 2 * 5 * 2 =
    // 22 bytes. This must match what bytesOf writes, which fills a buffer of this size without
    // checking bounds.
    std::size_t size = (entries.size() - 1) * kLineEnd.size();
    for (const auto &texts : entries) {
        for (const auto &text : texts) {
            size += text.size() + kLineEnd.size();
        }
    }
    return size;
}

template <typename Entries> std::string bytesOf(const Entries &entries)
{
    // Sized once and filled in place: appending a thousand short texts checks the room each time.
    std::string bytes(sizeOf(entries), '\0');
    char *at = bytes.data();
    const auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            put(kLineEnd);
        }
        for (const Field field : kFieldsInFileOrder) {
            put(entries[i][fieldIndex(field)]);
            put(kLineEnd);
        }
    }
    return bytes;
}

template <typename Entries>
std::optional<UnreadableText> firstUnreadableText(const Entries &entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (const Field field : kFieldsInFileOrder) {
            const std::string_view text = entries[i][fieldIndex(field)];
            if (readsBackAsItStands(text)) {
                continue;
            }
            const bool startsTheFile = i == 0 && field == kFieldsInFileOrder.front();
            if (const auto reason = unreadableReason(text, startsTheFile)) {
                return UnreadableText{static_cast<int>(i) + 1, field, *reason};
            }
        }
    }
    // Checked last, so a text with a fault of its own is named first. A file of exactly the limit
    // passes, as it does in readAllBytes.
    if (sizeOf(entries) > kMaxLevelFileBytes) {
        return longestText(entries);
    }
    return std::nullopt;
}

} // namespace

// Judges one text alone, so it never gives FileTooLarge, which depends on all entries together.
std::optional<UnreadableReason> textUnreadableReason(std::string_view text, bool startsTheFile)
{
    if (readsBackAsItStands(text)) {
        return std::nullopt;
    }
    return unreadableReason(text, startsTheFile);
}

std::size_t levelFileSize(const std::vector<FieldTexts> &entries)
{
    return sizeOf(entries);
}

std::string levelFileBytes(const std::vector<FieldTexts> &entries)
{
    return bytesOf(entries);
}

std::string levelFileBytes(const std::vector<FieldTextViews> &entries)
{
    return bytesOf(entries);
}

std::optional<UnreadableText> findUnreadableText(const std::vector<FieldTexts> &entries)
{
    return firstUnreadableText(entries);
}

std::optional<UnreadableText> findUnreadableText(const std::vector<FieldTextViews> &entries)
{
    return firstUnreadableText(entries);
}

} // namespace grhw
