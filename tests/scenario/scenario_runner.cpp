/*
 * Plays a script against a live editor and gathers what happens into a transcript of text lines.
 * Each command line is split into a name and a rest; the name picks a handler from a table, and
 * the handler reads its arguments from the rest before it works the editor through the driver,
 * queues a reply for a later box, or touches a file. Handlers and the ports' callbacks append to
 * one transcript, so its lines stand in the order things happened. A reply has to be queued before
 * the command that brings its box up. A mistake in the script travels as ScriptError and leaves
 * with the number of its command.
 */
#include "scenario/scenario_runner.h"

#include "app/editor.h"
#include "app/settings_recent_files.h"
#include "scenario/editor_driver.h"
#include "scenario/scenario_text.h"
#include "scenario/script_error.h"

#include "model/grid.h"
#include "model/ports.h"
#include "support/fake_ports.h"
#include "ui/widget_contract.h"

#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace grhw::scenario {
namespace {

using testing::RecordingMessagePort;
using testing::ScriptedFileDialogPort;
using testing::ScriptedQuestionPort;

using Transcript = std::vector<std::string>;

// The words of the `answer` command and of the transcript's question lines: each button's
// caption in lower case.
constexpr std::array<Answer, 9> kAnswers = {Answer::Save,    Answer::Discard, Answer::Cancel,
                                            Answer::Reload,  Answer::Ignore,  Answer::Replace,
                                            Answer::Restore, Answer::Later,   Answer::Rename};

// Used in both directions: the `answer` command compares the script's word with it, and question
// lines are written with it, so the two spellings cannot drift apart.
std::string answerWord(Answer answer)
{
    // ASCII's lower case, whatever the locale: a Turkish one lowers "I" to no "i" at all.
    std::string word(answerCaption(answer));
    // Only A to Z change, 'R' (82) becoming 82 - 65 + 97 = 114, 'r'; other bytes stay as they are.
    std::transform(word.begin(), word.end(), word.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return word;
}

// The arguments after a command's name: words, each ended by one space, and at most one TEXT,
// the rest of the line.
class Arguments
{
public:
    // Keeps a view and no copy, so the command's line must outlive this object.
    explicit Arguments(std::string_view rest) : rest_(rest) {}

    // Takes the next word off the front; `what` only names it in the error. From "12 34" the first
    // call gives "12" and leaves "34", the second gives "34" and leaves nothing. Two spaces in a
    // row make an empty word, which counts as missing.
    std::string_view word(const char *what)
    {
        const std::size_t space = rest_.find(' ');
        const std::string_view found = rest_.substr(0, space);
        // The last word has no space after it: npos + 1 would wrap round to 0 and hand out the
        // same word again without end.
        rest_ = space == std::string_view::npos ? std::string_view() : rest_.substr(space + 1);
        if (found.empty()) {
            throw ScriptError{std::string("missing ") + what};
        }
        return found;
    }

    bool empty() const { return rest_.empty(); }

    // Keeps the spaces inside and leaves nothing behind. The result may be empty; a command that
    // needs some text has to check that itself.
    std::string_view text()
    {
        const std::string_view all = rest_;
        rest_ = {};
        return all;
    }

    // Called before a handler acts, so that a line with a word too many fails without having
    // touched the editor.
    void end() const
    {
        if (!rest_.empty()) {
            throw ScriptError{"unexpected \"" + std::string(rest_) + "\" at the end"};
        }
    }

private:
    std::string_view rest_;
};

// from_chars ignores the locale, so the decimal sign is a point on every system; it takes neither
// a leading space nor a plus sign.
double number(std::string_view word, const char *what)
{
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, or "12x" would pass as 12. from_chars also reads "inf" and
    // "nan", which are no positions, hence the test for a finite value.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        throw ScriptError{std::string(what) + " \"" + std::string(word) + "\" is not a number"};
    }
    return value;
}

// "1.5" fails because reading stops at the point, and a value too large for int fails through the
// error code. Negative numbers pass, so a command with a narrower range has to test it.
int wholeNumber(std::string_view word, const char *what)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        throw ScriptError{std::string(what) + " \"" + std::string(word) +
                          "\" is not a whole number"};
    }
    return value;
}

