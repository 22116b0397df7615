/*
 * Keeps the player's progress, settings and counters in the preference store, through static pairs
 * that read or write one key at a time. Coin writes also raise an event through GameManager, and
 * AddCoin clamps its sum before using that same path. The instance itself holds a single list, the
 * unlocked item ids of one catalog: CheckUnlockData loads it and SaveUnlockData appends to it and
 * writes it back whole. A save must therefore follow a check of an item from the same catalog, or
 * the ids of another catalog are written under this one's key.
 */
#include "game/core/UserData.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"
#include "game/dollhouse/ItemDollHouseSO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

using eng::Prefs;

namespace {

int GetInt(std::string_view key, int fallback) { return Prefs::GetInt(key, fallback); }
void SetInt(std::string_view key, int value) { Prefs::SetInt(key, value); }
// Flags are stored as integers, so the fallback is converted on the way in and the result on the
// way out. A stored value other than 1 reads as false, even where the fallback is true.
bool GetBool(std::string_view key, bool fallback) {
    return Utils::IntToBool(Prefs::GetInt(key, Utils::BoolToInt(fallback)));
}
void SetBool(std::string_view key, bool value) { Prefs::SetInt(key, Utils::BoolToInt(value)); }

constexpr int kMaxDialogSet = 10;
constexpr int kEmptyRoom = -2;

// The index follows the prefix with no separator, so changing this format would orphan the values
// players already have stored.
std::string IndexedKey(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

// The unlock key of a catalog; empty when the catalog has no name, which would collide with the
// photograph count stored under the bare prefix.
std::string UnlockKey(const CatalogSO& catalog) {
    const std::string name = catalog.AssetName();
    if (name.empty()) {
        eng::Log::Error("TW Error: a doll-house catalog has no name; its unlocks cannot be stored");
        return {};
    }
    return Configs::PREFIX_DATA_UNLOCK + name;
}

}  // namespace

std::string UserData::UnlockData::ToJson() const { return nlohmann::json{{"Data", Data}}.dump(); }

UserData::UnlockData UserData::UnlockData::FromJson(std::string_view text, bool* ok) {
    UnlockData out;
    bool clean = true;
    // The last argument turns exceptions off: a syntax error yields a discarded value, which the
    // next test picks up.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // An object without "Data" does not come this way: it counts as a proper record with an
        // empty list, so the default "{}" raises no complaint.
        clean = false;
    } else if (const auto it = doc.find("Data"); it != doc.end()) {
        if (!it->is_array()) {
            clean = false;
        } else {
            for (const auto& v : *it) {
                // The range is tested in 64 bits before narrowing, so 3000000000 is dropped
                // instead of turning into some other id. Fractions and strings are dropped too:
                // [3,"x",7] leaves 3 and 7, with the record marked as damaged.
                if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    v.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                    out.Data.push_back(v.get<int>());
                } else {
                    clean = false;
                }
            }
        }
    }
    if (ok) *ok = clean;
    return out;
}

// In these getters the second argument is what a profile without the key reads as; reading does
// not store it. Changing a default thus also changes what existing players see if they have not
// yet written that value.
int UserData::CurrentLevel() { return GetInt(Configs::CURRENT_LEVEL, 1); }
void UserData::CurrentLevel(int value) { SetInt(Configs::CURRENT_LEVEL, value); }
int UserData::CountOfDoll() { return GetInt(Configs::COUNT_OF_DOLL, 0); }
void UserData::CountOfDoll(int value) { SetInt(Configs::COUNT_OF_DOLL, value); }
int UserData::LevelUnLockNextRoom() { return GetInt(Configs::LEVEL_UNLOCK_NEXT_ROOM, 2); }
void UserData::LevelUnLockNextRoom(int value) { SetInt(Configs::LEVEL_UNLOCK_NEXT_ROOM, value); }
int UserData::CheckLanguage() { return GetInt(Configs::CHECK_LANGUAGE, 0); }
void UserData::CheckLanguage(int value) { SetInt(Configs::CHECK_LANGUAGE, value); }
int UserData::LanguageId() { return GetInt(Configs::LANGUAGE_ID, 0); }
void UserData::LanguageId(int value) { SetInt(Configs::LANGUAGE_ID, value); }
int UserData::ModelIndex() { return GetInt(Configs::SELECTED_MODEL_INDEX, 0); }
void UserData::ModelIndex(int value) { SetInt(Configs::SELECTED_MODEL_INDEX, value); }
int UserData::CaptureDoll() { return GetInt(Configs::CAPTURE_DOLL, 0); }
void UserData::CaptureDoll(int value) { SetInt(Configs::CAPTURE_DOLL, value); }
int UserData::IndexUnlockRoom() { return GetInt(Configs::INDEX_UNLOCK_ROOM, 0); }
void UserData::IndexUnlockRoom(int value) { SetInt(Configs::INDEX_UNLOCK_ROOM, value); }
int UserData::BookTutStage() { return GetInt(Configs::BOOK_TUT_STAGE, 0); }
void UserData::BookTutStage(int value) { SetInt(Configs::BOOK_TUT_STAGE, value); }
int UserData::LastRateLevel() { return GetInt(Configs::LAST_RATE_LEVEL, 0); }
void UserData::LastRateLevel(int value) { SetInt(Configs::LAST_RATE_LEVEL, value); }
int UserData::BattleCount() { return GetInt(Configs::BATTLE_COUNT, 0); }
void UserData::BattleCount(int value) { SetInt(Configs::BATTLE_COUNT, value); }

