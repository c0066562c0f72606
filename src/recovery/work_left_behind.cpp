/*
 * Asks one question for each thing left in the folder and carries out the answer, interrupted
 * saves before recovery files. An error goes to the message port and the next item follows, so one
 * failure does not end the round. A restored level does end it, and is returned with the locked
 * slot that takes its further writes.
 */
#include "recovery/work_left_behind.h"

#include "model/ports.h"
#include "recovery/cut_short_save.h"

#include <utility>
#include <variant>
#include <vector>

namespace grhw {
namespace {

const std::vector<Answer> kAnswers = {Answer::Restore, Answer::Discard, Answer::Later};

void offerCutShortSaves(const std::string &folder, QuestionPort &questions, MessagePort &messages)
{
    for (const CutShortSave &save : findCutShortSaves(folder)) {
        std::optional<FileError> error;
        switch (questions.ask(cutShortSaveQuestion(save.filePath), kAnswers)) {
        case Answer::Restore:
            error = restoreCutShortSave(save);
            break;
        case Answer::Discard:
            error = discardCutShortSave(save);
            break;
        // Any other answer, Later among them, leaves the save as it is.
        default:
            break;
        }
        if (error) {
            messages.showMessage("The file \"" + save.filePath +
                                 "\" could not be put back as it was: " + error->reason + ".");
        }
    }
}

} // namespace

std::optional<RestoredWork> offerWorkLeftBehind(const std::string &folder, QuestionPort &questions,
                                                MessagePort &messages)
{
    offerCutShortSaves(folder, questions, messages);
    for (FoundRecoveryFile &found : findRecoveryFiles(folder)) {
        switch (questions.ask(recoveryQuestion(found.level), kAnswers)) {
        case Answer::Restore: {
            // No lock was kept since the listing, so the file may have been taken or removed while
            // the user was answering; the take-over checks for both.
            std::variant<RecoverySlot, FileError> slot = takeOverRecoveryFile(found.filePath);
            if (const FileError *error = std::get_if<FileError>(&slot)) {
                messages.showMessage("The level cannot be restored: " + error->reason + ".");
                // Leaves only the switch; the loop goes on to the next file.
                break;
            }
            return RestoredWork{std::move(found.level), std::get<RecoverySlot>(std::move(slot))};
        }
        case Answer::Discard:
            // Another editor may have taken it meanwhile, or the folder refuse its deletion.
            if (const std::optional<FileError> error = discardRecoveryFile(found.filePath)) {
                messages.showMessage(
                    "The level left unsaved could not be discarded: " + error->reason + ".");
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace grhw