// The match is exact, upper and lower case included. The names in the error message are written
// out by hand and have to follow kFieldsInFileOrder.
Field fieldOfWord(std::string_view word)
{
    for (const Field field : kFieldsInFileOrder) {
        if (word == fieldName(field)) {
            return field;
        }
    }
    throw ScriptError{"unknown field \"" + std::string(word) +
                      "\" (CType, Rank, Team, XPOS or ZPOS)"};
}

// A TEXT that is typed, pasted or a path: its bytes read as UTF-8.
QString typedText(std::string_view text)
{
    // Decoded first, then read as UTF-8, so a character may also be put together from decoded
    // bytes. The length goes along, so a zero byte does not cut the text short.
    const std::string bytes = decodeText(text);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// click tests for the same three words before it calls this; a new button word has to be added
// there too, or it would be taken for a modifier.
Qt::MouseButton mouseButton(std::string_view word)
{
    if (word == "left") {
        return Qt::LeftButton;
    }
    if (word == "right") {
        return Qt::RightButton;
    }
    if (word == "middle") {
        return Qt::MiddleButton;
    }
    throw ScriptError{"unknown mouse button \"" + std::string(word) + "\" (left, right or middle)"};
}

// One word gives one modifier; there is no way to ask for both at once.
Qt::KeyboardModifiers modifierOfWord(std::string_view word)
{
    if (word == "ctrl") {
        return Qt::ControlModifier;
    }
    if (word == "shift") {
        return Qt::ShiftModifier;
    }
    throw ScriptError{"unknown modifier \"" + std::string(word) + "\" (ctrl or shift)"};
}

// "Open Recent N": the number N, or nothing for another caption.
std::optional<int> recentFileNumber(std::string_view caption)
{
    // The space at the end belongs to the prefix: "Open Recent 2" gives 2, while a bare "Open
    // Recent" is not matched here and ends as an unknown menu item. Whether item 2 exists is left
    // to the driver.
    constexpr std::string_view kPrefix = "Open Recent ";
    if (!caption.starts_with(kPrefix)) {
        return std::nullopt;
    }
    return wholeNumber(caption.substr(kPrefix.size()), "Open Recent's item number");
}

// The Levels panel's buttons, which `menu` clicks too.
std::optional<QString> levelsButton(std::string_view caption)
{
    // The keys view string literals, which live as long as the program, so the map may stay
    // static.
    static const std::map<std::string_view, const char *> kButtons = {
        {"Close Gaps", kCloseGapsButtonName},
        {"Move Up", kMoveUpButtonName},
        {"Move Down", kMoveDownButtonName}};
    const auto found = kButtons.find(caption);
    if (found == kButtons.end()) {
        return std::nullopt;
    }
    return QString::fromLatin1(found->second);
}

// Turns a caption, matched exactly, into the object name the driver finds the item by. The list in
// the error message is kept by hand and also names the captions that menu handles before it comes
// here.
QString menuItem(std::string_view caption)
{
    static const std::map<std::string_view, const char *> kItems = {
        {"New", kNewMenuItemName},
        {"Save", kSaveMenuItemName},
        {"Open", kOpenMenuItemName},
        {"Close", kCloseMenuItemName},
        {"Undo", kUndoMenuItemName},
        {"Redo", kRedoMenuItemName},
        {"Delete Entry", kDeleteEntryMenuItemName},
        {"Cut", kCutMenuItemName},
        {"Copy", kCopyMenuItemName},
        {"Paste", kPasteMenuItemName},
        {"Duplicate", kDuplicateMenuItemName},
        {"Select All", kSelectAllMenuItemName},
        {"Zoom In", kZoomInMenuItemName},
        {"Zoom Out", kZoomOutMenuItemName},
        {"Fit Map", kFitMapMenuItemName},
        {"Actual Size", kActualSizeMenuItemName},
        {"Show Grid", kShowGridMenuItemName},
        {"Snap to Grid", kSnapToGridMenuItemName},
        {"History", kHistoryMenuItemName},
        {"Problems", kProblemsMenuItemName},
        {"Levels", kLevelsMenuItemName},
        {"Open Folder", kOpenFolderMenuItemName},
        {"About", kAboutMenuItemName},
        {"Help Me!", kHelpMenuItemName}};
    constexpr std::string_view kGridSize = "Grid Size ";
    if (caption.starts_with(kGridSize)) {
        const std::string_view size = caption.substr(kGridSize.size());
        // Compared as text, not as a number, so "Grid Size 300" matches but "Grid Size 0300" does
        // not.
        for (const int each : kGridSizes) {
            if (size == std::to_string(each)) {
                return gridSizeMenuItemName(each);
            }
        }
    }
    // A grid size that is not offered comes here as well, is not in the table and raises the same
    // error.
    const auto found = kItems.find(caption);
    if (found == kItems.end()) {
        throw ScriptError{"no menu item \"" + std::string(caption) +
                          "\" (New, Save, Open, Open Recent N, Open Folder, Close, Undo, Redo, "
                          "Delete Entry, Cut, Copy, Paste, Duplicate, Select All, Zoom In, Zoom "
                          "Out, Fit Map, Actual Size, Show Grid, Snap to Grid, Grid Size 150, "
                          "300, 600 or 1500, Problems, Levels, History, Close Gaps, Move Up, "
                          "Move Down, About or Help Me!)"};
    }
    return QString::fromLatin1(found->second);
}

} // namespace

