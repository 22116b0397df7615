/*
 * Builds effects, badges and inspectors on request by copying templates through two helpers:
 * CopyAt places a copy under this component, CopyUnder hangs one on a caller's parent.
 * RootComponent then turns the copy into the type the caller wants, so a missing template, a
 * failed copy or a missing component reaches the caller as a logged null. The hand skin and the
 * emote effects work differently: they act on materials and particle systems that already exist.
 * EffRoutine is the state shared by ActiveEffWhenDone and StopEff.
 */
#include "game/dressup/ObjectsManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"
#include "game/shell/PriceTag.h"
#include "sdk/TW_Data.h"

namespace {
constexpr const char* IS_NEW_BATTLE = "is_new_battle";

// Stays silent when there is no sound manager. The Show methods call it before they copy anything,
// so the sound plays even if the template turns out to be missing.
void PlayEffectSound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound, 1.0f);
}
}  // namespace

// Each member is visited under its own name, the same text the error logs print, so a log line
// names the field to set. EffRoutine is left out: it is running state, not content.
void ObjectsManager::Fields(eng::FieldVisitor& v) {
    v("_outline", _outline);
    v("_silhouette", _silhouette);
    v("_itemInspector", _itemInspector);
    v("_newItemInspector", _newItemInspector);
    v("_sparkingTrail", _sparkingTrail);
    v("_dollSparkingBox", _dollSparkingBox);
    v("_dollSparkingBoxSmall", _dollSparkingBoxSmall);
    v("_effDollHouse", _effDollHouse);
    v("_dollEquip", _dollEquip);
    v("_paperFirework", _paperFirework);
    v("_priceTag", _priceTag);
    v("_iconAds", _iconAds);
    v("_chatbox", _chatbox);
    v("_handMaterial", _handMaterial);
    v("_tutMaterial", _tutMaterial);
    v("_listTextureHand", _listTextureHand);
    v("_emoteAudio", _emoteAudio);
    v("_effHaha", _effHaha);
    v("_effLove", _effLove);
}

bool ObjectsManager::IsNewBattle() { return TallowindSDK::TW_Data::GetBoolData(IS_NEW_BATTLE); }

