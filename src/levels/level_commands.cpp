/*
 * Carries out Save and Open on a level and words the reasons for refusing either. Save checks the
 * level, makes the file's bytes, asks for a path and writes, in that order. The ways of opening a
 * file all pass through one check of the items read before the level is built from them. Opening
 * in place clears the map between those two steps, while the other ways refuse a map that holds an
 * entry. Refusals show their message through the level, and a cancelled dialog ends the command
 * without one.
 */
#include "levels/level_commands.h"
#include "levels/message_text.h"

#include "files/level_file_reader.h"
#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "levels/file_dialog_port.h"
#include "model/level.h"
#include "model/level_loading.h"
#include "model/menu_commands.h"
#include "model/numbers.h"
#include "model/ports.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace grhw {
namespace {

} // namespace

std::string_view unreadableTextConsequence(UnreadableReason reason)
{
    // Each phrase continues "its ... text" in unreadableTextMessage, so it begins with a verb and
    // has no full stop. Without a default case, a compiler can warn about a reason that is not
    // handled here.
    switch (reason) {
    case UnreadableReason::Comma:
        return "holds a comma, which would split it in two when the level is opened again";
    case UnreadableReason::LeadingQuote:
        return "begins with a double quote, which the game takes for the start of a quoted text "
               "that runs on to the next double quote, over the end of its line";
    case UnreadableReason::LineBreak:
        return "holds a line break, which would split it over two lines of the level file";
    case UnreadableReason::NotUtf8:
        return "holds bytes that are not UTF-8 text, so its characters would come back changed";
    case UnreadableReason::LeadingByteOrderMark:
        return "begins with an invisible byte-order mark, which would be dropped when the level "
               "is opened again";
    case UnreadableReason::FileTooLarge:
        // The phrase below spells the limit out as 1 MiB, so a changed limit stops the build until
        // the wording follows.
        static_assert(kMaxLevelFileBytes == std::size_t{1024} * 1024,
                      "the message gives the limit");
        return "is the longest of a level whose file would be larger than 1 MiB, the most that a "
               "level file can hold and still be opened again";
    }
    return "";
}

namespace {

std::string unreadableTextMessage(const UnreadableText &text)
{
    return "Entry " + std::to_string(text.entry) + " cannot be saved: its " +
           std::string(fieldLabel(text.field)) + " text " +
           std::string(unreadableTextConsequence(text.reason)) +
           ". Please change the text and save again.";
}

// --- Save ------------------------------------------------------------------------------------

// Entries 1 to the entry count, as the fields hold them. The views stand only as long as the
// level does not change.
std::vector<FieldTextViews> entryTexts(const Level &level, double count)
{
    std::vector<FieldTextViews> entries;
    // Room for as many entries as Open takes at most; a larger count grows the list.
    entries.reserve(static_cast<std::size_t>(std::min(count, double{kMaxLevelEntries})));
    // The count is a double and is compared as one, so a count of 2.5 would give entries 1 and 2.
    for (int entry = 1; entry <= count; ++entry) {
        FieldTextViews &texts = entries.emplace_back();
        for (const Field field : kFieldsInFileOrder) {
            texts[fieldIndex(field)] = level.field(entry, field);
        }
    }
    return entries;
}

// --- Open ------------------------------------------------------------------------------------

std::string itemCountProblemText(ItemCountProblem problem, std::size_t items)
{
    // These phrases follow a colon in the messages for opening and pasting, which add the full
    // stop themselves.
    switch (problem) {
    case ItemCountProblem::Empty:
        return "it is empty";
    case ItemCountProblem::NotWholeEntries:
        return "its " + std::to_string(items) +
               (items == 1 ? " item (a line, or a text between commas) does not make"
                           : " items (lines, and texts between commas) do not make") +
               " a whole number of entries; each entry takes five lines, with one empty line "
               "between two entries";
    case ItemCountProblem::TooManyItems:
        return "it holds " + std::to_string(items) + " items (lines), and a level holds at most " +
               std::to_string(kMaxLevelItems) + " (" + std::to_string(kMaxLevelEntries) +
               " entries)";
    }
    return "";
}

} // namespace

std::string cannotOpenMessage(const std::string &path, const std::string &why)
{
    return "The level file " + inQuotes(path) + " cannot be opened: " + why + ".";
}

