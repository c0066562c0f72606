#pragma once

// How the editor's messages, questions and file dialogs reach the user: Qt's message boxes and
// file dialogs.
// Each box and dialog belongs to a window of the editor (the one a parent function names), so a
// window manager keeps it with that window: transient for it, never minimized or lost apart.

#include "app/settings_recent_files.h"

#include "levels/file_dialog_port.h"
#include "model/ports.h"

#include <QString>

#include <functional>
#include <string_view>
#include <utility>

class QWidget;

namespace grhw {

// The window that a box or dialog shown now belongs to. Without one (or when it gives nullptr)
// the box is a window of its own.
using ParentWindow = std::function<QWidget *()>;

// A modal box with the text and one OK button. It carries no title of the program's own, and
// shows the text as it stands: a file name that looks like markup is not read as rich text.
class MessageBoxPort : public MessagePort
{
public:
    void setParentWindow(ParentWindow parentWindow) { parentWindow_ = std::move(parentWindow); }
    void showMessage(const std::string &text) override;

private:
    ParentWindow parentWindow_;
};

// A modal box with the question and the buttons Save, Discard and Cancel; Escape is Cancel.
class QuestionBoxPort : public QuestionPort
{
public:
    void setParentWindow(ParentWindow parentWindow) { parentWindow_ = std::move(parentWindow); }
    Answer ask(const std::string &question, const std::vector<Answer> &answers) override;

private:
    ParentWindow parentWindow_;
};

// Qt's open and save dialogs with the command's title and file types; the empty text on cancel.
class QtFileDialogPort : public FileDialogPort
{
public:
    void setParentWindow(ParentWindow parentWindow) { parentWindow_ = std::move(parentWindow); }
    std::string openFileName(const std::string &title, const std::string &filter) override;
    std::string saveFileName(const std::string &title, const std::string &filter) override;
    std::string folderName(const std::string &title) override;

private:
    ParentWindow parentWindow_;
};

// The ports as the editor's windows use them on the desktop, each box and dialog belonging to
// the window that `parentWindow` names (the editor's window for dialogs), and the list of recent
// files in the user's settings.
struct DesktopPorts
{
    MessageBoxPort messages;
    QtFileDialogPort dialogs;
    QuestionBoxPort questions;
    SettingsRecentFilesStore recentFiles;

    void setParentWindow(const ParentWindow &parentWindow)
    {
        messages.setParentWindow(parentWindow);
        dialogs.setParentWindow(parentWindow);
        questions.setParentWindow(parentWindow);
    }
};

// The commands' filter, pairs of a description and its patterns separated by "|"
// ("Text Files (*.txt)|*.txt"), in Qt's form ("Text Files (*.txt)"), pairs joined by ";;".
QString qtFileFilter(std::string_view filter);

} // namespace grhw
