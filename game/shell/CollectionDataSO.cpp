#include "game/shell/CollectionDataSO.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"

#include <algorithm>

namespace {

// A negative id, no Localization instance or an empty table entry each give the authored text, so
// the result is empty only when the authored text is empty too.
std::string Localized(int textId, const std::string& authored) {
    if (textId < 0) return authored;
    const Localization* localization = Localization::Instance();
    if (!localization) return authored;
    std::string text = localization->GetStr(textId);
    return text.empty() ? authored : text;
}

}  // namespace

std::string CollectionDataSO::Title() const { return Localized(_titleId, _title); }

std::string CollectionDataSO::Detail() const { return Localized(_detailId, _detail); }

std::string CollectionDataSO::UnlockKey(int index) { return "CollectionData" + std::to_string(index); }

std::string CollectionDataSO::UnlockKey() const { return UnlockKey(_index); }

bool CollectionDataSO::IsUnlocked() const { return Utils::IntToBool(eng::Prefs::GetInt(UnlockKey(), 0)); }

const std::vector<std::shared_ptr<CollectionDataSO>>& CollectionDataSO::CollectionData() {
    static const std::vector<std::shared_ptr<CollectionDataSO>> none;
    const std::shared_ptr<List> list = eng::Resources::Load<List>(LIST_PATH);
    if (!list) {
        eng::Log::Error("TW Error: the collection list '{}' cannot be loaded; there are no collections", LIST_PATH);
        return none;
    }
    return list->_collectionData;
}

std::vector<std::shared_ptr<eng::Prefab>> CollectionDataSO::ChosenItemSets() {
    return ChosenItemSets(CollectionData());
}

std::vector<std::shared_ptr<eng::Prefab>> CollectionDataSO::ChosenItemSets(
    const std::vector<std::shared_ptr<CollectionDataSO>>& collections) {
    std::vector<std::shared_ptr<eng::Prefab>> sets;
    std::vector<int> taken;
    for (int k = 0; k < MAX_SELECTED; ++k) {
        const int v = UserData::GetCollectionData(k);
        if (v < 0) continue;
        if (v >= static_cast<int>(collections.size()) || !collections[v]) {
            eng::Log::Error("TW Error: chosen collection {} in place {} does not exist; it adds no pages", v, k);
            continue;
        }
        // A save that names one collection twice must not put its pages in the book twice.
        if (std::find(taken.begin(), taken.end(), v) != taken.end()) continue;
        taken.push_back(v);
        for (const std::shared_ptr<eng::Prefab>& set : collections[v]->ItemSets()) {
            if (set) sets.push_back(set);
        }
    }
    return sets;
}
