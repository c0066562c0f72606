#pragma once

// How the editor's messages and file dialogs reach the user: Qt's message box and file dialogs.

#include "levelfile/file_dialog_port.h"
#include "model/ports.h"

#include <QString>

#include <string_view>

namespace grhw {

// A modal box with the text and one OK button. It carries no title of the program's own.
class MessageBoxPort : public MessagePort
{
public:
    void showMessage(const std::string &text) override;
};

// Qt's open and save dialogs with the command's title and file types; the empty text on cancel.
class QtFileDialogPort : public FileDialogPort
{
public:
    std::string openFileName(const std::string &title, const std::string &filter) override;
    std::string saveFileName(const std::string &title, const std::string &filter) override;
};

// The commands' filter, pairs of a description and its patterns separated by "|"
// ("Text Files (*.txt)|*.txt"), in Qt's form ("Text Files (*.txt)"), pairs joined by ";;".
QString qtFileFilter(std::string_view filter);

} // namespace grhw
