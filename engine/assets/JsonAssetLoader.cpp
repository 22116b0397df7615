/*
 * Turns .json content into assets on behalf of Resources. Load takes a document parsed ahead of
 * time, or reads and parses the file itself, and Classify then picks the route from the top-level
 * shape. A record is created by its type name and filled through a JsonFieldReader; a prefab
 * shares the document and is test-built. Problems gather in a ContentErrors list, and finding some
 * makes the result null.
 */
#include "engine/assets/JsonAssetLoader.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/assets/ContentReferences.h"
#include "engine/assets/DataRecord.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"

#include <fmt/format.h>

#include <typeindex>

namespace eng {

using nlohmann::ordered_json;

namespace {

struct JsonAssets {};  // the loader's key in Resources

void Summarise(const std::string& file, const ContentErrors& errors) {
    Log::Error("{}: not loaded ({})", file, errors.Count());
}

}  // namespace

void JsonAssetLoader::Register() { Resources::RegisterLoader(".json", typeid(JsonAssets), &Accepts, &Load); }

bool JsonAssetLoader::Accepts(const std::type_info& type) {
    // The base class Asset is accepted too, so a file can be asked for without knowing what it
    // holds. Load picks the class from the document, not from the requested type.
    return type == typeid(Asset) || type == typeid(Prefab) || type == typeid(DataRecord) ||
           ComponentRegistry::IsRecordType(type);
}

std::optional<ordered_json> JsonAssetLoader::Parse(std::string_view text, const std::string& file,
                                                   ContentErrors& errors) {
    try {
        return ordered_json::parse(text.begin(), text.end());
    } catch (const ordered_json::exception& e) {  // a syntax error, or a number out of range
        std::string message = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "parse error at ..."
        if (const auto close = message.find("] ");
            message.starts_with("[json.exception") && close != std::string::npos) {
            message.erase(0, close + 2);
        }
        errors.Add(file, "", message);
    }
    return std::nullopt;
}

// The order of the tests matters: an object with both "type" and "objects" is a record. Whatever
// matches no test, even a bare number, counts as a prefab.
JsonAssetLoader::Kind JsonAssetLoader::Classify(const ordered_json& doc) {
    if (doc.is_array()) return Kind::BuildList;
    if (doc.is_object() && doc.contains("type")) return Kind::Record;
    if (doc.is_object() && doc.contains("objects")) return Kind::Scene;
    return Kind::Prefab;
}

std::shared_ptr<Asset> JsonAssetLoader::Load(const Resources::Request& request) {
    const std::string file = request.path + ".json";
    ContentErrors errors;
    // Parsed on the loading thread when the scene being loaded names it.
    std::shared_ptr<const ordered_json> doc;
    // A prepared entry without a document is passed over, and the file is read and parsed here so
    // that its errors are logged.
    if (auto prepared = request.Prepared<ContentReferences::File>(); prepared && prepared->doc) {
        doc = prepared->doc;
    } else {
        const std::optional<std::string> text = FileUtil::ReadFile(request.file);
        if (!text) {
            Log::Error("{}: cannot be read", file);
            return nullptr;
        }
        std::optional<ordered_json> parsed = Parse(*text, file, errors);
        if (!parsed) {
            errors.LogAll();
            return nullptr;
        }
        doc = std::make_shared<const ordered_json>(std::move(*parsed));
    }

    switch (Classify(*doc)) {
        case Kind::BuildList:
        case Kind::Scene:
            Log::Error("{}: is a scene or a scene list, not an asset; scenes load through the build list", file);
            return nullptr;
        case Kind::Record: {
            // The document is const, so indexing a missing key would be undefined; Classify has
            // already made sure that "type" is there.
            const ordered_json& type = (*doc)["type"];
            std::shared_ptr<DataRecord> record =
                type.is_string() ? ComponentRegistry::CreateRecord(type.get<std::string>()) : nullptr;
            if (!record) {
                errors.Add(file, "/type",
                           type.is_string() ? fmt::format("unknown record type '{}'", type.get<std::string>())
                                            : fmt::format("expected a record type name, got {}", type.type_name()));
                errors.LogAll();
                Summarise(file, errors);
                return nullptr;
            }
            // Published before the fields are read, because reading an asset field calls
            // Resources::LoadAsset and so other files can load while this record is still
            // unfinished.
            request.Publish(record);
            JsonFieldReader reader(file, errors);
            // "type" is reserved: it belongs to the loader, and without this the reader would
            // report it as an unknown field.
            reader.Read([&](FieldVisitor& v) { record->Fields(v); }, *doc, "", {"type"});
            if (!errors.empty()) {
                errors.LogAll();
                Summarise(file, errors);
                return nullptr;
            }
            return record;
        }
        case Kind::Prefab: {
            auto prefab = std::make_shared<Prefab>(doc, file);
            request.Publish(prefab);
            // The trial build needs a running engine; without one the prefab is accepted
            // unchecked. The built root is ignored here, and only the errors decide.
            if (Engine::TryCurrent()) {
                ObjectTreeBuilder::Options options;
                options.wake = false;
                options.source = prefab.get();
                ObjectTreeBuilder check(file, options);
                check.BuildTree(prefab->root(), prefab->defaultName());
                if (!check.errors().empty()) {
                    Summarise(file, check.errors());
                    return nullptr;
                }
            }
            // Comes after the check, so a prefab that fails it has been published but is not
            // marked ready.
            prefab->MarkReady();
            return prefab;
        }
    }
    return nullptr;
}

}  // namespace eng
