#pragma once

// File > Save and File > Open on the level model.

#include "files/level_file_reader.h"
#include "files/level_file_writer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class FileDialogPort;
class Level;

namespace messages {
inline constexpr std::string_view kSaveReminder =
    "Please note that GRHW loads levels in sequence eg. 001, 002 ... 009, 010, 011 etc... So make "
    "sure there are no gaps between numbers.";
inline constexpr std::string_view kInvalidLevel =
    "You level is currently invalid. You must have at least two Characters, one of which should "
    "be the Player!";
inline constexpr std::string_view kMapNotEmpty =
    "Please, select ''New'' before loading and levels.";
inline constexpr std::string_view kSaveBeforeClosing =
    "The level has changes that have not been saved. Save them before closing?";
} // namespace messages

inline constexpr std::string_view kSaveDialogTitle = "Save As";
inline constexpr std::string_view kOpenDialogTitle = "Open";
// One file type: the description, a bar, the pattern.
inline constexpr std::string_view kLevelFileFilter = "Text Files (*.txt)|*.txt";

// What the caller of Save decides between the dialog and the write.
struct SaveChoices
{
    // Given the chosen path before anything is written (to ask before replacing a file): false
    // cancels the save. None: every path is written.
    std::function<bool(const std::string &path)> mayWrite;
    // Where a file overwritten in place keeps its old content meanwhile; empty: the recovery
    // folder.
    std::string backupFolder;
};

// Shows the numbering reminder, then writes entries 1 to the entry count to the file the user
// chooses. Refused with a message, before the dialog, when the level has no Player or no enemy,
// or when a text would not read back as it stands; a failed write is reported and leaves the
// file that was there. The path written, or nothing.
std::optional<std::string> saveLevel(Level &level, FileDialogPort &dialogs,
                                     const SaveChoices &choices = {});

// Builds the level of the file the user chooses onto an empty map, every field set through its
// edit rule. Refused with a message when the map holds any entry, and without changing anything
// when the file cannot be read or holds no whole level. The path loaded, or nothing.
std::optional<std::string> openLevel(Level &level, FileDialogPort &dialogs);

// Open once the dialog has returned `path`: the same refusals, messages, level and result.
bool openLevelFile(Level &level, const std::string &path);
// Open of a file already read, `name` in its messages (a level from standard input, say).
bool openReadLevel(Level &level, const std::string &name, LevelFileItems file);

enum class RecentOpenResult
{
    Opened,
    Refused,  // by one of Open's rules, with its message
    FileGone, // the file no longer exists, which a message says
};

// Open of a file from the list of recent files, chosen without a dialog: Open's refusals,
// messages and level, and a message of its own for a file that no longer exists, after the
// refusal of a map that holds an entry.
RecentOpenResult openRecentLevelFile(Level &level, const std::string &path);

// The message for a recent file that is gone; the file is taken off the list.
std::string recentFileGoneMessage(const std::string &path);

// File > New followed by Open of `path` (current entry 1, field group 1's texts kept, Open's
// refusals and messages), whatever the map holds: a level opened from the Levels panel, or its
// file read again because another program changed it. A file Open refuses leaves the level as
// it was; false then.
bool openLevelFileInPlace(Level &level, const std::string &path);

// Why Open refuses a file whose items are `items`, in the words of its message ("it is empty"),
// or nothing when they make a whole level.
std::optional<std::string> itemsRefusal(const std::vector<std::string> &items);

// Open's message for the file `path` that it refuses for `why` ("it is empty").
std::string cannotOpenMessage(const std::string &path, const std::string &why);

// Why Save refuses a text for `reason` ("holds a comma, which would split it ...").
std::string_view unreadableTextConsequence(UnreadableReason reason);

} // namespace grhw
