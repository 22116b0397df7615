#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/story/IScriptedSequence.h"
#include "game/story/ScriptedEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
class CanvasGroup;
class Material;
class ParticleSystem;
class Prefab;
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace eng
class DiaryPage;

// The root of one story asset ("Stories/Story{0}", "StoryHalloween/Story01"): a small stage with
// its performers and the frame for the doll's photograph, the wardrobe offered while dressing, the
// goal, and the two diary pages the story leaves behind. Once the photograph is pasted in
// (AttachModel) the stage plays its script; at its end the stage is photographed, handed to the
// diary and shrinks into its picture.
class StoryData : public eng::Behaviour, public IScriptedSequence {
    ENG_TYPE(StoryData)
public:
    // Picture material of `_preview`.
    static constexpr std::string_view SHADER_NAME = "S_GrayScale";
    // 0 = fully grey, 1 = fully coloured.
    static constexpr std::string_view FILL_AMOUNT = "_FillAmount";
    // 1 = show the captured stage instead of the authored picture.
    static constexpr std::string_view IS_GET_NEW_IMAGE = "_IsGetNewImage";
    static constexpr std::string_view CAPTURE_TEXTURE = "_CaptureTexture";

    static constexpr int TEXTURE_WIDTH = 1280;
    static constexpr int TEXTURE_HEIGHT = 720;
    static constexpr int TEXTURE_DEPTH = 24;
    // Frames a rasterization made ahead for the photograph waits for it (a minute at 60 fps).
    static constexpr std::uint64_t CAPTURE_PREPARE_FRAMES = 3600;

    static constexpr float MOVE_IN_TIME = 2.0f;
    static constexpr float FLASH_IN_TIME = 0.1f;
    static constexpr float FLASH_OUT_TIME = 1.0f;
    static constexpr float CAPTURE_HOLD_TIME = 1.5f;
    static constexpr float SHRINK_SCALE = 0.25f;
    static constexpr float SHRINK_TIME = 1.0f;
    static constexpr float SWAP_PICTURE_WAIT = 0.5f;
    static constexpr float UNLOCK_TIME = 1.0f;

    // Asset paths: the story of an id ("{0}" = the id as a plain decimal) and the event story.
    static constexpr const char* STORY_PATH = "Stories/Story{0}";
    static constexpr const char* HALLOWEEN_STORY_PATH = "StoryHalloween/Story01";
    static std::string StoryPath(int storyId);
    // A story's folders (art, voices, bubble lines) carry its id in two digits: "Story05".
    static std::string StoryFolder(int storyId);
    // Loads the story asset at `path` and makes an instance at world `position` under `parent`
    // (placed before it wakes). A missing or broken asset, or one whose root has no StoryData,
    // is logged and gives null.
    static StoryData* Spawn(std::string_view path, const eng::Vector3& position, eng::Transform* parent = nullptr);

    void Fields(eng::FieldVisitor& v) override;

    // The capture target; empty before the first capture.
    const std::shared_ptr<eng::RenderTexture>& Texture() const { return _texture; }
    // World position of the doll's photograph inside the stage.
    eng::Vector3 ModelPos() const;
    // The wardrobe templates for the story book.
    const std::vector<std::shared_ptr<eng::Prefab>>& WearableSets() const { return _wearableSets; }
    const std::shared_ptr<eng::Sprite>& IconGoal() const { return _iconGoal; }
    // Index 0 the picture page, index 1 the narration page.
    const std::vector<eng::Ref<DiaryPage>>& GetPageData() const { return _diaryPages; }
    // The goal text of the current language, else `_textGoal`.
    std::string GetTextGoal() const;
    const std::vector<std::string>& TextGoalData() const { return _textGoalData; }

    // Shows or hides both diary pages; only for a story with more than one page.
    void ShowDiaryPage(bool isShow);
    // Moves the story to the place kept for it beside the medium rectangle, then `callback`.
    void MoveIn(std::function<void()> callback);
    // Shows the doll's photograph in the stage and starts the script.
    void AttachModel();
    // Fires the event at the current index (nothing past the end).
    void TriggetCurrentEvent();
    // The running event is over: fires the next one; past the last, shows the diary pages and
    // photographs the stage.
    void GetNextEvent() override;
    // Re-renders the page the diary's page turn shows: the left page when `isNext`, else the right.
    void SetUpFlipDiary(bool isNext);
    // Back to the authored picture, coloured in over UNLOCK_TIME.
    void ShowUnlockEffect();
    // The picture fully coloured, with the highlight effect.
    void ShowUnlocked();

    int CurrentEventIndex() const { return _currentEventIndex; }
    const std::vector<ScriptedEvent>& Events() const { return _scriptedEvent; }
    const std::shared_ptr<eng::Material>& PictureMaterial() const { return _material; }
    // True from the start of a capture until the story hands its picture to the diary.
    bool IsCapturing() const { return _captureRoutine.IsRunning(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartCapture();
    // Starts ahead what the stage's photograph will rasterize, so the frame that takes it only
    // draws: at the stage's start and as each event brings more of it.
    void PrepareCapture();
    void Flash();
    eng::Routine DelayRoutine(float seconds);
    eng::Routine CaptureRoutine();
    eng::Routine UnlockRoutine();
    // The picture has coloured in: its effect, its sound, shown unlocked.
    void FinishUnlock();

    eng::Ref<eng::Camera> _camera;
    eng::Ref<eng::Transform> _misc;
    eng::Ref<eng::CanvasGroup> _flash;
    eng::Ref<eng::SpriteRenderer> _model;
    eng::Ref<eng::SpriteRenderer> _preview;
    eng::Ref<eng::Transform> _layerSwitch;
    std::vector<eng::Ref<DiaryPage>> _diaryPages;
    std::vector<ScriptedEvent> _scriptedEvent;
    std::vector<std::shared_ptr<eng::Prefab>> _wearableSets;
    eng::Ref<eng::ParticleSystem> _unlockEffect;
    eng::Ref<eng::ParticleSystem> _highlightEffect;
    std::shared_ptr<eng::Sprite> _iconGoal;
    std::string _textGoal;
    std::vector<std::string> _textGoalData;
    std::shared_ptr<eng::RenderTexture> _texture;
    int _currentEventIndex = 0;
    std::shared_ptr<eng::Material> _material;

    eng::RoutineHandle _captureRoutine;
    eng::RoutineHandle _unlockRoutine;
};
