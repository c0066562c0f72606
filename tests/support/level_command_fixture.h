#pragma once

#include "support/level_change_counter.h"

#include "model/level.h"
#include "model/placement.h"
#include "support/dialog_expectations.h"
#include "support/fake_ports.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {

using Messages = std::vector<std::string>;

inline const std::string kSaveReminder =
    "Please note that GRHW loads levels in sequence eg. 001, 002 ... 009, 010, 011 etc... So make "
    "sure there are no gaps between numbers.";
inline const std::string kInvalidLevel = "You level is currently invalid. You must have at least "
                                         "two Characters, one of which should be the Player!";
inline const std::string kMapNotEmpty = "Please, select ''New'' before loading and levels.";
inline const std::string kFilter = "Text Files (*.txt)|*.txt";

// Names a parameterised case by its `name`.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// A level with recorded messages, scripted dialogs and a folder of the test's own.
class LevelCommandTest : public ::testing::Test
{
protected:
    // A left click on the map: the Player first, then gunners (the palette switches itself).
    void click(float x, float y) { mapMouseUp(level, MouseButton::Left, x, y); }
    void switchPalette() { mapMouseUp(level, MouseButton::Right, 0, 0); }

    FieldTexts textsOf(int entry) const
    {
        FieldTexts texts;
        for (const Field field : kFieldsInFileOrder) {
            texts[fieldIndex(field)] = level.field(entry, field);
        }
        return texts;
    }

    // Exactly one dialog was shown, of this kind and title with the level file filter, after
    // `messagesBefore` messages.
    void expectOneDialog(ScriptedFileDialogPort::Kind kind, const std::string &title,
                         std::size_t messagesBefore)
    {
        ASSERT_EQ(dialogs.requests.size(), 1U);
        EXPECT_EQ(dialogs.requests[0].kind, kind);
        EXPECT_EQ(dialogs.requests[0].title, title);
        EXPECT_EQ(dialogs.requests[0].filter, kFilter);
        EXPECT_EQ(dialogs.requests[0].messagesBefore, messagesBefore);
    }

    void TearDown() override { expectEveryDialogAnswered(dialogs); }

    RecordingMessagePort messageLog;
    Level level{messageLog};
    ScriptedFileDialogPort dialogs{messageLog};
    TempFolder folder;
};

} // namespace grhw::testing
