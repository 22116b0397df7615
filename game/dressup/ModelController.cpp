/*
 * Dresses the doll through a table with one wearable per slot, and photographs the result.
 * EquipItem wears the original item, counts it in totalEquiped_ and reports to the book;
 * EquipClone and EquipMakeup wear copies that are not added to that count. Putting on a garment
 * also clears the slots it conflicts with. The photograph path renders a camera into a texture,
 * saves it as a PNG, and keeps a sprite made from the saved file.
 */
#include "game/dressup/ModelController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story/BookController.h"
#include "game/story/GameController.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

void ModelController::Fields(eng::FieldVisitor& v) {
    v("_slotsData", _slotsData);
    v("_model", _model);
    v("_previewBattle", _previewBattle);
    v("_cam", _cam);
}

// The chat shake started in EquipItem runs on this transform and must not outlive the doll's
// active time.
void ModelController::OnDisable() { eng::Tweening::Kill(transform()); }

SlotData* ModelController::GetSlot(Configs::SLOT_ID id) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= SLOT_COUNT) {
        eng::Log::Error("TW Error: slot {} is outside the doll's {} slots", index, SLOT_COUNT);
        return nullptr;
    }
    return &_slotsData[static_cast<std::size_t>(index)];
}

const SlotData* ModelController::GetSlot(Configs::SLOT_ID id) const {
    // Shares the range check of the other overload, which changes nothing itself; the result is
    // const again for the caller.
    return const_cast<ModelController*>(this)->GetSlot(id);
}

void ModelController::SetupBook(BookController* book) { _currentBook = book; }

void ModelController::ShowDefault(SlotData& slot, bool isShow) {
    if (eng::GameObject* def = slot.DefaultItem()) def->SetActive(isShow);
}

void ModelController::ReportProgression() {
    if (BookController* book = _currentBook.get()) book->CheckEnableContinue(totalEquiped_);
}

void ModelController::EquipItem(ItemWearable* item) {
    if (!item) {
        eng::Log::Error("TW Error: ModelController.EquipItem without an item");
        return;
    }
    SlotData* s = GetSlot(item->SlotID());
    if (!s || !s->Slot()) {
        if (s) eng::Log::Error("TW Error: the doll has no anchor for slot {}", static_cast<int>(item->SlotID()));
        // With no anchor to hang on, the item is sent back instead of being left in the air.
        item->DropItem();
        return;
    }
    item->transform()->SetParent(s->Slot());
    item->transform()->SetLocalScale(eng::Vector3{1, 1, 1});
    item->SetupEquiped(*s);

    if (ItemWearable* old = s->Item(); old && old != item) {
        old->DropItem();
        // Balances the increment below, so a swap keeps the total: with 3 worn, replacing one goes
        // 3, 2, 3.
        --totalEquiped_;
    }
    s->SetItem(item);
    item->OnEquipItem();
    ShowDefault(*s, false);
    // Needs the new item already in the slot, since that is where it reads it from.
    ResolveConflicts(item->SlotID());

    // Conflicting originals have lowered the count and reported by now. With 3 worn and one in
    // conflict, the book hears 2 first and then 3.
    ++totalEquiped_;
    ReportProgression();

    if (ObjectsManager* factory = ObjectsManager::Instance()) factory->ShowDollSparklingBox(transform()->position());

    const int r = eng::Random::Range(0, 10);
    BookController* book = _currentBook.get();
    if (r <= CHAT_CHANCE && book && book->IsEnableChatBox()) {
        eng::TweenShakeRotation(transform(), 0.5f, 1.0f, 20, 45.0f, true);
        book->ShowChatBox();
    }
}

// A copy has no page to return to and was never counted, so it is destroyed here. An original goes
// through UnequipItem, which also lowers the count.
void ModelController::RemoveWorn(SlotData& slot) {
    ItemWearable* worn = slot.Item();
    if (!worn) return;
    if (worn->IsClone) {
        eng::Destroy(worn->gameObject());
        slot.SetItem(nullptr);
        ShowDefault(slot, true);
    } else {
        UnequipItem(worn);
    }
}

