#include "level_findings.h"

#include "levelfile/level_commands.h"
#include "levelfile/level_file_writer.h"
#include "model/edit_rules.h"

#include <algorithm>

namespace grhw {
namespace {

constexpr std::size_t kItemsPerEntry = 6; // five fields and the separator

// Built by appending: GCC 12 at -O3 takes "\"" + std::string(text) for an overlapping copy.
std::string inQuotes(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string counted(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

class LevelChecker
{
public:
    LevelChecker(const std::string &path, const LevelFileItems &read)
        : path_(path), read_(read), entries_(entriesOf(read.items))
    {
    }

    std::vector<Finding> findings() &&
    {
        checkEditRules();
        checkSaving();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        return std::move(findings_);
    }

private:
    static std::vector<FieldTexts> entriesOf(const std::vector<std::string> &items)
    {
        const int count = countEntries(items).entries;
        std::vector<FieldTexts> entries(static_cast<std::size_t>(count));
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            for (std::size_t field = 0; field < kFieldsInFileOrder.size(); ++field) {
                entries[entry][fieldIndex(kFieldsInFileOrder[field])] =
                    items[entry * kItemsPerEntry + field];
            }
        }
        return entries;
    }

    const std::string &textOf(int entry, Field field) const
    {
        return entries_[static_cast<std::size_t>(entry - 1)][fieldIndex(field)];
    }

    void fieldFinding(int entry, Field field, std::string message)
    {
        // An entry's items are its fields in file order, the order of Field itself.
        const std::size_t item =
            static_cast<std::size_t>(entry - 1) * kItemsPerEntry + fieldIndex(field);
        findings_.push_back({path_, read_.lines[item], Severity::Error, entry,
                             std::string(fieldLabel(field)), textOf(entry, field),
                             std::move(message)});
    }

    // Every text as it stands, also where Open runs no rule on it because the text equals the
    // one its new field group copied from entry 1.
    void checkEditRules()
    {
        const std::string &playerTeam = entries_.front()[fieldIndex(Field::Team)];
        for (int entry = 1; entry <= static_cast<int>(entries_.size()); ++entry) {
            for (const Field field : kFieldsInFileOrder) {
                const std::string &text = textOf(entry, field);
                const std::optional<RuleFinding> finding =
                    editRuleFinding(entry, field, text, playerTeam);
                if (!finding) {
                    continue;
                }
                std::string message(finding->message);
                if (finding->correction) {
                    message += " (" + inQuotes(text) + " would become " +
                               inQuotes(*finding->correction) + ")";
                }
                fieldFinding(entry, field, std::move(message));
            }
        }
    }

    // What Save would refuse once the level is open.
    void checkSaving()
    {
        if (entries_.size() < 2) {
            findings_.push_back({path_, read_.lines.front(), Severity::Error, 0, {}, std::nullopt,
                                 "the level holds " +
                                     counted(static_cast<int>(entries_.size()), "entry",
                                             "entries") +
                                     "; a level needs the Player and at least one more"});
        }
        // Save names the first text it refuses; each one named is set aside to find the next.
        std::vector<FieldTexts> remaining = entries_;
        while (const std::optional<UnreadableText> text = findUnreadableText(remaining)) {
            fieldFinding(text->entry, text->field,
                         "Save refuses it: the text " +
                             std::string(unreadableTextConsequence(text->reason)));
            remaining[static_cast<std::size_t>(text->entry - 1)][fieldIndex(text->field)].clear();
        }
    }

    const std::string &path_;
    const LevelFileItems &read_;
    const std::vector<FieldTexts> entries_;
    std::vector<Finding> findings_;
};

} // namespace

std::string_view severityWord(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    return "error";
}

std::vector<Finding> levelFindings(const std::string &path, const LevelFileItems &read)
{
    const auto fileWide = [&](Severity severity, std::string message) {
        return Finding{path, 1, severity, 0, {}, std::nullopt, std::move(message)};
    };
    if (read.error) {
        return {fileWide(Severity::Error, "cannot be opened: " + read.error->reason)};
    }
    if (const std::optional<std::string> refusal = itemsRefusal(read.items)) {
        return {fileWide(Severity::Error, "cannot be opened: " + *refusal)};
    }
    std::vector<Finding> findings;
    if (read.readAsLatin1) {
        findings.push_back(fileWide(
            Severity::Warning, "holds bytes that are not UTF-8 text, so it is read as Latin-1"));
    }
    std::vector<Finding> texts = LevelChecker(path, read).findings();
    findings.insert(findings.end(), std::make_move_iterator(texts.begin()),
                    std::make_move_iterator(texts.end()));
    return findings;
}

} // namespace grhw
