#include "document/problem_tracker.h"

#include "model/level.h"
#include "model/numbers.h"

#include <algorithm>
#include <utility>

namespace grhw {

ProblemTracker::ProblemTracker(Level &level, std::function<void()> changed)
    : level_(level), changed_(std::move(changed))
{
    level_.addObserver(this);
    update();
}

ProblemTracker::~ProblemTracker()
{
    level_.removeObserver(this);
}

void ProblemTracker::entryChanged(int entry)
{
    textsToCheck_.push_back(entry);
    markersMoved_.push_back(entry);
}

// Every entry's team is judged against the Player's.
void ProblemTracker::fieldTextChanged(int entry, Field field)
{
    if (entry == 1 && field == Field::Team) {
        allTexts_ = true;
    }
    textsToCheck_.push_back(entry);
}

void ProblemTracker::markerMoved(int entry)
{
    markersMoved_.push_back(entry);
}

// The count decides which entries are part of the level, and an empty map has no problems.
void ProblemTracker::counterChanged(Counter counter)
{
    if (counter == Counter::EntryCount) {
        allTexts_ = true;
        allMarkers_ = true;
    }
}

int ProblemTracker::entryCount() const
{
    return mapHoldsAnEntry(level_)
               ? readWhole(level_.counterCaption(Counter::EntryCount)).value_or(0)
               : 0;
}

// The shown markers of the entries that count, read once for each update.
void ProblemTracker::readShownMarkers()
{
    shown_.assign(static_cast<std::size_t>(count_) + 1, nullptr);
    for (int entry = 1; entry <= count_; ++entry) {
        const Marker *marker = level_.marker(entry);
        shown_[static_cast<std::size_t>(entry)] =
            marker != nullptr && marker->shown ? marker : nullptr;
    }
}

// Entries beyond the count are not part of the level.
bool ProblemTracker::hides(int upper, int lower) const
{
    if (upper > count_) {
        return false;
    }
    const Marker *below = shown_[static_cast<std::size_t>(lower)];
    const Marker *above = shown_[static_cast<std::size_t>(upper)];
    return below != nullptr && above != nullptr && hidesMarker(*below, *above);
}

void ProblemTracker::markHidden(int lower, int by)
{
    const auto index = static_cast<std::size_t>(lower);
    hiddenBy_[index] = by;
    if (by == 0) {
        hidden_[index].reset();
    } else {
        hidden_[index] = hiddenMarkerProblem(lower, by);
    }
}

void ProblemTracker::recheckHidden(int lower)
{
    int by = 0;
    if (shown_[static_cast<std::size_t>(lower)] != nullptr) {
        for (int upper = count_; upper > lower; --upper) {
            if (hides(upper, lower)) {
                by = upper;
                break;
            }
        }
    }
    markHidden(lower, by);
}

void ProblemTracker::update()
{
    count_ = entryCount();
    const int count = count_;
    // Entry 1 is never counted out while the map holds an entry; an empty map has none.
    const auto size = static_cast<std::size_t>(count) + 1;
    byEntry_.resize(size);
    hidden_.resize(size);
    hiddenBy_.resize(size, 0);
    readShownMarkers();
    // A moved marker can hide or uncover only the markers below it: those pairs are looked at
    // again, and a marker's whole column only where the one that hid it moved away.
    std::sort(markersMoved_.begin(), markersMoved_.end());
    markersMoved_.erase(std::unique(markersMoved_.begin(), markersMoved_.end()),
                        markersMoved_.end());
    for (int lower = 1; lower <= count; ++lower) {
        if (allMarkers_ || std::binary_search(markersMoved_.begin(), markersMoved_.end(), lower)) {
            recheckHidden(lower);
            continue;
        }
        for (auto moved = markersMoved_.rbegin(); moved != markersMoved_.rend() && *moved > lower;
             ++moved) {
            const int by = hiddenBy_[static_cast<std::size_t>(lower)];
            if (by > *moved) {
                break; // a higher marker hides it still, and is found first
            }
            if (hides(*moved, lower)) {
                if (by != *moved) {
                    markHidden(lower, *moved);
                }
                break;
            }
            if (by == *moved) {
                recheckHidden(lower);
                break;
            }
        }
    }
    const std::string playerTeam = count >= 1 ? level_.field(1, Field::Team) : std::string();
    std::sort(textsToCheck_.begin(), textsToCheck_.end());
    for (int entry = 1; entry <= count; ++entry) {
        if (allTexts_ || std::binary_search(textsToCheck_.begin(), textsToCheck_.end(), entry)) {
            const FieldGroup *group = level_.fieldGroup(entry);
            byEntry_[static_cast<std::size_t>(entry)] =
                entryProblems(entry, group != nullptr ? group->texts : FieldTexts{}, playerTeam);
        }
    }
    textsToCheck_.clear();
    markersMoved_.clear();
    allTexts_ = false;
    allMarkers_ = false;

    std::vector<FieldTexts> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int entry = 1; entry <= count; ++entry) {
        const FieldGroup *group = level_.fieldGroup(entry);
        entries.push_back(group != nullptr ? group->texts : FieldTexts{});
    }
    std::vector<LevelProblem> problems = levelWideProblems(entries, level_.hasShownMarker(1));
    for (int entry = 1; entry <= count; ++entry) {
        const auto &found = byEntry_[static_cast<std::size_t>(entry)];
        problems.insert(problems.end(), found.begin(), found.end());
        if (const auto &hidden = hidden_[static_cast<std::size_t>(entry)]) {
            problems.push_back(*hidden);
        }
    }
    sortProblems(problems);
    if (problems != problems_) {
        problems_ = std::move(problems);
        if (changed_) {
            changed_();
        }
    }
}

} // namespace grhw