// The editor, its ports and the transcript of one run.
class ScenarioRunner::Session
{
public:
    // Every message box is closed with OK at once, every file dialog takes the next queued
    // answer (cancelled with none queued), every question box the next queued answer (with
    // none, the button that keeps things as they are); each is written as it happens.
    Session()
    {
        // The callbacks hold this session's address, so it must stay where it was made. They are
        // set before the editor starts, so that a box shown during the start is written down too.
        messages_.whenShown = [this](const std::string &text) {
            transcript_.push_back("message " + quotedText(text));
        };
        dialogs_.whenAnswered = [this](const ScriptedFileDialogPort::Request &request) {
            // A request without an answer was cancelled, which reads differently from an empty
            // path: cancel against a quoted empty text.
            transcript_.push_back(
                "dialog " + quotedText(request.title) + " " + quotedText(request.filter) + " -> " +
                (request.answer ? quotedText(*request.answer) : std::string("cancel")));
        };
        questions_.whenAnswered = [this](const std::string &question, Answer given) {
            transcript_.push_back("question " + quotedText(question) + " -> " + answerWord(given));
        };
        startEditor(std::nullopt);
    }

    // Runs one command to its end: find the handler, check that it may run now, call it, report an
    // answer that did not fit, and take the editor down if the command ended it.
    void execute(std::string_view line)
    {
        const std::size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        // Only the one space after the name is dropped. In "type Rank 1  a" the two words take one
        // space each, and the text typed is " a", its leading space kept.
        Arguments arguments(space == std::string_view::npos ? std::string_view()
                                                            : line.substr(space + 1));
        // write and file need no editor and bring up no box, so they run outside the table and
        // skip the checks around it.
        if (name == "write") {
            write(arguments);
            return;
        }
        if (name == "file") {
            file(arguments);
            return;
        }
        // Looked up before the test for an ended program, so a misspelt name is reported as
        // unknown in either state.
        const auto command = commands().find(name);
        if (command == commands().end()) {
            throw ScriptError{"unknown command \"" + std::string(name) + "\""};
        }
        // These handlers can do without driver_ and editor_, which are null after the end; the
        // others in the table use one of them unchecked. A new command belongs here only if it
        // copes with both being null.
        static const std::set<std::string_view> kAfterTheEnd = {"remove", "settle", "answer",
                                                                "dialog", "start"};
        if (!editor_ && !kAfterTheEnd.contains(name)) {
            throw ScriptError{"the program has ended; only file, write, remove, settle, answer, "
                              "dialog and start may follow"};
        }
        command->second(*this, arguments);
        raiseMissedAnswer();
        // The end is announced by a callback that may run with the editor's own code still on the
        // stack, so the editor is destroyed only here, after the command has returned. The driver
        // goes first, because it refers to the editor's document.
        if (ended_) {
            driver_.reset();
            editor_.reset();
        }
    }

