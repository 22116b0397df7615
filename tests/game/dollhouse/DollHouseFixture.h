/*
 * Plays the doll house screen in tests as a player would: taps and button presses go through the
 * harness into the running scene, time is stepped, and the results are read back from the live
 * objects. The fixture brings up the scene with a prepared profile and waits until an
 * advertisement is ready and the screen takes input; the player object then enters the house,
 * opens rooms, picks entries and leaves. Both work on the same harness, and the game objects are
 * looked up afresh through their singletons. The order is start, enter, open a room, then tabs or
 * entries, then done.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/dollhouse/ItemDollHouse.h"
#include "game/dollhouse/ItemDollHouseSO.h"
#include "game/dollhouse/ItemPreview.h"
#include "game/dollhouse/RoomController.h"
#include "game/dollhouse/TabItem.h"
#include "game/shell/UIManager.h"
#include "sdk/KitStartup.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/Mediation/Rewarded.h"
#include "sdk/services/AdNetwork.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace housetest {

inline constexpr const char* kQuickAds = R"({"latencyMs": 50, "initLatencyMs": 20, "rewardedCountdownS": 1})";

// The object paths of the rooms in the main scene, by room index.
inline const char* const kRooms[] = {"Bedroom", "Bathroom", "Kitchen", "LivingRoom", "PlayRoom", "GardenRoom"};

inline std::string RoomPath(int room) { return std::string("DollHouse/") + kRooms[room]; }

// Adds one for each recorded event with exactly this name; an event without a name is compared as
// the empty string.
inline int CountEvents(const std::string& name) {
    int n = 0;
    for (const auto& e : TallowindSDK::KitStartup::EventsJson()) n += e.value("name", "") == name;
    return n;
}

inline bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

// Files in the data folder whose names start with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    // With the error code a folder that can't be opened gives an empty range instead of an
    // exception, so the result is simply an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    return out;
}

// A file that can't be read comes back as "", so tests can use the empty string to say that
// nothing was written.
inline std::string ReadText(const std::filesystem::path& file) { return eng::FileUtil::ReadFile(file).value_or(""); }

// A player in the doll house: drives the real screen through taps and button clicks.
class HousePlayer {
public:
    // Keeps a reference, so the harness has to outlive the player.
    explicit HousePlayer(GameHarness& harness) : h_(harness) {}

    DollHouseController* House() const { return DollHouseController::Instance(); }
    UIManager* Ui() const { return UIManager::Instance(); }
    DollHouseScene* Panel() const { return Ui() ? Ui()->DollHouseScene.get() : nullptr; }
    RoomController* Room(int i) const { return House() ? House()->Room(i) : nullptr; }
    ItemDollHouse* Piece(int room, int id) const { return Room(room) ? Room(room)->Item(id) : nullptr; }

    // The index of the variant a piece shows, -1 when it shows none of its own.
    int Variant(int room, int id) const {
        const ItemDollHouse* piece = Piece(room, id);
        if (!piece) return -1;
        const auto& list = piece->ListItemDollHouseSO();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Compared by identity with the piece's current data, not by content; the position in
            // the piece's own list is the index.
            if (list[i] == piece->ItemData()) return static_cast<int>(i);
        }
        return -1;
    }

    // Presses the button component directly instead of sending a tap, so the visibility check
    // stands in for what a real tap needs. The frame afterwards lets the game react before the
    // caller looks.
    bool ClickButton(eng::GameObject* go) {
        eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
        if (!button || !go->activeInHierarchy()) return false;
        button->Press();
        h_.Frames(1);
        return true;
    }

    // The build button, then the camera's pan to the house.
    bool Enter() {
        if (!h_.Command("click type:UIManager._btnBuild").value("ok", false)) return false;
        // The screen refuses input while the camera pans; 1.1 s covers the pan, and the flag
        // returned shows that it ended.
        h_.Step(1.1);
        return Ui()->Interacable;
    }
    bool TapRoom(int room) { return h_.TapObject(RoomPath(room) + "/Canvas/Touch"); }
    // Taps the room and waits for the zoom and the panel.
    bool OpenRoom(int room) {
        if (!TapRoom(room)) return false;
        h_.Step(1.1);
        // The tap itself succeeds on a locked room too, so success is judged by the room the house
        // has selected.
        return House()->RoomSelected() == Room(room);
    }
    bool TapPiece(int room, int id) {
        ItemDollHouse* piece = Piece(room, id);
        if (!piece) return false;
        return h_.TapObject(RoomPath(room) + "/" + piece->gameObject()->name());
    }
    bool ClickTab(int tab) {
        DollHouseScene* panel = Panel();
        // Only the upper end is checked here; callers pass tab numbers from 0.
        if (!panel || tab >= static_cast<int>(panel->ListTab().size())) return false;
        TabItem* item = panel->ListTab()[static_cast<std::size_t>(tab)].get();
        return item && ClickButton(item->gameObject());
    }
    ItemPreview* Entry(int i) const {
        DollHouseScene* panel = Panel();
        if (!panel || i >= static_cast<int>(panel->ListPreview().size())) return nullptr;
        return panel->ListPreview()[static_cast<std::size_t>(i)].get();
    }
    // Entries shown under the selected tab.
    int EntryCount() const {
        int n = 0;
        if (DollHouseScene* panel = Panel()) {
            // Surplus entries stay in the list switched off, so the active ones are counted rather
            // than the list's size.
            for (const auto& e : panel->ListPreview()) n += e && e->gameObject()->activeSelf();
        }
        return n;
    }
    bool ClickEntry(int i) {
        ItemPreview* entry = Entry(i);
        return entry && ClickButton(entry->gameObject());
    }
    eng::GameObject* PanelChild(const std::string& name) const {
        DollHouseScene* panel = Panel();
        if (!panel) return nullptr;
        eng::Transform* t = panel->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    bool PutDoll() { return ClickButton(PanelChild("BtnPutDoll")); }
    // Done, and the zoom back out (any interstitial it brings is closed).
    bool Done() {
        if (!ClickButton(PanelChild("BtnDone"))) return false;
        // Gives an interstitial time to appear before it is looked for; the longer step after it
        // then covers the zoom and the caption's return.
        h_.Step(0.3);
        if (h_.ads() && h_.ads()->IsFullScreenShowing() && !h_.WatchFullScreenAd(false, 10)) return false;
        h_.Step(1.0);
        return House()->RoomSelected() == nullptr;
    }
    bool AwaitRewarded() {
        auto* mediation = TallowindSDK::MediationManager::Instance();
        // Rewarded entries need a loaded advertisement, and the quick network still has its
        // delays, so time is stepped until one is ready or the limit of 20 runs out.
        return mediation && h_.StepUntil([&] { return mediation->RewardAd() && mediation->RewardAd()->IsReady(); }, 20);
    }

private:
    GameHarness& h_;
};

// The main scene on its own with a quick local ad network and an idle boot object beside it
// (its photographs are used, not its boot sequence). Files written by `files` are in the data
// folder before the house wakes.
class MainHouseFixture : public ::testing::Test {
protected:
    MainHouseFixture() : harness_(Options()), player_(harness_) {}

    static GameHarness::Options Options() {
        GameHarness::Options o;
        o.scene = "Main";
        o.adsJson = kQuickAds;
        return o;
    }

    // The profile and files go in before the first frames, because the house reads them as it
    // wakes. The waits at the end leave the screen ready for the build button.
    void Start(const std::map<std::string, GameHarness::PrefValue>& profile,
               const std::map<std::string, std::string>& files = {}) {
        RegisterBootTypes();
        harness_.PrepareProfile(profile);
        for (const auto& [name, text] : files) {
            ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(harness_.dataDir() / name, text));
        }
        harness_.Frames(2);
        ASSERT_NE(player_.Ui(), nullptr);
        ASSERT_NE(player_.House(), nullptr);
        eng::GameObject* bootObject = eng::GameObject::Create("GameManager");
        // Created inactive, and the component is disabled before the object is switched on, so it
        // is present for its photograph list without running as an enabled component.
        bootObject->SetActive(false);
        boot_ = bootObject->AddComponent<GameManager>();
        boot_->SetEnabled(false);
        bootObject->SetActive(true);
        ASSERT_TRUE(player_.AwaitRewarded());
        ASSERT_TRUE(harness_.StepUntil([&] { return player_.Ui()->Interacable && !player_.Ui()->IsShowPopup; }, 10));
        // Shows the button that Enter clicks.
        player_.Ui()->SetActiveBtnBuildHome(true);
    }

    // n photographs of finished dolls, oldest first.
    void AddPhotographs(int n) {
        // Needs Start first, which sets the boot component. The sprites are named doll0, doll1 and
        // so on, and are added behind those already listed.
        for (int i = 0; i < n; ++i) {
            boot_->ListSpriteDoll.push_back(eng::Sprite::FromSvgText(
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200"><rect width="100" height="200"/></svg>)",
                "doll" + std::to_string(i)));
        }
    }

    // Declared before the player, which is built from it: members are constructed in this order.
    GameHarness harness_;
    HousePlayer player_;
    GameManager* boot_ = nullptr;
};

}  // namespace housetest
