// Any bytes as the level file that File > Open is given, on an empty model: either the level
// is refused with one message and the model is as it was, or every entry the file holds is
// built, its marker shown where its coordinates say, and the palette moved on to Gunner.

#include "fuzz_check.h"

#include "files/level_file_reader.h"
#include "levels/level_commands.h"
#include "model/level.h"
#include "model/numbers.h"
#include "support/fake_ports.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grhw::fuzz::check;

// The file the input is written to: one per fuzzing process, so parallel jobs never share it,
// removed when the process ends.
class InputFile
{
public:
    InputFile()
        : path_(std::filesystem::temp_directory_path() /
                ("grhw-open-fuzz-" + std::to_string(getpid()) + ".txt"))
    {
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::string path() const { return path_.string(); }

    void write(std::string_view bytes) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(static_cast<bool>(out.flush()), "the input file is written");
    }

private:
    std::filesystem::path path_;
};

bool sameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

void checkMessages(const grhw::testing::RecordingMessagePort &messages)
{
    for (const std::string &message : messages.messages) {
        check(!message.empty(), "no message is empty");
    }
}

void checkUntouched(const grhw::Level &level, const grhw::testing::RecordingMessagePort &messages)
{
    check(messages.messages.size() == 1, "a refused file gets exactly one message");
    check(level.highestMarker() == 0 && level.highestFieldGroup() == 1,
          "a refused file creates nothing");
    check(level.counterCaption(grhw::Counter::EntryCount) == "1" &&
              level.counterCaption(grhw::Counter::CurrentEntry) == "1",
          "a refused file leaves the counters");
    check(level.isPlayerOptionEnabled() && level.selectedOption() == grhw::ObjectType::Player,
          "a refused file leaves the palette");
}

void checkLoaded(const grhw::Level &level, int entries)
{
    check(grhw::readLenient(level.counterCaption(grhw::Counter::EntryCount)) == entries,
          "the entry count is the file's whole number of entries");
    check(level.counterCaption(grhw::Counter::CurrentEntry) == "1", "the current entry stays 1");
    check(level.highestMarker() == entries && level.highestFieldGroup() == entries,
          "exactly the file's entries exist");
    for (int entry = 1; entry <= entries; ++entry) {
        const grhw::Marker *marker = level.marker(entry);
        check(marker != nullptr && level.hasFieldGroup(entry), "every entry is complete");
        check(marker->shown && marker->enabled, "every marker is shown and takes clicks");
        check(marker->width == grhw::kMarkerWidth && marker->height == grhw::kMarkerHeight,
              "every marker has the Player picture's size");
        const float left =
            static_cast<float>(grhw::readLenient(level.field(entry, grhw::Field::XPos)));
        const float top = static_cast<float>(
            grhw::kMapSize - grhw::readLenient(level.field(entry, grhw::Field::ZPos)));
        check(sameFloat(marker->left, left) && sameFloat(marker->top, top),
              "every marker stands where its coordinates say");
        // "1" keeps the marker's picture: the Player's for entry 1, a new marker's for the rest.
        const std::string &type = level.field(entry, grhw::Field::Type);
        if (type == "2") {
            check(marker->picture == grhw::ObjectType::Gunner, "type 2 shows a gunner");
        } else if (type != "1") {
            check(marker->picture == grhw::ObjectType::Bunker, "any other type shows a bunker");
        } else if (entry == 1) {
            check(marker->picture == grhw::ObjectType::Player,
                  "entry 1 of type 1 shows the Player");
        }
    }
    check(!level.isPlayerOptionEnabled() && level.selectedOption() == grhw::ObjectType::Gunner,
          "the palette moves on to Gunner");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    static const InputFile file;
    file.write(bytes);

    grhw::testing::RecordingMessagePort messages;
    grhw::Level level(messages);
    // The user picks the one file the input was written to.
    grhw::testing::ScriptedFileDialogPort dialogs;
    dialogs.answer(file.path());
    grhw::openLevel(level, dialogs);
    checkMessages(messages);

    const grhw::ItemCount count = grhw::countEntries(grhw::readLevelItems(bytes));
    if (count.problem) {
        checkUntouched(level, messages);
    } else {
        checkLoaded(level, count.entries);
    }
    return 0;
}
