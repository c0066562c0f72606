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
// The map view is a QGraphicsView whose scene is in map units (twips): its transform scales them
// to logical pixels by the zoom (1 is 100 %) over kMapUnitsPerPixel, and its scene rectangle is
// the scrollable area, the drawing area together with every shown marker.
inline constexpr double kMapUnitsPerPixel = 15.0;
// The scene's items are told apart by their data (QGraphicsItem::data). A marker's item holds
// its entry number (0 for the template marker), the picture it shows (an ObjectType as an int),
// its place as the model holds it (a QRectF in map units; a drag moves the item alone, not its
// place) and whether it is drawn as selected (a bool); it is visible and enabled as its entry's
// marker is shown and enabled. The keyboard cursor's item holds true under its key; it is visible
// while the cursor is shown, at the cursor's map point.
inline constexpr int kMarkerEntryDataKey = 0;
inline constexpr int kMarkerPictureDataKey = 1;
inline constexpr int kMarkerPlaceDataKey = 2;
inline constexpr int kMarkerInSelectionDataKey = 3;
inline constexpr int kKeyboardCursorDataKey = 4;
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
// Each panel of that row makes its list and buttons when it is first shown; whoever reads them
// before calls the panel's invokable method of this name (QMetaObject::invokeMethod).
inline constexpr const char *kMakePanelContentsMethod = "ensureContents";
// The Problems panel in that row, its list (a QTreeWidget) and the list's columns, its View menu
// item, and the status bar's count of the problems beside the pointer-and-zoom text (a QLabel).
inline constexpr const char *kProblemsPanelName = "ProblemsPanel";
inline constexpr const char *kProblemsListName = "ProblemsList";
enum ProblemsListColumn : int
{
    kProblemSeverityColumn, // "error", "warning"
    kProblemEntryColumn,
    kProblemFieldColumn,
    kProblemSentenceColumn
};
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
// The Levels panel, its list of the folder's level files (a QTreeWidget) and the list's
// columns, its buttons; the View menu's item for it and File > Open Folder. The panel's bool
// property of the name kLevelsSettledProperty says whether every row's counts are known.
inline constexpr const char *kLevelsPanelName = "LevelsPanel";
inline constexpr const char *kLevelListName = "LevelList";
inline constexpr const char *kLevelsSettledProperty = "settled";
enum LevelListColumn : int
{
    kLevelNumberColumn, // with the picture
    kLevelNameColumn,
    kLevelEntriesColumn,
    kLevelErrorsColumn,
    kLevelWarningsColumn,
    kLevelNoteColumn, // "gap", "duplicate"
    kLevelColumnCount
};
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
