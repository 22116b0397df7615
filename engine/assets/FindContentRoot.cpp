/*
 * Picks the first existing folder from an ordered list of candidates and returns it in cleaned
 * form, or logs what was tried and returns nothing.
 */
#include "engine/assets/FindContentRoot.h"

#include "engine/core/Log.h"

#include <system_error>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    // With an error code, a missing or unreadable path counts as false instead of throwing.
    return fs::is_directory(p, ec);
}

fs::path Clean(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

std::optional<fs::path> ExecutableDir(std::string_view argv0) {
    std::error_code ec;
    // A slash means argv0 is a path that can be made absolute; without one it names no location,
    // so the link to the running program is read.
    if (argv0.find('/') != std::string_view::npos) {
        fs::path exe = fs::absolute(fs::path(argv0), ec);
        if (!ec) return exe.parent_path();
    }
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> FindContentRoot(std::string_view argv0, const std::optional<fs::path>& override) {
    if (override) {
        // A bad override ends the search, so a mistyped folder is not silently replaced by another
        // candidate.
        if (IsDir(*override)) return Clean(*override);
        Log::Error("--content-dir {}: no such folder", override->string());
        return std::nullopt;
    }
    std::vector<fs::path> candidates;
    if (auto dir = ExecutableDir(argv0)) {
        candidates.push_back(*dir / "content");
        candidates.push_back(*dir / ".." / "share" / "wardrobe-tales" / "content");
    }
#ifdef WT_SOURCE_CONTENT_DIR
    candidates.emplace_back(WT_SOURCE_CONTENT_DIR);
#endif
    for (const fs::path& c : candidates) {
        if (IsDir(c)) return Clean(c);
    }
    std::string tried;
    for (const fs::path& c : candidates) tried += (tried.empty() ? "" : ", ") + c.string();
    Log::Error("No content folder found (tried {}); pass --content-dir", tried);
    return std::nullopt;
}

}  // namespace eng
