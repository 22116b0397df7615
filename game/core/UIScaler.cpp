/*
 * On waking, picks whether the canvas beside it scales by screen width or height, using the
 * graphics device's pixel size or the camera's fallback size when no initialized device exists.
 */
#include "game/core/UIScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/CanvasScaler.h"

float UIScaler::MatchFor(int width, int height) {
    if (width <= 0 || height <= 0) return 0.0f;
    // A 768 by 1024 screen gives 1.33 and follows the height (1); 1080 by 1920 gives 1.78 and
    // follows the width (0).
    return static_cast<float>(height) / static_cast<float>(width) <= MAX_RATIO_FOLLOW_HEIGHT ? 1.0f : 0.0f;
}

void UIScaler::Awake() {
    auto* scaler = gameObject()->GetComponent<eng::CanvasScaler>();
    if (!scaler) {
        eng::Log::Error("TW Error: UIScaler on '{}' has no CanvasScaler beside it", gameObject()->name());
        return;
    }
    const eng::GraphicsDevice* device = eng::GraphicsDevice::Current();
    const bool known = device && device->initialized();
    const int w = known ? device->screenWidth() : eng::Camera::kFallbackScreenWidth;
    const int h = known ? device->screenHeight() : eng::Camera::kFallbackScreenHeight;
    scaler->SetMatchWidthOrHeight(MatchFor(w, h));
}
