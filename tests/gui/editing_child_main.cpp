// grhw-test-editing-child: the real editor on the offscreen platform, for tests that kill it.
//
//   grhw-test-editing-child edit   places the Player and a gunner, then works entry 2's Rank box
//                                  without end: action k types "1", except every 7th, a
//                                  Backspace, and every 20th, Next and Prev (which end the run
//                                  of typing, so the next keystroke is a step of its own). After
//                                  each action it prints "done K MS" (MS: the steady clock).
//   grhw-test-editing-child look   starts as the editor starts, answering Restore to the first
//                                  question, and prints "question TEXT" for each question, then
//                                  "rank TEXT" of entry 2 and "unsaved 0|1", or "nothing".
//
// The recovery folder is the one XDG_STATE_HOME gives, as for grhw-editor.

#include "app/editor.h"
#include "scenario/editor_driver.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "ui/look.h"
#include "ui/widget_contract.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

long long steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int edit(grhw::Editor &editor)
{
    editor.begin(std::nullopt);
    grhw::scenario::EditorDriver driver(editor.document());
    driver.clickMap(1500, 2000, Qt::LeftButton, Qt::NoModifier);
    driver.clickMap(3000, 4500, Qt::LeftButton, Qt::NoModifier);
    driver.clickButton(QString::fromLatin1(grhw::kNextButtonName));
    std::printf("placed %lld\n", steadyMilliseconds());
    std::fflush(stdout);
    for (long long action = 1;; ++action) {
        if (action % 20 == 0) {
            driver.clickButton(QString::fromLatin1(grhw::kPrevButtonName));
            driver.clickButton(QString::fromLatin1(grhw::kNextButtonName));
        } else if (action % 7 == 0) {
            driver.backspace(grhw::Field::Rank, 2, 1);
        } else {
            driver.type(grhw::Field::Rank, 2, QStringLiteral("1"));
        }
        QCoreApplication::processEvents();
        std::printf("done %lld %lld\n", action, steadyMilliseconds());
        std::fflush(stdout);
    }
}

int look(grhw::Editor &editor, grhw::testing::ScriptedQuestionPort &questions)
{
    questions.answer(grhw::Answer::Restore);
    editor.begin(std::nullopt);
    for (const std::string &question : questions.questions) {
        std::cout << "question " << question << "\n";
    }
    if (questions.questions.empty()) {
        std::cout << "nothing\n";
        return 0;
    }
    std::cout << "rank " << editor.document().level().field(2, grhw::Field::Rank) << "\n"
              << "unsaved " << editor.document().isUnsaved() << "\n";
    // The restored file stays for the next look: this editor ends as a crash would.
    editor.document().abandonRecovery();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "edit" && mode != "look") {
        std::cerr << "usage: grhw-test-editing-child edit|look\n";
        return 2;
    }
    QApplication app(argc, argv);
    grhw::setUpApplicationLook();
    grhw::testing::RecordingMessagePort messages;
    grhw::testing::ScriptedFileDialogPort dialogs;
    grhw::testing::ScriptedQuestionPort questions;
    grhw::testing::MemoryRecentFilesStore recentFiles;
    grhw::Editor editor(messages, dialogs, questions, recentFiles, [] {});
    editor.show();
    return mode == "edit" ? edit(editor) : look(editor, questions);
}
