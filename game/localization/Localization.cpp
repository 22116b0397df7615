/*
 * Answers lookups for the current language, whose id lives in UserData and is read again on each
 * call, so no language is cached here. Start parses the label table, settles the id and broadcasts
 * it through ChangeLanguage; listeners then call back for their text and font. Labels and fonts go
 * through ForLanguage, which falls back to entry 0, while banners and speech-bubble lines have
 * their own rules for an id out of range.
 */
#include "game/localization/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"
#include "engine/text/FontLibrary.h"
#include "game/core/LanguageEvent.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/LocalizeSO.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Whether the event story is being played.
template <class G>
bool IsEventStory(const G& game) {
    // G is a template parameter so that the requires tests depend on it: the branches that don't
    // fit the controller are discarded instead of failing to compile. The flag may thus be a
    // method, a data member or absent.
    if constexpr (requires { game.IsHalloweenStory(); })
        return game.IsHalloweenStory();
    else if constexpr (requires { game.IsHalloweenStory; })
        return game.IsHalloweenStory;
    else
        return false;  // a story controller without the event story
}

// "5" -> "05", "12" -> "12".
std::string TwoDigits(int n) { return n <= 9 ? fmt::format("0{}", n) : fmt::format("{}", n); }

}  // namespace

// langArr is left out because Start builds it from _localizeData.
void Localization::Fields(eng::FieldVisitor& v) {
    v("_localizeData", _localizeData);
    v("_listFontData", _listFontData);
    v("_bannerType_ENG", _bannerType_ENG);
    v("_bannerType_VN", _bannerType_VN);
    v("_bannerType_RUS", _bannerType_RUS);
    v("_bannerType_SPAN", _bannerType_SPAN);
}

// The table must be parsed before ChangeLanguage runs, since its broadcast makes listeners ask for
// their labels.
void Localization::Start() {
    if (_localizeData) {
        langArr = ParseTable(_localizeData->text(), _localizeData->path());
    } else {
        eng::Log::Error("TW Error: Localization has no label table; every label stays empty");
        langArr = {};
    }
    // On 0 the id comes from the system language; otherwise the stored id stands.
    if (UserData::CheckLanguage() == 0) {
        const std::string system = eng::SystemInfo::language();
        UserData::LanguageId(LanguageFromSystem(system));
    }
    // An id out of range is logged but still stored and broadcast, unchanged.
    const int id = UserData::LanguageId();
    if (id < 0 || id >= LANGUAGE_COUNT) {
        eng::Log::Error(
            "TW Error: the stored language id {} is not one of the game's languages; the first "
            "entry of every list is shown",
            id);
    }
    ChangeLanguage(id);
}

// labelKind is a position in the table, not a textId. With language 2, GetStr(5) reads the third
// text of the sixth row, or that row's first text if it has fewer than three.
std::string Localization::GetStr(int labelKind) const {
    if (labelKind < 0 || labelKind >= static_cast<int>(langArr.languageData.size())) return {};
    const std::string* s = ForLanguage(langArr.languageData[labelKind].stringData, UserData::LanguageId());
    return s ? *s : std::string{};
}

std::string Localization::GetFont() const {
    const std::string* family = ForLanguage(_listFontData, UserData::LanguageId());
    // ForLanguage gives null only for an empty list; an empty family name is caught here too, so
    // callers get a usable name.
    if (!family || family->empty()) {
        eng::Log::Error("TW Error: Localization has no font for language {}; using {}", UserData::LanguageId(),
                        eng::FontLibrary::kDefaultFamily);
        return std::string(eng::FontLibrary::kDefaultFamily);
    }
    return *family;
}

// Returns a reference to a member list, valid as long as this component. Id 3 and ids outside the
// known range both take the default branch.
const std::vector<std::shared_ptr<eng::Sprite>>& Localization::BannersOf(int langId) const {
    switch (langId) {
        case 1: return _bannerType_VN;
        case 0: return _bannerType_ENG;
        case 2: return _bannerType_RUS;
        default: return _bannerType_SPAN;
    }
}

std::shared_ptr<eng::Sprite> Localization::GetBannerSprite(int rank) const {
    const auto& banners = BannersOf(UserData::LanguageId());
    // Ranks count from 0: with three banners, rank 3 gives null.
    if (rank < 0 || rank >= static_cast<int>(banners.size())) return nullptr;
    return banners[rank];
}

// Pure path building with no lookups. SELLECT with number 7 gives
// "BoxChatLocalizeData/Sellect/Sellect07"; number 12 keeps its two digits.
std::string Localization::BoxChatPath(Configs::LOCALIZE_TYPE localizeType, int localizeId, bool isHalloweenStory,
                                      int storyId) {
    if (localizeId < 0) return {};
    const std::string line = TwoDigits(localizeId);
    using T = Configs::LOCALIZE_TYPE;
    switch (localizeType) {
        case T::SELLECT: return "BoxChatLocalizeData/Sellect/Sellect" + line;
        case T::SCRIPTED_EVENT: return "BoxChatLocalizeData/ScriptedEvent/ScriptedEvent" + line;
        case T::STORY:
            // Tested before storyId, so an event line resolves even when the story id is -1.
            if (isHalloweenStory) return "BoxChatLocalizeData/StoryHalloween/Story01/Story" + line;
            if (storyId < 0) return {};
            return fmt::format("BoxChatLocalizeData/Story/{}/Story{}", StoryData::StoryFolder(storyId), line);
        case T::EMOTE: return "BoxChatLocalizeData/Emote/Emote" + line;
        case T::BATTLE: return "BoxChatLocalizeData/Battle/Battle" + line;
    }
    return {};
}

