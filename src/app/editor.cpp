#include "editor.h"

#include <utility>

namespace grhw {

Editor::Editor(MessagePort &messages, FileDialogPort &dialogs, std::function<void()> endProgram)
    : level_(messages), tools_(level_, dialogs, endProgram), map_(level_, std::move(endProgram))
{
}

void Editor::show()
{
    tools_.move(0, 0);
    tools_.show();
    map_.move(tools_.frameGeometry().right() + 1, 0);
    map_.show();
}

} // namespace grhw
