// Each hostile file through File > Open in the real windows (offscreen): after a refusal the
// map shows no marker and the counter still reads 1; after a load every entry has its shown
// marker, and stepping through the entries with "--> Next" shows each group's boxes holding the
// model's texts. Painting the result must not fail either.

#include "hostile_files.h"
#include "level_checks.h"

#include "app/editor.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "support/dialog_expectations.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace grhw::testing {
namespace {

// Drives a complete editor through its menu action, with scripted ports answering the dialogs, and
// then compares the widgets with the model. The constructor shows the editor, the test queues the
// dialog's answer before it triggers Open, and TearDown checks the scripted dialogs. Labels and
// boxes are looked up by object name at each call, and a missing one yields a placeholder text
// that fails the comparison instead of a null access.
class HostileOpenInTheWindows : public ::testing::TestWithParam<HostileFile>
{
protected:
    HostileOpenInTheWindows() { editor.show(); }

    void openFromTheMenu(const std::string &path)
    {
        dialogs.answer(path);
        QAction *open =
            editor.toolsWindow().findChild<QAction *>(QString::fromLatin1(kOpenMenuItemName));
        // ASSERT needs a function returning void and leaves only this helper, so after a failure
        // here the test body still goes on to its own checks.
        ASSERT_TRUE(open != nullptr);
        open->trigger();
        QApplication::processEvents();
    }

    int shownMarkers()
    {
        int shown = 0;
        const MapView &view = editor.mapWindow().view();
        for (const int entry : view.markerNumbers()) {
            shown += view.markerItem(entry)->isVisible() ? 1 : 0;
        }
        return shown;
    }

    QString entryCount()
    {
        const auto *label =
            editor.toolsWindow().findChild<QLabel *>(QString::fromLatin1(kEntryCountLabelName));
        return label != nullptr ? label->text() : QStringLiteral("(no NumOFObj)");
    }

    std::string boxText(Field field, int entry)
    {
        const auto *box = editor.toolsWindow().findChild<QLineEdit *>(fieldBoxName(field, entry));
        return box != nullptr ? box->text().toStdString() : "(no box)";
    }

    void TearDown() override { expectEveryDialogAnswered(dialogs); }

    TempFolder folder;
    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs{messages};
    ScriptedQuestionPort questions;
    MemoryRecentFilesStore recentFiles;
    // Declared last, so it is built after the ports it is given and destroyed before them.
    Editor editor{messages, dialogs, questions, recentFiles, [] {}};
};

TEST_P(HostileOpenInTheWindows, ShowTheRefusalOrTheWholeLevel)
{
    const HostileFile &file = GetParam();
    const std::string path = folder / "hostile.txt";
    writeBytes(path, file.bytes);

    openFromTheMenu(path);

    if (!file.loads) {
        expectRefusal(messages.messages, path, file.refusal);
        expectUntouched(editor.document().level());
        EXPECT_EQ(shownMarkers(), 0);
        EXPECT_EQ(entryCount(), QStringLiteral("1"));
        // loads holds no value in this branch, so the code below, which dereferences it, must not
        // run.
        return;
    }
    expectWholeLevel(editor.document().level(), *file.loads);
    const int entries = static_cast<int>(file.loads->size());
    // The OnlyCommas level has one entry, so its counter reads 1 just as after a refusal; one
    // shown marker instead of none tells the two apart.
    EXPECT_EQ(shownMarkers(), entries);
    EXPECT_EQ(entryCount(), QString::number(entries));
    auto *next =
        editor.toolsWindow().findChild<QAbstractButton *>(QString::fromLatin1(kNextButtonName));
    ASSERT_TRUE(next != nullptr);
    // Entry 1 is read before the first click and entry n after n - 1 clicks: with three entries,
    // two clicks come before entry 3 is read. The click after the last entry has no text
    // comparison behind it.
    for (int entry = 1; entry <= entries; ++entry) {
        for (const Field field : kFieldsInFileOrder) {
            EXPECT_EQ(boxText(field, entry), editor.document().level().field(entry, field))
                << fieldName(field) << " of entry " << entry;
        }
        next->click();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileOpenInTheWindows, ::testing::ValuesIn(hostileFiles()),
                         hostileFileName);

} // namespace
} // namespace grhw::testing
