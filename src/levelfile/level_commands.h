#pragma once

// File > Save and File > Open on the level model.

namespace grhw {

class Level;
class FileDialogPort;

void saveLevel(Level &level, FileDialogPort &dialogs);
void openLevel(Level &level, FileDialogPort &dialogs);

} // namespace grhw
