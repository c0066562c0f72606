/*
 * Carries out saving and opening a level, between the level model, the file dialogs and the level
 * file reader and writer. A save copies the entries' texts out of the model, checks them, asks for
 * a path and writes. An open refuses a map that is not empty, then reads and checks the file
 * before it fills the model entry by entry. Problems are shown through the level's own messages,
 * while a cancelled dialog ends the command silently. The entry count lives in the NumOFObj
 * counter's caption, a text that both commands read back as a number.
 */
#include "level_commands.h"

#include "file_dialog_port.h"
#include "level_file_reader.h"
#include "level_file_writer.h"
#include "model/level.h"
#include "model/numbers.h"

#include <span>

namespace grhw {
namespace {

std::string quoted(const std::string &path)
{
    return "\"" + path + "\"";
}

// Each result continues a sentence that unreadableTextMessage begins with "its ... text" and ends
// with a full stop, so it starts with a verb and has no stop of its own.
std::string_view consequence(UnreadableReason reason)
{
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
        static_assert(kMaxLevelFileBytes == 1024 * 1024, "the message gives the limit");
        return "is the longest of a level whose file would be larger than 1 MiB, the most that a "
               "level file can hold and still be opened again";
    }
    return "";
}

std::string unreadableTextMessage(const UnreadableText &text)
{
    return "Entry " + std::to_string(text.entry) + " cannot be saved: its " +
           std::string(fieldLabel(text.field)) + " text " + std::string(consequence(text.reason)) +
           ". Please change the text and save again.";
}

// --- Save ------------------------------------------------------------------------------------

// Entries 1 to the entry count, as the fields hold them.
std::vector<FieldTexts> entryTexts(const Level &level, double count)
{
    // The count is a double compared with a whole entry number, so a fraction adds no entry: 2.5
    // gives entries 1 and 2.
    std::vector<FieldTexts> entries;
    for (int entry = 1; entry <= count; ++entry) {
        FieldTexts texts;
        for (const Field field : kFieldsInFileOrder) {
            texts[fieldIndex(field)] = level.field(entry, field);
        }
        entries.push_back(std::move(texts));
    }
    return entries;
}

// --- Open ------------------------------------------------------------------------------------

std::string cannotOpenMessage(const std::string &path, const std::string &why)
{
    return "The level file " + quoted(path) + " cannot be opened: " + why + ".";
}

std::string itemCountProblemText(ItemCountProblem problem, std::size_t items)
{
    switch (problem) {
    case ItemCountProblem::Empty:
        return "it is empty";
    case ItemCountProblem::NotWholeEntries:
        return "its " + std::to_string(items) +
               " items (lines, and texts between commas) do not make a whole number of entries; "
               "each entry takes five lines, with one empty line between two entries";
    case ItemCountProblem::TooManyItems:
        // The last entry has no empty line after it, so n entries take 6n - 1 items; adding one
        // before dividing by 6 gives n back.
        return "it holds " + std::to_string(items) + " items (lines), and a level holds at most " +
               std::to_string(kMaxLevelItems) + " (" + std::to_string((kMaxLevelItems + 1) / 6) +
               " entries)";
    }
    return "";
}

// Items past the end of the file read as empty texts.
const std::string &itemAt(std::span<const std::string> items, int position)
{
    // Static, because a reference to it is returned and must outlive the call. Positions count
    // from 1.
    static const std::string kNoItem;
    const auto index = static_cast<std::size_t>(position - 1);
    return index < items.size() ? items[index] : kNoItem;
}

// Type "1" keeps the picture the marker already has, which is how entry 1 stays the Player; a text
// other than "1" or "2", the empty one included, gives a Bunker.
ObjectType pictureOfLoadedType(const std::string &type, ObjectType current)
{
    if (type == "1") {
        return current;
    }
    return type == "2" ? ObjectType::Gunner : ObjectType::Bunker;
}

void loadEntry(Level &level, int entry, std::span<const std::string> items)
{
    // The marker exists before any text is set: the type and coordinate rules act on it.
    level.createEntry(entry);
    if (entry == 1) {
        level.setMarkerPicture(1, ObjectType::Player);
    }
    // Six items a step, five texts and the empty line between entries: entry 1 starts at item 1,
    // entry 2 at 7, entry 3 at 13.
    const int first = 6 * (entry - 1) + 1;
    for (std::size_t i = 0; i < kFieldsInFileOrder.size(); ++i) {
        level.setField(entry, kFieldsInFileOrder[i], itemAt(items, first + static_cast<int>(i)));
    }

    // The type is read back from the level rather than from the items, so the picture follows what
    // the type rules left in the field.
    const Marker *marker = level.marker(entry);
    level.setMarkerPicture(entry, pictureOfLoadedType(level.field(entry, Field::CType),
                                                      marker ? marker->picture : ObjectType::None));
    level.setMarkerShown(entry, true);
    level.setMarkerEnabled(entry, true);
    level.setMarkerSize(entry, kMarkerWidth, kMarkerHeight);
    // The texts after their rules: a corrected coordinate places the marker where it now says.
    level.setMarkerTop(entry,
                       static_cast<float>(kMapSize - readLenient(level.field(entry, Field::ZPOS))));
    // XPOS is used as it is, while the top above is kMapSize minus ZPOS: a larger ZPOS puts the
    // marker nearer the top edge.
    level.setMarkerLeft(entry, static_cast<float>(readLenient(level.field(entry, Field::XPOS))));
}

void loadLevel(Level &level, std::span<const std::string> items)
{
    // The count is shown before any entry exists; the loop bound is read back from it.
    level.setCounter(Counter::NumOFObj, (static_cast<double>(items.size()) + 1.0) / 6.0);
    // 11 items give (11 + 1) / 6 = 2 entries. A count that is not whole is rounded: 10 items give
    // about 1.83, so 2 entries, and itemAt supplies an empty text for the missing item 11.
    const double entries = roundHalfEven(readLenient(level.counterCaption(Counter::NumOFObj)));
    // Entry 1 first: every later entry's group copies its texts, and the team rule compares
    // with its team.
    for (int entry = 1; entry <= entries; ++entry) {
        loadEntry(level, entry, items);
    }
    // The palette as placing the Player leaves it.
    level.setPlayerOptionEnabled(false);
    level.selectOption(ObjectType::Gunner);
}

} // namespace

