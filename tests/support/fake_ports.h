#pragma once

// The ports tests and benchmarks hand to the level and the windows in place of message boxes,
// question boxes and file dialogs. They show nothing and note what they were asked.

#include "levels/file_dialog_port.h"
#include "model/ports.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace grhw::testing {

// Keeps every message shown, in order, instead of showing a box.
class RecordingMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &text) override { messages.push_back(text); }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }

    std::vector<std::string> messages;
};

// Answers each dialog with the next queued path ("" is a cancel), or once the queue is used up
// with the standing answer if one is set; a dialog with neither is cancelled and counted as
// unexpected. Notes every dialog asked for, with how many messages had been shown by then, so a
// test sees messages and dialogs in order, and when, so a benchmark can start its clock there.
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
    };

    ScriptedFileDialogPort() = default;
    explicit ScriptedFileDialogPort(const RecordingMessagePort &messages) : messages_(&messages) {}

    void answer(std::string path) { answers_.push_back(std::move(path)); }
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

private:
    std::string ask(Kind kind, const std::string &title, const std::string &filter)
    {
        requests.push_back({kind, title, filter, messages_ ? messages_->messages.size() : 0,
                            std::chrono::steady_clock::now()});
        if (!answers_.empty()) {
            std::string path = std::move(answers_.front());
            answers_.pop_front();
            return path;
        }
        if (standingAnswer_) {
            return *standingAnswer_;
        }
        ++unexpectedDialogs;
        return {};
    }

    const RecordingMessagePort *messages_ = nullptr;
    std::deque<std::string> answers_;
    std::optional<std::string> standingAnswer_;
};

// Answers each question with the next queued answer; with none queued, the box's Cancel,
// Ignore or Later, counted as unexpected. Keeps every question asked, in order, with the
// buttons it offered.
class ScriptedQuestionPort : public QuestionPort
{
public:
    void answer(Answer answer) { answers_.push_back(answer); }

    Answer ask(const std::string &question, const std::vector<Answer> &buttons) override
    {
        questions.push_back(question);
        offered.push_back(buttons);
        if (answers_.empty()) {
            ++unexpectedQuestions;
            return keepingAnswer(buttons);
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<std::string> questions;
    std::vector<std::vector<Answer>> offered;
    int unexpectedQuestions = 0;

private:
    std::deque<Answer> answers_;
};

} // namespace grhw::testing
