#pragma once

#include "model/ports.h"

#include <string>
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

} // namespace grhw::testing
