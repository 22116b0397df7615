#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>

// The story-goal tag of the home screen: an icon and the goal text in the current language.
class TagController : public eng::Behaviour {
    ENG_TYPE(TagController)
public:
    void ChangeLanguage();
    void SetData(std::shared_ptr<eng::Sprite> sprite, const std::string& text);
    eng::Text* NameTag() const { return _nameTag.get(); }

    void Fields(eng::FieldVisitor& v) override {
        v("_icon", _icon);
        v("_nameTag", _nameTag);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The current story's goal in the current language; none before a story is loaded.
    static std::optional<std::string> CurrentGoalText();

    eng::Ref<eng::Image> _icon;
    eng::Ref<eng::Text> _nameTag;
};
