// Paths that arrive as text (command options, automation commands, content) are checked once here before
// they reach the file system: the C library stops at a NUL byte, so "a\0b.png" would quietly become "a",
// and control characters in a file name are never what a player or a script meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why the text cannot be used as a path, or nothing when it can.
std::optional<std::string> PathTextProblem(std::string_view path);

}  // namespace engine
