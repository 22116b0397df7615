/*
 * Makes the interface types known to the content registry and connects some of their values to the
 * animator. The two halves behave differently on a repeated call: the animator hooks sit behind a
 * process-wide flag, while the registry calls run again. Nothing is instantiated here; a new
 * interface component needs its own line in the list.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

void RegisterUiTypes() {
    // Animator tracks reach interface colours and group alpha; added once per process.
    static bool animatorHooks = false;
    // The flag is a plain bool without locking, so calls must not overlap across threads.
    if (!animatorHooks) {
        animatorHooks = true;
        Animator::RegisterColorComponent<Image>();
        Animator::RegisterColorComponent<Text>();
        // The group is looked up at the moment a value is applied, so it may be added or removed
        // while an animation runs; an object without one ignores the track.
        Animator::RegisterFloatProperty("canvasGroup.alpha", [](GameObject& go, float a) {
            if (auto* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(a);
        });
    }
    // RectTransform goes through its own call because it takes the place of an object's transform
    // instead of being added beside it.
    ComponentRegistry::RegisterTransform<RectTransform>();
    ComponentRegistry::RegisterComponent<Canvas>();
    ComponentRegistry::RegisterComponent<CanvasScaler>();
    ComponentRegistry::RegisterComponent<CanvasGroup>();
    ComponentRegistry::RegisterComponent<Image>();
    ComponentRegistry::RegisterComponent<Text>();
    ComponentRegistry::RegisterComponent<Button>();
    ComponentRegistry::RegisterComponent<ScrollRect>();
    ComponentRegistry::RegisterComponent<HorizontalLayoutGroup>();
    ComponentRegistry::RegisterComponent<VerticalLayoutGroup>();
    ComponentRegistry::RegisterComponent<GridLayoutGroup>();
    ComponentRegistry::RegisterComponent<ContentSizeFitter>();
    ComponentRegistry::RegisterComponent<LayoutElement>();
    ComponentRegistry::RegisterComponent<RectMask2D>();
    ComponentRegistry::RegisterComponent<EventSystem>();
}

}  // namespace eng
