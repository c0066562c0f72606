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

} // namespace grhw
