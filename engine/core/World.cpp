/*
 * Owns the tree of game objects through unique pointers, in the root list and in each object's
 * child list, and drives the callbacks of their components. Activation wakes components and enters
 * enabled behaviours into the update list; RunStarts must then run before the update passes reach
 * them. Destruction has two stages: Destroy runs the closing callbacks and marks the objects at
 * once, while FlushDestroyed frees the memory later. Callbacks may create, move, disable or
 * destroy objects, so loops here go by index or over copied lists, and flags are set before the
 * callback they guard.
 */
#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace eng {

namespace {

// A failing callback is logged and the frame goes on.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    // Nothing derived from a callback's throw gets past this point, so the bookkeeping after a
    // Guarded call still runs.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {}.{} on '{}': {}", c->TypeName(), what,
                   c->gameObject() ? c->gameObject()->name() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("Exception in {}.{}", c->TypeName(), what);
    }
}

}  // namespace

World::World() = default;

World::~World() { Clear(); }

void World::Clear() {
    // The lists holding plain pointers are emptied before the objects they point at are freed.
    updaters_.clear();
    holes_ = 0;
    starts_.clear();
    pendingObjects_.clear();
    pendingComponents_.clear();
    delayed_.clear();
    // Moving the roots to a local means that destructors already find roots_ empty.
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent, std::unique_ptr<Transform> transform) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->SetName(std::move(name));
    if (!transform) transform = std::make_unique<Transform>();
    transform->gameObject_ = go.get();
    go->transform_ = transform.get();
    // The transform is the object's first component, and transform_ is a plain pointer to it.
    go->components_.push_back(std::move(transform));
    GameObject* raw = go.get();
    // A parent already marked destroyed is not used; the new object becomes a root of the active
    // scene instead.
    if (parent && !parent->IsDestroyed()) {
        raw->parent_ = parent;
        raw->layer_ = 0;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(go));
    } else {
        raw->scene_ = activeScene_;
        raw->activeInHierarchy_ = true;
        roots_.push_back(std::move(go));
    }
    return raw;
}

void World::WakeComponent(Component* c) {
    if (c->awoken_ || c->IsDestroyed()) return;
    // Set before the call, so that activation triggered from inside Awake cannot run it twice; an
    // Awake that throws is not retried either.
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
}

void World::EnterWorld(Behaviour* b) {
    if (b->inWorld_ || b->IsDestroyed()) return;
    b->inWorld_ = true;
    // The behaviour remembers its slot so that LeaveWorld can clear it without a search.
    b->updateIndex_ = updaters_.size();
    updaters_.push_back(b);
    // Start runs once in a behaviour's life. Switching it off and on again before RunStarts does
    // not queue it twice, because startQueued_ is still set.
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        starts_.emplace_back(b);
    }
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
}

void World::LeaveWorld(Behaviour* b) {
    if (!b->inWorld_) return;
    b->inWorld_ = false;
    if (b->updateIndex_ < updaters_.size() && updaters_[b->updateIndex_] == b) {
        // The slot is emptied rather than erased: an update pass may be walking the list, and the
        // indices stored in other behaviours must stay right. FlushDestroyed closes the gaps
        // later.
        updaters_[b->updateIndex_] = nullptr;
        ++holes_;
    }
    b->updateIndex_ = std::numeric_limits<std::size_t>::max();
    // Routines end here, and EnterWorld does not start them again.
    b->StopAllRoutines();
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
}

void World::Activate(GameObject* go) {
    go->activeInHierarchy_ = true;
    // Components added by a callback here wake through OnComponentAdded.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!go->activeInHierarchy_) return;  // a callback switched the object off again
        // Awake runs for disabled components too; only enabled behaviours go on to enter the
        // world. The active flag is tested again because Awake may have switched the object off.
        WakeComponent(c);
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_ && go->activeInHierarchy_) EnterWorld(b);
    }
    // Callbacks can add or move children while this runs, so the walk uses a copy. Its pointers
    // stay valid after a Destroy, which only marks the object until the next flush.
    std::vector<GameObject*> kids;
    kids.reserve(go->children_.size());
    for (const auto& ch : go->children_) kids.push_back(ch.get());
    for (GameObject* ch : kids) {
        if (ch->IsDestroyed() || ch->parent_ != go || !go->activeInHierarchy_) continue;
        // A child switched off by its own flag stays off, and its subtree with it.
        if (ch->activeSelf_ && !ch->activeInHierarchy_) Activate(ch);
    }
}