std::optional<LocalizeInfo> Localization::GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE localizeType,
                                                                 int localizeId) const {
    // These defaults matter only to STORY, as BoxChatPath ignores both values for the other
    // families.
    bool halloween = false;
    int storyId = -1;
    if (localizeType == Configs::LOCALIZE_TYPE::STORY) {
        const GameController* game = GameController::Instance();
        halloween = game && IsEventStory(*game);
        storyId = Utils::GetStoryId();
    }
    const std::string path = BoxChatPath(localizeType, localizeId, halloween, storyId);
    if (path.empty()) {
        eng::Log::Error("TW Error: no speech-bubble line for family {} and number {}", static_cast<int>(localizeType),
                        localizeId);
        return std::nullopt;
    }
    if (!eng::Resources::Exists(path)) {
        eng::Log::Error("TW Error: the speech-bubble line {} does not exist", path);
        return std::nullopt;
    }
    const auto data = eng::Resources::Load<LocalizeSO>(path);
    if (!data) return std::nullopt;  // the loader has said why
    const int id = UserData::LanguageId();
    const auto& infos = data->GetLocalizeInfo();
    // No fallback to entry 0 here, unlike the labels: a language without an entry gets no line at
    // all.
    if (id < 0 || id >= static_cast<int>(infos.size())) {
        eng::Log::Error("TW Error: the speech-bubble line {} has no entry for language {}", path, id);
        return std::nullopt;
    }
    // Returned as a copy, so the caller need not keep the record alive; the voice clip is shared
    // by pointer.
    return infos[id];
}

// The id must be stored before the event fires, because listeners such as StaticText read it back
// from UserData. The value is not range-checked here.
void Localization::ChangeLanguage(int langId) {
    UserData::LanguageId(langId);
    LanguageEvent::TriggerEvent(CHANGE_LANG);
}

// Compares the whole code, so only the bare two-letter forms match; anything else becomes English.
int Localization::LanguageFromSystem(std::string_view languageCode) {
    if (languageCode == "vi") return 1;
    if (languageCode == "es") return 3;
    if (languageCode == "ru") return 2;
    return 0;
}

// 2 gives 3 and 3 wraps to 0; ids outside the range, such as -1 or 7, also restart at 0.
int Localization::NextLanguageId(int id) { return id >= 0 && id < LANGUAGE_COUNT - 1 ? id + 1 : 0; }

Localization::LanguageList Localization::ParseTable(std::string_view text, std::string_view source) {
    LanguageList table;
    // The false argument turns off exceptions; bad input comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        eng::Log::Error("TW Error: the label table {} is not valid JSON; every label stays empty", source);
        return table;
    }
    const auto rows = doc.is_object() ? doc.find("languageData") : doc.end();
    if (!doc.is_object() || rows == doc.end() || !rows->is_array()) {
        eng::Log::Error("TW Error: the label table {} has no \"languageData\" list; every label stays empty", source);
        return table;
    }
    table.languageData.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const nlohmann::json& row = (*rows)[i];
        // Added before the row is checked, so a row skipped below still takes up its position.
        MultipleLang& out = table.languageData.emplace_back();
        if (!row.is_object()) {
            eng::Log::Error("TW Error: label row {} of {} is not an object; it stays empty", i, source);
            continue;
        }
        // A missing textId is accepted silently and stays 0; only one of the wrong type is logged.
        if (auto id = row.find("textId"); id != row.end()) {
            if (id->is_number_integer())
                out.textId = id->get<int>();
            else
                eng::Log::Error("TW Error: label row {} of {} has a textId that is not a whole number", i, source);
        }
        const auto strings = row.find("stringData");
        if (strings == row.end() || !strings->is_array()) {
            eng::Log::Error("TW Error: label row {} of {} has no \"stringData\" list; it stays empty", i, source);
            continue;
        }
        for (const nlohmann::json& s : *strings) {
            if (s.is_string()) {
                out.stringData.push_back(s.get<std::string>());
            } else {
                eng::Log::Error("TW Error: label row {} of {} holds a text that is not a string; it reads empty", i,
                                source);
                // The empty text holds the place: ["A", 5, "C"] becomes "A", "", "C", and Russian
                // stays at index 2.
                out.stringData.emplace_back();
            }
        }
        // The list is left short rather than padded, because ForLanguage uses the first text only
        // for an index beyond the end.
        if (out.stringData.size() < static_cast<std::size_t>(LANGUAGE_COUNT)) {
            eng::Log::Error("TW Error: label row {} of {} has {} of {} languages; the others show its first text", i,
                            source, out.stringData.size(), LANGUAGE_COUNT);
        }
    }
    return table;
}
