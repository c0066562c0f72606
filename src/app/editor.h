#pragma once

// The editor as the user meets it: the shell that makes the level document and the Tools and Map
// windows that show it, and wires them to the ports. The caller hands in how messages, file
// dialogs and questions reach the user, where the list of recent files is kept, and what ending
// the program means.

#include "document/level_document.h"
#include "document/level_folder_model.h"
#include "document/recent_files.h"
#include "mapwindow/map_window.h"
#include "render/palette_pictures.h"
#include "toolswindow/tools_window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSettings;
class QSessionManager;

namespace grhw {

class FileDialogPort;
class HistoryPanel;
class LevelsPanel;
class MessagePort;
class ProblemsPanel;
class QuestionPort;
class ViewMenu;

class Editor
{
public:
    Editor(MessagePort &messages, FileDialogPort &dialogs, QuestionPort &questions,
           RecentFilesStore &recentFilesStore, std::function<void()> endProgram);
    ~Editor();

    // The Tools window first, at the top-left of the screen, then the Map window to its right,
    // each made to fit the screen's free area.
    void show();
    // Shows the windows and, as soon as the event loop runs (so its questions and messages come
    // over the windows), begins.
    void start(const std::optional<std::string> &file);
    // What the editor does first: for each save that an editor's end cut short, and then for
    // each recovery file of unsaved work that no living editor holds, newest first, it asks
    // whether to put it back. A restored level is the one to edit, and the rest wait for the
    // next start; otherwise `file`, if given, is opened as File > Open does once its dialog has
    // returned that path.
    void begin(const std::optional<std::string> &file);

    // The editor is being ended from outside (a signal, a logout without a word to the user):
    // unsaved work is kept, current to this moment, for the next start.
    void keepWorkForNextStart() { document_.keepRecoveryForNextStart(); }

    // The window that a message box or file dialog shown now belongs to: the editor window the
    // user acted in, which is the active one; the Tools window when neither is active, and for
    // the open of a level given at start, which comes from no window.
    QWidget *windowForDialogs();

    // The level being edited, through the document's public operations.
    LevelDocument &document() { return document_; }
    // For the GUI tests and the benchmarks, which run several editors at once and so cannot
    // tell whose windows are whose by the windows' object names alone.
    ToolsWindow &toolsWindow() { return tools_; }
    MapWindow &mapWindow() { return map_; }

private:
    // The Levels panel below the map, View > Levels and File > Open Folder.
    void addLevelsPanel();
    // File > Close and the windows' close buttons: ends the program unless the user keeps it
    // to save an unsaved level first; true when it ended.
    bool close();
    // F6: the keyboard to the other window, the Map window's map or the Tools window.
    void switchWindow();
    // The Problems panel below the map, View > Problems (F8) and the status bar's count.
    void addProblemsPanel();
    // A chosen row of the Problems list: its entry becomes the current one and the selection,
    // its marker scrolls into view, and the keyboard goes to the field's box (to the map for a
    // problem of no field). A copy: selecting the entry updates the list the row came from.
    void goToProblem(LevelProblem problem);
    // The session is ending: the closing question when the user may be asked, otherwise the
    // work kept for the next start; either way the editor ends unless the user keeps it.
    void endWithSession(QSessionManager &session);
    // Asks about the saves cut short, then the recovery files; true when a level was restored.
    bool offerWorkLeftBehind();
    void showTitles();

    FileDialogPort &dialogs_;
    QuestionPort &questions_;
    std::function<void()> endProgram_;
    PalettePictures pictures_; // before the windows, which show them
    LevelDocument document_;
    LevelFolderModel levelFolder_; // the Levels panel's rows; outlives the panel
    RecentFiles recentFiles_;      // follows the document's opens and saves
    ToolsWindow tools_;
    MapWindow map_;
    // The editor's own settings, remembered between starts.
    std::unique_ptr<QSettings> settings_;
    ViewMenu *viewMenu_ = nullptr; // owned by the Tools window's menu bar
    // Owned by the Map window.
    HistoryPanel *historyPanel_ = nullptr;
    ProblemsPanel *problems_ = nullptr; // owned by the Map window
    LevelsPanel *levels_ = nullptr;     // owned by the Map window
    bool openingAtStart_ = false;
};

} // namespace grhw
