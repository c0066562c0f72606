/*
 * Path helpers on std::filesystem that work without the file having to exist.
 */
#include "files/absolute_path.h"

#include <filesystem>
#include <system_error>

namespace grhw {

std::string absolutePath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // With /home/me as the working folder, ../a/./b becomes /home/a/b.
    return error ? path : absolute.lexically_normal().string();
}

std::string folderOf(const std::string &path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

} // namespace grhw
