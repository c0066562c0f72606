#pragma once

// Entries on the clipboard as level-file text: Copy writes the bytes Save would write for them,
// Paste reads any text as Open reads a file, so lines copied from a level file in a text editor
// paste too.

#include "model/entry.h"
#include "model/entry_paste.h"

#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class Level;

// The MIME type under which the editor puts entries on the clipboard, beside plain text.
inline constexpr std::string_view kEntriesMimeType = "application/x-grhw-level";

// The bytes Save would write for `entries` (numbers of entries with field groups), in entry order.
std::string copiedEntriesText(const Level &level, const std::vector<int> &entries);

// Pastes `text` after the last entry, as pasteEntries() does. A text that Open would refuse as a
// file's content changes nothing and shows why; entries that do not fit are left out, and a
// message says how many could be pasted.
PastedEntries pasteEntriesText(Level &level, std::string_view text);

} // namespace grhw
