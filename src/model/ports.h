#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grhw {

// Shows a modal message with one OK button; returns when the user has closed it.
// The editor hands in real message boxes, tests a recording port.
class MessagePort
{
public:
    virtual ~MessagePort() = default;
    virtual void showMessage(const std::string &text) = 0;
};

// Keeps the last message instead of showing it: after a refused command it says why. For work
// done without a window (a level drawn or counted apart from the one being edited).
class LastMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &text) override { last = text; }
    std::string last;
};

// The buttons a question box may offer, each captioned with its name ("Save", "Reload").
enum class Answer
{
    Save,
    Discard,
    Cancel,
    Reload,
    Ignore,
    Replace,
    Restore,
    Later,
    Rename
};

std::string_view answerCaption(Answer answer); // "Save", "Discard", ...

// The answer that leaves things as they are, among `answers`: Cancel, Ignore or Later,
// whichever the box has (Escape presses it).
Answer keepingAnswer(const std::vector<Answer> &answers);

// Shows a modal question with the buttons `answers`, the first the default, and returns the
// one the user pressed (Escape being keepingAnswer). The editor hands in a real question box,
// tests a scripted port.
class QuestionPort
{
public:
    virtual ~QuestionPort() = default;
    virtual Answer ask(const std::string &question, const std::vector<Answer> &answers) = 0;
};

} // namespace grhw
