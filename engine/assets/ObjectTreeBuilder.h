#pragma once

#include "engine/assets/ContentErrors.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class RefSlot;
class GameObject;
class Prefab;
class Transform;

// Builds game objects from object nodes (prefabs, scenes, copies). Every root is made inactive
// first; fields are read, nested prefabs built and overridden, references resolved once the
// whole tree exists, and only then does each root take its authored active flag, so Awake and
// OnEnable see a finished tree. Content with any error builds nothing: every error is logged and
// the half-made objects are destroyed unwoken.
class ObjectTreeBuilder {
public:
    struct Options {
        Transform* parent = nullptr;
        bool wake = true;                  // false: check the content, then destroy what was built
        const CopyTables* copy = nullptr;  // set when reading a copy of live objects
        std::string rootSuffix;            // appended to the root's name ("(Clone)")
        std::optional<Vector3> position;   // world pose of the root, set before waking
        std::optional<Quaternion> rotation;
        const Prefab* source = nullptr;  // the prefab being built, if any
    };

    // file names the content in error lines ("Sets/Casual1.json").
    ObjectTreeBuilder(std::string file, Options options);
    ~ObjectTreeBuilder();
    ObjectTreeBuilder(const ObjectTreeBuilder&) = delete;
    ObjectTreeBuilder& operator=(const ObjectTreeBuilder&) = delete;

    // One tree from an object node. nullptr on errors, and always when not waking.
    GameObject* BuildTree(const nlohmann::ordered_json& node, const std::string& defaultName = "GameObject");
    // The roots of a scene document {"objects": [...]}, which share one id scope.
    bool BuildScene(const nlohmann::ordered_json& doc, std::vector<GameObject*>* roots = nullptr);

    const ContentErrors& errors() const { return errors_; }

private:
    struct Scope;
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;  // set when the id is a component's
        Scope* inner = nullptr;          // set for a nested prefab instance
    };
    struct Scope {
        std::map<std::string, Target, std::less<>> ids;
    };
    struct File {
        std::string name;  // for error lines
        Scope* scope;
    };
    struct PendingRef {
        std::string fieldPath;
        RefRequest request;
        Scope* scope;
        std::string file;
    };
    struct Root {
        GameObject* object;
        bool active;
    };

    GameObject* BuildNode(const nlohmann::ordered_json& node, const std::string& pointer, const File& file,
                          GameObject* parent, bool top, const std::string& defaultName);
    GameObject* BuildInstance(const nlohmann::ordered_json& node, const std::string& pointer, const File& file,
                              GameObject* parent, bool top);
    void ReadObjectKeys(const nlohmann::ordered_json& node, const std::string& pointer, const File& file,
                        GameObject* go, bool rename);
    void ReadTransform(const nlohmann::ordered_json& t, const std::string& pointer, const File& file, GameObject* go);
    void BuildComponents(const nlohmann::ordered_json& list, const std::string& pointer, const File& file,
                         GameObject* go);
    void ReadComponent(Component* c, const nlohmann::ordered_json& object, const std::string& pointer, const File& file,
                       bool isOverride);
    void ApplyOverrides(const nlohmann::ordered_json& overrides, const std::string& pointer, const File& file,
                        GameObject* root, const Prefab& prefab);
    void CheckKeys(const nlohmann::ordered_json& node, const std::string& pointer, const File& file,
                   std::span<const std::string_view> allowed);
    void RegisterId(const nlohmann::ordered_json& id, const std::string& pointer, const File& file, Target target);
    void SetActiveAuthored(GameObject* go, bool active);
    void AddPending(Component* owner, const std::string& fieldPath, RefRequest request, const File& file);
    const Target* Lookup(Scope* scope, std::string_view id) const;
    void ResolveReferences();
    bool Finish();
    void DestroyRoots();
    Scope* NewScope();
    void Error(const File& file, const std::string& pointer, std::string_view message) {
        errors_.Add(file.name, pointer, message);
    }

    class Resolver;
    void Apply(const PendingRef& ref, RefSlot& slot);

    std::string file_;
    Options options_;
    ContentErrors errors_;
    std::deque<Scope> scopes_;
    std::vector<Root> roots_;
    std::vector<Component*> pendingOrder_;
    std::unordered_map<Component*, std::vector<PendingRef>> pending_;
    std::vector<std::shared_ptr<Prefab>> nested_;  // kept alive while building
    std::vector<const Prefab*> expanding_;         // the chain of prefabs being built, outermost first
};

}  // namespace eng
