/*
 * Builds a story's stage, plays its script one event at a time and photographs the result for the
 * diary. AttachModel starts the script, and a finished event comes back through GetNextEvent,
 * which triggers the next or, after the last, starts the capture. CaptureRoutine renders the stage
 * camera into `_texture`, calls the story controller, shrinks the stage into its picture and
 * finally switches the story off. ShowUnlockEffect works on the same material, raising its fill
 * from 0 to 1. The capture needs the story active, because it runs as a routine.
 */
#include "game/story/StoryData.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/story/DiaryPage.h"
#include "game/story/GameController.h"
#include "game/story/IScriptedEvent.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// The first performer in component order wins. `go` must not be null; the caller tests its target
// beforehand.
IScriptedEvent* PerformerOn(eng::GameObject* go) {
    for (eng::Component* c : go->GetComponents<eng::Component>())
        if (auto* performer = dynamic_cast<IScriptedEvent*>(c)) return performer;
    return nullptr;
}

void PlaySound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound, 1.0f);
}

}  // namespace

// The pattern is checked at run time, so a malformed STORY_PATH would throw here and not fail to
// compile.
std::string StoryData::StoryPath(int storyId) { return fmt::format(fmt::runtime(STORY_PATH), storyId); }

// Pads to two digits: 7 gives Story07 and 12 gives Story12.
std::string StoryData::StoryFolder(int storyId) { return fmt::format("Story{:02d}", storyId); }

