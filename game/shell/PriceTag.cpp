/*
 * Ties the tag's canvas to the main camera when it wakes and writes prices into its label, logging
 * whatever is missing.
 */
#include "game/shell/PriceTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/CameraController.h"

#include <string>

void PriceTag::Awake() {
    _canvas = GetComponent<eng::Canvas>();
    if (!_canvas) {
        eng::Log::Error("TW Error: the price tag '{}' has no canvas", gameObject()->name());
        return;
    }
    CameraController* cameras = CameraController::Instance();
    eng::Camera* main = cameras ? cameras->MainCam() : nullptr;
    // There is no second try: without a camera at this moment the canvas keeps the setting it had.
    if (!main) {
        eng::Log::Error("TW Error: the price tag '{}' found no main camera", gameObject()->name());
        return;
    }
    _canvas->SetWorldCamera(main);
}

// Does not depend on the canvas or camera. The number is written as it is, so 1500 becomes "1500",
// with no separators.
void PriceTag::SetPrice(int value) {
    if (!_text) {
        eng::Log::Error("TW Error: the price tag '{}' has no label", gameObject()->name());
        return;
    }
    _text->SetText(std::to_string(value));
}