    Transcript &transcript() { return transcript_; }

private:
    // An answer naming a button its question box lacks is the script's error, raised once the
    // command that brought the box up has returned (the box was answered meanwhile as if
    // nothing were queued).
    void raiseMissedAnswer()
    {
        if (questions_.misses.empty()) {
            return;
        }
        // A copy, since the list it comes from is emptied on the next line. If several answers
        // missed, the first is the one reported.
        const ScriptedQuestionPort::Miss miss = questions_.misses.front();
        questions_.misses.clear();
        throw ScriptError{"the answer \"" + answerWord(miss.answer) +
                          "\" names no button of the question \"" + miss.question + "\""};
    }

    using Command = std::function<void(Session &, Arguments &)>;

    static const std::map<std::string_view, Command> &commands()
    {
        // std::function calls a member function pointer with the session as its object. The
        // lambdas serve handlers that need something more, such as a button's name or the driver's
        // method to call.
        static const std::map<std::string_view, Command> kCommands = {
            {"click", &Session::click},
            {"marker", &Session::marker},
            {"type", &Session::typeInto},
            {"replace", &Session::replace},
            {"clear", &Session::clear},
            {"backspace", &Session::backspace},
            {"paste", &Session::paste},
            {"option", &Session::option},
            {"picture", &Session::picture},
            {"next", [](Session &s, Arguments &a) { s.button(a, kNextButtonName); }},
            {"prev", [](Session &s, Arguments &a) { s.button(a, kPrevButtonName); }},
            {"menu", &Session::menu},
            {"dialog", &Session::dialog},
            {"state", &Session::state},
            {"drag", &Session::drag},
            {"key", &Session::key},
            {"answer", &Session::answer},
            {"history", &Session::history},
            {"resize", &Session::resize},
            {"wheel", &Session::wheel},
            {"pan", &Session::pan},
            {"hover", &Session::hover},
            {"mapkey", &Session::mapKey},
            {"view", [](Session &s, Arguments &a) { s.writeLine(a, &EditorDriver::viewLine); }},
            {"status", [](Session &s, Arguments &a) { s.writeLine(a, &EditorDriver::statusLine); }},
            {"historylist", &Session::historyList},
            {"historyrow", &Session::historyRow},
            {"problems", &Session::problems},
            {"problem", &Session::problem},
            {"levels", &Session::levels},
            {"levelrow",
             [](Session &s, Arguments &a) { s.driver_->clickLevelRow(s.rowNumber(a)); }},
            {"openlevel",
             [](Session &s, Arguments &a) { s.driver_->doubleClickLevelRow(s.rowNumber(a)); }},
            {"remove", &Session::remove},
            {"settle", &Session::settle},
            {"crash", &Session::crash},
            {"start", &Session::start},
            {"titles", &Session::titles},
            {"cursor", [](Session &s, Arguments &a) { s.writeLine(a, &EditorDriver::cursorLine); }},
            {"box", &Session::box},
            {"selection",
             [](Session &s, Arguments &a) { s.writeLine(a, &EditorDriver::selectionLine); }},
            {"clipboard",
             [](Session &s, Arguments &a) { s.writeLine(a, &EditorDriver::clipboardLine); }},
            {"setclipboard",
             [](Session &s, Arguments &a) { s.driver_->setClipboardText(typedText(a.text())); }},
        };
        return kCommands;
    }

    // A fresh editor, as a program starting with `file` on its command line.
    void startEditor(const std::optional<std::string> &file)
    {
        // Must be reset before the new editor runs: left true from the last one, it would make
        // execute destroy the new editor as soon as `start` returned, and would swallow its
        // "closed" line.
        ended_ = false;
        // The ports belong to the session and outlast the editor, so replies queued while no
        // editor runs are there for the next one.
        editor_ = std::make_unique<Editor>(messages_, dialogs_, questions_, recentFiles_,
                                           [this] { endProgram(); });
        // Tied to this editor's document, so each new editor needs a new driver.
        driver_ = std::make_unique<EditorDriver>(editor_->document());
        editor_->show();
        editor_->begin(file);
    }

