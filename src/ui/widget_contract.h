#pragma once

// The names and properties by which the windows' widgets are known to whatever drives or reads
// them: the scenario driver, the GUI tests and the hostile-file tests find the widgets through
// these and nothing else, and the windows name their widgets through them.

#include "model/entry.h"

#include <QString>

#include <array>

namespace grhw {

// The windows, the Map window's view of the map and its status line's pointer-and-zoom text.
inline constexpr const char *kToolsWindowName = "Form2";
inline constexpr const char *kMapWindowName = "Form1";
inline constexpr const char *kMapViewName = "MapView";
inline constexpr const char *kMapStatusName = "MapStatus";
// The status bar's part shown while unsaved work cannot be written to its recovery file.
inline constexpr const char *kRecoveryTroubleName = "RecoveryTrouble";
// The Tools window's scroll area around its client area.
inline constexpr const char *kToolsScrollAreaName = "ClientScroll";

// The counter line's labels and buttons.
inline constexpr const char *kCurrentEntryLabelName = "Obj";
inline constexpr const char *kEntryCountLabelName = "NumOFObj";
inline constexpr const char *kNextButtonName = "Next";
inline constexpr const char *kPrevButtonName = "Prev";

// The menu items (QAction object names).
inline constexpr const char *kNewMenuItemName = "New";
inline constexpr const char *kSaveMenuItemName = "Save";
inline constexpr const char *kOpenMenuItemName = "Open";
inline constexpr const char *kCloseMenuItemName = "Close";
inline constexpr const char *kAboutMenuItemName = "About";
inline constexpr const char *kHelpMenuItemName = "Help_Me";
inline constexpr const char *kUndoMenuItemName = "Undo";
inline constexpr const char *kRedoMenuItemName = "Redo";
inline constexpr const char *kDeleteEntryMenuItemName = "Delete_Entry";
inline constexpr const char *kCutMenuItemName = "Cut";
inline constexpr const char *kCopyMenuItemName = "Copy";
inline constexpr const char *kPasteMenuItemName = "Paste";
inline constexpr const char *kDuplicateMenuItemName = "Duplicate";
inline constexpr const char *kSelectAllMenuItemName = "Select_All";
inline constexpr const char *kZoomInMenuItemName = "Zoom_In";
inline constexpr const char *kZoomOutMenuItemName = "Zoom_Out";
inline constexpr const char *kFitMapMenuItemName = "Fit_Map";
inline constexpr const char *kActualSizeMenuItemName = "Actual_Size";
inline constexpr const char *kShowGridMenuItemName = "Show_Grid";
inline constexpr const char *kSnapToGridMenuItemName = "Snap_to_Grid";
inline constexpr const char *kHistoryMenuItemName = "History";
// The View menu (a QMenu).
inline constexpr const char *kViewMenuName = "View";
// The row of panels below the map (a QSplitter).
inline constexpr const char *kMapPanelsName = "Panels";
// The Problems panel in that row, its list (a QTreeWidget), its View menu item, and the status
// bar's count of the problems beside the pointer-and-zoom text (a QLabel).
inline constexpr const char *kProblemsPanelName = "ProblemsPanel";
inline constexpr const char *kProblemsListName = "ProblemsList";
inline constexpr const char *kProblemsMenuItemName = "Problems";
inline constexpr const char *kProblemCountName = "ProblemCount";
// File > Open Recent (the submenu and its item in the File menu) and its items, 1 the newest:
// "Open_Recent_1" to "Open_Recent_10".
// The Tools window's action behind F10, which opens the first menu.
inline constexpr const char *kEnterMenuBarActionName = "Enter_Menu_Bar";
inline constexpr const char *kOpenRecentMenuName = "Open_Recent";
QString recentFileItemName(int number);
// The History panel and its list of steps (a QListView).
inline constexpr const char *kHistoryPanelName = "HistoryPanel";
inline constexpr const char *kHistoryListName = "HistoryList";
// What a History row says to a screen reader (Qt::AccessibleDescriptionRole) besides its label:
// the row of the level as it stands, and a row Redo could bring back; other rows say nothing.
inline constexpr const char *kHistoryCurrentRowDescription = "the level as it stands";
inline constexpr const char *kHistoryRedoRowDescription = "can be redone";
// The Levels panel, its list of the folder's level files (a QTreeWidget) and its buttons; the
// View menu's item for it and File > Open Folder.
inline constexpr const char *kLevelsPanelName = "LevelsPanel";
inline constexpr const char *kLevelListName = "LevelList";
inline constexpr const char *kCloseGapsButtonName = "Close_Gaps";
inline constexpr const char *kMoveUpButtonName = "Move_Up";
inline constexpr const char *kMoveDownButtonName = "Move_Down";
inline constexpr const char *kLevelsMenuItemName = "Levels";
inline constexpr const char *kOpenFolderMenuItemName = "Open_Folder";

// The field box of `field` in entry `entry`'s group: "CType_1", "XPOS_12", ...
QString fieldBoxName(Field field, int entry);

// View > Grid Size's item of `size` twips: "Grid_Size_150", ...
QString gridSizeMenuItemName(int size);

// The palette's option button of a type other than None: "Option1" (Player) to "Option3".
QString optionName(ObjectType option);
// The palette's picture `number`, 1 (Player) to 3 (Bunker): "Image1" to "Image3".
QString pictureName(int number);

// The palette's types in the order the window shows them, top first; option and picture
// numbers count from 1 in this order.
inline constexpr std::array<ObjectType, 3> kPaletteTypes = {ObjectType::Player, ObjectType::Gunner,
                                                            ObjectType::Bunker};

} // namespace grhw