void World::Deactivate(GameObject* go) {
    // Cleared before the callbacks, so a behaviour enabled from an OnDisable here does not enter
    // the world again.
    go->activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) LeaveWorld(b);
    }
    std::vector<GameObject*> kids;
    kids.reserve(go->children_.size());
    for (const auto& ch : go->children_) kids.push_back(ch.get());
    for (GameObject* ch : kids) {
        if (ch->IsDestroyed() || ch->parent_ != go) continue;
        if (ch->activeInHierarchy_) Deactivate(ch);
    }
}

void World::OnActiveChanged(GameObject* go) {
    const bool parentActive = go->parent_ ? go->parent_->activeInHierarchy_ : true;
    // An object counts as active only if its own flag and its parent's state are both on.
    // Switching on a child of an inactive parent therefore changes nothing until that parent is
    // activated.
    const bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;
    if (now)
        Activate(go);
    else
        Deactivate(go);
}

void World::OnEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject();
    // On an inactive object only the flag counts; Activate reads it later.
    if (!go || !go->activeInHierarchy_) return;
    if (b->enabled_) {
        WakeComponent(b);
        EnterWorld(b);
    } else {
        LeaveWorld(b);
    }
}

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy_) return;
    WakeComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_ && go->activeInHierarchy_) EnterWorld(b);
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject* go) {
    return go->parent_ ? go->parent_->children_ : roots_;
}

void World::Reparent(GameObject* go, GameObject* newParent) {
    auto& from = SiblingsOf(go);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == go; });
    if (it == from.end()) return;
    // Read while the object is still attached, and stored below if it becomes a root, so that
    // detaching it does not move it to another scene.
    const int scene = go->scene();
    // Ownership is held here between the two lists; erasing the entry directly would free the
    // object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    go->parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        go->scene_ = scene;
        roots_.push_back(std::move(owned));
    }
    // Runs after the object is attached, because it compares against the new parent's active
    // state.
    OnActiveChanged(go);
}

void World::MoveSibling(GameObject* go, int index) {
    auto& sibs = SiblingsOf(go);
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](const auto& p) { return p.get() == go; });
    if (it == sibs.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    sibs.erase(it);
    // The index counts positions after removal: moving A to 2 in A B C D leaves B C D and gives B
    // C A D. Negative values go to the front and large ones to the end.
    const auto pos = static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(sibs.size())));
    sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(pos), std::move(owned));
}

void World::DestroyTree(GameObject* go) {
    if (go->IsDestroyed()) return;
    // Deactivating first makes OnDisable run before OnDestroy, while the object is not yet marked.
    if (go->activeInHierarchy_) Deactivate(go);
    go->MarkDestroyed();
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->IsDestroyed()) continue;
        const bool awoken = c->awoken_;
        // Mark through the component's own path so its handles read empty.
        struct Marker : Component {
            // A derived class may name a protected member through itself, and the resulting member
            // pointer can then be applied to any Component.
            static void Mark(Component* x) { (x->*&Marker::MarkDestroyed)(); }
        };
        Marker::Mark(c);
        // A component that never ran Awake gets no OnDestroy.
        if (awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    std::vector<GameObject*> kids;
    for (const auto& ch : go->children_) kids.push_back(ch.get());
    for (GameObject* ch : kids) DestroyTree(ch);
}

void World::DestroyComponent(Component* c) {
    if (c->IsDestroyed()) return;
    // Parent, child and sibling access all go through the object's transform_, so it must live as
    // long as the object.
    if (c == c->gameObject()->transform()) {
        Log::Error("Cannot destroy the Transform of '{}'; destroy the object instead", c->gameObject()->name());
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) LeaveWorld(b);
    struct Marker : Component {
        static void Mark(Component* x) { (x->*&Marker::MarkDestroyed)(); }
    };
    Marker::Mark(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    // Freeing waits for FlushDestroyed, since this may be called from a loop over the same
    // component list.
    pendingComponents_.push_back(c);
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
        // Only the top of the tree is queued; its descendants are marked as well but are freed
        // along with it.
        pendingObjects_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    } else {
        Log::Warning("Destroy called on an object that is neither a game object nor a component");
    }
}

void World::Destroy(Object* object, double delaySeconds, double now) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // The Ref lets the target be destroyed earlier by other means, in which case the entry has no
    // effect. A delay of 2.5 at time 10 is due at the first flush with now at 12.5 or later.
    delayed_.push_back({Ref<Object>(object), now + delaySeconds});
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    GameObject* root = go;
    while (root->parent_) root = root->parent_;
    // DestroyScene looks only at the scene of roots, so marking the root keeps the whole tree, not
    // just the given object.
    root->scene_ = kDontDestroyOnLoad;
}