    void start(Arguments &arguments)
    {
        // A second editor beside the first would leave two sets of windows with the same object
        // names, by which the driver finds them.
        if (editor_) {
            throw ScriptError{"the editor is running; start follows only closed or crashed"};
        }
        std::optional<std::string> file;
        // No text means a start without a file, as when the session begins.
        if (!arguments.empty()) {
            file = typedText(arguments.text()).toStdString();
        }
        startEditor(file);
    }

    void crash(Arguments &arguments)
    {
        arguments.end();
        // What the system leaves of a dead process: the files it wrote, no lock, no window.
        editor_->document().abandonRecovery();
        // ended_ is not set here: execute then has nothing left to take down, and later commands
        // are judged by editor_ being null.
        driver_.reset();
        editor_.reset();
        transcript_.push_back("crashed");
    }

    // Until the watchers have reported what the system told them and the background writes
    // are done, two seconds at most.
    void settle(Arguments &arguments)
    {
        arguments.end();
        using Clock = std::chrono::steady_clock;
        constexpr std::chrono::milliseconds kStep(20);
        // Taken before the first wait, so those 60 ms count towards the two seconds. Running out
        // of time is no error; the script just goes on.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
        // The system's notes of a change reach a watcher within moments; they are waited for
        // first, so the watcher's own wait for quiet can be seen.
        QTest::qWait(3 * static_cast<int>(kStep.count()));
        // settle may follow the program's end; with no document to ask, only the first wait takes
        // place.
        while (editor_ && Clock::now() < deadline) {
            LevelDocument &document = editor_->document();
            // Waiting for the writes takes time of its own, so the file changes are asked about
            // again afterwards: one noticed meanwhile keeps the loop going.
            if (!document.hasPendingFileChange() && document.waitForRecoveryWrites(kStep) &&
                !document.hasPendingFileChange()) {
                break;
            }
            // qWait lets Qt's event loop run, which watchers and timers depend on; a plain sleep
            // would hold them up.
            QTest::qWait(static_cast<int>(kStep.count()));
        }
    }

    void remove(Arguments &arguments)
    {
        const std::string name(arguments.text());
        std::error_code error;
        // With an error code given, remove does not throw. It returns false both for a file that
        // is not there and for one that cannot be removed, and the script gets the same error for
        // both.
        if (name.empty() || !std::filesystem::remove(name, error)) {
            throw ScriptError{"there is no file \"" + name + "\" to remove"};
        }
    }

    void titles(Arguments &arguments)
    {
        arguments.end();
        transcript_.push_back(driver_->titlesLine());
    }

    void endProgram()
    {
        // A repeated call changes nothing, so one run of the editor writes "closed" once at most.
        if (!ended_) {
            ended_ = true;
            transcript_.push_back("closed");
        }
    }

    // BUTTON and MODIFIER, each at most once, in either order.
    void click(Arguments &arguments)
    {
        const double x = number(arguments.word("X"), "X");
        const double y = number(arguments.word("Y"), "Y");
        // Empty means not given yet, which is how a second button or modifier is told from the
        // first.
        std::optional<Qt::MouseButton> button;
        std::optional<Qt::KeyboardModifiers> modifiers;
        while (!arguments.empty()) {
            const std::string_view word = arguments.word("button or modifier");
            // In "click 10 20 ctrl right", ctrl is no button and becomes the modifier, then right
            // becomes the button. After "left", a second button word is tried as a modifier and
            // refused there; after "ctrl", a second modifier reaches the last branch.
            if (!button && (word == "left" || word == "right" || word == "middle")) {
                button = mouseButton(word);
            } else if (!modifiers) {
                modifiers = modifierOfWord(word);
            } else {
                throw ScriptError{"unexpected \"" + std::string(word) +
                                  "\" (one button and one modifier at most)"};
            }
        }
        driver_->clickMap(x, y, button.value_or(Qt::LeftButton),
                          modifiers.value_or(Qt::NoModifier));
    }