// The item just put on wins. Either side may declare the conflict: a dress in UPPER that lists
// LOWER removes a skirt, and a skirt put on later removes that dress, though the skirt itself
// lists nothing.
void ModelController::ResolveConflicts(Configs::SLOT_ID id) {
    SlotData* s = GetSlot(id);
    ItemWearable* a = s ? s->Item() : nullptr;
    if (!a) return;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto tId = static_cast<Configs::SLOT_ID>(i);
        if (tId == id) continue;
        SlotData& t = _slotsData[static_cast<std::size_t>(i)];
        ItemWearable* b = t.Item();
        if (!b || b == a) continue;
        if (a->CheckIfConflict(tId) || b->CheckIfConflict(id)) RemoveWorn(t);
    }
}

void ModelController::UnequipItem(ItemWearable* item) {
    if (!item) return;
    SlotData* s = GetSlot(item->SlotID());
    if (!s) return;
    // The slot and the count belong to another item, so neither is touched.
    if (s->Item() != item) {
        // Not worn here: it only goes back to its page.
        eng::Log::Error("TW Error: {} is not worn on its slot", item->gameObject()->name());
        item->DropItem();
        return;
    }
    item->DropItem();
    s->SetItem(nullptr);
    ShowDefault(*s, true);
    --totalEquiped_;
    ReportProgression();
}

// Makes the copy and hangs it on the slot's anchor, but does not record it; the caller does that
// with SetItem after dealing with the old item. The anchor must exist.
ItemWearable* ModelController::MakeCopy(ItemWearable* original, SlotData& slot) {
    eng::GameObject* copy =
        eng::Instantiate(original->gameObject(), eng::Vector3{0, 0, 0}, eng::Quaternion{1, 0, 0, 0}, nullptr);
    ItemWearable* clone = copy ? copy->GetComponent<ItemWearable>() : nullptr;
    if (!clone) {
        eng::Log::Error("TW Error: could not copy {}", original->gameObject()->name());
        if (copy) eng::Destroy(copy);
        return nullptr;
    }
    // Tells later removals to destroy this object instead of dropping it back to a page.
    clone->IsClone = true;
    // The original may be inactive, and the copy has to be seen.
    copy->SetActive(true);
    clone->transform()->SetParent(slot.Slot(), false);
    return clone;
}

void ModelController::EquipClone(ItemWearable* itemWearable) {
    if (!itemWearable) {
        eng::Log::Error("TW Error: ModelController.EquipClone without an item");
        return;
    }
    SlotData* s = GetSlot(itemWearable->SlotID());
    if (!s || !s->Slot()) return;
    ItemWearable* clone = MakeCopy(itemWearable, *s);
    if (!clone) return;
    clone->transform()->SetLocalScale(eng::Vector3{1, 1, 1});
    clone->SetupEquiped(*s);
    clone->gameObject()->SetLayer(Configs::LAYER_MODEL);
    // The old item must leave before SetItem: UnequipItem compares it with the slot's current item
    // and would treat it as not worn once the clone is recorded. It also shows the default piece
    // again, which is why ShowDefault(false) comes later.
    if (ItemWearable* old = s->Item()) {
        if (old->IsClone)
            eng::Destroy(old->gameObject());
        else
            UnequipItem(old);
    }
    s->SetItem(clone);
    ShowDefault(*s, false);
    ResolveConflicts(clone->SlotID());
}

// Puts a copy on the doll and returns the slot's world position, which the makeup kit uses as the
// centre of its strokes. Failures return the slot's or the doll's position, so the caller has a
// point to move to in every case. Conflicts, default pieces and the count are left alone.
eng::Vector3 ModelController::EquipMakeup(ItemWearable* itemWearable, bool isFadeIn) {
    if (!itemWearable) {
        eng::Log::Error("TW Error: ModelController.EquipMakeup without an item");
        return transform()->position();
    }
    SlotData* s = GetSlot(itemWearable->SlotID());
    if (!s || !s->Slot()) return transform()->position();
    ItemWearable* clone = MakeCopy(itemWearable, *s);
    if (!clone) return s->Slot()->position();
    clone->SetupMakeup(*s, isFadeIn);
    clone->gameObject()->SetLayer(Configs::LAYER_MODEL);
    if (ItemWearable* old = s->Item()) {
        // With a fade the old look fades out under the new one; without it the old object is
        // removed at once.
        if (isFadeIn)
            old->DoFade(false);
        else
            eng::Destroy(old->gameObject());
    }
    s->SetItem(clone);
    return s->Slot()->position();
}

