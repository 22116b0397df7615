#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace eng {
class Animator;
class Material;
class Texture;
class Transform;
}  // namespace eng

// The turning leaf shared by the story book and the diary. The rig under `_rootSkeleton` carries
// the leaf; its animator plays "NextPage" or "PrevPage" (one second each). Face 0 is the side of
// the leaf seen before the turn, face 1 the side seen after it; each face draws the "_MainTex" of
// its material. The effect hides itself on its first frame and between turns.
//
// Use: activate the effect's object, SetTexture(0, ...), SetTexture(1, ...), then
// DoFlip(isNext, callback); the callback runs when the leaf has landed, one second later.
class FlipMechanic : public eng::Behaviour {
    ENG_TYPE(FlipMechanic)
public:
    // Rig yaw in degrees: [0] for a backward turn, [1] for a forward one.
    static constexpr std::array<float, 2> ROOT_ANGLE{-180.0f, -360.0f};
    static constexpr float FLIP_TIME = 1.0f;
    static constexpr std::string_view NEXT_PAGE = "NextPage";
    static constexpr std::string_view PREV_PAGE = "PrevPage";
    static constexpr std::string_view MAIN_TEX = "_MainTex";

    void Fields(eng::FieldVisitor& v) override;

    // Sets the "_MainTex" of face `index` (0 or 1); anything else is logged and ignored.
    void SetTexture(int index, std::shared_ptr<eng::Texture> texture);
    // Turns the leaf forward (isNext) or backward and calls `callback` when it has landed. Ignored,
    // callback dropped, while a turn is running. When the effect cannot be shown (its diary or book
    // is hidden) the turn is skipped and `callback` runs at once.
    void DoFlip(bool isNext, std::function<void()> callback);

    // A turn is running.
    bool IsFlipping = false;

    eng::Transform* RootSkeleton() const { return _rootSkeleton.get(); }
    const std::shared_ptr<eng::Material>& PageMaterial(int index) const { return _pageMaterial.at(index); }
    eng::Animator* Animator() const { return _animator.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    eng::Routine Flip(std::function<void()> callback);

    eng::Ref<eng::Transform> _rootSkeleton;
    std::array<std::shared_ptr<eng::Material>, 2> _pageMaterial;
    eng::Ref<eng::Animator> _animator;
    std::array<std::weak_ptr<eng::Texture>, 2> faceTexture_;
};