// The field text only labels the log messages and does not select the template, so callers must
// pass a matching pair.
eng::GameObject* ObjectsManager::CopyAt(const std::shared_ptr<eng::Prefab>& prefab, const eng::Vector3& position,
                                        std::string_view field) {
    if (!prefab) {
        eng::Log::Error("TW Error: ObjectsManager {} is not set", field);
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(prefab, position, glm::identity<eng::Quaternion>(), transform());
    if (!go) eng::Log::Error("TW Error: ObjectsManager could not copy {}", field);
    return go;
}

eng::GameObject* ObjectsManager::CopyUnder(const std::shared_ptr<eng::Prefab>& prefab, eng::Transform* parent,
                                           std::string_view field) {
    if (!prefab) {
        eng::Log::Error("TW Error: ObjectsManager {} is not set", field);
        return nullptr;
    }
    if (!parent) {
        eng::Log::Error("TW Error: ObjectsManager {} asked for without a parent", field);
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(prefab, parent);
    if (!go) {
        eng::Log::Error("TW Error: ObjectsManager could not copy {}", field);
        return nullptr;
    }
    // Clears any offset the copy came with, so it sits exactly on its parent. Rotation and scale
    // are left alone here.
    go->transform()->SetLocalPosition({0, 0, 0});
    return go;
}

eng::SpriteRenderer* ObjectsManager::CreateOutline(eng::Transform* parent) {
    auto* outline = RootComponent<eng::SpriteRenderer>(CopyUnder(_outline, parent, "_outline"), "_outline");
    if (!outline) return nullptr;
    // The parent is known to be non-null from here on, because CopyUnder gives no copy without
    // one.
    outline->transform()->SetLocalScale({1, 1, 1});
    // Drawn just behind the item it rings, wherever the item sorts.
    if (auto* item = parent->gameObject()->GetComponent<eng::SpriteRenderer>()) {
        // Layer and order go together, since an order only ranks sprites within one layer. An item
        // at order 5 gets its outline at 4. The values are taken once, so a later change to the
        // item's sorting does not carry over.
        outline->SetSortingLayerID(item->sortingLayerID());
        outline->SetSortingOrder(item->sortingOrder() - 1);
    }
    return outline;
}

eng::SpriteRenderer* ObjectsManager::CreateSilhouette(eng::Transform* parent) {
    return RootComponent<eng::SpriteRenderer>(CopyUnder(_silhouette, parent, "_silhouette"), "_silhouette");
}

eng::GameObject* ObjectsManager::ShowIconAds(eng::Transform* parent) { return CopyUnder(_iconAds, parent, "_iconAds"); }

eng::GameObject* ObjectsManager::ShowPriceTag(int value, eng::Transform* parent) {
    auto* tag = RootComponent<PriceTag>(CopyUnder(_priceTag, parent, "_priceTag"), "_priceTag");
    // A copy without a PriceTag on its root was already destroyed by RootComponent, so nothing is
    // left to clean up.
    if (!tag) return nullptr;
    tag->SetPrice(value);
    return tag->gameObject();
}

eng::ParticleSystem* ObjectsManager::ShowParticle(const std::shared_ptr<eng::Prefab>& prefab,
                                                  const eng::Vector3& position, std::string_view field) {
    return RootComponent<eng::ParticleSystem>(CopyAt(prefab, position, field), field);
}

eng::ParticleSystem* ObjectsManager::ShowDollEquip(const eng::Vector3& position) {
    PlayEffectSound(Configs::SOUND_INDEX::STAR);
    return ShowParticle(_dollEquip, position, "_dollEquip");
}

eng::ParticleSystem* ObjectsManager::ShowPaperFirework(const eng::Vector3& position) {
    PlayEffectSound(Configs::SOUND_INDEX::STAR);
    return ShowParticle(_paperFirework, position, "_paperFirework");
}

// Plays no sound, unlike the small variant below.
eng::ParticleSystem* ObjectsManager::ShowDollSparklingBox(const eng::Vector3& position) {
    return ShowParticle(_dollSparkingBox, position, "_dollSparkingBox");
}

eng::ParticleSystem* ObjectsManager::ShowDollSparklingBoxSmall(const eng::Vector3& position) {
    PlayEffectSound(Configs::SOUND_INDEX::SPARKLE);
    return ShowParticle(_dollSparkingBoxSmall, position, "_dollSparkingBoxSmall");
}

eng::ParticleSystem* ObjectsManager::ShowEffDollHouse(const eng::Vector3& position) {
    PlayEffectSound(Configs::SOUND_INDEX::SPARKLE);
    return ShowParticle(_effDollHouse, position, "_effDollHouse");
}

// Returns a reference, so a bad index is answered with a static empty pointer that outlives the
// call. CopyAt then finds no template and logs a second error. With three inspectors in the list,
// 0 to 2 are valid.
const std::shared_ptr<eng::Prefab>& ObjectsManager::PickInspector(bool isNew, int index) const {
    static const std::shared_ptr<eng::Prefab> none;
    const auto& list = isNew ? _newItemInspector : _itemInspector;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        eng::Log::Error("TW Error: ObjectsManager {} has no inspector {} (it holds {})",
                        isNew ? "_newItemInspector" : "_itemInspector", index, list.size());
        return none;
    }
    return list[static_cast<std::size_t>(index)];
}

eng::ParticleSystem* ObjectsManager::ShowScoreEffect(const eng::Vector3& startPos, const eng::Vector3& endPos,
                                                     std::function<void()> callBack) {
    eng::ParticleSystem* trail = ShowParticle(_sparkingTrail, startPos, "_sparkingTrail");
    if (!trail) {
        // The score still has to land, so the caller's step is not lost.
        if (callBack) callBack();
        return nullptr;
    }
    // The tween ends long after this call returns, so the lambda keeps a Ref and checks it: the
    // trail may be gone by then, even through callBack itself, which runs first.
    eng::Ref<eng::ParticleSystem> ref(trail);
    eng::TweenMove(trail->transform(), endPos, SCORE_TRAIL_DURATION).OnComplete([ref, callBack = std::move(callBack)] {
        if (callBack) callBack();
        if (eng::ParticleSystem* t = ref.get()) t->Stop();
    });
    return trail;
}

void ObjectsManager::RandomizeHandTexture() {
    if (_listTextureHand.empty()) {
        eng::Log::Error("TW Error: ObjectsManager _listTextureHand is empty");
        return;
    }
    // The drawn index is used without a check, so the upper bound has to be exclusive: with three
    // skins the draw must be 0, 1 or 2.
    const auto& skin =
        _listTextureHand[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(_listTextureHand.size())))];
    // The two materials are handled separately, so a missing one is logged and the other still
    // gets the skin.
    if (_handMaterial)
        _handMaterial->SetMainTexture(skin);
    else
        eng::Log::Error("TW Error: ObjectsManager _handMaterial is not set");
    if (_tutMaterial)
        _tutMaterial->SetMainTexture(skin);
    else
        eng::Log::Error("TW Error: ObjectsManager _tutMaterial is not set");
}

// An index outside 0 to EmoteAudioCount() - 1 gives null without a log, so callers must check the
// result.
std::shared_ptr<eng::AudioClip> ObjectsManager::GetEmoteAudio(int index) const {
    if (index < 0 || index >= static_cast<int>(_emoteAudio.size())) return nullptr;
    return _emoteAudio[static_cast<std::size_t>(index)];
}

// Passing false does nothing at all; stopping the effects is the job of StopEff.
void ObjectsManager::ActiveEffWhenDone(bool isActive) {
    if (!isActive) return;
    // A second call replaces the running sequence rather than stacking a second one.
    if (EffRoutine.IsRunning()) StopRoutine(EffRoutine);
    // The new sequence begins again with its full delay. Effects the old one had already started
    // are not stopped here.
    EffRoutine = StartRoutine(EffSequence());
}

// Cancelling the sequence also cancels the stops at its end, so both effects are stopped here by
// hand. This happens even when no sequence is running.
void ObjectsManager::StopEff() {
    if (EffRoutine.IsRunning()) StopRoutine(EffRoutine);
    EffRoutine = {};
    PlayEff(_effHaha.get(), false, "_effHaha");
    PlayEff(_effLove.get(), false, "_effLove");
}

void ObjectsManager::PlayEff(eng::ParticleSystem* eff, bool play, std::string_view field) {
    if (!eff) {
        eng::Log::Error("TW Error: ObjectsManager {} is not set", field);
        return;
    }
    if (play)
        eff->Play();
    else
        eff->Stop();
}

// Counted from the start, the effects play at 2 s and stop at 7 s. The references are read again
// after each wait, and PlayEff logs and skips one that is null by then.
eng::Routine ObjectsManager::EffSequence() {
    co_await eng::WaitForSeconds(EFF_DELAY);
    PlayEff(_effHaha.get(), true, "_effHaha");
    PlayEff(_effLove.get(), true, "_effLove");
    co_await eng::WaitForSeconds(EFF_DURATION);
    PlayEff(_effHaha.get(), false, "_effHaha");
    PlayEff(_effLove.get(), false, "_effLove");
}
