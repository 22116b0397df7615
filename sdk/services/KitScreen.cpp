/*
 * Builds the canvases, rectangles, images and texts of the services' own screens, and turns
 * pointer presses into taps on them. A caller starts with MakeCanvasRoot, hangs rectangles under
 * it with MakeRect or MakeStretched, then adds an image or text to each. TapArea works on its own
 * every frame: it arms on a press and fires on a release, asking the UI raycast both times whether
 * its object is on top.
 */
#include "sdk/services/KitScreen.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace TallowindSDK::services::kitscreen {

eng::GameObject* MakeCanvasRoot(std::string name, int sortingOrder) {
    eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(std::move(name));
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->SetUiScaleMode(eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({kReferenceWidth, kReferenceHeight});
    scaler->SetScreenMatchMode(eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // Match 0 scales by width alone: on a screen 540 pixels wide the factor is 540 / 1080 = 0.5,
    // so 100 reference units cover 50 pixels whatever the height.
    scaler->SetMatchWidthOrHeight(0);
    eng::DontDestroyOnLoad(go);
    return go;
}

eng::RectTransform* Rect(eng::GameObject* go) {
    return go ? dynamic_cast<eng::RectTransform*>(go->transform()) : nullptr;
}

// The parent must not be null, as its transform is read at once. The size is a size delta: it is
// the full size only where both anchors coincide, and is added to the anchored span otherwise.
eng::GameObject* MakeRect(std::string name, eng::GameObject* parent, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                          eng::Vector2 pivot, eng::Vector2 position, eng::Vector2 size) {
    eng::GameObject* go = eng::GameObject::Create<eng::RectTransform>(std::move(name), parent->transform());
    eng::RectTransform* rt = Rect(go);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

eng::GameObject* MakeStretched(std::string name, eng::GameObject* parent) {
    return MakeRect(std::move(name), parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

eng::Image* AddImage(eng::GameObject* go, std::string_view spritePath, eng::Color color, bool preserveAspect) {
    auto* image = go->AddComponent<eng::Image>();
    if (!spritePath.empty()) image->SetSprite(eng::Resources::Load<eng::Sprite>(spritePath));
    image->SetColor(color);
    image->SetPreserveAspect(preserveAspect);
    return image;
}

eng::Text* AddText(eng::GameObject* go, std::string text, float size, eng::Color color, eng::TextAnchor alignment,
                   bool bold) {
    auto* t = go->AddComponent<eng::Text>();
    t->SetFont(kFont);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // Texts stay out of raycasts, so a label does not cover the tap area beneath it.
    t->SetRaycastTarget(false);
    t->SetText(std::move(text));
    return t;
}

eng::Vector2 ScreenSizePixels() {
    if (eng::Engine* e = eng::Engine::TryCurrent()) {
        if (auto* device = e->FindService<eng::GraphicsDevice>()) {
            // A device that reports a zero size counts as no device.
            if (device->screenWidth() > 0 && device->screenHeight() > 0)
                return {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
        }
    }
    return {540, 960};  // the engine's size without a device
}

// Unreadable digits give white, still with the requested alpha.
eng::Color Hex(std::string_view rrggbb, float alpha) {
    return eng::Color::FromHex(rrggbb).value_or(eng::Color::White()).WithAlpha(alpha);
}

bool TapArea::IsTopmostAt(eng::Vector2 screenPoint) const {
    eng::UiSystem* ui = eng::UiSystem::Current();
    if (!ui || !gameObject()->activeInHierarchy()) return false;
    const std::vector<eng::RaycastResult> hits = ui->RaycastAll(screenPoint);
    if (hits.empty()) return false;
    // Only the front hit counts. A hit on a child, such as an icon inside a button, belongs to
    // this object too.
    eng::GameObject* top = hits.front().gameObject.get();
    return top && top->transform()->IsChildOf(transform());
}

void TapArea::Update() {
    const eng::Vector3 p = eng::Input::mousePosition();
    const eng::Vector2 point{p.x, p.y};
    // Each press sets the flag anew, so a press elsewhere disarms. Press and release are tested
    // separately, so both within one frame still make a tap.
    if (eng::Input::GetMouseButtonDown(0)) armed_ = IsTopmostAt(point);
    if (eng::Input::GetMouseButtonUp(0)) {
        const bool fire = armed_ && IsTopmostAt(point);
        // Cleared before onTap runs, so the callback finds no press pending.
        armed_ = false;
        if (fire && onTap) onTap();
    }
}

}  // namespace TallowindSDK::services::kitscreen
