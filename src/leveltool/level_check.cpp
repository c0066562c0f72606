#include "leveltool/level_check.h"

#include "levels/level_folder.h"
#include "levels/message_text.h"

#include "files/system_reason.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

namespace grhw {
namespace {

// The folder as the user named it, without the slashes at its end, so that its files read
// "levels/001.txt" for "levels/".
std::string folderShown(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// One level to read: a file, or standard input.
struct LevelSource
{
    std::string path; // as the report names it
    bool standardInput = false;
};

// The report in the making: each file's findings wait in its place until every level is read.
struct PendingFile
{
    CheckedFile file;
    std::optional<std::size_t> source;      // the level read for it, if it is one
    std::vector<Finding> numberingFindings; // its folder's numbering, where it shows
};

struct Plan
{
    std::vector<PendingFile> files;
    std::vector<LevelSource> sources;
    std::vector<Finding> folderFindings;          // in the order of the files they follow
    std::vector<std::size_t> folderFindingsAfter; // how many files come before each
    std::vector<std::string> pathErrors;
};

Finding numberingFinding(const std::string &path, std::string message)
{
    return {path, 1, Severity::Error, 0, {}, std::nullopt, std::move(message)};
}

// The numbering the game needs, from 001 on without gaps, one file a number: each problem on
// the file where it shows. `numbered` holds each number's files (indices into plan.files) in
// name order.
void checkNumbering(const std::string &folder,
                    const std::map<int, std::vector<std::size_t>> &numbered, Plan &plan)
{
    const auto onFile = [&plan](std::size_t file, std::string message) {
        PendingFile &pending = plan.files[file];
        pending.numberingFindings.push_back(
            numberingFinding(pending.file.path, std::move(message)));
    };
    if (numbered.empty()) {
        plan.folderFindings.push_back(
            {folder,
             0,
             Severity::Error,
             0,
             {},
             std::nullopt,
             "no level 001; the game loads levels from 001 on, and there is none here"});
        plan.folderFindingsAfter.push_back(plan.files.size());
        return;
    }
    if (numbered.begin()->first != 1) {
        onFile(numbered.begin()->second.front(),
               "no level 001; the game loads levels from 001 on, and the lowest here is " +
                   levelNumberText(numbered.begin()->first));
    }
    std::optional<int> previous;
    for (const auto &[number, files] : numbered) {
        if (previous && number > *previous + 1) {
            const std::string missing = number == *previous + 2
                                            ? "no level " + levelNumberText(*previous + 1)
                                            : "no levels " + levelNumberText(*previous + 1) +
                                                  " to " + levelNumberText(number - 1);
            onFile(files.front(), missing + " between " + levelNumberText(*previous) + " and " +
                                      levelNumberText(number));
        }
        if (files.size() > 1) {
            std::string list;
            for (const std::size_t file : files) {
                list += (list.empty() ? "" : ", ") +
                        std::filesystem::path(plan.files[file].file.path).filename().string();
            }
            for (const std::size_t file : files) {
                onFile(file, std::to_string(files.size()) + " files for level " +
                                 levelNumberText(number) + ": " + list);
            }
        }
        previous = number;
    }
}

// A folder's *.txt files in name order. A name with a level number is a level, whatever is
// there (a dangling link, a pipe, a device is a level the game cannot load); a name without
// one is no level and not read; subfolders are not looked into.
void planFolder(const std::string &given, Plan &plan)
{
    const std::string folder = folderShown(given);
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(given, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (hasLevelExtension(name) && (levelNumberOfName(name) || !it->is_directory(ignored))) {
            names.push_back(name);
        }
    }
    if (error) {
        plan.pathErrors.push_back(given + ": " + systemReason(error.value()));
        return;
    }
    std::sort(names.begin(), names.end());
    std::map<int, std::vector<std::size_t>> numbered;
    for (const std::string &name : names) {
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        const std::optional<int> number = levelNumberOfName(name);
        PendingFile pending{{path, number, number.has_value()}, std::nullopt, {}};
        if (number) {
            numbered[*number].push_back(plan.files.size());
            pending.source = plan.sources.size();
            plan.sources.push_back({path});
        } else {
            pending.numberingFindings.push_back(
                {path,
                 1,
                 Severity::Note,
                 0,
                 {},
                 std::nullopt,
                 "no three-digit level number in its name, so the game does not load it; not "
                 "checked"});
        }
        plan.files.push_back(std::move(pending));
    }
    checkNumbering(folder, numbered, plan);
}

Plan planOf(const std::vector<std::string> &paths)
{
    Plan plan;
    for (const std::string &path : paths) {
        const auto addLevel = [&plan](LevelSource source) {
            plan.files.push_back({{source.path, std::nullopt, true}, plan.sources.size(), {}});
            plan.sources.push_back(std::move(source));
        };
        if (path == "-") {
            addLevel({std::string(kStandardInputName), true});
            continue;
        }
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (error) {
            plan.pathErrors.push_back(path + ": " + systemReason(error.value()));
        } else if (std::filesystem::is_directory(status)) {
            planFolder(path, plan);
        } else {
            addLevel({path});
        }
    }
    return plan;
}

unsigned usableProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Each source's findings, in the sources' order. Files are read on every usable processor: a
// folder of thousands of levels waits mostly on the system; standard input is read at once.
std::vector<std::vector<Finding>> findingsOf(const std::vector<LevelSource> &sources,
                                             const StandardInputReader &readStandardInput)
{
    std::vector<std::vector<Finding>> findings(sources.size());
    std::optional<LevelFileItems> standardInput;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].standardInput) {
            // A second "-" finds standard input at its end, as any reader would.
            findings[i] = levelFindings(sources[i].path, readStandardInput());
        }
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < sources.size(); i = next++) {
            if (!sources[i].standardInput) {
                findings[i] = levelFindings(sources[i].path, readLevelFile(sources[i].path));
            }
        }
    };
    const std::size_t workers = std::min<std::size_t>(usableProcessors(), sources.size());
    {
        // Joined at the end of this block, before `findings` is returned (and maybe moved).
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < workers; ++i) {
            threads.emplace_back(work);
        }
        work();
    }
    return findings;
}

