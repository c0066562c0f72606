/*
 * Writes chosen entries as level-file text and turns pasted text back into entries. Pasting goes
 * from text to items to one set of field texts per entry, and entries are added only after the
 * whole text has passed the size and item checks. A refusal is shown through the level and gives
 * an empty result.
 */
#include "levels/entry_clipboard.h"

#include "files/level_file_reader.h"
#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "levels/level_commands.h"
#include "model/level.h"

#include <algorithm>
#include <optional>

namespace grhw {
namespace {

// The clipboard's text as Open takes a file's content: what Open would refuse, or the entries.
std::optional<std::string> textRefusal(std::string_view text, std::vector<std::string> &items)
{
    if (text.size() > kMaxLevelFileBytes) {
        return std::string(kFileTooLargeReason);
    }
    items = readLevelItems(text);
    if (std::optional<std::string> refusal = itemsRefusal(items)) {
        return refusal;
    }
    items.resize(countEntries(items).used);
    return std::nullopt;
}

std::vector<FieldTexts> entriesOfItems(const std::vector<std::string> &items)
{
    std::vector<FieldTexts> entries;
    // The step of six covers five texts and the empty line after them. The last entry may lack
    // that line, so 11 items give two entries, starting at items 0 and 6.
    for (std::size_t first = 0; first < items.size(); first += 6) {
        FieldTexts &texts = entries.emplace_back();
        for (std::size_t i = 0; i < texts.size() && first + i < items.size(); ++i) {
            texts[i] = items[first + i];
        }
    }
    return entries;
}

} // namespace

std::string copiedEntriesText(const Level &level, const std::vector<int> &entries)
{
    std::vector<FieldTexts> texts;
    for (const int entry : entries) {
        // A number without a field group is skipped, so the text can hold fewer entries than were
        // asked for.
        if (const FieldGroup *group = level.fieldGroup(entry)) {
            texts.push_back(group->texts);
        }
    }
    return levelFileBytes(texts);
}

PastedEntries pasteEntriesText(Level &level, std::string_view text)
{
    // Asked before the text is looked at, so a level that cannot take entries gets no complaint
    // about the clipboard's text.
    if (!canPasteEntries(level)) {
        return {};
    }
    std::vector<std::string> items;
    if (const std::optional<std::string> refusal = textRefusal(text, items)) {
        level.showMessage("The clipboard's text cannot be pasted: " + *refusal + ".");
        return {};
    }
    PastedEntries pasted = pasteEntries(level, entriesOfItems(items));
    const auto added = static_cast<int>(pasted.entries.size());
    if (added < pasted.offered) {
        level.showMessage("Only " + std::to_string(added) + " of the " +
                          std::to_string(pasted.offered) +
                          " entries could be pasted: a level holds at most 99 entries placed in "
                          "the editor.");
    }
    return pasted;
}

} // namespace grhw
