/*
 * Renders a diary page into a texture and writes its narration line by line. Writing is a chain of
 * callbacks: StartShowText places the camera, WriteNarration starts the voice, GetNextText sends
 * the hand to a line, ShowText types it while the hand sweeps along, and LineWritten either loops
 * back or waits for the voice before the diary continues the story. The steps share _allDiaryText,
 * rebuilt on each language change, and _currentText, which only counts up. AttachDiary has to come
 * before writing, because the hand belongs to the diary. Rendering runs apart from this in its own
 * routine.
 */
#include "game/story/DiaryPage.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/CameraController.h"
#include "game/core/LanguageEvent.h"
#include "game/core/PagePicture.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "game/story/DiaryController.h"
#include "game/story/FillText.h"
#include "game/story/GameController.h"
#include "game/story/PathData.h"
#include "sdk/TW_Data.h"

#include <cmath>

void DiaryPage::Fields(eng::FieldVisitor& v) {
    v("_camera", _camera);
    v("_canvas", _canvas);
    v("_allText", _allText);
    v("_audio", _audio);
    v("_audioData", _audioData);
    v("_diaryTextDataHolder", _diaryTextDataHolder);
}

// Id 1 gives "Andika"; -1 and 4 are both out of range and give "Dancing Script".
std::string_view DiaryPage::NarrationFont(int languageId) {
    return languageId >= 0 && languageId < static_cast<int>(NARRATION_FONT.size()) ? NARRATION_FONT[languageId]
                                                                                   : NARRATION_FONT.front();
}

void DiaryPage::Awake() {
    // Kept because GenerateTexture overwrites the camera's size. Scaling from the stored value
    // makes renders repeatable: an authored 10 at scale 0.5 gives 5 each time, where scaling the
    // current size would give 5, then 2.5.
    if (const eng::Camera* cam = _camera.get()) orthographicSize_ = cam->orthographicSize();
    LanguageEvent::StartListening<&DiaryPage::ChangeLanguageData>(Localization::CHANGE_LANG, this);
    // Lets OnDestroy remove the listener only if Awake really added it.
    listening_ = true;
    // The event reports later changes only, so the language already in use is applied by hand.
    ChangeLanguageData();
}

void DiaryPage::Start() {
    // The first picture, unless a render was asked for already.
    if (renderCount_ == 0 && !render_.IsRunning()) UpdateTexture();
}

void DiaryPage::OnDisable() {
    // This stops just the wait for the voice. The hand's tweens belong to the diary and may still
    // call back into a hidden page, a case LineWritten handles.
    StopRoutine(_showText);
    // A render cut short must not leave the page camera drawing every frame.
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(false);
}

void DiaryPage::OnDestroy() {
    if (listening_) LanguageEvent::StopListening<&DiaryPage::ChangeLanguageData>(Localization::CHANGE_LANG, this);
    listening_ = false;
}

void DiaryPage::AttachDiary(DiaryController* controller) { _controller = eng::Ref<DiaryController>(controller); }

void DiaryPage::UpdateTexture() {
    if (!_camera) {
        eng::Log::Error("TW Error: DiaryPage {} has no camera to render its picture", gameObject()->name());
        return;
    }
    // Two renders must not overlap: the older one would switch the camera off at its end while the
    // newer one still needs it.
    if (render_.IsRunning()) StopRoutine(render_);
    render_ = StartRoutine(GenerateTexture());
}

// Turns the camera on, renders by hand at the end of the frame and turns it off one frame end
// later. The camera is fetched again after each wait, since it may have been destroyed meanwhile.
// An orthographic size is half the view height, so a size of 5 passes a height of 10 to
// PagePicture::SizeFor.
eng::Routine DiaryPage::GenerateTexture() {
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(true);
    co_await eng::WaitForEndOfFrame();
    if (eng::Camera* cam = _camera.get()) {
        // A page shown smaller (the diary's book) still renders just itself.
        if (cam->orthographic())
            cam->SetOrthographicSize(orthographicSize_ * std::abs(cam->transform()->lossyScale().y));
        // At the size the page is drawn: larger only rasterizes its art larger than it is seen.
        const PagePicture size = PagePicture::SizeFor(2.0f * cam->orthographicSize(), transform()->position(),
                                                      TEXTURE_WIDTH, TEXTURE_HEIGHT);
        // The texture is reused while its size still fits; a changed page scale can call for
        // another size and so a new texture.
        if (_texture && (_texture->width() != size.width || _texture->height() != size.height)) _texture.reset();
        if (!_texture) _texture = std::make_shared<eng::RenderTexture>(size.width, size.height, TEXTURE_DEPTH);
        cam->SetTargetTexture(_texture);
        cam->Render();
        ++renderCount_;
    }
    co_await eng::WaitForEndOfFrame();
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(false);
}

