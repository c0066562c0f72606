/*
 * Turns a level's entries into the bytes of a level file and looks for texts that would not come
 * back the same when the file is read. Each text is followed by a line end, and one empty line
 * stands between two entries. The size count and the byte builder follow this layout separately,
 * so a change to one needs the same change in the other. Checking and writing are separate steps:
 * the writing functions take the texts as they are, so a caller looks for unreadable texts first.
 */
#include "level_file_writer.h"

#include "text_encoding.h"

namespace grhw {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A text gets one reason even when several apply: one that begins with a double quote and also
// holds a comma is reported as Comma.
std::optional<UnreadableReason> unreadableReason(const std::string &text, bool startsTheFile)
{
    // One look at each byte; the reasons keep their order of precedence below.
    bool comma = false;
    bool lineBreak = false;
    bool ascii = true;
    for (const char byte : text) {
        comma = comma || byte == ',';
        lineBreak = lineBreak || byte == '\r' || byte == '\n';
        ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
    }
    if (comma) {
        return UnreadableReason::Comma;
    }
    if (text.starts_with('"')) {
        return UnreadableReason::LeadingQuote;
    }
    if (lineBreak) {
        return UnreadableReason::LineBreak;
    }
    // Pure ASCII is already valid UTF-8, so the decoder runs only for a text with a byte of 0x80
    // or above.
    if (!ascii && !isUtf8(text)) {
        return UnreadableReason::NotUtf8;
    }
    if (startsTheFile && text.starts_with(kUtf8ByteOrderMark)) {
        return UnreadableReason::LeadingByteOrderMark;
    }
    return std::nullopt;
}

UnreadableText longestText(const std::vector<FieldTexts> &entries)
{
    // This start value stands when every text is empty. The strict comparison below keeps the
    // first of several equally long texts.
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

} // namespace

std::size_t levelFileSize(const std::vector<FieldTexts> &entries)
{
    // The size is unsigned, so without this return the subtraction below would wrap round to a
    // huge number.
    if (entries.empty()) {
        return 0;
    }
    std::size_t size = (entries.size() - 1) * kLineEnd.size();
    for (const FieldTexts &texts : entries) {
        for (const std::string &text : texts) {
            size += text.size() + kLineEnd.size();
        }
    }
    return size;
}

std::string levelFileBytes(const std::vector<FieldTexts> &entries)
{
    std::string bytes;
    bytes.reserve(levelFileSize(entries));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            bytes += kLineEnd;
        }
        for (const Field field : kFieldsInFileOrder) {
            bytes += entries[i][fieldIndex(field)];
            bytes += kLineEnd;
        }
    }
    return bytes;
}

std::optional<FileError> writeLevelFile(const std::string &path,
                                        const std::vector<FieldTexts> &entries)
{
    return saveFileBytes(path, levelFileBytes(entries));
}

std::optional<UnreadableText> findUnreadableText(const std::vector<FieldTexts> &entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (const Field field : kFieldsInFileOrder) {
            const bool startsTheFile = i == 0 && field == kFieldsInFileOrder.front();
            if (const auto reason =
                    unreadableReason(entries[i][fieldIndex(field)], startsTheFile)) {
                return UnreadableText{static_cast<int>(i) + 1, field, *reason};
            }
        }
    }
    // The size is judged last, so a fault in a single text is named first. A file of exactly
    // kMaxLevelFileBytes passes.
    if (levelFileSize(entries) > kMaxLevelFileBytes) {
        return longestText(entries);
    }
    return std::nullopt;
}

} // namespace grhw
