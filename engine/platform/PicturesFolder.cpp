/*
 * Works out one directory path from the environment, a settings file and a fallback, without
 * creating anything. Path takes the first value that is not empty, and Expand turns it into a full
 * path. Everything is read again on each call, so a changed setting takes effect at once.
 */
#include "engine/platform/PicturesFolder.h"

#include "engine/platform/FileUtil.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

namespace {

namespace fs = std::filesystem;

fs::path Home() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like a missing one, and the system's temporary directory stands in.
    return home && *home ? fs::path(home) : fs::temp_directory_path();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "$HOME/Pictures" and "/srv/pics" as the desktop writes them; a relative name is under home.
fs::path Expand(std::string value) {
    // "$HOME/Pictures" leaves "/Pictures" after the cut. Its leading slash must go, because
    // joining an absolute path would replace the home folder instead of extending it.
    if (value.starts_with("$HOME")) return Home() / fs::path(value.substr(5)).relative_path();
    if (value.starts_with("~/")) return Home() / value.substr(2);
    const fs::path p(value);
    return p.is_absolute() ? p : Home() / p;
}

// XDG_PICTURES_DIR="..." in user-dirs.dirs, or empty.
std::string FromUserDirs() {
    const std::string config = Env("XDG_CONFIG_HOME");
    const fs::path file = (config.empty() ? Home() / ".config" : fs::path(config)) / "user-dirs.dirs";
    const auto text = FileUtil::ReadFile(file);
    if (!text) return {};
    std::istringstream in(*text);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        const std::string_view key = "XDG_PICTURES_DIR=";
        const auto start = line.find_first_not_of(" \t");
        // The key must be the first thing after any blanks, so lines commented out with "#" do not
        // match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Trailing blanks or a carriage return would otherwise hide the closing quote from the
        // test below.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        found = value;  // the last one counts
    }
    return found;
}

}  // namespace

fs::path PicturesFolder::Path() {
    std::string named = Env("XDG_PICTURES_DIR");
    if (named.empty()) named = FromUserDirs();
    // "$HOME/" alone means the desktop has no pictures folder: the usual one then.
    if (named.empty() || Expand(named) == Home() || Expand(named) == Home() / "") return Home() / "Pictures";
    // Folds dots in the text: with home "/h", "$HOME/a/../b" becomes "/h/b".
    return Expand(named).lexically_normal();
}

}  // namespace eng
