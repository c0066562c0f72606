#pragma once

#include <string>

namespace grhw {

// The open and save file dialogs. Each returns the chosen path, or the empty text when the user
// cancels. The editor hands in Qt's dialogs, tests a scripted port.
class FileDialogPort
{
public:
    virtual ~FileDialogPort() = default;
    virtual std::string openFileName(const std::string &title, const std::string &filter) = 0;
    virtual std::string saveFileName(const std::string &title, const std::string &filter) = 0;
};

} // namespace grhw
