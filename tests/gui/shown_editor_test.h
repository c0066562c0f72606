#pragma once

// A fixture's base: the editor's two windows shown, with a recording message port and scripted
// file dialogs and questions, counting the times the editor asks the program to end.

#include "app/editor.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"

#include <gtest/gtest.h>

namespace grhw::testing {

class ShownEditorTest : public ::testing::Test
{
protected:
    ShownEditorTest() { editor.show(); }

    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    MemoryRecentFilesStore recentFiles;
    int endings = 0;
    Editor editor{messages, dialogs, questions, recentFiles, [this] { ++endings; }};
};

} // namespace grhw::testing
