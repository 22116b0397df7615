/*
 * Finds, loads and caches assets beneath one content root, with all main-thread state in a single
 * function-local object. A load normalises the path, then walks the loaders that accept the type:
 * a cached asset or one still being built is returned at once, otherwise the first loader whose
 * file exists does the work. Files decoded ahead by PrepareFiles reach the loaders through Offer
 * and expire by frame count. The content root must be set before anything can load.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/platform/FileUtil.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {

// A loader's position in the list is part of the cache key. Loaders are appended or replaced in
// place, so a position keeps its meaning.
struct Loader {
    std::string extension;
    std::type_index key;
    Resources::AcceptsFn accepts;
    Resources::LoadFn load;
};

using CacheKey = std::pair<std::string, std::size_t>;

// Two maps share one kind of key: cache holds finished assets, loading holds those published by a
// loader that is still running. There is no lock, so this belongs to the main thread.
struct State {
    fs::path root;
    std::vector<Loader> loaders;
    std::map<CacheKey, std::shared_ptr<Asset>> cache;
    std::map<CacheKey, std::shared_ptr<Asset>> loading;
    Resources::PreparedFiles offered;
    std::optional<std::uint64_t> offeredUntil;  // the last frame offers serve
};

// Preparers are read by loading threads, so they live apart from the main thread's state.
struct Preparers {
    std::mutex mutex;
    std::map<std::string, Resources::PrepareFn> byExtension;
};

// Made on first use, so a registration that runs during static initialisation still finds it
// ready.
Preparers& P() {
    static Preparers preparers;
    return preparers;
}

State& S() {
    static State state;
    return state;
}

// With the error code a failed query counts as "no file" instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string Extensions(const std::type_info& type) {
    std::string out;
    for (const Loader& l : S().loaders) {
        if (!l.accepts(type) || out.find(l.extension) != std::string::npos) continue;
        if (!out.empty()) out += '/';
        out += l.extension;
    }
    return out;
}

}  // namespace

// The path is set before the asset becomes visible to nested loads. LoadAsset removes the entry
// once the loader returns or throws.
void Resources::Request::Publish(const std::shared_ptr<Asset>& asset) const {
    if (asset && asset->path().empty()) asset->SetPath(path);
    S().loading[{path, loader}] = asset;
}

void Resources::RegisterLoader(std::string extension, std::type_index key, AcceptsFn accepts, LoadFn load) {
    for (Loader& l : S().loaders) {
        // Replaced in place, which keeps the loader's position and with it the cache keys and the
        // order of trial.
        if (l.extension == extension && l.key == key) {
            l.accepts = std::move(accepts);
            l.load = std::move(load);
            return;
        }
    }
    S().loaders.push_back({std::move(extension), key, std::move(accepts), std::move(load)});
}

void Resources::SetContentRoot(fs::path root) {
    std::error_code ec;
    fs::path abs = fs::absolute(root, ec);
    // Made absolute so that a later change of working directory does not move the content root.
    S().root = (ec ? root : abs).lexically_normal();
    // Cached and offered entries are keyed by path below the root, so under a new root they would
    // answer for the wrong files.
    S().cache.clear();
    S().offered.clear();
}

void Resources::RegisterPreparer(std::string extension, PrepareFn prepare) {
    std::lock_guard lock(P().mutex);
    P().byExtension[std::move(extension)] = std::move(prepare);
}

std::vector<std::string> Resources::PreparedExtensions() {
    std::lock_guard lock(P().mutex);
    std::vector<std::string> out;
    for (const auto& [ext, fn] : P().byExtension) out.push_back(ext);
    return out;
}

Resources::PreparedFiles Resources::PrepareFiles(const fs::path& contentRoot, const std::vector<std::string>& files,
                                                 int threads) {
    std::map<std::string, PrepareFn> preparers;
    {
        std::lock_guard lock(P().mutex);
        // Copied so that the lock is not held while files are decoded.
        preparers = P().byExtension;
    }
    // One slot per file, each written by the one call that handles its index, so the workers need
    // no lock between them.
    std::vector<std::any> made(files.size());
    ParallelFor(files.size(), threads, [&](std::size_t i) {
        const std::string& path = files[i];
        // The extension runs from the last dot, dot included: "Sprites/Bow.svg" looks up ".svg".
        const auto dot = path.rfind('.');
        const auto it = dot == std::string::npos ? preparers.end() : preparers.find(path.substr(dot));
        if (it == preparers.end()) return;
        // Caught per file, so one bad file costs its own preparation and the others carry on.
        try {
            made[i] = it->second(contentRoot / path);
        } catch (const std::exception& e) {
            Log::Error("Resources: preparing '{}' failed: {}; it loads on the main thread", path, e.what());
        }
    });
    PreparedFiles prepared;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // An empty slot means no preparer, a failure, or a preparer that left the work to the
        // loader.
        if (made[i].has_value()) prepared.insert_or_assign(files[i], std::move(made[i]));
    }
    return prepared;
}

void Resources::Offer(PreparedFiles files, int frames) {
    // Must come before the limit is renewed, or offers already expired would live on under the new
    // one.
    DropExpiredOffers();
    for (auto& [path, data] : files) S().offered.insert_or_assign(path, std::move(data));
    const Engine* engine = Engine::TryCurrent();
    // At frame 100 with frames = 2 the limit is 102, and the offers go at the first check in frame
    // 103. A negative count is taken as 0. Without an engine there is no limit, and offers stay
    // until dropped.
    S().offeredUntil =
        engine
            ? std::optional<std::uint64_t>(engine->time().frameCount + static_cast<std::uint64_t>(std::max(frames, 0)))
            : std::nullopt;
}

void Resources::DropOffered() {
    S().offered.clear();
    S().offeredUntil.reset();
}

void Resources::DropExpiredOffers() {
    if (S().offered.empty() || !S().offeredUntil) return;
    const Engine* engine = Engine::TryCurrent();
    if (engine && engine->time().frameCount > *S().offeredUntil) DropOffered();
}

std::size_t Resources::offeredCount() { return S().offered.size(); }

const fs::path& Resources::contentRoot() { return S().root; }

std::optional<std::string> Resources::NormalizePath(std::string_view path) {
    // A backslash is a separator on some platforms, and a NUL would cut the name short in system
    // calls.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty and "." parts vanish, so "a//b/" becomes "a/b" and different spellings share one
        // cache entry.
        if (part.empty() || part == ".") continue;
        // Refused rather than resolved, so even "a/../b" fails.
        if (part == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    // Paths such as "." or "./" have no parts left and name no asset.
    if (out.empty()) return std::nullopt;
    return out;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path, const std::type_info& type) {
    DropExpiredOffers();
    State& s = S();
    if (s.root.empty()) {
        Log::Error("Resources: no content root is set; cannot load '{}'", path);
        return nullptr;
    }
    const std::optional<std::string> norm = NormalizePath(path);
    if (!norm) {
        Log::Error("Resources: '{}' is not a content path (relative, inside the content folder)", path);
        return nullptr;
    }
    bool anyLoader = false;
    for (std::size_t i = 0; i < s.loaders.size(); ++i) {
        if (!s.loaders[i].accepts(type)) continue;
        anyLoader = true;
        const CacheKey key{*norm, i};
        if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
        // Reached when a loader, directly or through other assets, asks for the asset it is
        // making. Without the published entry that load would start again and recurse.
        if (auto it = s.loading.find(key); it != s.loading.end()) return it->second;
        const fs::path file = s.root / (*norm + s.loaders[i].extension);
        if (!IsFile(file)) continue;

        Request request{*norm, file, &type, i};
        // Offers are keyed with the extension, unlike the cache.
        if (auto it = s.offered.find(*norm + s.loaders[i].extension); it != s.offered.end())
            request.prepared = &it->second;
        const LoadFn load = s.loaders[i].load;  // a loader may register others while it runs
        std::shared_ptr<Asset> asset;
        try {
            asset = load(request);
        } catch (const std::exception& e) {
            Log::Error("Resources: loading '{}' failed: {}", file.string(), e.what());
        }
        // Removed on success and failure alike, so a later load does not get a half-built asset.
        s.loading.erase(key);
        // Failures are not cached; the next request tries the file again.
        if (asset) {
            if (asset->path().empty()) asset->SetPath(*norm);
            s.cache[key] = asset;
        }
        // The first file found decides: if its loader fails, the result is null and later loaders
        // are not tried.
        return asset;
    }
    if (!anyLoader) {
        Log::Error("Resources: nothing loads a {} (is its module's RegisterXxxTypes() called?); asked for '{}'",
                   TypeLabel(type), *norm);
    } else {
        Log::Error("Resources: missing asset '{}' (no {} file under {})", *norm, Extensions(type), s.root.string());
    }
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAllAssets(std::string_view folder, const std::type_info& type) {
    std::vector<std::shared_ptr<Asset>> out;
    State& s = S();
    std::string base;
    // An empty folder, "." and "/" all mean the content root; NormalizePath would refuse them.
    if (!folder.empty() && folder != "." && folder != "/") {
        auto norm = NormalizePath(folder);
        if (!norm) {
            Log::Error("Resources: '{}' is not a content folder", folder);
            return out;
        }
        base = *norm;
    }
    const fs::path dir = base.empty() ? s.root : s.root / base;
    std::error_code ec;
    if (s.root.empty() || !fs::is_directory(dir, ec)) {
        Log::Error("Resources: no content folder '{}'", std::string(folder));
        return out;
    }
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        const bool handled = std::any_of(s.loaders.begin(), s.loaders.end(),
                                         [&](const Loader& l) { return l.extension == ext && l.accepts(type); });
        if (!handled) continue;
        // Relative to the content root, not to the folder asked for, since LoadAsset expects full
        // content paths.
        fs::path rel = it->path().lexically_relative(s.root);
        rel.replace_extension();
        paths.push_back(rel.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    // Two files that differ just in extension give the same path, which should be loaded once.
    // Sorting first puts such twins side by side, as unique needs.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& p : paths) {
        if (auto a = LoadAsset(p, type)) out.push_back(std::move(a));
    }
    return out;
}

// Any loader's extension will do, whatever its type, and a miss is not logged.
std::optional<fs::path> Resources::Find(std::string_view path) {
    const auto norm = NormalizePath(path);
    if (!norm || S().root.empty()) return std::nullopt;
    for (const Loader& l : S().loaders) {
        fs::path file = S().root / (*norm + l.extension);
        if (IsFile(file)) return file;
    }
    return std::nullopt;
}

// Builds the path without checking that the file exists.
std::optional<fs::path> Resources::FileFor(std::string_view pathWithExtension) {
    const auto norm = NormalizePath(pathWithExtension);
    if (!norm || S().root.empty()) {
        Log::Error("Resources: '{}' is not a content path", pathWithExtension);
        return std::nullopt;
    }
    return S().root / *norm;
}

std::optional<std::string> Resources::ReadText(std::string_view pathWithExtension) {
    const auto file = FileFor(pathWithExtension);
    if (!file) return std::nullopt;
    auto text = FileUtil::ReadFile(*file);
    if (!text) Log::Error("Resources: cannot read '{}'", file->string());
    return text;
}

std::size_t Resources::UnloadUnused() {
    DropExpiredOffers();
    std::size_t total = 0;
    // Freeing one asset can free the ones it held, so go round until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = S().cache.begin(); it != S().cache.end();) {
            // A count of 1 is the cache's own pointer. If A holds B and B comes first in the map,
            // B stays in the first pass, A goes, and the second pass frees B.
            if (it->second.use_count() == 1) {
                it = S().cache.erase(it);
                ++total;
                changed = true;
            } else {
                ++it;
            }
        }
    }
#if defined(__GLIBC__)
    // What the old scene or story freed goes back to the system, not only to the heap.
    malloc_trim(0);
#endif
    return total;
}

// Assets held elsewhere live on, but the next load of their path makes a second one.
void Resources::Clear() {
    S().cache.clear();
    S().loading.clear();
    S().offered.clear();
}

std::size_t Resources::cachedCount() { return S().cache.size(); }

void Resources::ReportWrongType(std::string_view path, const Asset& asset, const std::string& wanted) {
    Log::Error("Resources: '{}' is a {}, not a {}", path, asset.TypeName(), wanted);
}

}  // namespace eng
