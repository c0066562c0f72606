#pragma once

// View > Show Grid, Snap to Grid and Grid Size as the editor remembers them between starts: in
// the editor's settings, grhw-editor/grhw-editor.conf in the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config), under Grid/. A value that is missing or that no editor
// writes reads as the grid's default.

#include "model/grid.h"

#include <memory>

class QSettings;

namespace grhw {

// The editor's own settings.
std::unique_ptr<QSettings> openEditorSettings();

GridOptions readGridOptions(const QSettings &settings);
// Written at once: an editor started next reads them as they stand.
void writeGridOptions(QSettings &settings, const GridOptions &grid);

} // namespace grhw
