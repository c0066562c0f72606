#pragma once

#include "model/level.h"
#include "support/fake_ports.h"

#include <gtest/gtest.h>

#include <string>

namespace grhw::testing {

// A level with a recording message port, and typing as the Tools window delivers it: one set of
// the field per keystroke.
class LevelTest : public ::testing::Test
{
protected:
    // Keys typed at the end of the field's text, one change each.
    void type(int entry, Field field, const std::string &keys)
    {
        for (char key : keys) {
            level.setField(entry, field, level.field(entry, field) + key);
        }
    }

    // Selects the whole text and types over it: the first key replaces the selection.
    void replace(int entry, Field field, const std::string &keys)
    {
        if (keys.empty()) {
            return;
        }
        level.setField(entry, field, keys.substr(0, 1));
        type(entry, field, keys.substr(1));
    }

    void clear(int entry, Field field) { level.setField(entry, field, ""); }

    // A marker as placement leaves it, with no field set.
    void placeBareMarker(int entry, ObjectType picture)
    {
        level.createEntry(entry);
        level.setMarkerPicture(entry, picture);
        level.setMarkerShown(entry, true);
        level.setMarkerEnabled(entry, true);
    }

    // The entries whose field groups are shown, in increasing order.
    std::vector<int> shownGroups() const
    {
        std::vector<int> shown;
        for (int entry = 1; entry <= level.highestFieldGroup(); ++entry) {
            if (level.fieldGroup(entry) && level.fieldGroup(entry)->shown) {
                shown.push_back(entry);
            }
        }
        return shown;
    }

    const Marker &markerOf(int entry)
    {
        const Marker *m = level.marker(entry);
        EXPECT_NE(m, nullptr) << "marker " << entry;
        static const Marker none{};
        return m ? *m : none;
    }

    RecordingMessagePort messageLog;
    Level level{messageLog};
};

using Messages = std::vector<std::string>;

} // namespace grhw::testing
