/*
 * Captions the answers of a question box and picks, from those offered, the one that changes
 * nothing. Both functions depend only on their arguments.
 */
#include "model/ports.h"

#include <algorithm>

namespace grhw {

std::string_view answerCaption(Answer answer)
{
    switch (answer) {
    case Answer::Save:
        return "Save";
    case Answer::Discard:
        return "Discard";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Reload:
        return "Reload";
    case Answer::Ignore:
        return "Ignore";
    case Answer::Replace:
        return "Replace";
    case Answer::Restore:
        return "Restore";
    case Answer::Later:
        return "Later";
    case Answer::Rename:
        return "Rename";
    }
    return "";
}

Answer keepingAnswer(const std::vector<Answer> &answers)
{
    for (const Answer keeping : {Answer::Cancel, Answer::Ignore, Answer::Later}) {
        if (std::find(answers.begin(), answers.end(), keeping) != answers.end()) {
            return keeping;
        }
    }
    // Without a keeping answer the last one offered stands in: Save, Discard gives Discard. An
    // empty list gives Cancel.
    return answers.empty() ? Answer::Cancel : answers.back();
}

} // namespace grhw
