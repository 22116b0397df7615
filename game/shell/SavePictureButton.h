#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/PixelImage.h"

#include <optional>
#include <string>

// The "save picture" control: writes the finished look, framed as a diary page with its title
// (LookPicture), into the player's pictures folder and says where in a toast, or why not. Which
// look: the photograph of the story just finished (the story-complete card), the player's doll as
// it stands (the battle result), or photograph `PhotoIndex` (a gallery entry). The control hides
// itself while there is nothing to save.
// Content: "_source" ("STORY", "BATTLE" or "GALLERY") on an object with a Button.
class SavePictureButton : public eng::Behaviour {
    ENG_TYPE(SavePictureButton)
public:
    enum class SOURCE { STORY, BATTLE, GALLERY };
    // Rows of the label table: the control's label, then the toasts ("{0}": the file, the reason).
    static constexpr int TEXT_LABEL = 82;
    static constexpr int TEXT_SAVED = 83;
    static constexpr int TEXT_FAILED = 84;
    // The battle's picture is titled like its button on the home screen.
    static constexpr int TEXT_BATTLE = 1;
    static constexpr const char* TITLES_PATH = "Stories/Titles/Story{0}";
    static constexpr const char* EVENT_TITLE_PATH = "StoryHalloween/Titles/Story01";

    void Fields(eng::FieldVisitor& v) override;

    void OnClickSave();
    // Where the last save went; nothing before one or after a failure.
    const std::optional<std::string>& LastFile() const { return lastFile_; }

    SOURCE Source() const { return _source; }
    void SetGallery(int photoIndex);
    int PhotoIndex() const { return photoIndex_; }

    // The title of photograph `index`: the story of level index + 1 in the current language.
    static std::string PhotoTitle(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The photograph and title to save now; an empty picture when there is none.
    std::pair<eng::PixelImage, std::string> Look() const;
    bool HasLook() const;

    SOURCE _source = SOURCE::STORY;
    int photoIndex_ = -1;
    int listener_ = 0;
    std::optional<std::string> lastFile_;
};

ENG_ENUM_NAMES(SavePictureButton::SOURCE, "STORY", "BATTLE", "GALLERY");