// The reminder appears at each save, even one that is then refused. A count of 1 or less, or a
// missing entry 1, stops the save before any text is collected.
void saveLevel(Level &level, FileDialogPort &dialogs)
{
    level.showMessage(messages::kSaveReminder);
    const double count = readLenient(level.counterCaption(Counter::NumOFObj));
    if (count <= 1 || !level.CommandElementExists(1)) {
        level.showMessage(messages::kInvalidLevel);
        return;
    }
    const std::vector<FieldTexts> entries = entryTexts(level, count);
    // Checked before the dialog opens, so nobody picks a path for a level that cannot be written.
    // One text is reported at a time; another is found at the next try.
    if (const std::optional<UnreadableText> text = findUnreadableText(entries)) {
        level.showMessage(unreadableTextMessage(*text));
        return;
    }
    const std::string path =
        dialogs.saveFileName(std::string(kSaveDialogTitle), std::string(kLevelFileFilter));
    if (path.empty()) {
        return;
    }
    // Success shows no message. The reason comes without a full stop, which is added here.
    if (const std::optional<FileError> error = writeLevelFile(path, entries)) {
        level.showMessage("The level could not be saved to " + quoted(path) + ": " + error->reason +
                          ".");
    }
}

void openLevel(Level &level, FileDialogPort &dialogs)
{
    // Any entry makes the map non-empty: entry 1's marker, or enemies placed before the Player.
    if (level.hasMarker(1) || readLenient(level.counterCaption(Counter::NumOFObj)) > 1) {
        level.showMessage(messages::kMapNotEmpty);
        return;
    }
    const std::string path =
        dialogs.openFileName(std::string(kOpenDialogTitle), std::string(kLevelFileFilter));
    if (path.empty()) {
        return;
    }
    // The whole file is read and checked before anything is created.
    const LevelFileItems file = readLevelFile(path);
    // Until loadLevel at the end, a refusal leaves the level's entries as they were, so the user
    // can simply open another file.
    if (file.error) {
        level.showMessage(cannotOpenMessage(path, file.error->reason));
        return;
    }
    const ItemCount count = countEntries(file.items);
    if (count.problem) {
        // The message for too many items gives the number that counts towards entries; the other
        // problems give the number of items in the file.
        const std::size_t shownCount =
            *count.problem == ItemCountProblem::TooManyItems ? count.used : file.items.size();
        level.showMessage(
            cannotOpenMessage(path, itemCountProblemText(*count.problem, shownCount)));
        return;
    }
    // The items after the first count.used are left out, so they affect neither the entry count
    // nor a field. count.used must not exceed the number of items, which first() requires.
    loadLevel(level, std::span<const std::string>(file.items).first(count.used));
}

} // namespace grhw
