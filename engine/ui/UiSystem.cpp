/*
 * Holds weak lists of canvases and event systems in the order they registered, and that order
 * settles ties. An end-of-frame hook updates the active canvases, and RaycastAll sorts them front
 * to back before asking each for its hits. Both work on the filtered copy from canvases(), so a
 * canvas that registers or unregisters meanwhile does not disturb the loop.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <tuple>

namespace eng {

UiSystem::UiSystem() {
    engine_ = Engine::TryCurrent();
    // The hook captures this, so the destructor has to remove it. Without a current engine there
    // is no hook, and canvases update only when UpdateCanvases is called.
    if (engine_) hook_ = engine_->AddHook(FramePhase::EndOfFrame, [this] { UpdateCanvases(); });
}

UiSystem::~UiSystem() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas* canvas) {
    // Drops dead references and any earlier entry for this canvas, so registering again moves it
    // to the end, where it wins ties.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
    canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

void UiSystem::UpdateCanvases() {
    for (Canvas* c : canvases()) c->UpdateCanvas();
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screen) {
    struct Ranked {
        Canvas* canvas;
        // A canvas without an event camera counts as an overlay and sorts ahead of those with one.
        bool overlay;
        float cameraDepth;
        int layerOrder;
        int order;
        float distance;
        std::size_t enableOrder;
    };
    std::vector<Ranked> ranked;
    const std::vector<Canvas*> list = canvases();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Canvas* c = list[i];
        Camera* cam = c->eventCamera();
        float distance = 0;
        if (cam && c->transform())
            distance = glm::dot(c->transform()->position() - cam->transform()->position(), cam->transform()->forward());
        ranked.push_back({c, cam == nullptr, cam ? cam->depth() : 0.0f, SortingLayers::Order(c->sortingLayerID()),
                          c->sortingOrder(), distance, i});
    }
    // Topmost first; among equals the canvas enabled later is drawn later, so on top.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.overlay != b.overlay) return a.overlay;
        // The swapped operands sort downwards: order 5 comes before 2, and at equal order index 3
        // comes before 1.
        if (a.overlay) return std::tie(b.order, b.enableOrder) < std::tie(a.order, a.enableOrder);
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.layerOrder != b.layerOrder) return a.layerOrder > b.layerOrder;
        if (a.order != b.order) return a.order > b.order;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.enableOrder > b.enableOrder;
    });
    std::vector<RaycastResult> out;
    // Hits are appended canvas by canvas, so the canvas ranking takes precedence over the order
    // inside each one.
    for (const Ranked& r : ranked) r.canvas->Raycast(screen, out);
    return out;
}

void UiSystem::RegisterEventSystem(EventSystem* es) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& e) { return !e || e.get() == es; });
    eventSystems_.emplace_back(es);
}

void UiSystem::UnregisterEventSystem(EventSystem* es) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& e) { return !e || e.get() == es; });
}

// Searches from the newest registration back, so disabling the latest event system hands over to
// the one before it.
EventSystem* UiSystem::currentEventSystem() const {
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it) {
        if (EventSystem* e = it->get(); e && e->isActiveAndEnabled()) return e;
    }
    return nullptr;
}

}  // namespace eng
