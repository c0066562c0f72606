// grhw-level render: the drawing compared pixel by pixel with the palette pictures, and the
// program's output file, standard output and failures.

#include "leveltool/level_render.h"
#include "support/run_program.h"

#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace grhw::testing {
namespace {

// The path of the built program, set from outside this source. The tests hand it to runProgram as
// the executable, or to a shell as its $0.
const std::string kLevelTool = GRHW_LEVEL_TOOL;

// Player at (100, 120) pixels; a Gunner at (400, 467) with a Bunker over its right part at
// (410, 467); a Gunner at the right edge (653, 0), cut off by the drawing area.
const std::string kLevel = "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n"
                           "2\r\n1\r\n2\r\n6000\r\n3000\r\n\r\n"
                           "3\r\n1\r\n2\r\n6150\r\n3000\r\n\r\n"
                           "2\r\n1\r\n2\r\n9800\r\n10000\r\n";

// Expected wherever no picture is drawn. The comparison is exact, so another shade of grey would
// fail.
const QColor kBackground(0xEF, 0xEF, 0xEF);

// RGB32 has no transparency, so each colour read from a picture is opaque, like the background
// colour it may be compared with. A name without a resource gives a null image.
QImage picture(const char *name)
{
    return QImage(QString::fromLatin1(":/grhw/%1.bmp").arg(QString::fromLatin1(name)))
        .convertToFormat(QImage::Format_RGB32);
}

// The PNG reader picks its own pixel format and QImage equality compares formats as well as
// pixels, so the decoded image is brought to RGB32 before it is compared.
QImage decodedPng(const std::string &bytes)
{
    return QImage::fromData(reinterpret_cast<const uchar *>(bytes.data()),
                            static_cast<int>(bytes.size()), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// Each test gets its own instance, hence a new folder with a fresh level.txt; what one test writes
// or breaks cannot reach the next.
class LevelRender : public ::testing::Test
{
protected:
    // Members are initialized before this body runs, so the folder already exists although it is
    // declared further down.
    LevelRender() { writeBytes(folder / "level.txt", kLevel); }

    TempFolder folder;
    const QImage player = picture("player");
    const QImage gunner = picture("gunner");
    const QImage bunker = picture("bunker");
};

// The places follow from the level's numbers at 15 units to a pixel, with the second coordinate
// counted from the bottom: 1500 / 15 = 100 and (10000 - 8200) / 15 = 120 for the Player, (10000 -
// 3000) / 15 = 466.7, rounded to 467, for the Gunner.
TEST_F(LevelRender, DrawsEachMarkersPictureAtItsPlaceLaterEntriesOnTop)
{
    const RenderedLevel rendered = renderLevel(folder / "level.txt", 1.0);
    ASSERT_FALSE(rendered.error);
    const QImage &map = rendered.image;
    // Stops the test on a wrong size, since the table below reads up to column 658, the last one
    // of a map 659 wide.
    ASSERT_EQ(map.size(), QSize(659, 640));
    // The Player's last column and row also serve for the Gunner and the Bunker, so the three
    // pictures must have the same size.
    const int right = player.width() - 1;
    const int bottom = player.height() - 1;
    // Corners are paired with pixels just outside them, so a picture shifted by one pixel is
    // noticed. The pixel at (410, 467) lies inside both the Gunner and the Bunker and must show
    // the Bunker, whose entry comes later in the level.
    const struct
    {
        const char *where;
        QPoint onMap;
        QColor expected;
    } pixels[] = {
        {"the map's corner", {0, 0}, kBackground},
        {"the Player's top-left", {100, 120}, player.pixelColor(0, 0)},
        {"the Player's bottom-right",
         {100 + right, 120 + bottom},
         player.pixelColor(right, bottom)},
        {"left of the Player", {99, 120}, kBackground},
        {"below the Player", {100, 120 + bottom + 1}, kBackground},
        {"the Gunner's top-left", {400, 467}, gunner.pixelColor(0, 0)},
        {"the Gunner's bottom-left", {400, 467 + bottom}, gunner.pixelColor(0, bottom)},
        {"the Bunker over the Gunner", {410, 467}, bunker.pixelColor(0, 0)},
        {"the Bunker's bottom-right",
         {410 + right, 467 + bottom},
         bunker.pixelColor(right, bottom)},
        {"the edge Gunner's top-left", {653, 0}, gunner.pixelColor(0, 0)},
        {"the edge Gunner at the map's edge", {658, 42}, gunner.pixelColor(5, 42)},
    };
    for (const auto &p : pixels) {
        EXPECT_EQ(map.pixelColor(p.onMap), p.expected) << p.where;
    }
}

TEST_F(LevelRender, AScaleDrawsEveryPixelLarger)
{
    const RenderedLevel rendered = renderLevel(folder / "level.txt", 2.0);
    ASSERT_FALSE(rendered.error);
    // Twice 659 by 640: the whole drawing area grows, not only the pictures.
    ASSERT_EQ(rendered.image.size(), QSize(1318, 1280));
    // At scale 2 the map pixel (100, 120) becomes the block from (200, 240) to (201, 241), so both
    // corners must have the same unblended colour.
    EXPECT_EQ(rendered.image.pixelColor(200, 240), player.pixelColor(0, 0));
    EXPECT_EQ(rendered.image.pixelColor(201, 241), player.pixelColor(0, 0));
    // Picture pixel (40, 42) lies at (140, 162) on the map; its block ends at (2 * 140 + 1, 2 *
    // 162 + 1) = (281, 325).
    EXPECT_EQ(rendered.image.pixelColor(281, 325), player.pixelColor(40, 42));
    EXPECT_EQ(rendered.image.pixelColor(199, 240), kBackground);
}

TEST_F(LevelRender, AnImageThatCannotBeEncodedGivesNoBytes)
{
    EXPECT_EQ(pngBytes(QImage()), std::nullopt);
    const std::optional<std::string> encoded =
        pngBytes(renderLevel(folder / "level.txt", 1.0).image);
    ASSERT_TRUE(encoded);
    // The eight bytes of the PNG signature contain no zero, so a plain C string can hold them all.
    EXPECT_TRUE(encoded->starts_with("\x89PNG\r\n\x1A\n"));
}

TEST_F(LevelRender, TheProgramWritesThePngToAFileOrToStandardOutputWithoutADisplay)
{
    const QImage expected = renderLevel(folder / "level.txt", 1.0).image;
    // DISPLAY names the X server and QT_QPA_PLATFORM picks Qt's platform plugin; this run is meant
    // to draw with neither.
    const ProgramRun toFile = runProgram(kLevelTool, {"render", "level.txt", "-o", "map.png"},
                                         folder / "", {"DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out + toFile.err, "");
    const std::string png = readBytes(folder / "map.png");
    // Compared as pixels with an image drawn inside the test itself, while the run to standard
    // output below is compared with the file byte by byte.
    EXPECT_EQ(decodedPng(png), expected);

    const ProgramRun toOutput = runProgram(kLevelTool, {"render", "level.txt", "-o", "-"},
                                           folder / "", {"DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(toOutput.status, 0);
    EXPECT_EQ(toOutput.err, "");
    EXPECT_EQ(toOutput.out, png);
    // Shows that "-" was taken as standard output and not as a file name, and that no temporary
    // file stayed behind.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"level.txt", "map.png"}));
}

// A display that is set but not there (stale ssh forwarding, CI, sudo) stops nothing: the map
// is drawn off screen all the same. The level comes from a file or from standard input, the
// image goes to -o FILE, --output=FILE, --output FILE or standard output; "--" ends the options.
TEST_F(LevelRender, DrawsOffScreenWhateverTheDisplaySaysFromAFileOrStandardInput)
{
    // The program's bytes are compared with this encoding directly, so both must encode the same
    // drawing identically.
    const std::string expected = pngBytes(renderLevel(folder / "level.txt", 1.0).image).value();
    const struct
    {
        std::string commandLine;
        std::string image; // where it goes
    } cases[] = {
        {"render level.txt -o map.png", "map.png"},
        {"render --output=map.png level.txt", "map.png"},
        {"render --output map.png - < level.txt", "map.png"},
        {"render -omap.png -- level.txt", "map.png"},
        {"render -o - - < level.txt > map.png", "map.png"},
        {"render --scale=1 --output=- level.txt > map.png", "map.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Without this, the image left by the case before would let a run that writes nothing
        // pass.
        std::filesystem::remove(folder / c.image);
        // The argument after the command text becomes $0, so the program's path needs no quoting
        // inside it. The redirections in a case are done by the shell, and exec then puts the
        // program in the shell's place.
        const ProgramRun run = runProgram(
            "/bin/sh",
            {"-c",
             "unset QT_QPA_PLATFORM; DISPLAY=:97 WAYLAND_DISPLAY=wayland-97 exec \"$0\" " +
                 c.commandLine,
             kLevelTool},
            folder / "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out + run.err, "");
        EXPECT_EQ(readBytes(folder / c.image), expected);
    }
}

// A PNG image is no text: onto a terminal, -o - is refused before anything is drawn.
TEST_F(LevelRender, RefusesToWriteTheImageOntoATerminal)
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // The other end of the pair can be opened by name only after grantpt and unlockpt have
    // succeeded.
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalName = ptsname(terminal);
    const ProgramRun run = runProgram(
        "/bin/sh", {"-c", "exec \"$0\" render level.txt -o - > \"$1\"", kLevelTool, terminalName},
        folder / "");
    // Closed only after the run: the shell opens the other end for its redirection, which needs
    // this end to be open.
    close(terminal);
    // Status 2 stands for a refused request, as in the next test; a level that cannot be read or
    // an image that cannot be saved gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("grhw-level: will not write a PNG image onto a terminal"))
        << run.err;
    EXPECT_EQ(folder.names(), std::set<std::string>{"level.txt"});
}

// The image never replaces the level it is drawn from, whatever name or link leads to it.
TEST_F(LevelRender, RefusesToWriteTheImageOverItsOwnLevel)
{
    // The link's target is relative to the folder the link is in. The hard link is a second name
    // for the same file, so following links or comparing names would not reveal it.
    std::filesystem::create_symlink("level.txt", folder / "link.txt");
    std::filesystem::create_hard_link(folder / "level.txt", folder / "hard.txt");
    // The output is quoted in the message as it was typed, such as "./level.txt" or "link.txt". In
    // the last case the level arrives on standard input and has no name to compare.
    const struct
    {
        std::string commandLine;
        std::string output;
    } cases[] = {
        {"render level.txt -o level.txt", "level.txt"},
        {"render -o ./level.txt link.txt", "./level.txt"},
        {"render level.txt --output=link.txt", "link.txt"},
        {"render hard.txt -o level.txt", "level.txt"},
        {"render - -o level.txt < level.txt", "level.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        const ProgramRun run =
            runProgram("/bin/sh", {"-c", "exec \"$0\" " + c.commandLine, kLevelTool}, folder / "");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Only the first line is compared exactly; the usage text follows it.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  "grhw-level: will not write the image over its own level \"" + c.output +
                      "\": give -o another file");
        EXPECT_NE(run.err.find("usage: grhw-level render"), std::string::npos) << run.err;
        EXPECT_EQ(readBytes(folder / "level.txt"), kLevel);
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"hard.txt", "level.txt", "link.txt"}));
}

TEST_F(LevelRender, ARefusedLevelOrAFailedSaveSaysWhyAndLeavesTheOlderImage)
{
    // Two lines are too few for an entry of five, so the level is refused before there is anything
    // to save.
    writeBytes(folder / "half.txt", "1\r\n1\r\n");
    // A recognizable older image: every case, whichever file it names, must leave these bytes
    // alone.
    writeBytes(folder / "map.png", "older");
    // A folder under the output's name makes the save fail even where the user may write
    // everywhere.
    std::filesystem::create_directory(folder / "folder.png");
    const struct
    {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"render", "half.txt", "-o", "map.png"},
         "grhw-level: The level file \"half.txt\" cannot be opened: its 2 items (lines, and "
         "texts between commas) do not make a whole number of entries; each entry takes five "
         "lines, with one empty line between two entries.\n"},
        {{"render", "nothere.txt", "-o", "map.png"},
         "grhw-level: The level file \"nothere.txt\" cannot be opened: No such file or "
         "directory.\n"},
        {{"render", "level.txt", "-o", "folder.png"},
         "grhw-level: the image could not be saved to \"folder.png\": {reason}.\n"},
        {{"render", "level.txt", "-o", "missing/map.png"},
         "grhw-level: the image could not be saved to \"missing/map.png\": {reason}.\n"},
        {{"render", "level.txt", "-o", "/dev/full"},
         "grhw-level: the image could not be saved to \"/dev/full\": {reason}.\n"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = runProgram(kLevelTool, c.arguments, folder / "");
        SCOPED_TRACE(c.arguments[1] + " -o " + c.arguments[3]);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // Messages with "{reason}" are checked in parts, since the system supplies the words
        // there; the others must match completely.
        const std::size_t reason = c.err.find("{reason}");
        if (reason == std::string::npos) {
            EXPECT_EQ(run.err, c.err);
        } else {
            // The system's words for the failure, on the one line.
            EXPECT_TRUE(run.err.starts_with(c.err.substr(0, reason))) << run.err;
            // "{reason}" has 8 characters, so the output must be longer than the message without
            // it: the reason may not be empty.
            EXPECT_GT(run.err.size(), c.err.size() - 8) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
        EXPECT_EQ(readBytes(folder / "map.png"), "older");
    }
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"folder.png", "half.txt", "level.txt", "map.png"}));
}

} // namespace
} // namespace grhw::testing
