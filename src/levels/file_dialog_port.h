#pragma once

#include <string>

namespace grhw {

// The open and save file dialogs. Each takes a title and a filter of one file type written as
// "description|pattern" ("Text Files (*.txt)|*.txt"), and returns the chosen path (UTF-8), or the
// empty text when the user cancels. The folder dialog takes a title alone and returns the
// chosen folder's path the same way. The editor hands in Qt's dialogs, tests a scripted port.
class FileDialogPort
{
public:
    virtual ~FileDialogPort() = default;
    virtual std::string openFileName(const std::string &title, const std::string &filter) = 0;
    virtual std::string saveFileName(const std::string &title, const std::string &filter) = 0;
    virtual std::string folderName(const std::string &title) = 0;
};

} // namespace grhw
