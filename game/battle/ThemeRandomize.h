#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
}  // namespace eng

class ItemRoller;

// The theme draw at the start of a battle: two covered boxes spin their reels on a tap, stop on
// the drawn themes and a slash sweeps across before the split halves come in. Content:
// `_listTheme` (theme N's reel picture; N is also the record "ThemeData/N"), `_itemRoller` (left,
// right), `_textReveal`, `_slash`, `_slashGlow`, `_boxGroup`, `_textVs`, and `_btnReveal`, the
// tap target over the boxes.
class ThemeRandomize : public eng::Behaviour {
    ENG_TYPE(ThemeRandomize)
public:
    // The themes of the first three battles, (left, right).
    static constexpr std::array<std::pair<int, int>, 3> FIXED_DATA{{{3, 1}, {0, 5}, {2, 7}}};
    static constexpr float SLASH_DELAY = 3.75f;
    static constexpr float BOX_FADE_DELAY = 0.5f;
    static constexpr float BOX_FADE_TIME = 0.5f;
    static constexpr float SLASH_HIDE_DELAY = 0.25f;
    static constexpr float SLASH_HIDE_TIME = 0.5f;
    static constexpr float SLASH_MOVE_TIME = 0.1f;
    static constexpr float GLOW_FADE_TIME = 1.5f;
    static constexpr float GLOW_SCALE_TIME = 1.0f;
    static constexpr float GLOW_SCALE = 10.0f;
    static constexpr float SLASH_START_X = -237.0f;
    static constexpr float SLASH_START_Y = 1927.0f;
    static constexpr int DECOYS = 4;

    void Fields(eng::FieldVisitor& v) override;

    // False when there are not two themes to draw (logged): the battle cannot start.
    bool GenerateBg();
    void OnClickReveal();

    // The draw's order of `count` themes after `battleCount` battles: [0] left, [1] right.
    static std::vector<int> RandomizeListIndex(int count, int battleCount);

    bool IsReady() const { return _isReady; }
    bool IsRevealing() const { return revealing_; }
    int ThemeCount() const { return static_cast<int>(_listTheme.size()); }
    const std::vector<int>& Order() const { return order_; }
    ItemRoller* Roller(int k) const;
    eng::Button* BtnReveal() const { return _btnReveal.get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    std::shared_ptr<eng::Sprite> ThemePicture(int place) const;
    eng::Routine FinishSequence();
    void ShowSlash();
    void KillTweens();

    std::vector<std::shared_ptr<eng::Sprite>> _listTheme;
    std::array<eng::Ref<ItemRoller>, 2> _itemRoller;
    eng::Ref<eng::GameObject> _textReveal;
    eng::Ref<eng::Image> _slash;
    eng::Ref<eng::Image> _slashGlow;
    std::vector<eng::Ref<eng::CanvasGroup>> _boxGroup;
    eng::Ref<eng::GameObject> _textVs;
    eng::Ref<eng::Button> _btnReveal;
    bool _isReady = false;

    bool revealing_ = false;
    std::vector<int> order_;
};