int UserData::Added(int value, int delta, std::string_view what) {
    // The sum is formed in a wider type because overflowing an int is undefined. 2147483647 + 5
    // becomes 2147483652 here, which is seen to pass the limit and is held at 2147483647.
    const long long sum = static_cast<long long>(value) + delta;
    if (sum > INT_MAX || sum < INT_MIN) {
        const int held = sum > INT_MAX ? INT_MAX : INT_MIN;
        eng::Log::Error("TW Error: {} {} + {} passes the limit; held at {}", what, value, delta, held);
        return held;
    }
    return static_cast<int>(sum);
}

// Goes through the Coin setter, so the change is stored and announced in one step. A negative
// delta takes coins away.
void UserData::AddCoin(int delta) { Coin(Added(Coin(), delta, "coins")); }

int UserData::Coin() { return GetInt(Configs::COIN, 0); }
void UserData::Coin(int value) {
    // Stored before the event goes out, so a listener that reads Coin() gets the new balance.
    // Without a GameManager the balance is still stored and only the announcement is lost.
    SetInt(Configs::COIN, value);
    if (GameManager* gm = GameManager::Instance()) {
        gm->EmitEvent(Configs::EVEN_TYPE::COIN_CHANGED);
    } else {
        eng::Log::Error("TW Error: no GameManager to announce the coin change");
    }
}

bool UserData::IsSound() { return GetBool(Configs::IS_SOUND, true); }
void UserData::IsSound(bool value) { SetBool(Configs::IS_SOUND, value); }
bool UserData::IsMusic() { return GetBool(Configs::IS_MUSIC, true); }
void UserData::IsMusic(bool value) { SetBool(Configs::IS_MUSIC, value); }
bool UserData::IsVibrate() { return GetBool(Configs::IS_VIBRATE, true); }
void UserData::IsVibrate(bool value) { SetBool(Configs::IS_VIBRATE, value); }
bool UserData::IsFirstPlayHalloween() { return GetBool(Configs::IS_FIRST_PLAY_HALLOWEEN, false); }
void UserData::IsFirstPlayHalloween(bool value) { SetBool(Configs::IS_FIRST_PLAY_HALLOWEEN, value); }
int UserData::StoryConsecutive() { return GetInt(Configs::STORY_CONSECUTIVE, 1); }
void UserData::StoryConsecutive(int value) { SetInt(Configs::STORY_CONSECUTIVE, value); }
int UserData::BattleConsecutive() { return GetInt(Configs::BATTLE_CONSECUTIVE, 1); }
void UserData::BattleConsecutive(int value) { SetInt(Configs::BATTLE_CONSECUTIVE, value); }
int UserData::LastScene() { return GetInt(Configs::LAST_SCENE, 0); }
void UserData::LastScene(int value) { SetInt(Configs::LAST_SCENE, value); }
int UserData::CurrentDialogSet() { return GetInt(Configs::CURRENT_DIALOG_SET, 1); }
// 10 is kept and 11 becomes 1, so a caller can store the current set plus one without handling the
// end of the cycle itself.
void UserData::CurrentDialogSet(int value) { SetInt(Configs::CURRENT_DIALOG_SET, value <= kMaxDialogSet ? value : 1); }
std::string UserData::TimeDailyReward() { return Prefs::GetString(Configs::TIME_DAILY_REWARD, ""); }
void UserData::TimeDailyReward(std::string_view value) { Prefs::SetString(Configs::TIME_DAILY_REWARD, value); }
int UserData::DailyRewardCount() { return GetInt(Configs::DAILY_REWARD_COUNT, 0); }
void UserData::DailyRewardCount(int value) { SetInt(Configs::DAILY_REWARD_COUNT, value); }
bool UserData::IsNotifyNewCollection() { return GetBool(Configs::NOTIFY_NEW_COLLECTION, false); }
void UserData::IsNotifyNewCollection(bool value) { SetBool(Configs::NOTIFY_NEW_COLLECTION, value); }
bool UserData::FirstClickSkip() { return GetBool(Configs::FIRST_SKIP, false); }
void UserData::FirstClickSkip(bool value) { SetBool(Configs::FIRST_SKIP, value); }

