#pragma once

#include <string>

namespace grhw {

// Shows a modal message with one OK button; returns when the user has closed it.
// The editor hands in real message boxes, tests a recording port.
class MessagePort
{
public:
    virtual ~MessagePort() = default;
    virtual void showMessage(const std::string &text) = 0;
};

// The answers a question about unsaved work offers.
enum class SaveChoice
{
    Save,
    Discard,
    Cancel
};

// Shows a modal question with the choices Save, Discard and Cancel (Escape being Cancel);
// returns the user's choice. The editor hands in a real question box, tests a scripted port.
class QuestionPort
{
public:
    virtual ~QuestionPort() = default;
    virtual SaveChoice askToSave(const std::string &question) = 0;
};

} // namespace grhw
