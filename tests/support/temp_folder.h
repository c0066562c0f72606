#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace grhw::testing {

// A folder of the test's own in `parent`, removed with everything in it at the end.
class TempFolder
{
public:
    explicit TempFolder(
        const std::filesystem::path &parent = std::filesystem::temp_directory_path())
    {
        std::string name = (parent / "grhw-levelfile-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        path_ = name;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

    // The names in the folder, so a test sees any file left behind.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &item : std::filesystem::directory_iterator(path_)) {
            found.insert(item.path().filename().string());
        }
        return found;
    }

    // Every file's name and bytes, so a test sees what each name holds.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> found;
        for (const std::string &name : names()) {
            std::ifstream in(path_ / name, std::ios::binary);
            found[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
        return found;
    }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number of files this process has open.
inline int openFileCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto &item : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

} // namespace grhw::testing
