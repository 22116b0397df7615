#pragma once

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
class GameObject;
class Material;
class ParticleSystem;
class SpriteRenderer;
class Texture;
class Transform;
}  // namespace eng

class ChatBox;
class ItemInspector;

// Makes the small visual objects other components ask for: outlines, silhouettes, lock badges,
// particle effects with their sounds, code-made bubbles, battle inspectors and the score trail.
// Every object is a copy of a template set in content. The factory never destroys what it makes:
// particle copies remove themselves when done, badges live as long as their item.
class ObjectsManager : public Singleton<ObjectsManager> {
    ENG_TYPE(ObjectsManager)
public:
    static constexpr float SCORE_TRAIL_DURATION = 0.65f;
    static constexpr float EFF_DELAY = 2.0f;
    static constexpr float EFF_DURATION = 5.0f;

    void Fields(eng::FieldVisitor& v) override;

    // Items.
    eng::SpriteRenderer* CreateOutline(eng::Transform* parent);
    eng::SpriteRenderer* CreateSilhouette(eng::Transform* parent);
    eng::GameObject* ShowIconAds(eng::Transform* parent);
    eng::GameObject* ShowPriceTag(int value, eng::Transform* parent);

    // Particle effects at a world position, children of the factory.
    eng::ParticleSystem* ShowDollEquip(const eng::Vector3& position);
    eng::ParticleSystem* ShowPaperFirework(const eng::Vector3& position);
    eng::ParticleSystem* ShowDollSparklingBox(const eng::Vector3& position);
    eng::ParticleSystem* ShowDollSparklingBoxSmall(const eng::Vector3& position);
    eng::ParticleSystem* ShowEffDollHouse(const eng::Vector3& position);

    // A bubble made by code at a world position, child of the factory. Written as a template so
    // this header needs only a declaration of the bubble class; callers include its header.
    template <class T = ChatBox>
    T* ShowCustomChatbox(const eng::Vector3& position) {
        return RootComponent<T>(CopyAt(_chatbox, position, "_chatbox"), "_chatbox");
    }

    // A battle inspector: of the new layout when "is_new_battle" is set, else of the classic one.
    template <class T = ItemInspector>
    T* CreateItemInspection(int index) {
        const bool isNew = IsNewBattle();
        const char* field = isNew ? "_newItemInspector" : "_itemInspector";
        return RootComponent<T>(CopyAt(PickInspector(isNew, index), eng::Vector3{}, field), field);
    }

    // A trail from startPos to endPos in 0.65 s; on arrival callBack runs (when given) and the
    // trail stops emitting.
    eng::ParticleSystem* ShowScoreEffect(const eng::Vector3& startPos, const eng::Vector3& endPos,
                                         std::function<void()> callBack = {});

    // One skin for both the hand and the tutorial hand.
    void RandomizeHandTexture();

    std::shared_ptr<eng::AudioClip> GetEmoteAudio(int index) const;
    int EmoteAudioCount() const { return static_cast<int>(_emoteAudio.size()); }

    // Emote effects after a finished story: wait 2 s, play both, wait 5 s, stop both.
    void ActiveEffWhenDone(bool isActive);
    void StopEff();

    // The running emote sequence, or empty.
    eng::RoutineHandle EffRoutine;

    // The remote flag "is_new_battle".
    static bool IsNewBattle();

private:
    // A copy of the template as a child of the factory at a world position, or null (logged).
    eng::GameObject* CopyAt(const std::shared_ptr<eng::Prefab>& prefab, const eng::Vector3& position,
                            std::string_view field);
    // A copy of the template as a child of parent at local position zero, or null (logged).
    eng::GameObject* CopyUnder(const std::shared_ptr<eng::Prefab>& prefab, eng::Transform* parent,
                               std::string_view field);
    eng::ParticleSystem* ShowParticle(const std::shared_ptr<eng::Prefab>& prefab, const eng::Vector3& position,
                                      std::string_view field);
    const std::shared_ptr<eng::Prefab>& PickInspector(bool isNew, int index) const;
    void PlayEff(eng::ParticleSystem* eff, bool play, std::string_view field);
    eng::Routine EffSequence();

    template <class T>
    static T* RootComponent(eng::GameObject* go, std::string_view field) {
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        eng::Log::Error("TW Error: ObjectsManager {} has no {} on its root", field, eng::TypeLabelOf<T>());
        eng::Destroy(go);
        return nullptr;
    }

    std::shared_ptr<eng::Prefab> _outline;
    std::shared_ptr<eng::Prefab> _silhouette;
    std::vector<std::shared_ptr<eng::Prefab>> _itemInspector;
    std::vector<std::shared_ptr<eng::Prefab>> _newItemInspector;
    std::shared_ptr<eng::Prefab> _sparkingTrail;
    std::shared_ptr<eng::Prefab> _dollSparkingBox;
    std::shared_ptr<eng::Prefab> _dollSparkingBoxSmall;
    std::shared_ptr<eng::Prefab> _effDollHouse;
    std::shared_ptr<eng::Prefab> _dollEquip;
    std::shared_ptr<eng::Prefab> _paperFirework;
    std::shared_ptr<eng::Prefab> _priceTag;
    std::shared_ptr<eng::Prefab> _iconAds;
    std::shared_ptr<eng::Prefab> _chatbox;
    std::shared_ptr<eng::Material> _handMaterial;
    std::shared_ptr<eng::Material> _tutMaterial;
    std::vector<std::shared_ptr<eng::Texture>> _listTextureHand;
    std::vector<std::shared_ptr<eng::AudioClip>> _emoteAudio;
    eng::Ref<eng::ParticleSystem> _effHaha;
    eng::Ref<eng::ParticleSystem> _effLove;
};
