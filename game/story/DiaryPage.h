#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
class Camera;
class Canvas;
class RenderTexture;
class Transform;
}  // namespace eng
class DiaryController;
class FillText;

// One page of the diary. A story brings two (left: its picture, right: its narration). The page
// renders itself into a texture for the page turn, holds its narration lines per language (one
// holder per language id, whose direct children are the lines) and a narrator voice per language,
// and writes its lines with the diary's hand while the voice plays.
//
// Page content lives on LAYER_DIARY_PAGE, the only layer the page camera draws.
class DiaryPage : public eng::Behaviour {
    ENG_TYPE(DiaryPage)
public:
    static constexpr int TEXTURE_WIDTH = 1252;
    static constexpr int TEXTURE_HEIGHT = 1868;
    static constexpr int TEXTURE_DEPTH = 16;
    static constexpr int LAYER_DIARY_PAGE = 10;
    static constexpr float HAND_TO_LINE_TIME = 0.5f;
    // Where the camera looks while the page writes with the medium-rectangle layout on.
    static constexpr float WRITE_CAM_X = 0.0f;
    static constexpr float WRITE_CAM_X_EVENT = -50.0f;
    static constexpr float WRITE_CAM_Y = 9.0f;
    // Handwriting family per language id (English, Vietnamese, Russian, Spanish). No handwriting
    // family packaged for Debian covers Vietnamese; Andika, drawn after the letters children learn
    // to write, is the nearest one that does.
    static constexpr std::array<std::string_view, 4> NARRATION_FONT{"Dancing Script", "Andika", "Steve",
                                                                    "Dancing Script"};

    void Fields(eng::FieldVisitor& v) override;

    // Writes the narration: the voice of the current language plays while the hand writes the
    // lines one after the other; when both are done the diary continues the story.
    void StartShowText();
    // Moves the hand to the next line, then writes it.
    void GetNextText();
    // Types the next line and sweeps the hand along it.
    void ShowText();
    // Renders the page into its texture again (for the page turn).
    void UpdateTexture();
    void AttachDiary(DiaryController* controller);

    // The page picture; none before the first render.
    const std::shared_ptr<eng::RenderTexture>& Texture() const { return _texture; }

    int CurrentText() const { return _currentText; }
    // The lines of the current language, in writing order.
    const std::vector<eng::Ref<FillText>>& AllDiaryText() const { return _allDiaryText; }
    DiaryController* Controller() const { return _controller.get(); }
    eng::Camera* PageCamera() const { return _camera.get(); }
    eng::Canvas* PageCanvas() const { return _canvas.get(); }
    const std::vector<eng::Ref<eng::Transform>>& DiaryTextDataHolder() const { return _diaryTextDataHolder; }
    // Renders finished so far.
    int RenderCount() const { return renderCount_; }
    // The narration font of a language id (entry 0 outside the table).
    static std::string_view NarrationFont(int languageId);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine GenerateTexture();
    eng::Routine CheckCompleteAudio();
    void ChangeLanguageData();
    // The part of StartShowText after the camera has arrived.
    void WriteNarration();
    void LineWritten();

    eng::Ref<eng::Camera> _camera;
    eng::Ref<eng::Canvas> _canvas;
    std::vector<eng::Ref<FillText>> _allText;
    std::shared_ptr<eng::AudioClip> _audio;
    std::vector<std::shared_ptr<eng::AudioClip>> _audioData;
    std::vector<eng::Ref<eng::Transform>> _diaryTextDataHolder;
    std::shared_ptr<eng::RenderTexture> _texture;
    int _currentText = 0;
    eng::Ref<DiaryController> _controller;
    std::vector<eng::Ref<FillText>> _allDiaryText;
    eng::RoutineHandle _showText;

    eng::RoutineHandle render_;
    float orthographicSize_ = 0.0f;  // as authored, for an unscaled page
    int renderCount_ = 0;
    bool listening_ = false;
};
