/*
 * Builds new object trees from prefabs or from live objects. Both routes end in an
 * ObjectTreeBuilder: a prefab supplies its stored root, while an object is first written as a JSON
 * node by ObjectTreeWriter and then built from that node. The public overloads differ only in the
 * source and in whether they pass a position and rotation.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ContentErrors.h"
#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/assets/ObjectTreeWriter.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace eng {

namespace {

GameObject* FromPrefab(const std::shared_ptr<Prefab>& prefab, Transform* parent, std::optional<Vector3> position,
                       std::optional<Quaternion> rotation) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is empty");
        return nullptr;
    }
    ObjectTreeBuilder::Options options;
    options.parent = parent;
    options.rootSuffix = "(Clone)";
    options.position = position;
    options.rotation = rotation;
    // A plain pointer is enough because the caller's shared_ptr keeps the prefab alive for the
    // whole build.
    options.source = prefab.get();
    ObjectTreeBuilder builder(prefab->file(), options);
    GameObject* go = builder.BuildTree(prefab->root(), prefab->defaultName());
    if (!go) Log::Error("Instantiate: '{}' was not instantiated ({})", prefab->path(), builder.errors().Count());
    return go;
}

GameObject* Copy(GameObject* original, Transform* parent, std::optional<Vector3> position,
                 std::optional<Quaternion> rotation) {
    if (!IsAlive(original)) {
        Log::Error("Instantiate: the original object is missing or destroyed");
        return nullptr;
    }
    const std::string file = fmt::format("copy of '{}'", original->name());
    CopyTables tables;
    ContentErrors errors;
    const std::optional<nlohmann::ordered_json> node = ObjectTreeWriter::Write(original, tables, errors, file);
    if (!node) {
        // The writer puts its errors into the list passed to it, so they are logged here, ahead of
        // the line that names the original.
        errors.LogAll();
        Log::Error("Instantiate: '{}' could not be copied", original->name());
        return nullptr;
    }
    ObjectTreeBuilder::Options options;
    options.parent = parent;
    // The written node names outside objects and assets by their index in these tables, so the
    // tables must stay alive and unchanged until the build is done.
    options.copy = &tables;
    options.rootSuffix = "(Clone)";
    // Testing position alone is enough, since the overloads pass it together with rotation or pass
    // neither. Under a parent both stay empty.
    if (!position && !parent) {
        position = original->transform()->position();
        rotation = original->transform()->rotation();
    }
    options.position = position;
    options.rotation = rotation;
    ObjectTreeBuilder builder(file, options);
    GameObject* go = builder.BuildTree(*node);
    if (!go) Log::Error("Instantiate: '{}' could not be copied", original->name());
    return go;
}

}  // namespace

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    return FromPrefab(prefab, parent, std::nullopt, std::nullopt);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromPrefab(prefab, parent, position, rotation);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Copy(original, parent, std::nullopt, std::nullopt);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Copy(original, parent, position, rotation);
}

}  // namespace eng
