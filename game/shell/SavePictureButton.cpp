/*
 * Saves the player's current look as a picture file when the button on its object is tapped. On
 * enable, HasLook decides whether the control stays visible; on a tap, Look fetches the image and
 * title for the chosen _source, LookPicture::Save writes them, and a toast reports the result.
 * Stored photographs are read back from their PNG files by index, while the battle look is taken
 * from the live doll at that moment. A gallery entry needs SetGallery before it is enabled,
 * because the visibility check runs only then.
 */
#include "game/shell/SavePictureButton.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ModelController.h"
#include "game/localization/Localization.h"
#include "game/localization/StaticTextSO.h"
#include "game/shell/LookPicture.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"

#include <fmt/format.h>

#include <filesystem>

namespace {

std::string Label(int row) {
    const Localization* localization = Localization::Instance();
    return localization ? localization->GetStr(row) : std::string();
}

// A label with "{0}" filled in.
std::string Fill(std::string label, const std::string& value) {
    // Only the first placeholder is filled: "Saved to {0}" with "a.png" gives "Saved to a.png". A
    // label without one gets the value after a space, and an empty label (no Localization) leaves
    // the bare value, so the toast still says something.
    if (const auto at = label.find("{0}"); at != std::string::npos) return label.replace(at, 3, value);
    return label.empty() ? value : label + " " + value;
}

std::string TitleAt(const std::string& path) {
    const auto title = eng::Resources::Load<StaticTextSO>(path);
    const int id = UserData::LanguageId();
    if (!title || title->TextData.empty()) return {};
    // A language id outside the list falls back to the first title: with three titles, ids -1 and
    // 3 both give entry 0.
    return title
        ->TextData[id >= 0 && static_cast<std::size_t>(id) < title->TextData.size() ? static_cast<std::size_t>(id) : 0];
}

eng::PixelImage ReadPhotograph(int index) {
    if (index < 0) return {};
    const std::filesystem::path file = ModelController::PhotographFile(index);
    std::error_code ec;
    // A photograph that was not taken is an ordinary case and gives an empty image without a log;
    // only a file that exists but cannot be read is logged. The error_code form reports a file
    // system failure as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    auto image = eng::PixelImage::LoadPNG(file);
    if (!image) eng::Log::Error("TW Error: photograph {} could not be read for its picture", file.string());
    return image.value_or(eng::PixelImage{});
}

}  // namespace

void SavePictureButton::Fields(eng::FieldVisitor& v) { v("_source", _source); }

void SavePictureButton::Awake() {
    if (auto* button = GetComponent<eng::Button>())
        listener_ = button->onClick().AddListener([this] { OnClickSave(); });
}

void SavePictureButton::OnDestroy() {
    // The handler captures this, so it must not stay registered on the button after this component
    // is gone.
    if (auto* button = GetComponent<eng::Button>()) button->onClick().RemoveListener(listener_);
}

void SavePictureButton::OnEnable() {
    // Nothing to save: the control stays away (a story skipped before its photograph).
    if (!HasLook()) gameObject()->SetActive(false);
}

void SavePictureButton::SetGallery(int photoIndex) {
    _source = SOURCE::GALLERY;
    photoIndex_ = photoIndex;
}

std::string SavePictureButton::PhotoTitle(int index) {
    // Photographs count from 0 and levels from 1, so photograph 4 takes the title of the story
    // that level 5 belongs to.
    return TitleAt(fmt::format(TITLES_PATH, GameManager::StoryIdOfLevel(index + 1)));
}

bool SavePictureButton::HasLook() const {
    switch (_source) {
        case SOURCE::STORY: {
            std::error_code ec;
            // The stored number is one higher than the photograph's index: 3 means photograph 2,
            // and 0 means there is none.
            return UserData::CaptureDoll() > 0 &&
                   std::filesystem::is_regular_file(ModelController::PhotographFile(UserData::CaptureDoll() - 1), ec);
        }
        case SOURCE::BATTLE: {
            const BattleController* battle = BattleController::Instance();
            return battle && battle->CurrentModel();
        }
        case SOURCE::GALLERY: return photoIndex_ >= 0;
    }
    return false;
}

std::pair<eng::PixelImage, std::string> SavePictureButton::Look() const {
    switch (_source) {
        case SOURCE::STORY: {
            // The photograph is numbered by the level it was taken at, before the level moved on.
            const int index = UserData::CaptureDoll() - 1;
            const GameController* game = GameController::Instance();
            const bool event = game && game->IsHalloweenStory;
            // An event story has one fixed title, whatever the level. Without a GameController the
            // title of the level's story is used.
            return {ReadPhotograph(index), event ? TitleAt(EVENT_TITLE_PATH) : PhotoTitle(index)};
        }
        case SOURCE::BATTLE: {
            BattleController* battle = BattleController::Instance();
            ModelController* doll = battle ? battle->CurrentModel() : nullptr;
            return {doll ? doll->PhotographNow() : eng::PixelImage{}, Label(TEXT_BATTLE)};
        }
        case SOURCE::GALLERY: return {ReadPhotograph(photoIndex_), PhotoTitle(photoIndex_)};
    }
    return {};
}

void SavePictureButton::OnClickSave() {
    UIManager* ui = UIManager::Instance();
    auto [photo, title] = Look();
    std::string message;
    // HasLook ran when the control was enabled, and for a gallery entry it tests only the index,
    // so a missing or unreadable photograph first shows up here.
    if (photo.empty()) {
        eng::Log::Error("TW Error: there is no photograph to save as a picture");
        message = Fill(Label(TEXT_FAILED), "-");
        lastFile_.reset();
    } else {
        const LookPicture::Saved saved = LookPicture::Save(photo, title, eng::PicturesFolder::Path());
        if (saved.file) {
            lastFile_ = saved.file->string();
            message = Fill(Label(TEXT_SAVED), *lastFile_);
        } else {
            // Cleared so that LastFile does not go on naming an earlier, successful save.
            lastFile_.reset();
            message = Fill(Label(TEXT_FAILED), saved.error);
        }
    }
    if (ui) ui->ShowToast(message);
}
