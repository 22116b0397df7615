#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

#include <functional>
#include <memory>
#include <vector>

// The hint pointer: fades in and out through the "_Opacity" of its materials.
class TutorialHand : public eng::Behaviour {
    ENG_TYPE(TutorialHand)
public:
    static constexpr float FADE_IN_DURATION = 0.25f;
    static constexpr float FADE_OUT_DURATION = 0.5f;

    // Stops its fades, places it at a world position, shows it and makes it invisible.
    void SetupTutHand(eng::Vector3 position);
    void FadeIn(std::function<void()> callback = {});
    // Fades out after `delay` seconds and a frame; then hides the pointer and calls back.
    void FadeOut(float delay, std::function<void()> callback = {});

    // The opacity its first material shows (0 without materials).
    float Opacity() const;

    void Fields(eng::FieldVisitor& v) override { v("_handMaterial", _handMaterial); }

protected:
    void OnDisable() override;

private:
    void SetOpacity(float opacity);
    bool Show();
    eng::Routine FadeInRoutine(std::function<void()> callback);
    eng::Routine FadeOutRoutine(float delay, std::function<void()> callback);

    std::vector<std::shared_ptr<eng::Material>> _handMaterial;
};
