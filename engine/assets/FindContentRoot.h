#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

// Where the game's content is, in this order: the --content-dir override (which must exist),
// content/ beside the executable, ../share/wardrobe-tales/content from the executable's folder
// (an installed game), and last the source tree's content/ this build came from. argv0 is
// main's argv[0]; a bare program name is looked up through /proc/self/exe. Nothing (and a log
// line) when no candidate is a folder.
std::optional<std::filesystem::path> FindContentRoot(std::string_view argv0,
                                                     const std::optional<std::filesystem::path>& override);

}  // namespace eng
