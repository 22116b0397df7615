#pragma once

#include "engine/assets/TypeLabel.h"
#include "engine/core/Asset.h"

#include <any>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace eng {

// Loads assets by content path ("Stories/Story3", no extension) from the content root, through
// loaders registered per file extension and requested type, and caches them by path and loader.
// Main thread only, except PrepareFiles: a loading thread can read, parse and decode files ahead
// (a preparer per extension), and the main thread offers what it made to the loads that follow
// (Offer), so they only make the assets.
class Resources {
public:
    // What preparers made, by content path with extension ("Sprites/Bow.svg"); each value holds
    // a std::shared_ptr<const T> of the preparer's own type.
    using PreparedFiles = std::unordered_map<std::string, std::any>;

    struct Request {
        std::string path;            // normalised content path, no extension
        std::filesystem::path file;  // the file that was found
        const std::type_info* type;  // what the caller asked for
        std::size_t loader;
        // What a loading thread made of the file, if it was offered (see Offer); else empty.
        const std::any* prepared = nullptr;
        template <class T>
        std::shared_ptr<const T> Prepared() const {
            auto* p = prepared ? std::any_cast<std::shared_ptr<const T>>(prepared) : nullptr;
            return p ? *p : nullptr;
        }
        // Lets loads of the same path made while this one runs (an asset that refers to itself)
        // get the asset being built instead of starting over.
        void Publish(const std::shared_ptr<Asset>& asset) const;
    };
    using LoadFn = std::function<std::shared_ptr<Asset>(const Request&)>;
    using AcceptsFn = std::function<bool(const std::type_info&)>;
    // Runs on any thread with only the file: reads and decodes it, touching no engine state.
    // Returns a std::shared_ptr<const T> in the any, or an empty any to leave the work to the
    // loader.
    using PrepareFn = std::function<std::any(const std::filesystem::path& file)>;

    // One preparer per extension (registering again replaces it); any thread.
    static void RegisterPreparer(std::string extension, PrepareFn prepare);
    static std::vector<std::string> PreparedExtensions();
    // Runs the preparers of these files (content paths with extensions) on `threads` threads,
    // the calling one among them; any thread. Files without a preparer are skipped.
    static PreparedFiles PrepareFiles(const std::filesystem::path& contentRoot, const std::vector<std::string>& files,
                                      int threads);
    // Main thread: loads of these files use what was prepared until DropOffered, or until
    // `frames` frames after this one have ended (with an engine running). Offers add up; the
    // latest one's frames count for all.
    static void Offer(PreparedFiles files, int frames = 0);
    static void DropOffered();
    static std::size_t offeredCount();

    // One loader per (extension, key); registering the same pair again replaces the functions.
    // Loaders are tried in the order they were first registered.
    static void RegisterLoader(std::string extension, std::type_index key, AcceptsFn accepts, LoadFn load);
    // A loader of T, asked for T or for Asset.
    template <class T>
    static void RegisterLoader(std::string extension, LoadFn load) {
        RegisterLoader(
            std::move(extension), typeid(T),
            [](const std::type_info& t) { return t == typeid(T) || t == typeid(Asset); }, std::move(load));
    }

    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();

    // Empty (and a log line) when the asset is missing, broken or not a T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::shared_ptr<Asset> asset = LoadAsset(path, typeid(T));
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) ReportWrongType(path, *asset, TypeLabelOf<T>());
        return typed;
    }
    // Whatever a loader accepting `type` makes of the path; the caller checks the class.
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::type_info& type);

    // Every T in a folder and its subfolders, ordered by path. Files of other kinds are skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAllAssets(folder, typeid(T))) {
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
        }
        return out;
    }
    static std::vector<std::shared_ptr<Asset>> LoadAllAssets(std::string_view folder, const std::type_info& type);

    // The file a content path resolves to, whatever its kind (first registered extension wins).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    static bool Exists(std::string_view path) { return Find(path).has_value(); }
    // A file named with its extension ("scenes/build.json"), confined to the content root.
    static std::optional<std::filesystem::path> FileFor(std::string_view pathWithExtension);
    static std::optional<std::string> ReadText(std::string_view pathWithExtension);

    // "Stories/./Story3" -> "Stories/Story3". Nothing for absolute paths, "..", backslashes or
    // empty paths: content paths never leave the content root.
    static std::optional<std::string> NormalizePath(std::string_view path);

    // Drops cached assets nobody else holds and hands freed memory back to the system; returns
    // how many went.
    static std::size_t UnloadUnused();
    // Forgets every cached asset.
    static void Clear();
    static std::size_t cachedCount();

private:
    static void DropExpiredOffers();
    static void ReportWrongType(std::string_view path, const Asset& asset, const std::string& wanted);
};

}  // namespace eng
