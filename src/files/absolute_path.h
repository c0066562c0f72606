#pragma once

// A file's path as the editor keeps and compares it: absolute against the working folder and
// lexically normal ("." and ".." worked out, no links followed); and the folder a path names its
// file in.

#include <string>

namespace grhw {

// `path` so; `path` itself where the working folder cannot be read.
std::string absolutePath(const std::string &path);

// The folder that holds the file at `path`, as written: "." for a name without a folder, whose
// file is in the working folder.
std::string folderOf(const std::string &path);

} // namespace grhw
