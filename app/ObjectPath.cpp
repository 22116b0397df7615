/*
 * Turns a textual object name into a pointer, choosing the lookup by the shape of the text: a
 * `type:` prefix searches by component class, a slash walks down from a root, and a bare name
 * scans the world. Each lookup reads the current engine's world, so an engine has to exist. The
 * caller does not own the result; a failure gives null and, if asked for, a reason.
 */
#include "app/ObjectPath.h"

#include "engine/assets/FieldPath.h"
#include "engine/core/Engine.h"

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

eng::GameObject* FindByRootPath(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Roots may share a name, so a root without the wanted child does not end the search; the next
    // one is tried.
    for (const auto& r : eng::Engine::Current().world().roots()) {
        if (r->IsDestroyed() || r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (eng::Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

eng::GameObject* FindByName(std::string_view name) {
    eng::GameObject* active = nullptr;
    eng::GameObject* any = nullptr;
    // Returning true continues the scan. It stops at the first active match, while `any` keeps the
    // first match of either kind as a fallback.
    eng::Engine::Current().world().ForEachObject([&](eng::GameObject* go) {
        if (go->name() != name) return true;
        if (!any) any = go;
        if (go->activeInHierarchy()) active = go;
        return active == nullptr;
    });
    return active ? active : any;
}

}  // namespace

eng::Component* ObjectPath::FindComponentByType(std::string_view typeName, bool activeOnly) {
    eng::Component* found = nullptr;
    eng::Engine::Current().world().ForEachObject([&](eng::GameObject* go) {
        if (activeOnly && !go->activeInHierarchy()) return true;
        for (const auto& c : go->components()) {
            if (!c->IsDestroyed() && c->TypeName() == typeName) {
                found = c.get();
                return false;
            }
        }
        return true;
    });
    return found;
}

eng::GameObject* ObjectPath::Resolve(std::string_view path, std::string* error) {
    if (path.empty()) {
        SetError(error, "empty object path");
        return nullptr;
    }
    if (path.starts_with("type:")) {
        // "type:Book.pages[2]" leaves "Book.pages[2]" here; the first dot splits it into the type
        // "Book" and the field "pages[2]".
        std::string_view rest = path.substr(5);
        const auto dot = rest.find('.');
        const std::string_view typeName = rest.substr(0, dot);
        eng::Component* c = FindComponentByType(typeName);
        if (!c) {
            SetError(error, "no active object carries " + std::string(typeName));
            return nullptr;
        }
        if (dot == std::string_view::npos) return c->gameObject();
        std::string why;
        eng::GameObject* target = eng::FieldPath::Target(*c, rest.substr(dot + 1), &why);
        if (!target) SetError(error, why.empty() ? "the field refers to nothing" : why);
        return target;
    }
    // A leading slash does not force a root lookup: "/Skirt_02" becomes a plain name search.
    if (path.front() == '/') path.remove_prefix(1);
    eng::GameObject* go = path.find('/') != std::string_view::npos ? FindByRootPath(path) : FindByName(path);
    if (!go) SetError(error, "no object at " + std::string(path));
    return go;
}
