/*
 * Checks which entries a selection rectangle picks up, by comparing it with the bounds of the
 * markers placed on the map. The result lists entry numbers in increasing order.
 */
#include "level_fixture.h"

#include "model/entry_selection.h"
#include "model/placement.h"

namespace grhw::testing {
namespace {

TEST_F(LevelTest, ASelectionRectangleTakesEveryShownMarkerItTouches)
{
    // Markers of 615 x 645 at (1500, 2000), (3000, 4500) and (6000, 7000).
    mapMouseUp(level, MouseButton::Left, 1500, 2000);
    mapMouseUp(level, MouseButton::Left, 3000, 4500);
    mapMouseUp(level, MouseButton::Left, 6000, 7000);
    // Marker 1 ends at 1500 + 615 = 2115 and 2000 + 645 = 2645, and marker 2 begins at (3000,
    // 4500). The second rectangle meets each at one corner; drawn in by half a unit, it meets
    // neither.
    const struct
    {
        MapRect rect;
        std::vector<int> touched;
    } cases[] = {
        {{0, 0, 9885, 9600}, {1, 2, 3}},
        {{2115, 2645, 3000, 4500}, {1, 2}},         // corners count
        {{2115.5F, 2645.5F, 2999.5F, 4499.5F}, {}}, // between them
        {{3300, 4700, 3400, 4800}, {2}},            // inside one marker
        {{-5000, 6000, 20000, 6999}, {}},           // above marker 3
        {{-5000, 6000, 20000, 7000}, {3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.left) + ", " + std::to_string(c.rect.top) + " to " +
                     std::to_string(c.rect.right) + ", " + std::to_string(c.rect.bottom));
        EXPECT_EQ(entriesTouchedBy(level, c.rect), c.touched);
    }
    // A hidden marker is passed over, while entry 3 keeps its number.
    level.setMarkerShown(2, false);
    EXPECT_EQ(entriesTouchedBy(level, {0, 0, 9885, 9600}), (std::vector<int>{1, 3}));
}

} // namespace
} // namespace grhw::testing