// The event name is the preference key itself, with no prefix, so it must differ from the keys
// used by the rest of the profile.
bool UserData::CheckUniqueKey(std::string_view eventName) { return Utils::IntToBool(GetInt(eventName, 0)); }
void UserData::SetUniqueKey(std::string_view eventName) { SetInt(eventName, 1); }

void UserData::SetCollectionData(int index, int value) {
    SetInt(IndexedKey(Configs::COLLECTION_ITEM_DATA, index), value);
}
int UserData::GetCollectionData(int index) { return GetInt(IndexedKey(Configs::COLLECTION_ITEM_DATA, index), -1); }

// The fallback equals the value Start writes, so a room reads as empty whether or not Start has
// run.
int UserData::DollInRoom(int room) { return GetInt(IndexedKey(Configs::DOLL_IN_ROOM, room), kEmptyRoom); }
void UserData::DollInRoom(int room, int value) { SetInt(IndexedKey(Configs::DOLL_IN_ROOM, room), value); }

bool UserData::CheckUnlockData(const ItemDollHouseSO* item) {
    if (!item) {
        eng::Log::Error("TW Error: CheckUnlockData was given no doll-house item");
        return false;
    }
    if (const std::shared_ptr<CatalogSO>& catalog = item->catalogSO()) {
        // Emptied before loading, so ids left from the catalog checked before cannot make this
        // item look unlocked.
        _cacheUnlock.clear();
        const std::string key = UnlockKey(*catalog);
        // A nameless catalog has an empty key; the store is then not asked and the list stays
        // empty.
        const std::string text = key.empty() ? std::string() : Prefs::GetString(key, "{}");
        // The default "{}" is two characters long and holds no ids, so parsing is skipped for a
        // catalog with nothing unlocked yet.
        if (text.size() > 2) {
            bool clean = true;
            _cacheUnlock = UnlockData::FromJson(text, &clean).Data;
            // The readable ids stay in use. The next save for this catalog writes just those and
            // the new one, which replaces the damaged text.
            if (!clean) {
                eng::Log::Error("TW Error: the unlock list under '{}' is damaged ('{}'); keeping the ids {}", key, text,
                                UnlockData{_cacheUnlock}.ToJson());
            }
        }
    }
    return std::find(_cacheUnlock.begin(), _cacheUnlock.end(), item->itemID()) != _cacheUnlock.end();
}

void UserData::SaveUnlockData(const ItemDollHouseSO* item) {
    if (!item) {
        eng::Log::Error("TW Error: SaveUnlockData was given no doll-house item");
        return;
    }
    // Added before the catalog is looked at, so an item without one counts as unlocked in memory
    // until a check of an item with a catalog reloads the list. Saving an item twice lists its id
    // twice, which the search in CheckUnlockData does not mind.
    _cacheUnlock.push_back(item->itemID());
    const std::shared_ptr<CatalogSO>& catalog = item->catalogSO();
    if (!catalog) {
        eng::Log::Error("TW Error: doll-house item {} has no catalog; its unlock is not stored", item->itemID());
        return;
    }
    const std::string key = UnlockKey(*catalog);
    // The whole list replaces the stored text. With 3 and 7 loaded, saving item 9 writes
    // {"Data":[3,7,9]}.
    if (!key.empty()) Prefs::SetString(key, UnlockData{_cacheUnlock}.ToJson());
}

void UserData::Awake() { _cacheUnlock.clear(); }

void UserData::Start() {
    for (int i = 0; i < MAX_ROOM; ++i) {
        const std::string key = IndexedKey(Configs::DOLL_IN_ROOM, i);
        // Only missing keys are filled, for rooms 0 to 5, so photographs placed in earlier
        // sessions survive each start.
        if (!Prefs::HasKey(key)) Prefs::SetInt(key, kEmptyRoom);
    }
}