void World::DestroyScene(int handle) {
    // Collected first because the callbacks run by Destroy may change roots_.
    std::vector<GameObject*> doomed;
    for (const auto& r : roots_) {
        if (r->scene_ == handle && !r->IsDestroyed()) doomed.push_back(r.get());
    }
    for (GameObject* go : doomed) Destroy(go);
}

void World::ForEachObject(const std::function<bool(GameObject*)>& fn) const {
    std::vector<GameObject*> stack;
    // Pushing in reverse makes the stack give back siblings in list order, each parent before its
    // children. Roots A and B with C under A are visited as A, C, B. A destroyed object is skipped
    // with its subtree, and a false from fn ends the whole walk.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->IsDestroyed()) continue;
        if (!fn(go)) return;
        for (auto it = go->children_.rbegin(); it != go->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void World::RunStarts() {
    // The size is read on every turn, so a behaviour queued from within a Start is started in this
    // same pass.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Behaviour* b = starts_[i].get();
        if (!b) continue;
        // Cleared before the checks: a behaviour that was disabled while waiting is dropped here,
        // and EnterWorld can queue it again when it returns.
        b->startQueued_ = false;
        if (!b->inWorld_ || b->started_) continue;
        b->started_ = true;
        Guarded(b, "Start", [&] { b->Start(); });
    }
    starts_.clear();
}

void World::RunUpdates() {
    // The count is fixed up front, so behaviours that enter during the pass, at the end of the
    // list, wait for a later one. Emptied slots and behaviours not yet started are passed over.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b && b->started_) Guarded(b, "Update", [&] { b->Update(); });
    }
}

void World::RunLateUpdates() {
    // Counted afresh, so an already started behaviour that was re-enabled during the preceding
    // Updates is included.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b && b->started_) Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
    }
}

namespace {
bool HasDestroyedAncestor(const GameObject* go) {
    for (const GameObject* p = go->parent(); p; p = p->parent()) {
        if (p->IsDestroyed()) return true;
    }
    return false;
}
}  // namespace

void World::FlushDestroyed(double now) {
    // Delayed requests come first, so that whatever falls due now is also freed in this flush.
    if (!delayed_.empty()) {
        std::vector<Delayed> due;
        auto keep = std::partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.due > now; });
        // Due entries move to a local list because the callbacks of Destroy may add new delayed
        // requests.
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(delayed_.end()));
        delayed_.erase(keep, delayed_.end());
        for (Delayed& d : due) {
            if (Object* o = d.target.get()) Destroy(o);
        }
    }

    if (!pendingComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponents_);
        for (Component* c : comps) {
            // Components are handled before objects because their game object must still exist to
            // be asked here.
            GameObject* go = c->gameObject();
            if (go->IsDestroyed()) continue;  // goes with its object
            auto& v = go->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; }), v.end());
        }
    }

    // Repeats until the list stays empty, as freeing an object may queue others.
    while (!pendingObjects_.empty()) {
        std::vector<GameObject*> objs;
        objs.swap(pendingObjects_);
        std::vector<GameObject*> tops;
        for (GameObject* go : objs) {
            // If a child and then its parent were destroyed, both are queued, but freeing the
            // parent frees the child. The child is dropped before anything is freed, so its
            // pointer is not used afterwards.
            if (!HasDestroyedAncestor(go)) tops.push_back(go);
        }
        for (GameObject* go : tops) {
            auto& sibs = SiblingsOf(go);
            auto it = std::find_if(sibs.begin(), sibs.end(), [&](const auto& p) { return p.get() == go; });
            if (it != sibs.end()) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                sibs.erase(it);
                owned.reset();
            }
        }
    }

    // Compaction waits until more than a quarter of the slots are empty: of 40 slots, 10 holes are
    // left alone and 11 trigger it. Update order is kept and each stored index is rewritten. Slots
    // shift here, so no update pass may be under way.
    if (holes_ > updaters_.size() / 4 && holes_ > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < updaters_.size(); ++r) {
            if (Behaviour* b = updaters_[r]) {
                b->updateIndex_ = w;
                updaters_[w++] = b;
            }
        }
        updaters_.resize(w);
        holes_ = 0;
    }
}

}  // namespace eng
