#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/text/TextAnchor.h"

#include <functional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace eng

// What the local services draw on screen themselves (advertisements, the consent dialog):
// screen-overlay canvases above the game, kept across scene loads, laid out in reference pixels
// of 1080 x 1920 (scaled to the screen's width).
namespace TallowindSDK::services::kitscreen {

// Sorting orders: banner and rectangle views, then full-screen advertisements, then the dialog.
constexpr int kViewsOrder = 30000;
constexpr int kOverlayOrder = 31000;
constexpr int kDialogOrder = 32000;
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr const char* kFont = "DejaVu Sans";

// A root object with an overlay canvas filling the screen, kept across scene loads.
eng::GameObject* MakeCanvasRoot(std::string name, int sortingOrder);
// A rectangle under parent: anchors, pivot, anchored position and size in reference pixels.
eng::GameObject* MakeRect(std::string name, eng::GameObject* parent, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                          eng::Vector2 pivot, eng::Vector2 position, eng::Vector2 size);
// Fills the parent.
eng::GameObject* MakeStretched(std::string name, eng::GameObject* parent);
// An image of a sprite from the content ("art/ads/Close"), or a plain colour when the path is empty.
eng::Image* AddImage(eng::GameObject* go, std::string_view spritePath, eng::Color color = eng::Color::White(),
                     bool preserveAspect = true);
eng::Text* AddText(eng::GameObject* go, std::string text, float size, eng::Color color,
                   eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter, bool bold = false);
eng::RectTransform* Rect(eng::GameObject* go);
// The screen's size in pixels (540 x 960 without a graphics device, as the engine assumes).
eng::Vector2 ScreenSizePixels();

eng::Color Hex(std::string_view rrggbb, float alpha = 1);

// A press and release over this object (the topmost interface element there, or one under it)
// runs onTap. Reads the pointer itself, so it works in scenes without an event system.
class TapArea : public eng::Behaviour {
    ENG_TYPE(TapArea)
public:
    std::function<void()> onTap;
    // Tests and the driver: whether a tap at this screen point would reach this object.
    bool IsTopmostAt(eng::Vector2 screenPoint) const;

protected:
    void Update() override;
    void OnDisable() override { armed_ = false; }

private:
    bool armed_ = false;
};

}  // namespace TallowindSDK::services::kitscreen
