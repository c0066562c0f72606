#pragma once

// The recovery file of an unsaved level: every entry's five texts exactly as they stood (any
// bytes, also texts and levels that Save refuses), the level's file if it has one, and when it
// was written. Its format is versioned; the reader refuses, with a reason, what it cannot read.

#include "model/entry.h" // FieldTexts

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace grhw {

struct RecoveredLevel
{
    std::vector<FieldTexts> entries;
    std::optional<std::string> levelPath; // none for a level never opened or saved
    std::int64_t writtenAtMs = 0;         // milliseconds since 1970-01-01 UTC
    // Whether the Player's marker is on the map: entry 1 keeps its texts after New, and gunners
    // may be placed before the Player.
    bool playerPlaced = true;

    bool operator==(const RecoveredLevel &) const = default;
};

// The format's first line, its version included. A change of the format is a new version.
inline constexpr std::string_view kRecoveryFileHeader = "grhw-editor recovery file 1\n";

std::string recoveryFileBytes(const RecoveredLevel &level);

struct RecoveryFileRefusal
{
    std::string reason;
};

std::variant<RecoveredLevel, RecoveryFileRefusal> readRecoveryFileBytes(std::string_view bytes);

} // namespace grhw