// Returns null when the asset cannot be loaded, cannot be built or has no StoryData on its root.
// In the last case the built object is destroyed, so no stray stage stays in the scene.
StoryData* StoryData::Spawn(std::string_view path, const eng::Vector3& position, eng::Transform* parent) {
    const std::shared_ptr<eng::Prefab> prefab = eng::Resources::Load<eng::Prefab>(path);
    if (!prefab) {
        eng::Log::Error("TW Error: story asset {} could not be loaded", path);
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(prefab, position, eng::Quaternion(1, 0, 0, 0), parent);
    if (!go) {
        eng::Log::Error("TW Error: story asset {} could not be built", path);
        return nullptr;
    }
    if (StoryData* story = go->GetComponent<StoryData>()) return story;
    eng::Log::Error("TW Error: story asset {} has no StoryData at its root", path);
    eng::Destroy(go);
    return nullptr;
}

void StoryData::Fields(eng::FieldVisitor& v) {
    v("_camera", _camera);
    v("_misc", _misc);
    v("_flash", _flash);
    v("_model", _model);
    v("_preview", _preview);
    v("_layerSwitch", _layerSwitch);
    v("_diaryPages", _diaryPages);
    v("_scriptedEvent", _scriptedEvent);
    v("_wearableSets", _wearableSets);
    v("_unlockEffect", _unlockEffect);
    v("_highlightEffect", _highlightEffect);
    v("_iconGoal", _iconGoal);
    v("_textGoal", _textGoal);
    v("_textGoalData", _textGoalData);
}

void StoryData::Awake() {
    // Created per story, so fill and picture changes here do not touch another story's material.
    _material = eng::Material::Create(std::string(SHADER_NAME));
    if (eng::SpriteRenderer* preview = _preview.get())
        preview->SetMaterial(_material);
    else
        eng::Log::Error("TW Error: story {} has no picture", gameObject()->name());
    _material->SetInt(IS_GET_NEW_IMAGE, 0);
    _currentEventIndex = 0;
    if (eng::SpriteRenderer* model = _model.get()) model->gameObject()->SetActive(false);
    _material->SetFloat(FILL_AMOUNT, 0);
    if (eng::Transform* misc = _misc.get()) {
        // These start hidden; an event that targets one switches it on when its turn comes.
        for (int i = 0; i < misc->childCount(); ++i) misc->GetChild(i)->gameObject()->SetActive(false);
    }
    // The stage camera only ever renders on demand.
    if (eng::Camera* cam = _camera.get(); cam && cam->gameObject() != gameObject()) cam->gameObject()->SetActive(false);
    if (_diaryPages.size() < 2)
        eng::Log::Error("TW Error: story {} has {} diary pages, expected 2", gameObject()->name(), _diaryPages.size());
}

void StoryData::OnDestroy() {
    // The move-in and shrink tweens act on this transform and must not outlive it.
    eng::Tweening::Kill(transform());
    _material.reset();
}

eng::Vector3 StoryData::ModelPos() const {
    if (const eng::SpriteRenderer* model = _model.get()) return model->transform()->position();
    eng::Log::Error("TW Error: story {} has no frame for the doll's photograph", gameObject()->name());
    return transform()->position();
}

std::string StoryData::GetTextGoal() const {
    const int id = UserData::LanguageId();
    // An id outside the list, such as -1 or 3 with three texts, falls back to the default text.
    if (id >= 0 && static_cast<std::size_t>(id) < _textGoalData.size())
        return _textGoalData[static_cast<std::size_t>(id)];
    return _textGoal;
}

void StoryData::ShowDiaryPage(bool isShow) {
    if (_diaryPages.size() <= 1) return;
    for (const eng::Ref<DiaryPage>& page : _diaryPages)
        if (DiaryPage* p = page.get()) p->gameObject()->SetActive(isShow);
}

void StoryData::MoveIn(std::function<void()> callback) {
    const GameManager* gm = GameManager::Instance();
    // Without a GameManager the stage still slides in, to a fixed place.
    const eng::Vector3 target = gm ? gm->_mrecStoryPos : eng::Vector3{0, -9, 0};
    eng::TweenMove(transform(), target, MOVE_IN_TIME)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void StoryData::AttachModel() {
    if (eng::SpriteRenderer* model = _model.get())
        model->gameObject()->SetActive(true);
    else
        eng::Log::Error("TW Error: story {} has no frame for the doll's photograph", gameObject()->name());
    if (_scriptedEvent.empty())
        eng::Log::Error("TW Error: story {} has an empty script; the stage waits", gameObject()->name());
    // With an empty script this returns at once and no capture follows.
    TriggetCurrentEvent();
    // Also covers a script that opens with a DELAY, which returns before the preparation inside
    // TriggetCurrentEvent.
    PrepareCapture();
}

void StoryData::PrepareCapture() {
    eng::Camera* cam = _camera.get();
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!cam || !engine) return;
    // Measured against a target of the picture's size (nothing is made on the device until a
    // render); the camera stays as it was.
    const std::shared_ptr<eng::RenderTexture> previous = cam->targetTexture();
    cam->SetTargetTexture(
        _texture ? _texture : std::make_shared<eng::RenderTexture>(TEXTURE_WIDTH, TEXTURE_HEIGHT, TEXTURE_DEPTH));
    engine->Service<eng::RenderPipeline>().PrepareCamera(*cam, CAPTURE_PREPARE_FRAMES);
    cam->SetTargetTexture(previous);
}

// Plays the event at the current index. A DELAY is handled first, so its IsInstant flag has no
// effect. An instant event advances the script before its own performer starts, so a chain starts
// in reverse: with events 0 and 1 instant and 2 timed, the performers are triggered in the order
// 2, 1, 0, all within one call.
void StoryData::TriggetCurrentEvent() {
    if (_currentEventIndex < 0 || static_cast<std::size_t>(_currentEventIndex) >= _scriptedEvent.size()) return;
    // A copy: the chain below runs further events before this one's performer starts.
    const ScriptedEvent se = _scriptedEvent[static_cast<std::size_t>(_currentEventIndex)];
    // Kept for the messages below, since the chain may have moved the member on.
    const int index = _currentEventIndex;
    if (se.ScriptType == ScriptedEvent::SCRIPT_TYPE::DELAY) {
        if (isActiveAndEnabled()) {
            StartRoutine(DelayRoutine(se.Duration));
        } else {
            eng::Log::Error("TW Error: story {} waits while inactive; event {} moves on at once", gameObject()->name(),
                            index);
            GetNextEvent();
        }
        return;
    }
    if (se.IsInstant) GetNextEvent();
    eng::GameObject* target = se.Target.get();
    if (!target) {
        eng::Log::Error("TW Error: story {} event {} has no target; skipped", gameObject()->name(), index);
        // An instant event has already advanced the script; doing it again would skip an event.
        if (!se.IsInstant) GetNextEvent();
        return;
    }
    target->SetActive(true);
    IScriptedEvent* performer = PerformerOn(target);
    if (!performer) {
        eng::Log::Error("TW Error: story {} event {}: {} has no performer; skipped", gameObject()->name(), index,
                        target->name());
        if (!se.IsInstant) GetNextEvent();
        return;
    }
    performer->OnTrigger(se);
    // Comes after the performer has been triggered, so that what the event has just switched on is
    // part of the stage.
    PrepareCapture();
}

// Moves on by one event. With five events, the report of the last raises the index from 4 to 5,
// which shows the diary pages and takes the photograph.
void StoryData::GetNextEvent() {
    ++_currentEventIndex;
    if (static_cast<std::size_t>(_currentEventIndex) < _scriptedEvent.size()) {
        TriggetCurrentEvent();
        return;
    }
    ShowDiaryPage(true);
    StartCapture();
}

eng::Routine StoryData::DelayRoutine(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    GetNextEvent();
}

void StoryData::StartCapture() {
    // A second capture would work on the same camera and texture, so it is refused while one runs.
    if (IsCapturing()) {
        eng::Log::Error("TW Error: story {} is already being photographed", gameObject()->name());
        return;
    }
    if (!isActiveAndEnabled()) {
        eng::Log::Error("TW Error: story {} is inactive and cannot be photographed", gameObject()->name());
        return;
    }
    PlaySound(Configs::SOUND_INDEX::CAMERA);
    Flash();
    _captureRoutine = StartRoutine(CaptureRoutine());
}

void StoryData::Flash() {
    eng::CanvasGroup* flash = _flash.get();
    if (!flash) return;
    // A flash still fading would fight over the alpha and could hide the group in the middle of
    // the new one.
    eng::Tweening::Kill(flash);
    flash->gameObject()->SetActive(true);
    flash->SetAlpha(0);
    eng::Ref<eng::CanvasGroup> ref(flash);
    eng::Sequence s = eng::Tweening::Sequence();
    s.Append(eng::TweenFade(flash, 1.0f, FLASH_IN_TIME))
        .Append(eng::TweenFade(flash, 0.0f, FLASH_OUT_TIME))
        .SetTarget(flash)
        .OnComplete([ref] {
            if (eng::CanvasGroup* f = ref.get()) f->gameObject()->SetActive(false);
        });
}

eng::Routine StoryData::CaptureRoutine() {
    // The texture is made at the first capture and reused by later ones.
    if (!_texture) _texture = std::make_shared<eng::RenderTexture>(TEXTURE_WIDTH, TEXTURE_HEIGHT, TEXTURE_DEPTH);
    // The target is set before the camera wakes, so it never draws the stage onto the screen.
    if (eng::Camera* cam = _camera.get()) {
        cam->SetTargetTexture(_texture);
        cam->gameObject()->SetActive(true);
    } else {
        eng::Log::Error("TW Error: story {} has no stage camera; its picture stays blank", gameObject()->name());
    }
    co_await eng::WaitForEndOfFrame();
    // Fetched again because the camera may have been destroyed during the wait.
    if (eng::Camera* cam = _camera.get()) {
        cam->SetTargetTexture(_texture);
        cam->Render();
    }
    co_await eng::WaitForEndOfFrame();

    // A camera sitting on the story's own object is left on, since switching it off would
    // deactivate the story and this routine with it.
    if (eng::Camera* cam = _camera.get(); cam && cam->gameObject() != gameObject()) cam->gameObject()->SetActive(false);
    // Done after the render, so the photograph still shows these objects on their former layer.
    if (eng::Transform* overlay = _layerSwitch.get()) Utils::SetLayer(overlay, Configs::LAYER_3D_OVERLAY);
    GameController* game = GameController::Instance();
    if (game)
        game->DoneStory();
    else
        eng::Log::Error("TW Error: story {} has no story controller to hand its diary to", gameObject()->name());
    // The picture is handed to the material now, but IS_GET_NEW_IMAGE stays 0 until the shrink is
    // over.
    if (_material) _material->SetTexture(CAPTURE_TEXTURE, _texture);
    co_await eng::WaitForSeconds(CAPTURE_HOLD_TIME);

    if ((game = GameController::Instance())) game->ResetDiaryBook();
    // A move-in still under way would pull against the move below.
    eng::Tweening::Kill(transform());
    const eng::SpriteRenderer* preview = _preview.get();
    // The end point is fixed before the move starts; without a picture the stage shrinks where it
    // stands.
    const eng::Vector3 into = preview ? preview->transform()->position() : transform()->position();
    eng::TweenScale(transform(), SHRINK_SCALE, SHRINK_TIME).SetEase(eng::Ease::InOutSine);
    eng::TweenMove(transform(), into, SHRINK_TIME).SetEase(eng::Ease::InOutSine);
    // Scale and move run side by side for the same time, so one wait covers both.
    co_await eng::WaitForSeconds(SHRINK_TIME);

    if (_material) _material->SetInt(IS_GET_NEW_IMAGE, 1);
    co_await eng::WaitForSeconds(SWAP_PICTURE_WAIT);

    if (DiaryPage* right = _diaryPages.size() > 1 ? _diaryPages[1].get() : nullptr)
        right->StartShowText();
    else
        eng::Log::Error("TW Error: story {} has no narration page to write", gameObject()->name());
    // Has to stay last, because the routine cannot go on once its object is inactive.
    gameObject()->SetActive(false);
}

void StoryData::SetUpFlipDiary(bool isNext) {
    // Page 0 is refreshed when turning forward, page 1 when turning back.
    const std::size_t index = isNext ? 0 : 1;
    if (DiaryPage* page = index < _diaryPages.size() ? _diaryPages[index].get() : nullptr)
        page->UpdateTexture();
    else
        eng::Log::Error("TW Error: story {} has no diary page {} to turn", gameObject()->name(), index);
}

void StoryData::ShowUnlockEffect() {
    if (_material) _material->SetInt(IS_GET_NEW_IMAGE, 0);
    // Two routines would write the fill in turn and finish twice, so an earlier one is stopped
    // first.
    StopRoutine(_unlockRoutine);
    if (isActiveAndEnabled()) {
        _unlockRoutine = StartRoutine(UnlockRoutine());
    } else {
        // Nothing runs on an inactive story: the picture is simply coloured.
        FinishUnlock();
    }
}

eng::Routine StoryData::UnlockRoutine() {
    float elapsed = 0;
    if (_material) _material->SetFloat(FILL_AMOUNT, 0);
    while (true) {
        co_await eng::NextFrame();
        elapsed += eng::Time::deltaTime();
        // Fill is the share of UNLOCK_TIME gone by, 0.5 at half time. A long last frame giving
        // 1.03 is clamped to 1, which ends the loop.
        const float fill = std::clamp(elapsed / UNLOCK_TIME, 0.0f, 1.0f);
        if (_material) _material->SetFloat(FILL_AMOUNT, fill);
        if (fill >= 1) break;
    }
    FinishUnlock();
}

// Adds the burst and the sound to the final state; both the timed and the immediate unlock end
// here.
void StoryData::FinishUnlock() {
    if (eng::ParticleSystem* effect = _unlockEffect.get()) effect->Play();
    PlaySound(Configs::SOUND_INDEX::STORY_UNLOCKED);
    ShowUnlocked();
}

// Sets the finished look without the unlock sound or burst. The fill is written again because the
// immediate path has not raised it.
void StoryData::ShowUnlocked() {
    if (_material) _material->SetFloat(FILL_AMOUNT, 1);
    if (eng::ParticleSystem* effect = _highlightEffect.get()) effect->Play();
}
