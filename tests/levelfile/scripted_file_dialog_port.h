#pragma once

#include "levelfile/file_dialog_port.h"
#include "support/recording_message_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace grhw::testing {

// Answers each dialog with the next scripted path ("" is a cancel) and notes what was asked,
// with how many messages had been shown by then, so a test sees messages and dialogs in order.
class ScriptedFileDialogPort : public FileDialogPort
{
public:
    enum class Kind
    {
        Open,
        Save
    };
    struct Request
    {
        Kind kind;
        std::string title;
        std::string filter;
        std::size_t messagesBefore;
    };

    explicit ScriptedFileDialogPort(const RecordingMessagePort &messages) : messages_(messages) {}

    void answer(std::string path) { answers_.push_back(std::move(path)); }

    std::string openFileName(const std::string &title, const std::string &filter) override
    {
        return ask(Kind::Open, title, filter);
    }
    std::string saveFileName(const std::string &title, const std::string &filter) override
    {
        return ask(Kind::Save, title, filter);
    }

    std::vector<Request> requests;

private:
    std::string ask(Kind kind, const std::string &title, const std::string &filter)
    {
        requests.push_back({kind, title, filter, messages_.messages.size()});
        if (answers_.empty()) {
            ADD_FAILURE() << "a dialog was shown that the test did not expect";
            return {};
        }
        std::string path = answers_.front();
        answers_.pop_front();
        return path;
    }

    const RecordingMessagePort &messages_;
    std::deque<std::string> answers_;
};

} // namespace grhw::testing