// Builds the list of lines to write from one of two sources. If the language has an entry among
// the holders, the lines are that holder's children in child order; otherwise they come from
// _allText. With four holders, id 2 reads holder 2 and switches 0, 1 and 3 off, while id 4 falls
// back to _allText in the default font.
void DiaryPage::ChangeLanguageData() {
    _allDiaryText.clear();
    const int id = UserData::LanguageId();
    const std::string font(NarrationFont(id));
    if (id >= 0 && id < static_cast<int>(_diaryTextDataHolder.size())) {
        // The font first: lines shown for the first time measure themselves as they wake.
        if (eng::Transform* holder = _diaryTextDataHolder[id].get()) {
            // The holder itself may still be inactive here, so the check below asks for each
            // child's own active flag, not its state in the hierarchy.
            for (int c = 0; c < holder->childCount(); ++c) {
                eng::GameObject* child = holder->GetChild(c)->gameObject();
                // A line the page hides is not written.
                FillText* line = child->activeSelf() ? child->GetComponent<FillText>() : nullptr;
                if (!line) continue;
                line->SetFont(font);
                _allDiaryText.emplace_back(line);
            }
        } else {
            eng::Log::Error("TW Error: DiaryPage {} has no narration holder for language {}", gameObject()->name(), id);
        }
        for (int i = 0; i < static_cast<int>(_diaryTextDataHolder.size()); ++i) {
            if (eng::Transform* holder = _diaryTextDataHolder[i].get()) holder->gameObject()->SetActive(i == id);
        }
        return;
    }
    for (const eng::Ref<FillText>& ref : _allText) {
        FillText* line = ref.get();
        if (!line) continue;
        line->SetFont(font);
        _allDiaryText.emplace_back(line);
    }
}

// With the medium-rectangle setting on, writing begins only in the camera's arrival callback, and
// the rectangle is requested after the narration has started. Otherwise writing starts at once,
// wherever the camera is.
void DiaryPage::StartShowText() {
    if (TallowindSDK::TW_Data::GetBoolData(DiaryController::SHOW_MREC_MAX)) {
        if (CameraController* cam = CameraController::Instance()) {
            const GameController* game = GameController::Instance();
            const float x = game && game->IsHalloweenStory ? WRITE_CAM_X_EVENT : WRITE_CAM_X;
            eng::Ref<DiaryPage> self(this);
            cam->MoveCamera({x, WRITE_CAM_Y, Configs::CAM_Z_DAILY}, 0.0f, false, [self] {
                DiaryPage* page = self.get();
                if (!page) return;
                page->WriteNarration();
                if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->ShowMrectInStory(true);
            });
            return;
        }
        eng::Log::Error("TW Error: DiaryPage {} has no camera controller; writing where the camera is",
                        gameObject()->name());
    }
    WriteNarration();
}

void DiaryPage::WriteNarration() {
    if (_allDiaryText.empty()) {
        eng::Log::Error("TW Error: DiaryPage {} has no narration for language {}", gameObject()->name(),
                        UserData::LanguageId());
        return;
    }
    const int id = UserData::LanguageId();
    // The voice is optional: a language without a clip is written in silence, and the wait at the
    // end then finds no dialog of this page to wait for.
    if (id >= 0 && id < static_cast<int>(_audioData.size()) && _audioData[id]) {
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayDialog(_audioData[id]);
    }
    GetNextText();
    if (UIManager* ui = UIManager::Instance()) ui->EnableSetting(false);
}

// _currentText is the index of the next line not yet started. It stays unchanged while the hand
// travels and moves on when ShowText begins the line.
void DiaryPage::GetNextText() {
    DiaryController* diary = _controller.get();
    if (!diary) {
        eng::Log::Error("TW Error: DiaryPage {} is not in a diary and cannot be written", gameObject()->name());
        return;
    }
    if (_currentText >= static_cast<int>(_allDiaryText.size())) {
        LineWritten();
        return;
    }
    FillText* line = _allDiaryText[_currentText].get();
    if (!line) {
        // A line destroyed since the language was read: nothing to write there.
        ++_currentText;
        LineWritten();
        return;
    }
    eng::Ref<DiaryPage> self(this);
    diary->MoveHand(line->transform()->position(), HAND_TO_LINE_TIME, [self] {
        if (DiaryPage* page = self.get()) page->ShowText();
    });
}

void DiaryPage::ShowText() {
    DiaryController* diary = _controller.get();
    // Checked again because the hand needed half a second to get here, and a language change in
    // that time may have left a shorter list.
    if (!diary || _currentText >= static_cast<int>(_allDiaryText.size())) return;
    FillText* line = _allDiaryText[_currentText].get();
    // Counting before the line is written lets LineWritten compare directly: once the last of
    // three lines starts, the index is 3, and 3 < 3 ends the narration.
    ++_currentText;
    if (!line) {
        LineWritten();
        return;
    }
    line->ShowContent();
    const PathData path = line->GetPath();
    eng::Ref<DiaryPage> self(this);
    // The line counts as written when the hand reaches the end of its path; the duration comes
    // from the line's own PathData.
    diary->WriteAction(path.Destination, path.Duration, [self] {
        if (DiaryPage* page = self.get()) page->LineWritten();
    });
}

void DiaryPage::LineWritten() {
    if (_currentText < static_cast<int>(_allDiaryText.size())) {
        GetNextText();
        return;
    }
    // Drops an earlier wait, so that two of them cannot both continue the story.
    StopRoutine(_showText);
    if (!enabled() || !gameObject()->activeInHierarchy()) {
        // A hidden page cannot wait for its voice: the story goes on at once.
        if (DiaryController* diary = _controller.get()) diary->ContinueStory();
        return;
    }
    _showText = StartRoutine(CheckCompleteAudio());
}

// Waits on the sound manager's dialog channel, not on this page's clip. Without a manager the
// condition is false and the story continues without waiting.
eng::Routine DiaryPage::CheckCompleteAudio() {
    co_await eng::WaitWhile([] {
        const SFXManager* sfx = SFXManager::Instance();
        return sfx && sfx->IsDialogPlaying();
    });
    if (DiaryController* diary = _controller.get()) diary->ContinueStory();
}