eng::Vector3 ModelController::GetItemTargetPosition(const ItemWearable* item) const {
    if (!item) return transform()->position();
    const SlotData* s = GetSlot(item->SlotID());
    if (!s || !s->Slot()) return transform()->position();
    // Adds the item's offset to the slot's local position and maps the sum through the doll. This
    // matches the worn place as long as the slot is a direct child of the doll without rotation or
    // scale of its own.
    return transform()->TransformPoint(s->Slot()->localPosition() + item->LocalPos());
}

eng::Vector3 ModelController::GetSlotPos(const ItemWearable* itemWearable) const {
    if (!itemWearable) return transform()->position();
    const SlotData* s = GetSlot(itemWearable->SlotID());
    if (!s || !s->Slot()) return transform()->position();
    return s->Slot()->position();
}

// The two modes are not mirror images. The inverse one, used for makeup, wants a point more than
// MAKEUP_RANGE above the doll's origin; the other accepts anything down to EQUIP_RANGE below it.
// Neither has an upper limit.
bool ModelController::CheckInEquiqRangeByY(const eng::Vector3& position, bool isInverse) const {
    const float dollY = transform()->position().y;
    if (isInverse) return position.y - dollY > MAKEUP_RANGE;
    return dollY - position.y <= EQUIP_RANGE;
}

// One-sided as well: the normal mode accepts every point to the right of the doll and EQUIP_RANGE
// to its left, and the inverse mode does the opposite.
bool ModelController::CheckInEquipRange(const eng::Vector3& position, bool isInverse) const {
    const float dollX = transform()->position().x;
    if (isInverse) return position.x - dollX <= EQUIP_RANGE;
    return dollX - position.x <= EQUIP_RANGE;
}