std::optional<std::string> saveLevel(Level &level, FileDialogPort &dialogs,
                                     const SaveChoices &choices)
{
    // The reminder comes before any check, so it is shown even when the save is then refused or
    // cancelled.
    level.showMessage(messages::kSaveReminder);
    const double count = readLenient(level.counterCaption(Counter::EntryCount));
    // A count of 1 is refused as well: a level needs at least two entries, and entry 1 must have
    // its marker shown.
    if (count <= 1 || !level.hasShownMarker(1)) {
        level.showMessage(messages::kInvalidLevel);
        return std::nullopt;
    }
    // The file's bytes are made before the dialog, whose event loop may let the level change:
    // Save writes the level as it stood when it was chosen, as it was checked.
    std::string bytes;
    {
        // The block ends the life of the views before the dialog opens, since a level changed
        // meanwhile could leave them pointing at text that is gone.
        const std::vector<FieldTextViews> entries = entryTexts(level, count);
        if (const std::optional<UnreadableText> text = findUnreadableText(entries)) {
            level.showMessage(unreadableTextMessage(*text));
            return std::nullopt;
        }
        bytes = levelFileBytes(entries);
    }
    const std::string path =
        dialogs.saveFileName(std::string(kSaveDialogTitle), std::string(kLevelFileFilter));
    // An empty mayWrite counts as consent and has to be tested first, because calling an empty
    // std::function throws. It is not asked about a cancelled dialog's empty path.
    if (path.empty() || (choices.mayWrite && !choices.mayWrite(path))) {
        return std::nullopt;
    }
    const std::optional<FileError> error = choices.backupFolder.empty()
                                               ? saveFileBytes(path, bytes)
                                               : saveFileBytes(path, bytes, choices.backupFolder);
    if (error) {
        level.showMessage("The level could not be saved to " + inQuotes(path) + ": " +
                          error->reason + ".");
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> itemsRefusal(const std::vector<std::string> &items)
{
    const ItemCount count = countEntries(items);
    if (!count.problem) {
        return std::nullopt;
    }
    // Too many items are reported by count.used, the length to which callers cut an accepted list;
    // the other problems are reported with the full number of items.
    const std::size_t shownCount =
        *count.problem == ItemCountProblem::TooManyItems ? count.used : items.size();
    return itemCountProblemText(*count.problem, shownCount);
}

std::optional<std::string> openLevel(Level &level, FileDialogPort &dialogs)
{
    // Checked before the dialog, so that nobody picks a file only to have it refused.
    // openLevelFile checks again once the dialog has closed.
    if (mapHoldsAnEntry(level)) {
        level.showMessage(messages::kMapNotEmpty);
        return std::nullopt;
    }
    const std::string path =
        dialogs.openFileName(std::string(kOpenDialogTitle), std::string(kLevelFileFilter));
    if (path.empty() || !openLevelFile(level, path)) {
        return std::nullopt;
    }
    return path;
}

namespace {

// A level's items, read whole and checked before anything is created: cut to whole entries, or
// nothing, Open's message (naming the level `name`) shown.
std::optional<std::vector<std::string>> levelItemsToOpen(Level &level, const std::string &name,
                                                         LevelFileItems file)
{
    // The read error comes first, so a file that could not be read is reported with that reason
    // and its items are not judged.
    if (file.error) {
        level.showMessage(cannotOpenMessage(name, file.error->reason));
        return std::nullopt;
    }
    if (const std::optional<std::string> refusal = itemsRefusal(file.items)) {
        level.showMessage(cannotOpenMessage(name, *refusal));
        return std::nullopt;
    }
    file.items.resize(countEntries(file.items).used);
    // The items are a member of the parameter, so a plain return would copy them; the move hands
    // them over.
    return std::move(file.items);
}

} // namespace

bool openLevelFile(Level &level, const std::string &path)
{
    // Asked before the file is read, so a map in use costs no reading. openReadLevel repeats the
    // check because it can also be called directly.
    if (mapHoldsAnEntry(level)) {
        level.showMessage(messages::kMapNotEmpty);
        return false;
    }
    return openReadLevel(level, path, readLevelFile(path));
}

bool openReadLevel(Level &level, const std::string &name, LevelFileItems file)
{
    if (mapHoldsAnEntry(level)) {
        level.showMessage(messages::kMapNotEmpty);
        return false;
    }
    const std::optional<std::vector<std::string>> items =
        levelItemsToOpen(level, name, std::move(file));
    if (!items) {
        return false;
    }
    // The refusals are all behind at this point, so the level is built only from items already
    // checked and cut to whole entries.
    loadLevel(level, *items);
    return true;
}

bool openLevelFileInPlace(Level &level, const std::string &path)
{
    // The map is not checked here, unlike in openLevelFile, because its entries are meant to be
    // replaced.
    const std::optional<std::vector<std::string>> items =
        levelItemsToOpen(level, path, readLevelFile(path));
    if (!items) {
        return false;
    }
    // Clearing has to wait until the items are accepted; done earlier, a refused file would cost
    // the user the level on the map. It also has to come before loading, which builds onto an
    // empty map.
    clearMap(level);
    loadLevel(level, *items);
    return true;
}

RecentOpenResult openRecentLevelFile(Level &level, const std::string &path)
{
    // This check comes before the look at the file, so with entries on the map even a missing file
    // gives Refused, not FileGone.
    if (mapHoldsAnEntry(level)) {
        level.showMessage(messages::kMapNotEmpty);
        return RecentOpenResult::Refused;
    }
    // Only a file that is not there is gone; one that cannot be read (no permission, a folder
    // that cannot be searched) gets Open's own message and stays on the list.
    std::error_code error;
    // With an error code passed in, a failed lookup does not throw but shows in the returned type.
    // A file that disappears after this line is reported by openLevelFile as one that cannot be
    // read, and the result is Refused.
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        level.showMessage(recentFileGoneMessage(path));
        return RecentOpenResult::FileGone;
    }
    return openLevelFile(level, path) ? RecentOpenResult::Opened : RecentOpenResult::Refused;
}

std::string recentFileGoneMessage(const std::string &path)
{
    // Only the wording is made here. The list itself is not touched, so whoever receives FileGone
    // has to remove the path for the second sentence to be true.
    return cannotOpenMessage(path, "it no longer exists") +
           " It has been taken off the list of recent files.";
}

} // namespace grhw
