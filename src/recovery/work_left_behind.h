#pragma once

// What an editor that ended without closing left behind, offered back at the next start: first
// each save it cut short, then each recovery file of unsaved work that no living editor holds,
// newest first.

#include "recovery/recovery_file.h"
#include "recovery/recovery_slot.h"

#include <optional>
#include <string>

namespace grhw {

class MessagePort;
class QuestionPort;

struct RestoredWork
{
    RecoveredLevel level;
    RecoverySlot slot; // the recovery file, now this editor's own
};

// Asks about each of them in turn (Restore, Discard or Later); a failure to put a file back, to
// discard or to restore is told through `messages`, so the same question never comes back
// unexplained. The first level the user restores ends the offer, the rest wait for the next
// start; nothing when none was restored.
std::optional<RestoredWork> offerWorkLeftBehind(const std::string &folder, QuestionPort &questions,
                                                MessagePort &messages);

} // namespace grhw
