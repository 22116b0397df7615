#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// The content files a document names, found without knowing its types: every string value that
// is a content path of an existing file with one of the asked extensions, and, through the .json
// files among them, whatever those name in turn (a few levels deep). A string that only looks
// like a path finds nothing; one that names a file read as something else only costs a read.
// Any thread: reads files, touches no engine state.
class ContentReferences {
public:
    struct File {
        std::string path;       // content path with its extension ("Sprites/Bow.svg")
        std::string extension;  // ".svg"
        std::filesystem::path file;
        // .json files only: their text, and the document when it parses.
        std::shared_ptr<const std::string> text;
        std::shared_ptr<const nlohmann::ordered_json> doc;
    };

    static constexpr int kMaxDepth = 8;

    // In the order they are first named (the document's, then those `alsoNamed` names). ".json"
    // is always looked for.
    static std::vector<File> Collect(const std::filesystem::path& root, const nlohmann::ordered_json& doc,
                                     std::span<const std::string> extensions,
                                     std::span<const std::string> alsoNamed = {});
};

}  // namespace eng
