#pragma once

// A file's path as the editor keeps and compares it: absolute against the working folder and
// lexically normal ("." and ".." worked out, no links followed).

#include <string>

namespace grhw {

// `path` so; `path` itself where the working folder cannot be read.
std::string absolutePath(const std::string &path);

} // namespace grhw