    // Reads the last word a command may have, so it also checks the line's end. Callers use it
    // inside the driver call's argument list, where it still runs before the driver does.
    static Qt::KeyboardModifiers optionalModifier(Arguments &arguments)
    {
        const Qt::KeyboardModifiers modifiers =
            arguments.empty() ? Qt::NoModifier : modifierOfWord(arguments.word("modifier"));
        arguments.end();
        return modifiers;
    }

    void box(Arguments &arguments)
    {
        // Read one by one into variables: C++ does not fix the order in which a call's arguments
        // are evaluated, so word() calls inside the drawBox call could swap the coordinates.
        const double x1 = number(arguments.word("X1"), "X1");
        const double y1 = number(arguments.word("Y1"), "Y1");
        const double x2 = number(arguments.word("X2"), "X2");
        const double y2 = number(arguments.word("Y2"), "Y2");
        driver_->drawBox(x1, y1, x2, y2, optionalModifier(arguments));
    }

    void drag(Arguments &arguments)
    {
        const int entry = wholeNumber(arguments.word("marker number"), "marker number");
        const double x = number(arguments.word("X"), "X");
        const double y = number(arguments.word("Y"), "Y");
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (!arguments.empty()) {
            const std::string_view word = arguments.word("modifier");
            // Narrower than the other commands: ctrl is the one modifier a drag takes, so
            // modifierOfWord, which would let shift through, is not used.
            if (word != "ctrl") {
                throw ScriptError{"unknown modifier \"" + std::string(word) + "\" (ctrl)"};
            }
            modifiers = Qt::ControlModifier;
        }
        arguments.end();
        driver_->dragMarker(entry, x, y, modifiers);
    }

    static QString keySequence(Arguments &arguments)
    {
        // Taken to the end of the line and not passed through decodeText, so the driver gets the
        // characters just as the script has them.
        const std::string_view sequence = arguments.text();
        if (sequence.empty()) {
            throw ScriptError{"missing key sequence"};
        }
        return QString::fromUtf8(sequence.data(), static_cast<qsizetype>(sequence.size()));
    }

    void key(Arguments &arguments) { driver_->pressKeys(keySequence(arguments)); }

    void mapKey(Arguments &arguments) { driver_->pressMapKeys(keySequence(arguments)); }

    void resize(Arguments &arguments)
    {
        const int width = wholeNumber(arguments.word("W"), "W");
        const int height = wholeNumber(arguments.word("H"), "H");
        arguments.end();
        // wholeNumber lets zero and negative numbers through, so the range is tested here, before
        // the window is touched.
        if (width <= 0 || height <= 0) {
            throw ScriptError{"a window size must be positive"};
        }
        driver_->resizeMap(width, height);
    }

    void wheel(Arguments &arguments)
    {
        const double x = number(arguments.word("X"), "X");
        const double y = number(arguments.word("Y"), "Y");
        // May be negative, for turning the other way.
        const int steps = wholeNumber(arguments.word("STEPS"), "STEPS");
        driver_->turnWheel(x, y, steps, optionalModifier(arguments));
    }

    void pan(Arguments &arguments)
    {
        const double dx = number(arguments.word("DX"), "DX");
        const double dy = number(arguments.word("DY"), "DY");
        arguments.end();
        driver_->pan(dx, dy);
    }

    void hover(Arguments &arguments)
    {
        const double x = number(arguments.word("X"), "X");
        const double y = number(arguments.word("Y"), "Y");
        arguments.end();
        driver_->hover(x, y);
    }

    // Serves the commands that write one line and take no arguments; `line` is the driver's method
    // that makes it.
    void writeLine(Arguments &arguments, std::string (EditorDriver::*line)() const)
    {
        arguments.end();
        // unique_ptr has no ->* operator, so the driver is dereferenced first.
        transcript_.push_back(((*driver_).*line)());
    }

    void problems(Arguments &arguments)
    {
        arguments.end();
        const Transcript lines = driver_->problemLines();
        transcript_.insert(transcript_.end(), lines.begin(), lines.end());
    }