// Lists the worn clothes from top to bottom and, as a side effect, recomputes baseScore_ from
// scratch, so calling it twice does not add the points twice.
std::vector<ItemWearable*> ModelController::GetAllItem() {
    using S = Configs::SLOT_ID;
    baseScore_ = BASE_SCORE;
    std::vector<ItemWearable*> items;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const auto id = static_cast<S>(i);
        // Makeup is neither listed nor scored.
        if (id == S::EYES || id == S::CHEEK || id == S::LIPS) continue;
        ItemWearable* item = _slotsData[static_cast<std::size_t>(i)].Item();
        if (!item) continue;
        items.push_back(item);
        if (id == S::UPPER || id == S::JACKET)
            baseScore_ += item->SlotConflict().empty() ? 1 : 2;
        else if (id == S::LOWER || id == S::SHOE)
            baseScore_ += 1;
    }
    // Stable, so items at equal heights keep their slot order.
    std::stable_sort(items.begin(), items.end(), [](ItemWearable* a, ItemWearable* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
    return items;
}

void ModelController::SetActiveHair(bool isActive) {
    for (Configs::SLOT_ID id : {Configs::SLOT_ID::HAIR, Configs::SLOT_ID::UPPER}) {
        if (SlotData* s = GetSlot(id); s && s->Slot()) s->Slot()->gameObject()->SetActive(isActive);
    }
}

void ModelController::SetUpPreview(bool isActive, std::shared_ptr<eng::Sprite> sprite) {
    // Hair and upper are hidden while the preview is shown, and come back with it gone.
    SetActiveHair(!isActive);
    eng::SpriteRenderer* preview = _previewBattle.get();
    if (!preview) {
        eng::Log::Error("TW Error: ModelController has no battle preview");
        return;
    }
    // When the preview is switched off, the sprite argument is ignored.
    if (isActive) preview->SetSprite(std::move(sprite));
    preview->gameObject()->SetActive(isActive);
}

void ModelController::GetScreenShot() {
    eng::Camera* cam = _cam.get();
    if (!cam) {
        eng::Log::Error("TW Error: ModelController has no photograph camera");
        return;
    }
    // Created on first use and then kept, so later photographs reuse the same texture.
    if (!cam->targetTexture())
        cam->SetTargetTexture(std::make_shared<eng::RenderTexture>(PHOTO_WIDTH, PHOTO_HEIGHT, 24));
    screenShotRoutine_ = StartRoutine(ScreenShotRoutine());
}

// Spreads the photograph over several frames: render, then read and save, then switch the camera
// off and pass the texture on. The camera is looked up again after each wait because it may be
// gone by then.
eng::Routine ModelController::ScreenShotRoutine() {
    if (eng::Camera* cam = _cam.get()) cam->SetEnabled(true);
    co_await eng::WaitForEndOfFrame();
    if (eng::Camera* cam = _cam.get()) cam->Render();
    co_await eng::WaitForEndOfFrame();
    CaptureImg();
    co_await eng::WaitForEndOfFrame();
    std::shared_ptr<eng::RenderTexture> target;
    if (eng::Camera* cam = _cam.get()) {
        cam->SetEnabled(false);
        target = cam->targetTexture();
    }
    if (GameController* game = GameController::Instance()) game->SetModelScreenShot(std::move(target));
}

std::filesystem::path ModelController::PhotographFile(int index) {
    return eng::DataFolder::Resolve(fmt::format(CAPTURE_FILE, index));
}

// Takes a picture within the call, without waiting for a frame or saving a file. The camera's
// enabled state is put back afterwards; without a camera the image is empty.
eng::PixelImage ModelController::PhotographNow() {
    eng::Camera* cam = _cam.get();
    if (!cam) return {};
    if (!cam->targetTexture())
        cam->SetTargetTexture(std::make_shared<eng::RenderTexture>(PHOTO_WIDTH, PHOTO_HEIGHT, 24));
    const bool wasEnabled = cam->enabled();
    cam->SetEnabled(true);
    cam->Render();
    eng::PixelImage image = cam->targetTexture()->ReadPixels();
    cam->SetEnabled(wasEnabled);
    return image;
}

// Saves what the texture already holds, so the camera must have rendered before. An early failure
// returns an empty path and leaves screenShotSprite_ and the saved count as they were.
std::filesystem::path ModelController::CaptureImg() {
    eng::Camera* cam = _cam.get();
    const std::shared_ptr<eng::RenderTexture> target = cam ? cam->targetTexture() : nullptr;
    if (!target) {
        eng::Log::Error("TW Error: the photograph camera has no target texture");
        return {};
    }
    const eng::PixelImage image = target->ReadPixels();
    const std::vector<std::uint8_t> png = image.EncodePNG();
    if (png.empty()) {
        eng::Log::Error("TW Error: the photograph could not be encoded");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(eng::DataFolder::Resolve(CAPTURE_FOLDER), ec);
    // Only logged: if the folder is really missing, the write below fails and ends the attempt.
    if (ec) eng::Log::Error("TW Error: cannot create the photograph folder: {}", ec.message());

    const int level = UserData::CurrentLevel();
    // Files are numbered from 0: level 5 gives 4 and level 1 gives 0. The clamp keeps level 0 from
    // asking for file -1.
    const int n = std::max(0, level - 1);
    const std::filesystem::path path = eng::DataFolder::Resolve(fmt::format(CAPTURE_FILE, n));
    eng::Log::Info("{}", path.string());
    const std::string bytes(png.begin(), png.end());
    // The picture first: a count never names a file that is not there.
    if (!eng::FileUtil::WriteFileAtomic(path, bytes)) {
        eng::Log::Error("TW Error: the photograph could not be written to {}", path.string());
        return {};
    }
    UserData::CaptureDoll(level);
    // The picture is read back from its file when it is shown.
    std::shared_ptr<eng::Texture> picture = GameManager::PhotoTexture(path.string(), image.width(), image.height());
    if (GameManager* gm = GameManager::Instance())
        screenShotSprite_ = gm->ConvertTextureToSprite(std::move(picture));
    else
        screenShotSprite_ = eng::Sprite::FromTexture(std::move(picture), {0.5f, 0.5f}, 1.0f);
    return path;
}
