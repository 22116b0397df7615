#pragma once

#include "game/core/Singleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ItemDollHouseSO;

// The player's profile. Every value reads from and writes to the preference store at once; only
// the doll-house unlock list of the catalog checked last is kept in memory.
class UserData : public Singleton<UserData> {
    ENG_TYPE(UserData)
public:
    static constexpr int MAX_ROOM = 6;

    // The stored form of a catalog's unlock list: {"Data":[3,7]}.
    struct UnlockData {
        std::vector<int> Data;
        std::string ToJson() const;
        // Nothing is thrown: unreadable text gives an empty list, stray entries are dropped; `ok`
        // tells whether the text was a clean record.
        static UnlockData FromJson(std::string_view text, bool* ok = nullptr);
    };

    // value + delta, held at the int limits; a held sum is logged with `what`.
    static int Added(int value, int delta, std::string_view what);
    // Coins change only through these sums, so a balance never wraps.
    static void AddCoin(int delta);

    static int CurrentLevel();
    static void CurrentLevel(int value);
    static int CountOfDoll();
    static void CountOfDoll(int value);
    static int LevelUnLockNextRoom();
    static void LevelUnLockNextRoom(int value);
    static int CheckLanguage();
    static void CheckLanguage(int value);
    static int LanguageId();
    static void LanguageId(int value);
    static int ModelIndex();
    static void ModelIndex(int value);
    static int CaptureDoll();
    static void CaptureDoll(int value);
    static int IndexUnlockRoom();
    static void IndexUnlockRoom(int value);
    static int BookTutStage();
    static void BookTutStage(int value);
    static int LastRateLevel();
    static void LastRateLevel(int value);
    static int BattleCount();
    static void BattleCount(int value);
    // Every write announces COIN_CHANGED, also when the value is unchanged.
    static int Coin();
    static void Coin(int value);
    static bool IsSound();
    static void IsSound(bool value);
    static bool IsMusic();
    static void IsMusic(bool value);
    static bool IsVibrate();
    static void IsVibrate(bool value);
    static bool IsFirstPlayHalloween();
    static void IsFirstPlayHalloween(bool value);
    static int StoryConsecutive();
    static void StoryConsecutive(int value);
    static int BattleConsecutive();
    static void BattleConsecutive(int value);
    static int LastScene();
    static void LastScene(int value);
    // Values above 10 are stored as 1, so the sets cycle 1 to 10.
    static int CurrentDialogSet();
    static void CurrentDialogSet(int value);
    static std::string TimeDailyReward();
    static void TimeDailyReward(std::string_view value);
    static int DailyRewardCount();
    static void DailyRewardCount(int value);
    static bool IsNotifyNewCollection();
    static void IsNotifyNewCollection(bool value);
    static bool FirstClickSkip();
    static void FirstClickSkip(bool value);

    // One-time flags.
    static bool CheckUniqueKey(std::string_view eventName);
    static void SetUniqueKey(std::string_view eventName);

    // The collection chosen in place `index`, -1 for none.
    static void SetCollectionData(int index, int value);
    static int GetCollectionData(int index);

    // The photograph shown in doll-house room `room`, -2 for an empty room.
    static int DollInRoom(int room);
    static void DollInRoom(int room, int value);

    // Doll-house unlocks. Check an item (which loads its catalog's list) before saving it.
    bool CheckUnlockData(const ItemDollHouseSO* item);
    void SaveUnlockData(const ItemDollHouseSO* item);
    bool CheckUnlockData(const std::shared_ptr<ItemDollHouseSO>& item) { return CheckUnlockData(item.get()); }
    void SaveUnlockData(const std::shared_ptr<ItemDollHouseSO>& item) { SaveUnlockData(item.get()); }

    const std::vector<int>& cacheUnlock() const { return _cacheUnlock; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<int> _cacheUnlock;
};
