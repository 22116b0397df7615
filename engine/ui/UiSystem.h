#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace eng {

class Canvas;
class Engine;
class EventSystem;

// Keeps the enabled root canvases of an engine, updates them (root size, layout) at the end of
// every frame before rendering, and raycasts across them. An engine service.
class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The current engine's system (made on first use); null when no engine runs.
    static UiSystem* Current();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Live root canvases in the order they were enabled.
    std::vector<Canvas*> canvases() const;

    void UpdateCanvases();
    // Every raycast target under the point across all canvases, topmost first: overlays (higher
    // sorting order first), then camera and world canvases (higher camera depth, sorting layer
    // and order first, then nearer first); inside a canvas, later in draw order first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    void RegisterEventSystem(EventSystem* es);
    void UnregisterEventSystem(EventSystem* es);
    // The most recently enabled one still enabled.
    EventSystem* currentEventSystem() const;

private:
    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace eng
