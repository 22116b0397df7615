/*
 * Carries out the changes to a scene object that the current engine's world has to hear about, and
 * looks objects up by name or path. SetActive and AddComponent first update the object and then
 * notify the world, so the world sees the new state; with no current engine, the notice is
 * skipped. Creation and Find do need a running engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

GameObject* GameObject::CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    return Engine::Current().world().CreateObject(std::move(name), parent ? parent->gameObject() : nullptr,
                                                  std::move(transform));
}

// Popping one by one fixes the order, which clearing a vector would leave open.
GameObject::~GameObject() {
    // Children first, then components in reverse order of adding.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    if (Engine* e = Engine::TryCurrent()) e->world().OnActiveChanged(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31 (got {} on '{}')", layer, name());
        return;
    }
    layer_ = layer;
}

// Returns null for a null component or a destroyed object; in the latter case the component passed
// in is deleted on return.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (IsDestroyed()) {
        Log::Warning("AddComponent on destroyed object '{}'", name());
        return nullptr;
    }
    Component* c = component.get();
    // The back pointer must be set before the world is told, so the component can already reach
    // its object.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::TryCurrent()) e->world().OnComponentAdded(c);
    return c;
}

int GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

namespace {
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->IsDestroyed() || r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // For "Main/Book" the root must be named "Main", and its transform looks for "Book". If
        // that fails, the loop goes on, since another root may have the same name.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = Engine::Current().world();
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A leading slash limits the search to roots: "/Main" matches only a root, while "Main"
        // matches at any depth.
        if (std::string_view p = nameOrPath; !p.empty() && p.front() == '/') nameOrPath.remove_prefix(1);
        GameObject* go = FindByPath(w.roots(), nameOrPath);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    GameObject* found = nullptr;
    w.ForEachObject([&](GameObject* go) {
        if (go->activeInHierarchy() && go->name() == nameOrPath) found = go;
        return found == nullptr;
    });
    return found;
}

}  // namespace eng