    void problem(Arguments &arguments)
    {
        // Whether such a row exists is for the driver to say.
        const int row = wholeNumber(arguments.word("row number"), "row number");
        arguments.end();
        driver_->chooseProblem(row);
    }

    void answer(Arguments &arguments)
    {
        const std::string_view word = arguments.word("answer");
        arguments.end();
        const auto found = std::find_if(kAnswers.begin(), kAnswers.end(), [word](Answer answer) {
            return answerWord(answer) == word;
        });
        if (found == kAnswers.end()) {
            throw ScriptError{"unknown answer \"" + std::string(word) +
                              "\" (save, discard, cancel, reload, ignore, replace, restore, "
                              "later or rename)"};
        }
        // Only queued. Whether the question has this button shows when a box comes up, perhaps
        // several commands later; raiseMissedAnswer then fails the command that brought it up.
        questions_.answer(*found);
    }

    void history(Arguments &arguments)
    {
        arguments.end();
        transcript_.push_back(driver_->historyLine());
    }

    void historyList(Arguments &arguments)
    {
        arguments.end();
        const Transcript lines = driver_->historyListLines();
        transcript_.insert(transcript_.end(), lines.begin(), lines.end());
    }

    void historyRow(Arguments &arguments)
    {
        const int row = wholeNumber(arguments.word("row number"), "row number");
        arguments.end();
        driver_->clickHistoryRow(row);
    }

    void marker(Arguments &arguments)
    {
        const int entry = wholeNumber(arguments.word("marker number"), "marker number");
        driver_->clickMarker(entry, optionalModifier(arguments));
    }

    // FIELD I, then TEXT.
    std::pair<Field, int> fieldOf(Arguments &arguments)
    {
        const Field field = fieldOfWord(arguments.word("FIELD"));
        const int entry = wholeNumber(arguments.word("entry number"), "entry number");
        // What follows is left in `arguments`: the caller reads a text or a count from it, or
        // checks that nothing is there.
        return {field, entry};
    }

    void typeInto(Arguments &arguments)
    {
        const auto [field, entry] = fieldOf(arguments);
        // fieldOf has to come first, as it takes its two words off the front; the text is what
        // remains and may be empty.
        driver_->type(field, entry, typedText(arguments.text()));
    }

    void replace(Arguments &arguments)
    {
        const auto [field, entry] = fieldOf(arguments);
        driver_->replace(field, entry, typedText(arguments.text()));
    }

    void paste(Arguments &arguments)
    {
        const auto [field, entry] = fieldOf(arguments);
        driver_->paste(field, entry, typedText(arguments.text()));
    }

    void clear(Arguments &arguments)
    {
        const auto [field, entry] = fieldOf(arguments);
        arguments.end();
        driver_->clear(field, entry);
    }

    void backspace(Arguments &arguments)
    {
        const auto [field, entry] = fieldOf(arguments);
        // Without a number it is one keystroke. Zero is allowed and passed on; a negative count is
        // refused below.
        const int count = arguments.empty() ? 1 : wholeNumber(arguments.word("N"), "N");
        arguments.end();
        if (count < 0) {
            throw ScriptError{"a negative number of keystrokes"};
        }
        driver_->backspace(field, entry, count);
    }

