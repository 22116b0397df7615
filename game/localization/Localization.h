#pragma once

#include "engine/render/Sprite.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"
#include "game/localization/LocalizeInfo.h"
#include "game/localization/TextAsset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The interface language: the label table, the font, the rank banners and the speech-bubble
// lines of the current language id (UserData::LanguageId), and the "change_lang" broadcast.
class Localization : public Singleton<Localization> {
    ENG_TYPE(Localization)
public:
    // One label row: its id and its text per language id.
    struct MultipleLang {
        int textId = 0;
        std::vector<std::string> stringData;
    };
    // The label table; rows are addressed by position.
    struct LanguageList {
        std::vector<MultipleLang> languageData;
    };

    static constexpr int LANGUAGE_COUNT = 4;  // English, Vietnamese, Russian, Spanish
    static constexpr std::string_view CHANGE_LANG = "change_lang";

    // Row `labelKind` in the current language; empty beyond the table.
    std::string GetStr(int labelKind) const;
    // The font family of the current language, or the first one for an id outside the list.
    std::string GetFont() const;
    // The battle-rank banner of the current language; none when `rank` is not in its list.
    std::shared_ptr<eng::Sprite> GetBannerSprite(int rank) const;
    // A speech-bubble line in the current language; none when its asset or entry is missing.
    std::optional<LocalizeInfo> GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE localizeType, int localizeId) const;
    // Stores the language id and tells every localised component.
    void ChangeLanguage(int langId);

    const LanguageList& LangArr() const { return langArr; }

    // The language id the phone's language code stands for.
    static int LanguageFromSystem(std::string_view languageCode);
    // The id after `id` in the settings' cycle: 0, 1, 2, 3, then 0 again.
    static int NextLanguageId(int id);
    // The asset path of a speech-bubble line; empty for an unknown family or a negative number.
    // Story lines need the story id, or the event story's flag.
    static std::string BoxChatPath(Configs::LOCALIZE_TYPE localizeType, int localizeId, bool isHalloweenStory,
                                   int storyId);
    // Reads a label table; what cannot be read is logged and left empty, and a broken row stays
    // in its place so the rows after it keep their numbers.
    static LanguageList ParseTable(std::string_view text, std::string_view source);

    // The entry of a per-language list for `id`, entry 0 when `id` is outside it; none for an
    // empty list.
    template <class T>
    static const T* ForLanguage(const std::vector<T>& list, int id) {
        if (list.empty()) return nullptr;
        return id >= 0 && id < static_cast<int>(list.size()) ? &list[id] : &list.front();
    }

    void Fields(eng::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    const std::vector<std::shared_ptr<eng::Sprite>>& BannersOf(int langId) const;

    std::shared_ptr<TextAsset> _localizeData;
    std::vector<std::string> _listFontData;
    std::vector<std::shared_ptr<eng::Sprite>> _bannerType_ENG;
    std::vector<std::shared_ptr<eng::Sprite>> _bannerType_VN;
    std::vector<std::shared_ptr<eng::Sprite>> _bannerType_RUS;
    std::vector<std::shared_ptr<eng::Sprite>> _bannerType_SPAN;
    LanguageList langArr;
};
