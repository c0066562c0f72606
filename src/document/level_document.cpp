#include "level_document.h"

#include "levelfile/level_commands.h"
#include "model/menu_commands.h"
#include "model/ports.h"

#include <utility>

namespace grhw {

class LevelDocument::ActionScope
{
public:
    explicit ActionScope(LevelDocument &document) : document_(document), entered_(!document.busy_)
    {
        document_.busy_ = true;
    }
    ~ActionScope()
    {
        if (entered_) {
            document_.busy_ = false;
        }
    }
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

    // False when another action was already under way: this one must not run.
    bool entered() const { return entered_; }

private:
    LevelDocument &document_;
    bool entered_;
};

LevelDocument::LevelDocument(MessagePort &messages, QObject *parent)
    : QObject(parent), level_(messages), history_(level_)
{
    history_.addObserver(this);
}

LevelDocument::~LevelDocument()
{
    history_.removeObserver(this);
}

bool LevelDocument::perform(std::string_view label, const Action &action)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.recordStep(label, [&] { action(level_); });
    return true;
}

bool LevelDocument::editField(int entry, Field field, const std::string &text)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.editField(entry, field, text);
    return true;
}

bool LevelDocument::interact(const Action &action)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.endEditRun();
    if (action) {
        action(level_);
    }
    return true;
}

bool LevelDocument::undo()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.undo();
    return true;
}

bool LevelDocument::redo()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.redo();
    return true;
}

bool LevelDocument::newLevel()
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.recordStep(stepLabels::kNew, [this] { grhw::newLevel(level_); });
    setFilePath({});
    return true;
}

bool LevelDocument::save(FileDialogPort &dialogs)
{
    const ActionScope scope(*this);
    return scope.entered() && saveNow(dialogs);
}

bool LevelDocument::saveNow(FileDialogPort &dialogs)
{
    history_.endEditRun();
    const std::optional<std::string> written = saveLevel(level_, dialogs);
    if (!written) {
        return false;
    }
    history_.markSaved();
    setFilePath(*written);
    emit fileOpenedOrSaved(*written);
    return true;
}

bool LevelDocument::openAsStep(const std::function<std::optional<std::string>()> &open)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    std::optional<std::string> opened;
    history_.recordStep(stepLabels::kOpen, [&] { opened = open(); });
    if (!opened) {
        return false;
    }
    history_.markSaved();
    setFilePath(*opened);
    emit fileOpenedOrSaved(*opened);
    return true;
}

bool LevelDocument::open(FileDialogPort &dialogs)
{
    return openAsStep([&] { return openLevel(level_, dialogs); });
}

bool LevelDocument::openFile(const std::string &path)
{
    return openAsStep([&]() -> std::optional<std::string> {
        if (!openLevelFile(level_, path)) {
            return std::nullopt;
        }
        return path;
    });
}

RecentOpenResult LevelDocument::openRecentFile(const std::string &path)
{
    RecentOpenResult result = RecentOpenResult::Refused;
    openAsStep([&]() -> std::optional<std::string> {
        result = openRecentLevelFile(level_, path);
        if (result != RecentOpenResult::Opened) {
            return std::nullopt;
        }
        return path;
    });
    return result;
}

bool LevelDocument::mayClose(FileDialogPort &dialogs, QuestionPort &questions)
{
    const ActionScope scope(*this);
    if (!scope.entered()) {
        return false;
    }
    history_.endEditRun();
    if (!history_.isUnsaved()) {
        return true;
    }
    switch (questions.askToSave(std::string(messages::kSaveBeforeClosing))) {
    case SaveChoice::Save:
        return saveNow(dialogs);
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    }
    return false;
}

void LevelDocument::setFilePath(std::string path)
{
    if (path != filePath_) {
        filePath_ = std::move(path);
        emit filePathChanged();
    }
}

void LevelDocument::historyChanged()
{
    const bool unsaved = history_.isUnsaved();
    if (unsaved != unsavedShown_) {
        unsavedShown_ = unsaved;
        emit unsavedChanged(unsaved);
    }
}

} // namespace grhw
