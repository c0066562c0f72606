/*
 * Checks the state that Open leaves behind through the level's own getters, so the same
 * expectations serve a bare Level and the one inside the editor. After a refusal, expectRefusal
 * looks at the recorded messages and expectUntouched at the level; after a load, expectWholeLevel
 * covers it alone.
 */
#pragma once

// What Open must leave behind: the untouched level of program start after a refusal, or every
// entry complete with its texts and its marker.

#include "model/level.h"
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {

inline void expectRefusal(const std::vector<std::string> &messages, const std::string &path,
                          const std::string &reason)
{
    // Exactly one message is allowed, and the assertion also guards the indexing below.
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
}

inline void expectUntouched(const Level &level)
{
    // The starting level has one field group but no marker, which is why the entry counter reads 1
    // on an empty map.
    EXPECT_EQ(level.highestMarker(), 0);
    EXPECT_EQ(level.highestFieldGroup(), 1);
    EXPECT_EQ(level.field(1, Field::Type), "Text1");
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), "1");
    EXPECT_TRUE(level.isPlayerOptionEnabled());
    EXPECT_EQ(level.selectedOption(), ObjectType::Player);
}

inline void expectWholeLevel(const Level &level, const std::vector<FieldTexts> &entries)
{
    const int count = static_cast<int>(entries.size());
    EXPECT_EQ(level.counterCaption(Counter::EntryCount), std::to_string(count));
    EXPECT_EQ(level.counterCaption(Counter::CurrentEntry), "1");
    ASSERT_EQ(level.highestMarker(), count);
    ASSERT_EQ(level.highestFieldGroup(), count);
    for (int entry = 1; entry <= count; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        ASSERT_TRUE(level.fieldGroup(entry) != nullptr);
        // Entries count from 1 and the vector from 0, so entry 2 is compared with entries[1].
        EXPECT_EQ(level.fieldGroup(entry)->texts, entries[entry - 1]);
        const Marker *marker = level.marker(entry);
        ASSERT_TRUE(marker != nullptr);
        EXPECT_TRUE(marker->shown && marker->enabled);
        // The marker must stand where the loaded texts put it. ZPos runs against the screen's
        // downward axis: a ZPos of 0 gives a top of kMapSize.
        EXPECT_EQ(marker->left, static_cast<float>(readLenient(level.field(entry, Field::XPos))));
        EXPECT_EQ(marker->top,
                  static_cast<float>(kMapSize - readLenient(level.field(entry, Field::ZPos))));
    }
    // Loading leaves the palette as placing the Player does: that option is used up and Gunner is
    // selected, the reverse of expectUntouched.
    EXPECT_FALSE(level.isPlayerOptionEnabled());
    EXPECT_EQ(level.selectedOption(), ObjectType::Gunner);
}

} // namespace grhw::testing
