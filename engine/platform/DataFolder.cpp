/*
 * Chooses, creates and remembers one private directory for the process, and maps the game's names
 * to paths inside it. Init stores the normalised path, creates the directory and then clears
 * leftover temporary files; Path runs Init on first use, and Resolve starts from Path. Containment
 * is judged on the text of the paths alone, which is why the stored root must be normalised and
 * without a trailing separator.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "wardrobe-tales";

struct State {
    bool initialized = false;
    fs::path path;
};

State& GetState() {
    static State state;
    return state;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Absolute, normalised, no trailing separator.
fs::path Normalise(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    // If the current directory cannot be read, the path stays as it was given.
    if (ec) abs = p;
    abs = abs.lexically_normal();
    // "/a/b/" has an empty last part and becomes "/a/b"; "/" has nothing after the root and stays.
    if (!abs.has_filename() && abs.has_relative_path()) abs = abs.parent_path();
    return abs;
}

// Creates every missing directory on the way with 0700; the folder itself ends up exactly 0700
// whatever the umask. Existing directories are left as they are.
bool CreatePrivate(const fs::path& dir) {
    fs::path partial;
    // Goes from the top down: "/home/ann" is tried as "/", "/home" and "/home/ann".
    for (const fs::path& part : dir) {
        partial /= part;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                Log::Error("data folder: {} exists and is not a directory", partial.string());
                return false;
            }
            continue;
        }
        // EEXIST means another process made the directory after the stat above, which is as good
        // as making it here.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("data folder: cannot create {}: {}", partial.string(), std::strerror(errno));
            return false;
        }
        // The umask can take bits away from mkdir's mode, so they are set again. A failure only
        // warns, since the directory exists.
        if (::chmod(partial.c_str(), 0700) != 0) {
            Log::Warning("data folder: cannot set 0700 on {}: {}", partial.string(), std::strerror(errno));
        }
    }
    return true;
}

bool IsInside(const fs::path& candidate, const fs::path& root, fs::path* relative) {
    // Against "/d", "/d/a" gives "a" and "/d" gives ".", while "/dx" gives "../dx" and is refused,
    // so sharing the first letters is not enough. An empty result means the two cannot be related.
    fs::path rel = candidate.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return false;
    if (relative) *relative = rel;
    return true;
}

}  // namespace

fs::path DataFolder::DefaultLocation() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / kFolderName;

    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        // Without HOME, the user database is asked. The strings in pw point into buf, so the
        // directory is copied to home before buf goes away.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        Log::Error("data folder: neither XDG_DATA_HOME nor HOME is set; using the current directory");
        std::error_code ec;
        return fs::current_path(ec) / kFolderName;
    }
    return fs::path(home) / ".local" / "share" / kFolderName;
}

void DataFolder::Init(std::optional<fs::path> overrideDir) {
    State& s = GetState();
    fs::path dir = (overrideDir && !overrideDir->empty()) ? *overrideDir : DefaultLocation();
    s.path = Normalise(dir);
    // Set even when creating the directory fails below, so Path does not run Init again on every
    // call.
    s.initialized = true;
    if (!CreatePrivate(s.path)) return;
    Log::Info("data folder: {}", s.path.string());
    FileUtil::RemoveStaleTemporaries(s.path);
}

const fs::path& DataFolder::Path() {
    State& s = GetState();
    if (!s.initialized) Init(std::nullopt);
    return s.path;
}

fs::path DataFolder::Resolve(std::string_view relative) {
    const fs::path& root = Path();
    // System calls stop reading a path at a NUL, so the file opened would not be the one checked
    // here.
    if (relative.find('\0') != std::string_view::npos) {
        Log::Error("data folder: refusing a path with a NUL byte");
        return {};
    }

    fs::path rel;
    fs::path given{std::string(relative)};
    // With root "/d", "/d/a.png" is kept as it is, while "/a.png" falls through and becomes
    // "/d/a.png".
    if (given.is_absolute() && IsInside(given.lexically_normal(), root, &rel)) {
        return rel == "." ? root : root / rel;
    }

    std::string_view trimmed = relative;
    while (!trimmed.empty() && trimmed.front() == '/') trimmed.remove_prefix(1);
    // Dots are folded before the check: under "/d", "x/../y" becomes "/d/y" and passes,
    // "x/../../y" becomes "/y" and is refused.
    fs::path candidate = (root / fs::path(std::string(trimmed))).lexically_normal();
    if (!IsInside(candidate, root, &rel)) {
        Log::Error("data folder: refusing '{}', it leads outside {}", relative, root.string());
        return {};
    }
    return rel == "." ? root : root / rel;
}

}  // namespace eng
