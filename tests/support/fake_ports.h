#pragma once

// The ports tests, benchmarks and the scenario runner hand to the level and the windows in place
// of message boxes, question boxes and file dialogs. They show nothing and note what they were
// asked; whoever needs every box and dialog in the order they came up (the scenario runner's
// transcript) is told of each as it is answered.

#include "levels/file_dialog_port.h"
#include "model/ports.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace grhw::testing {

// Keeps every message shown, in order, instead of showing a box.
class RecordingMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &text) override
    {
        messages.push_back(text);
        if (whenShown) {
            whenShown(text);
        }
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }

    std::vector<std::string> messages;
    // Told of each message as it is shown.
    std::function<void(const std::string &text)> whenShown;
};

// Answers each dialog with the next queued answer, a path ("" is a cancel too) or a cancel, or
// once the queue is used up with the standing answer if one is set; a dialog with neither is
// cancelled and counted as unexpected. Notes every dialog asked for, with how many messages had
// been shown by then, so a test sees messages and dialogs in order, and when, so a benchmark can
// start its clock there.
class ScriptedFileDialogPort : public FileDialogPort
{
public:
    enum class Kind
    {
        Open,
        Save,
        Folder
    };
    struct Request
    {
        Kind kind;
        std::string title;
        std::string filter;
        std::size_t messagesBefore;
        std::chrono::steady_clock::time_point askedAt;
        // The path given, none when the dialog was cancelled.
        std::optional<std::string> answer;
    };

    ScriptedFileDialogPort() = default;
    explicit ScriptedFileDialogPort(const RecordingMessagePort &messages) : messages_(&messages) {}

    void answer(std::string path) { answers_.emplace_back(std::move(path)); }
    void answerCancel() { answers_.emplace_back(std::nullopt); }
    void answerEveryDialog(std::string path) { standingAnswer_ = std::move(path); }

    std::string openFileName(const std::string &title, const std::string &filter) override
    {
        return ask(Kind::Open, title, filter);
    }
    std::string saveFileName(const std::string &title, const std::string &filter) override
    {
        return ask(Kind::Save, title, filter);
    }
    std::string folderName(const std::string &title) override
    {
        return ask(Kind::Folder, title, {});
    }

    std::vector<Request> requests;
    int unexpectedDialogs = 0;
    // Told of each dialog once it is answered.
    std::function<void(const Request &request)> whenAnswered;

private:
    std::string ask(Kind kind, const std::string &title, const std::string &filter)
    {
        Request request{kind,
                        title,
                        filter,
                        messages_ ? messages_->messages.size() : 0,
                        std::chrono::steady_clock::now(),
                        std::nullopt};
        if (!answers_.empty()) {
            request.answer = std::move(answers_.front());
            answers_.pop_front();
        } else if (standingAnswer_) {
            request.answer = *standingAnswer_;
        } else {
            ++unexpectedDialogs;
        }
        requests.push_back(request);
        if (whenAnswered) {
            whenAnswered(request);
        }
        return request.answer.value_or(std::string());
    }

    const RecordingMessagePort *messages_ = nullptr;
    std::deque<std::optional<std::string>> answers_;
    std::optional<std::string> standingAnswer_;
};

// Answers each question with the next queued answer; with none queued, the box's Cancel,
// Ignore or Later, counted as unexpected. A queued answer naming a button the box lacks is
// used up but not given, as no person could press it: the box gets its Cancel, Ignore or Later
// and the miss is noted. Keeps every question asked, in order, with the buttons it offered.
class ScriptedQuestionPort : public QuestionPort
{
public:
    // A queued answer that named no button of its question.
    struct Miss
    {
        std::string question;
        Answer answer;
    };

    void answer(Answer answer) { answers_.push_back(answer); }

    Answer ask(const std::string &question, const std::vector<Answer> &buttons) override
    {
        questions.push_back(question);
        offered.push_back(buttons);
        Answer given = keepingAnswer(buttons);
        if (answers_.empty()) {
            ++unexpectedQuestions;
        } else {
            const Answer queued = answers_.front();
            answers_.pop_front();
            if (std::find(buttons.begin(), buttons.end(), queued) != buttons.end()) {
                given = queued;
            } else {
                misses.push_back({question, queued});
            }
        }
        if (whenAnswered) {
            whenAnswered(question, given);
        }
        return given;
    }

    std::vector<std::string> questions;
    std::vector<std::vector<Answer>> offered;
    int unexpectedQuestions = 0;
    std::vector<Miss> misses;
    // Told of each question with the answer it was given.
    std::function<void(const std::string &question, Answer given)> whenAnswered;

private:
    std::deque<Answer> answers_;
};

} // namespace grhw::testing
