#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/PixelImage.h"
#include "game/core/Configs.h"
#include "game/dressup/SlotData.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace eng {
class Camera;
class RenderTexture;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class BookController;
class ItemWearable;

// A doll being dressed: one slot per SLOT_ID. Puts items on and off, removes conflicting ones,
// counts what the hand put on, scores the look and photographs the dressed doll.
class ModelController : public eng::Behaviour {
    ENG_TYPE(ModelController)
public:
    static constexpr int SLOT_COUNT = 14;
    static constexpr float EQUIP_RANGE = 13.0f;
    static constexpr float MAKEUP_RANGE = 25.0f;
    static constexpr int BASE_SCORE = 5;
    static constexpr int CHAT_CHANCE = 6;  // a draw of 0..9 at most this shakes the doll and talks
    // Size of the photograph when the camera has no target of its own.
    static constexpr int PHOTO_WIDTH = 512;
    static constexpr int PHOTO_HEIGHT = 768;
    static constexpr const char* CAPTURE_FOLDER = "/CaptureImage";
    static constexpr const char* CAPTURE_FILE = "/CaptureImage/CameraScreenShot{0}.png";
    // The file of photograph `index` ("{0}" of CAPTURE_FILE) in the data folder.
    static std::filesystem::path PhotographFile(int index);

    void Fields(eng::FieldVisitor& v) override;

    void SetupBook(BookController* book);
    void EquipItem(ItemWearable* item);
    void UnequipItem(ItemWearable* item);
    void EquipClone(ItemWearable* itemWearable);
    eng::Vector3 EquipMakeup(ItemWearable* itemWearable, bool isFadeIn);
    eng::Vector3 GetItemTargetPosition(const ItemWearable* item) const;
    eng::Vector3 GetSlotPos(const ItemWearable* itemWearable) const;
    bool CheckInEquiqRangeByY(const eng::Vector3& position, bool isInverse) const;
    bool CheckInEquipRange(const eng::Vector3& position, bool isInverse) const;
    std::vector<ItemWearable*> GetAllItem();
    void SetUpPreview(bool isActive, std::shared_ptr<eng::Sprite> sprite);
    void SetActiveHair(bool isActive);
    void GetScreenShot();
    // The doll as its photograph camera sees it now, without keeping it anywhere; empty without
    // that camera.
    eng::PixelImage PhotographNow();
    // Saves the photograph; returns the file written, or empty when nothing could be saved.
    std::filesystem::path CaptureImg();

    eng::SpriteRenderer* Model() const { return _model.get(); }
    int BaseScore() const { return baseScore_; }
    int TotalEquiped() const { return totalEquiped_; }
    BookController* CurrentBook() const { return _currentBook.get(); }
    // The slot of an id, or null when the id is outside the doll's slots (logged).
    SlotData* GetSlot(Configs::SLOT_ID id);
    const SlotData* GetSlot(Configs::SLOT_ID id) const;
    // The picture of the last photograph, kept for the doll house.
    const std::shared_ptr<eng::Sprite>& ScreenShotSprite() const { return screenShotSprite_; }

protected:
    void OnDisable() override;

private:
    void ResolveConflicts(Configs::SLOT_ID id);
    void ReportProgression();
    void ShowDefault(SlotData& slot, bool isShow);
    void RemoveWorn(SlotData& slot);
    ItemWearable* MakeCopy(ItemWearable* original, SlotData& slot);
    eng::Routine ScreenShotRoutine();

    std::array<SlotData, SLOT_COUNT> _slotsData{};
    eng::Ref<eng::SpriteRenderer> _model;
    eng::Ref<eng::SpriteRenderer> _previewBattle;
    eng::Ref<eng::Camera> _cam;
    eng::Ref<BookController> _currentBook;

    int baseScore_ = BASE_SCORE;
    int totalEquiped_ = 0;
    std::shared_ptr<eng::Sprite> screenShotSprite_;
    eng::RoutineHandle screenShotRoutine_;
};