void append(std::vector<Finding> &to, std::vector<Finding> &&from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

} // namespace

int CheckReport::levelFiles() const
{
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const CheckedFile &file) { return file.checked; }));
}

ProblemCounts CheckReport::counts() const
{
    ProblemCounts counts;
    for (const Finding &finding : findings) {
        counts.add(finding.severity);
    }
    return counts;
}

std::string CheckReport::summary() const
{
    std::string text = counted(levelFiles(), "level file", "level files") + ", ";
    const ProblemCounts all = counts();
    const int errors = all.errors;
    const int warnings = all.warnings;
    if (errors + warnings == 0) {
        return text + "no problems";
    }
    std::vector<std::string> kinds;
    if (errors > 0) {
        kinds.push_back(counted(errors, "error", "errors"));
    }
    if (warnings > 0) {
        kinds.push_back(counted(warnings, "warning", "warnings"));
    }
    std::vector<std::string> filesWith;
    std::vector<std::string> foldersWith;
    for (const Finding &finding : findings) {
        if (finding.severity == Severity::Note) {
            continue;
        }
        std::vector<std::string> &places = finding.line == 0 ? foldersWith : filesWith;
        if (places.empty() || places.back() != finding.path) {
            places.push_back(finding.path);
        }
    }
    std::vector<std::string> places;
    if (!filesWith.empty()) {
        places.push_back(counted(static_cast<int>(filesWith.size()), "file", "files"));
    }
    if (!foldersWith.empty()) {
        places.push_back(counted(static_cast<int>(foldersWith.size()), "folder", "folders"));
    }
    // "3 errors and 1 warning in 2 files and 1 folder"
    return text + kinds.front() + (kinds.size() > 1 ? " and " + kinds.back() : "") + " in " +
           places.front() + (places.size() > 1 ? " and " + places.back() : "");
}

CheckReport checkPaths(const std::vector<std::string> &paths,
                       const StandardInputReader &readStandardInput)
{
    Plan plan = planOf(paths);
    std::vector<std::vector<Finding>> read = findingsOf(plan.sources, readStandardInput);
    CheckReport report;
    report.pathErrors = std::move(plan.pathErrors);
    std::size_t folderFinding = 0;
    for (std::size_t i = 0; i <= plan.files.size(); ++i) {
        while (folderFinding < plan.folderFindings.size() &&
               plan.folderFindingsAfter[folderFinding] == i) {
            report.findings.push_back(std::move(plan.folderFindings[folderFinding++]));
        }
        if (i == plan.files.size()) {
            break;
        }
        PendingFile &pending = plan.files[i];
        std::vector<Finding> findings =
            pending.source ? std::move(read[*pending.source]) : std::vector<Finding>{};
        append(findings, std::move(pending.numberingFindings));
        // The file's own findings come in the order of their lines; the numbering's, on line 1,
        // after the file-wide ones of its own.
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        append(report.findings, std::move(findings));
        report.files.push_back(std::move(pending.file));
    }
    return report;
}

} // namespace grhw
