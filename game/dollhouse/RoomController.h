#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace eng {
class Animator;
class Button;
class Canvas;
class GameObject;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace eng
class CatalogSO;
class ItemDollHouse;

// One room of the doll house: its furniture pieces, the categories its panel offers, the frame
// for a doll photograph and, while it is locked, the cover with its lock icon and caption (the
// cover takes the touches that would open the room).
// Content: "_indexRoom", "_openLevel", "_listCatalogInRoom" (CatalogSO paths), "_listItem" (refs
// to the pieces, Id = place in the list), "_spriteDoll" (the photograph's renderer), "_icLock",
// "_mask", "_text" (the locked room's caption, filled with the opening level), "_anim" (the
// unlock animator, disabled until played), "_canvas" (the room's touch canvas), "_button" (the
// room's touch area), "_dollBox" (width and height the photograph is fitted into).
class RoomController : public eng::Behaviour {
    ENG_TYPE(RoomController)
public:
    static constexpr float UNLOCK_ANIM_TIME = 2.0f;
    // Label row of the locked room's caption ("Opens at level {0}").
    static constexpr int CAPTION_LABEL = 68;

    void Fields(eng::FieldVisitor& v) override;

    // The room's touch area: zooms in and opens the panel with the room's categories.
    void OnCLickRoom();
    // Whether the room's pieces ignore touches.
    void LockItemInRoom(bool isLock);
    void SetSpriteDoll(std::shared_ptr<eng::Sprite> sprite);
    // Lock icon, cover and caption together.
    void ActiveIcLock(bool isActive);
    // Plays the unlock animation; the lock, cover and caption go UNLOCK_ANIM_TIME later.
    void ActiveAnimUnLock();
    // The room's canvas takes its touches through the doll-house camera.
    void SetCanvasCamera();
    void ChangeLanguage();

    int IndexRoom() const { return _indexRoom; }
    void IndexRoom(int value) { _indexRoom = value; }
    int OpenLevel() const { return _openLevel; }
    const std::vector<std::shared_ptr<CatalogSO>>& ListCatalogInRoom() const { return _listCatalogInRoom; }
    const std::vector<eng::Ref<ItemDollHouse>>& ListItem() const { return _listItem; }
    ItemDollHouse* Item(int id) const;
    const std::shared_ptr<eng::Sprite>& SpriteDoll() const;
    bool IsLocked() const;
    bool IsUnlocking() const { return static_cast<bool>(unlockRoutine_); }

    eng::Ref<ItemDollHouse> ItemSelected;
    eng::Ref<eng::GameObject> _mask;
    eng::Ref<eng::Text> _text;
    bool IsHasDoll = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine UnlockLater();

    int _indexRoom = 0;
    int _openLevel = 1;
    std::vector<std::shared_ptr<CatalogSO>> _listCatalogInRoom;
    std::vector<eng::Ref<ItemDollHouse>> _listItem;
    eng::Ref<eng::SpriteRenderer> _spriteDoll;
    eng::Ref<eng::GameObject> _icLock;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::Canvas> _canvas;
    eng::Ref<eng::Button> _button;
    eng::Vector2 _dollBox{4, 5};

    eng::RoutineHandle unlockRoutine_;
    int clickListener_ = 0;
    bool listening_ = false;
};
