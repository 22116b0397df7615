#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>
#include <optional>

// The battle result's rank banner in the current language, or its default picture when there is
// no rank to show.
class UILanguageBanner : public eng::Behaviour {
    ENG_TYPE(UILanguageBanner)
public:
    void ChangeLanguage();

    void Fields(eng::FieldVisitor& v) override { v("_default", _default); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The rank of the battle just played, none outside a battle.
    static std::optional<int> CurrentRank();

    eng::Ref<eng::Image> _imageUI;
    std::shared_ptr<eng::Sprite> _default;
};
