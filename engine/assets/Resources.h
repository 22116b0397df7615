#pragma once

#include "engine/assets/TypeLabel.h"
#include "engine/core/Asset.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace eng {

// Loads assets by content path ("Stories/Story3", no extension) from the content root, through
// loaders registered per file extension and requested type, and caches them by path and loader.
// Main thread only.
class Resources {
public:
    struct Request {
        std::string path;            // normalised content path, no extension
        std::filesystem::path file;  // the file that was found
        const std::type_info* type;  // what the caller asked for
        std::size_t loader;
        // Lets loads of the same path made while this one runs (an asset that refers to itself)
        // get the asset being built instead of starting over.
        void Publish(const std::shared_ptr<Asset>& asset) const;
    };
    using LoadFn = std::function<std::shared_ptr<Asset>(const Request&)>;
    using AcceptsFn = std::function<bool(const std::type_info&)>;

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

    // Drops cached assets nobody else holds; returns how many went.
    static std::size_t UnloadUnused();
    // Forgets every cached asset.
    static void Clear();
    static std::size_t cachedCount();

private:
    static void ReportWrongType(std::string_view path, const Asset& asset, const std::string& wanted);
};

}  // namespace eng
