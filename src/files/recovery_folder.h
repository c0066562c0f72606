#pragma once

// The folder where the editor keeps what must outlive a crash: the recovery files of unsaved
// levels and the backups of files being overwritten in place.

#include "files/file_error.h"

#include <optional>
#include <string>

namespace grhw {

// $XDG_STATE_HOME/grhw-editor/recovery, or ~/.local/state/grhw-editor/recovery where the variable
// is unset or not an absolute path (as the XDG base directory rules say to treat it). The home
// folder is $HOME, or the user's entry in the password database without it.
std::string recoveryFolderPath();

// Makes `folder` and any missing folder above it, the new ones with mode 0700, and gives `folder`
// itself mode 0700 where it already exists: what it holds is the user's work and nobody else's.
[[nodiscard]] std::optional<FileError> makeRecoveryFolder(const std::string &folder);

} // namespace grhw
