#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/localization/LanguageChild.h"

#include <memory>
#include <vector>

// A picture with one sprite per language, and children (and itself) placed per language along x.
class UIImageLanguage : public eng::Behaviour {
    ENG_TYPE(UIImageLanguage)
public:
    void ChangeLanguage();

    void Fields(eng::FieldVisitor& v) override {
        v("_imageSpriteData", _imageSpriteData);
        v("_listChild", _listChild);
        v("_listPos", _listPos);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Image> _imageUI;
    std::vector<std::shared_ptr<eng::Sprite>> _imageSpriteData;
    std::vector<LanguageChild> _listChild;
    std::vector<eng::Vector3> _listPos;
};