    void option(Arguments &arguments)
    {
        const std::string_view name = arguments.word("option");
        arguments.end();
        // The word is not checked here; the driver decides whether there is such an option.
        driver_->clickOption(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }

    void picture(Arguments &arguments)
    {
        const int number = wholeNumber(arguments.word("picture number"), "picture number");
        arguments.end();
        if (number < 1 || number > 3) {
            throw ScriptError{"no palette picture " + std::to_string(number) + " (1, 2 or 3)"};
        }
        driver_->clickPicture(number);
    }

    void button(Arguments &arguments, const char *name)
    {
        arguments.end();
        driver_->clickButton(QString::fromLatin1(name));
    }

    void menu(Arguments &arguments)
    {
        // Captions contain spaces, so the whole rest of the line is the caption.
        const std::string_view caption = arguments.text();
        if (const std::optional<int> number = recentFileNumber(caption)) {
            driver_->clickRecentFile(*number);
            return;
        }
        // The order matters: menuItem raises an error for what it does not know, so recent files
        // and panel buttons have to be tried before it.
        if (const std::optional<QString> button = levelsButton(caption)) {
            driver_->clickLevelsButton(*button);
        } else {
            driver_->clickMenu(menuItem(caption));
        }
    }

    void levels(Arguments &arguments)
    {
        arguments.end();
        const Transcript lines = driver_->levelLines();
        transcript_.insert(transcript_.end(), lines.begin(), lines.end());
    }

    int rowNumber(Arguments &arguments)
    {
        // Shared by levelrow and openlevel, which differ only in a click or a double click.
        const int row = wholeNumber(arguments.word("row number"), "row number");
        arguments.end();
        return row;
    }

    void dialog(Arguments &arguments)
    {
        const std::string_view answer = arguments.text();
        // Compared before decoding, so the bare word cancel means the button; a file of that name
        // needs a longer path. The reply waits in the queue, and its transcript line is written
        // when a dialog takes it.
        if (answer == "cancel") {
            dialogs_.answerCancel();
        } else {
            dialogs_.answer(typedText(answer).toStdString());
        }
    }

    void state(Arguments &arguments)
    {
        arguments.end();
        const Transcript lines = driver_->state();
        transcript_.insert(transcript_.end(), lines.begin(), lines.end());
    }

    void write(Arguments &arguments)
    {
        // The name ends at the first space, so it cannot contain one; the rest of the line is the
        // content and may be empty.
        const std::string name(arguments.word("file name"));
        const std::string content = decodeText(arguments.text());
        // Binary, so that line ends reach the file just as the script gives them; an existing file
        // is replaced.
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // A failed open leaves the stream failed, and the write does not clear that, so one test
        // covers both.
        if (!out) {
            throw ScriptError{"file \"" + name + "\" cannot be written"};
        }
    }

    void file(Arguments &arguments)
    {
        const std::string name(arguments.text());
        if (name.empty()) {
            throw ScriptError{"missing file name"};
        }
        std::error_code error;
        // A missing file is a result and not an error, so a script can show that nothing was
        // written. With an error code given, the test does not throw; a folder reads as missing
        // too.
        if (!std::filesystem::is_regular_file(name, error)) {
            transcript_.push_back("file " + quotedText(name) + " missing");
            return;
        }
        std::ifstream in(name, std::ios::binary);
        // The parentheses around the first iterator keep C++ from reading this line as the
        // declaration of a function.
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        transcript_.push_back("file " + quotedText(name) + " \"" + escapedFileContent(content) +
                              "\"");
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // driver goes before the editor, the editor before the ports it uses, and the transcript the
    // callbacks write to goes last.
    Transcript transcript_;
    RecordingMessagePort messages_;
    ScriptedFileDialogPort dialogs_;
    ScriptedQuestionPort questions_;
    SettingsRecentFilesStore recentFiles_; // in the runner's own configuration folder
    // Set when the editor reports its end, and acted on once the running command has returned; in
    // between, editor_ still exists.
    bool ended_ = false;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<EditorDriver> driver_;
};

// The session starts the editor at once, so Qt's application object has to exist before a runner
// is made.
ScenarioRunner::ScenarioRunner() : session_(std::make_unique<Session>()) {}

// Defined here because unique_ptr can destroy a Session only where the class is complete.
ScenarioRunner::~ScenarioRunner() = default;

// Stops at the first command that fails, and the transcript so far is then not returned. A second
// call goes on with the same session: its commands meet the editor as the first call left it, and
// the result holds the earlier lines as well.
std::vector<std::string> ScenarioRunner::run(const Script &script)
{
    for (const CommandLine &command : script.commands) {
        try {
            session_->execute(command.text);
        } catch (const ScriptError &error) {
            // Only here is the command's number known; the code that raises a ScriptError gives
            // just the reason.
            throw ScriptFailure{command.number, error.why};
        }
    }
    return session_->transcript();
}

} // namespace grhw::scenario
