#pragma once

// The level's problems kept up to date as the level changes, for the Problems list: after each
// action of the document (never in the middle of an open step), only what the action touched is
// looked at again: the texts of the entries it changed, the level as a whole, and the markers it
// moved against the others.

#include "levels/level_problems.h"
#include "model/level_observer.h"

#include <functional>
#include <optional>
#include <vector>

namespace grhw {

class Level;

class ProblemTracker : private LevelObserver
{
public:
    // `changed` runs whenever the problems differ from what they were.
    ProblemTracker(Level &level, std::function<void()> changed);
    ~ProblemTracker() override;
    ProblemTracker(const ProblemTracker &) = delete;
    ProblemTracker &operator=(const ProblemTracker &) = delete;

    // Errors first, then warnings, each in entry order.
    const std::vector<LevelProblem> &problems() const { return problems_; }

    // Looks again at what changed since the last call.
    void update();

private:
    void fieldGroupCreated(int entry) override { entryChanged(entry); }
    void fieldGroupDestroyed(int entry) override { entryChanged(entry); }
    void fieldTextChanged(int entry, Field field) override;
    void markerCreated(int entry) override { markerMoved(entry); }
    void markerDestroyed(int entry) override { markerMoved(entry); }
    void markerChanged(int entry) override { markerMoved(entry); }
    void counterChanged(Counter counter) override;

    void entryChanged(int entry);
    void markerMoved(int entry);
    void readShownMarkers();
    bool hides(int upper, int lower) const;
    void markHidden(int lower, int by);
    void recheckHidden(int lower);
    int entryCount() const;

    Level &level_;
    std::function<void()> changed_;
    std::vector<std::vector<LevelProblem>> byEntry_;  // index = entry number, 0 unused
    std::vector<std::optional<LevelProblem>> hidden_; // index = the hidden entry
    std::vector<int> hiddenBy_;                       // the entry that hides it, or 0
    std::vector<const Marker *> shown_;               // index = entry, null where none is shown
    std::vector<int> textsToCheck_;
    std::vector<int> markersMoved_;
    bool allTexts_ = true;
    bool allMarkers_ = true;
    int count_ = 0; // the entry count, read once for each update
    std::vector<LevelProblem> problems_;
};

} // namespace grhw
