#pragma once

#include "model/level.h"

namespace grhw::testing {

// Counts every change the level announces, so a test can show that a refused command changed
// nothing at all.
class LevelChangeCounter : public LevelObserver
{
public:
    explicit LevelChangeCounter(Level &level) : level_(level) { level_.addObserver(this); }
    ~LevelChangeCounter() override { level_.removeObserver(this); }
    LevelChangeCounter(const LevelChangeCounter &) = delete;
    LevelChangeCounter &operator=(const LevelChangeCounter &) = delete;

    void fieldGroupCreated(int) override { ++changes; }
    void fieldGroupDestroyed(int) override { ++changes; }
    void fieldGroupShownChanged(int) override { ++changes; }
    void fieldTextChanged(int, Field) override { ++changes; }
    void markerCreated(int) override { ++changes; }
    void markerDestroyed(int) override { ++changes; }
    void markerChanged(int) override { ++changes; }
    void counterChanged(Counter) override { ++changes; }
    void paletteChanged() override { ++changes; }

    int changes = 0;

private:
    Level &level_;
};

} // namespace grhw::testing
