/*
 * Boots the game on a harness with a prepared profile and checks what the boot object makes of the
 * saved values: which screen a player lands on, which story plays, which photographs are loaded
 * and when the connection check runs. Whatever boot itself reads, saved values as well as files in
 * the data folder, has to be in place before Boot. Some tests then change saved values directly
 * and call GameManager again, which reads them afresh. The last two stand outside the fixture and
 * cover a profile that cannot be written and content that cannot be read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/RegisterBootTypes.h"
#include "game/core/UserData.h"
#include "game/shell/Toast.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "sdk/Mediation/MediationManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using TallowindSDK::MediationManager;

using testsupport::FindAny;

// Boots the real game from the loading scene with a prepared profile.
class BootTest : public ::testing::Test {
protected:
    // One frame: the loading scene is in and the boot object awake, the main scene not asked for.
    void Start(const std::map<std::string, GameHarness::PrefValue>& profile) {
        // The profile goes in before Boot because the boot object acts on it within the single
        // frame run here, for instance to load the photographs.
        RegisterBootTypes();
        harness_.PrepareProfile(profile);
        ASSERT_TRUE(harness_.Boot());
        harness_.Frames(1);
        ASSERT_NE(GameManager::Instance(), nullptr);
    }
    // The main scene is in and the boot object has handed over to it.
    void WaitForMainScene() {
        // UIManager existing is not enough: GameManager must also have cleared its scene-loading
        // flag, and both have to happen within 3 s.
        ASSERT_TRUE(
            harness_.StepUntil([] { return UIManager::Instance() && !GameManager::Instance()->IsSceneLoading(); }, 3));
    }
    GameHarness harness_;
};

// Level 1 counts as a new player and gets the model selection, with the saved story progress put
// back to its start. Level 5 goes home to the doll house with progress untouched and the MREC and
// event button on.
TEST_F(BootTest, NewAndReturningPlayersLandWhereTheirStoryNumberSendsThem) {
    struct Case {
        const char* name;
        int level;
        bool selection, home, mrecFlag, mrecWanted, eventButton;
    };
    const Case cases[] = {
        {"new player", 1, true, false, false, false, false},
        {"returning player", 5, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots a harness of its own so that it starts from its own profile; the
        // fixture's harness_ is not booted in this test.
        GameHarness h;
        RegisterBootTypes();
        // Values that differ from a fresh start, so that the reset for level 1 shows:
        // StoryConsecutive goes from 4 to 1 and the other three go to 0.
        h.PrepareProfile({{"CurrentLevel", c.level},
                          {"BookTutStage", 3},
                          {"SelectedModelIndex", 2},
                          {"StoryConsecutive", 4},
                          {"IsTutMakeup", 1}});
        ASSERT_TRUE(h.Boot());
        h.Frames(2);
        GameManager* boot = GameManager::Instance();
        ASSERT_NE(boot, nullptr);
        // The splash covers the switch once loading is over, then uncovers the screen.
        const auto splashUp = [] {
            // The splash may not exist yet when polling starts, so a missing object counts as not
            // showing.
            eng::GameObject* splash = FindAny("Splash");
            return splash && splash->activeSelf();
        };
        // The limit of 11 s leaves room for a loading bar that runs its full length of about 10 s.
        // The splash has to be seen up first; otherwise the next wait would pass at once, before
        // it had ever appeared.
        ASSERT_TRUE(h.StepUntil([&] { return !boot->IsLoading && splashUp(); }, 11));
        ASSERT_TRUE(h.StepUntil([&] { return !splashUp(); }, 1.5));

        EXPECT_EQ(eng::SceneManager::GetActiveScene().buildIndex, 1);
        EXPECT_FALSE(FindAny("Loading")->activeSelf());
        EXPECT_TRUE(UIManager::Instance()->IsEnable);
        // Exactly one of the two screens is active, so the doll house is expected wherever the
        // selection is not.
        EXPECT_EQ(FindAny("SelectModel")->activeSelf(), c.selection);
        EXPECT_EQ(FindAny("DollHouse")->activeSelf(), !c.selection);
        EXPECT_EQ(boot->IsHome(), c.home);
        EXPECT_EQ(boot->IsShowMrec, c.mrecFlag);
        EXPECT_EQ(MediationManager::Instance()->IsShowingMrec, c.mrecWanted);
        EXPECT_TRUE(MediationManager::Instance()->IsShowingBanner);
        EXPECT_EQ(FindAny("BtnHalloween")->activeSelf(), c.eventButton);
        // A new player starts the first story afresh; a returning one keeps their progress.
        const bool fresh = c.level == 1;
        EXPECT_EQ(eng::Prefs::GetInt("BookTutStage"), fresh ? 0 : 3);
        EXPECT_EQ(eng::Prefs::GetInt("SelectedModelIndex"), fresh ? 0 : 2);
        EXPECT_EQ(eng::Prefs::GetInt("StoryConsecutive"), fresh ? 1 : 4);
        EXPECT_EQ(eng::Prefs::GetInt("IsTutMakeup"), fresh ? 0 : 1);
        EXPECT_EQ(FindAny("BtnBuild")->activeSelf(), !fresh);
    }
}

// The table holds 11 stories and numbers past it start over: 14 is 14 - 11 = 3, which has id 11,
// and 23 is 23 - 2 * 11 = 1, which has id 1. The line with the id is logged just for numbers that
// wrapped, so 11 itself stays silent and 12 is the first to log.
TEST_F(BootTest, StoryNumbersMapToStoryIdsAndWrapAfterTheLastStory) {
    Start({});
    struct Case {
        int level, id;
        bool logged;
    };
    const Case cases[] = {{1, 1, false}, {3, 11, false}, {11, 10, false}, {12, 1, true}, {14, 11, true}, {23, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // GetLevelConfigs reads the saved number on each call, so no new boot is needed between
        // cases.
        eng::Prefs::SetInt("CurrentLevel", c.level);
        eng::Log::Capture log;
        EXPECT_EQ(GameManager::GetLevelConfigs(), c.id);
        EXPECT_EQ(log.Contains("level " + std::to_string(c.id)), c.logged);
    }
    // A broken story number plays the first story rather than reading outside the table.
    eng::Prefs::SetInt("CurrentLevel", 0);
    eng::Log::Capture log;
    EXPECT_EQ(GameManager::GetLevelConfigs(), 1);
    EXPECT_TRUE(log.ContainsPart("TW Error: story number 0"));
}

TEST_F(BootTest, PhotographsLoadInOrderSkippingMissingFilesAndKeepingUnreadableOnes) {
    const std::filesystem::path folder = harness_.dataDir() / "CaptureImage";
    std::filesystem::create_directories(folder);
    // The two pictures have different widths, 4 and 8, so that the checks below can tell which
    // file ended up at which place in the list.
    ASSERT_TRUE(eng::PixelImage(4, 6, eng::Color::White()).SavePNG(folder / "CameraScreenShot0.png"));
    ASSERT_TRUE(eng::PixelImage(8, 2, eng::Color::White()).SavePNG(folder / "CameraScreenShot2.png"));
    // The saved count of 3 makes boot try numbers 0, 1 and 2. Number 1 has no file and is left
    // out, so picture 2 sits at index 1.
    Start({{"Unlock_", 3}});
    GameManager* boot = GameManager::Instance();
    ASSERT_EQ(boot->ListSpriteDoll.size(), 2u);
    EXPECT_EQ(boot->ListSpriteDoll[0]->rect().w, 4);
    EXPECT_EQ(boot->ListSpriteDoll[1]->rect().w, 8);
    EXPECT_FLOAT_EQ(boot->ListSpriteDoll[0]->size().y, 6.0f);  // one pixel per unit
    // The current photograph is the last one in the list.
    EXPECT_EQ(boot->GetSpriteDoll(), boot->ListSpriteDoll[1]);
    // The pictures stay in their files until they are needed.
    const std::shared_ptr<eng::Texture>& first = boot->ListSpriteDoll[0]->texture();
    // Loading takes the size without keeping pixels in memory; ReadPixels then fetches them on
    // demand, and pixel (3, 5) is the far corner of the 4 x 6 picture.
    EXPECT_EQ(first->pixels(), nullptr);
    const eng::PixelImage read = first->ReadPixels();
    ASSERT_EQ(read.width(), 4);
    EXPECT_EQ(read.Pixel(3, 5), eng::Color::White());

    // A file that is not a picture keeps its place, so later photograph numbers stay right.
    { std::ofstream(folder / "CameraScreenShot1.png") << "not a png"; }
    eng::Log::Capture log;
    int calls = 0;
    // Loading again replaces the list instead of adding to it: 3 entries, not 2 + 3. The callback
    // comes once for each of the 3 numbers, the unreadable file included.
    boot->LoadSpriteSistantDataPath([&] { ++calls; });
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(boot->ListSpriteDoll.size(), 3u);
    EXPECT_EQ(boot->ListSpriteDoll[2]->rect().w, 8);
    EXPECT_TRUE(log.ContainsPart("CameraScreenShot1.png could not be read"));
    EXPECT_EQ(GameManager::LoadSprite(""), nullptr);
    // A path with no file behind it gives no sprite at all, unlike a file that exists but cannot
    // be read.
    EXPECT_EQ(GameManager::LoadSprite((folder / "CameraScreenShot9.png").string()), nullptr);
}

// A count left past the pictures by a killed run is repaired; a picture whose header claims a
// huge size is refused before decoding and a blank one takes its place.
TEST_F(BootTest, PhotographsThatAreMissingOrClaimAHugeSizeAreRepairedOrRefused) {
    const std::filesystem::path folder = harness_.dataDir() / "CaptureImage";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(eng::PixelImage(4, 6, eng::Color::White()).SavePNG(folder / "CameraScreenShot0.png"));
    // 51 bytes: signature, an IHDR saying 65535 x 65535, and a few bytes of nothing.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff\x08\x06\0\0\0", 29);
    // The literal is given an explicit length of 29 because it contains zero bytes, which would
    // otherwise end the string early. Those 29 bytes are the 8 of the signature, 8 of chunk length
    // and name, and 13 of header data; zeros fill the rest.
    huge.resize(51, '\0');
    { std::ofstream(folder / "CameraScreenShot1.png", std::ios::binary) << huge; }
    // Opened before Start because both messages come out while the game boots.
    eng::Log::Capture log;
    Start({{"Unlock_", 5}});
    GameManager* boot = GameManager::Instance();
    // Files 0 and 1 are on disk, so the count of 5 drops to 2. The oversized file still counts as
    // a picture here, as it is refused only when it is loaded.
    EXPECT_EQ(UserData::CaptureDoll(), 2);
    EXPECT_TRUE(log.ContainsPart("photograph count 5 points past the pictures on disk; repaired to 2"));
    ASSERT_EQ(boot->ListSpriteDoll.size(), 2u);
    EXPECT_TRUE(log.ContainsPart("claims 65535 x 65535 pixels"));
    EXPECT_EQ(boot->ListSpriteDoll[1]->rect().w, 1060) << "the blank picture";
}

TEST_F(BootTest, ANewPhotographJoinsTheListOnce) {
    Start({});
    GameManager* boot = GameManager::Instance();
    boot->AddToListSprite();  // nothing photographed yet
    EXPECT_TRUE(boot->ListSpriteDoll.empty());
    EXPECT_EQ(boot->GetSpriteDoll(), nullptr);

    // Converting a texture also makes the sprite the one that AddToListSprite will add, which is
    // why that call takes no argument.
    const auto sprite = boot->ConvertTextureToSprite(eng::Texture::FromPixels(eng::PixelImage(10, 20)));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->size().x, 10.0f);
    EXPECT_FLOAT_EQ(sprite->pivot().x, 0.5f);
    boot->AddToListSprite();
    // The same sprite is not added twice, so the list stays at one entry after the second call.
    boot->AddToListSprite();
    ASSERT_EQ(boot->ListSpriteDoll.size(), 1u);
    EXPECT_EQ(boot->GetSpriteDoll(), sprite);
}

TEST_F(BootTest, DollHouseMarkerShowsFromTheNextRoomsLevel) {
    // Decided at boot, before the home screen exists, and carried onto it when it arrives.
    Start({{"CurrentLevel", 2}, {"levelUnlockNextRoom", 2}});
    GameManager* boot = GameManager::Instance();
    // The main scene is not in yet, so this reads the boot object's own flag; the marker can be
    // looked up only after the wait below.
    EXPECT_TRUE(boot->NotiDollHouseActive());
    ASSERT_TRUE(harness_.StepUntil([] { return UIManager::Instance() != nullptr; }, 2));
    eng::GameObject* marker = FindAny("Noti");
    EXPECT_TRUE(marker->activeSelf());

    struct Case {
        int level, nextRoom;
        bool shown;
    };
    // The marker shows once the level has reached the next room's level: 4 against 5 hides it, 5
    // against 5 shows it, and 9 against 5 keeps it shown.
    const Case cases[] = {{1, 2, false}, {2, 2, true}, {4, 5, false}, {5, 5, true}, {9, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", next room " << c.nextRoom);
        eng::Prefs::SetInt("CurrentLevel", c.level);
        eng::Prefs::SetInt("levelUnlockNextRoom", c.nextRoom);
        boot->CheckNotiDollHouse();
        EXPECT_EQ(marker->activeSelf(), c.shown);
    }
    // The last case, 9 against 5, left the marker on, so this shows that an explicit call can hide
    // it whatever the levels say.
    boot->ActiveNotiDollHouse(false);
    EXPECT_FALSE(marker->activeSelf());
}

// A check starts only when the saved setting requires a connection, even if the device is offline.
// Once started it is running as soon as CheckConnection returns and is over within 0.2 s, and only
// the offline outcome blocks the screen and logs the notice.
TEST_F(BootTest, OfflineConnectionCheckShowsTheNoticeOnceAndEnds) {
    Start({{"CurrentLevel", 4}});
    WaitForMainScene();
    GameManager* boot = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    struct Case {
        const char* name;
        int required;
        bool online;
        bool checks, notice;
    };
    const Case cases[] = {
        {"not required", 0, false, false, false},
        {"online", 1, true, true, false},
        {"offline", 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Prefs::SetInt("enable_require_connection", c.required);
        eng::Network::SetReachableOverride(c.online);
        // Cleared for each case so that a notice from an earlier one cannot pass for a new one.
        ui->IsBlockConnection = false;
        eng::Log::Capture log;
        boot->CheckConnection();
        EXPECT_EQ(boot->IsCheckingConnection(), c.checks);
        harness_.Step(0.2);
        EXPECT_FALSE(boot->IsCheckingConnection());
        EXPECT_EQ(ui->IsBlockConnection, c.notice);
        EXPECT_EQ(log.Count("No network: showing the connection notice"), c.notice ? 1u : 0u);
    }
    // Hands reachability back to the real network state so that the forced answer is not carried
    // into other tests.
    eng::Network::SetReachableOverride(std::nullopt);
}

TEST_F(BootTest, ASceneLoadStopsTheConnectionCheck) {
    Start({{"CurrentLevel", 4}, {"enable_require_connection", 1}});
    GameManager* boot = GameManager::Instance();
    eng::Network::SetReachableOverride(false);
    boot->CheckConnection();
    EXPECT_TRUE(boot->IsCheckingConnection());
    // No frame runs between starting the check and loading the scene, so the check cannot have
    // ended by itself: LoadScene has to stop it before returning.
    boot->LoadScene(Configs::SCENE_INDEX::MAIN);
    EXPECT_FALSE(boot->IsCheckingConnection());
    eng::Network::SetReachableOverride(std::nullopt);
}

TEST_F(BootTest, TypedEventsReachOnlyTheirOwnListenersUntilRemoved) {
    Start({});
    GameManager* boot = GameManager::Instance();
    std::map<std::string, int> heard;
    // Only this listener's handle is kept, because it is the one removed later.
    const int win = boot->OnPlayerWin.AddListener([&] { ++heard["win"]; });
    boot->OnCoinChanged.AddListener([&] { ++heard["coin"]; });
    boot->OnAudioChange.AddListener([&] { ++heard["audio"]; });
    boot->OnRemoteFetched.AddListener([&] { ++heard["remote"]; });
    boot->OnReset.AddListener([&] { ++heard["reset"]; });
    for (Configs::EVEN_TYPE e : {Configs::EVEN_TYPE::WIN, Configs::EVEN_TYPE::RESET, Configs::EVEN_TYPE::COIN_CHANGED,
                                 Configs::EVEN_TYPE::AUDIO_CHANGED, Configs::EVEN_TYPE::COIN_CHANGED}) {
        boot->EmitEvent(e);
    }
    boot->OnPlayerWin.RemoveListener(win);
    boot->EmitEvent(Configs::EVEN_TYPE::WIN);
    // An entry appears only when its listener is called, so comparing whole maps also proves
    // silence. WIN counts once, as its second emit follows the removal. RESET was emitted too, yet
    // EmitEvent does not call the OnReset listener for it, and remote is missing because its event
    // was not sent.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"win", 1}, {"coin", 2}, {"audio", 1}}));
}

TEST_F(BootTest, PauseStopsGameTimeAndSkipAdvancesTheStory) {
    Start({{"CurrentLevel", 4}});
    GameManager* boot = GameManager::Instance();
    boot->PauseGame(true);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    boot->PauseGame(false);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Skipping counts as moving on to the next story, and the new number, 4 + 1 = 5, is saved at
    // once.
    boot->OnCLickSkipStory();
    EXPECT_EQ(eng::Prefs::GetInt("CurrentLevel"), 5);
}

// A profile that can be read but not written (its lock file cannot be made) is played as it is,
// and the player is told once that progress is not being saved.
TEST(ReadOnlyProfileTest, IsPlayedFromWhereThePlayerWasAndThePlayerIsTold) {
    GameHarness h;
    h.PrepareProfile({{"CurrentLevel", 3}, {"Coin", 250}});
    // A directory under the lock file's name keeps that file from being created. It is made after
    // PrepareProfile, which still has to write the profile, and before Boot opens it.
    std::filesystem::create_directory(h.dataDir() / "prefs.db-shm");
    eng::Log::Capture log;
    ASSERT_TRUE(h.Boot());
    std::vector<std::string> toasts;
    // Polled until a toast turns up under the top overlay. UIManager is null until the main scene
    // is in, and the text is copied out so that the checks do not depend on the toast still being
    // there.
    const auto seen = [&] {
        UIManager* ui = UIManager::Instance();
        eng::Transform* top = ui ? ui->OverLayTop() : nullptr;
        for (int i = 0; top && i < top->childCount(); ++i) {
            if (const Toast* t = top->GetChild(i)->gameObject()->GetComponent<Toast>()) toasts.push_back(t->Message());
        }
        return !toasts.empty();
    };
    ASSERT_TRUE(h.StepUntil(seen, 20));
    EXPECT_EQ(toasts.front(), "Your progress can't be saved right now");
    EXPECT_EQ(UserData::CurrentLevel(), 3);
    EXPECT_EQ(UserData::Coin(), 250);
    // The warning is logged a single time for the whole run, however many values the game tries to
    // save.
    EXPECT_EQ(log.Count("can only be read"), 1u);
}

// A prefab of the main or the battle scene that cannot be read: the loading screen comes up and
// stays, telling the player in their language that the game could not be loaded, and every saved
// value keeps what it was.
TEST(SceneLoadFailureTest, TheLoadingScreenShowsTheErrorAndTheProfileKeepsEveryValue) {
    namespace fs = std::filesystem;
    // Each case names the content files to replace and the broken text to put there. In the main
    // case the prefab itself is cut-off JSON; in the battle case the scene file parses well but
    // refers to a prefab that does not. The language ids 2 and 0 select the Russian and the
    // English message.
    const struct {
        const char* name;
        bool battle;  // entered from the home screen; otherwise the boot's own load of the main scene
        int language;
        std::map<std::string, std::string> replaced;
        const char* message;
    } cases[] = {
        {"main",
         false,
         2,
         {{"prefabs/main/Background.json", R"({"name": "Background", )"}},
         "Не удалось загрузить игру. Перезапусти или обнови её."},
        {"battle",
         true,
         0,
         {{"scenes/Battle.json",
           R"({"objects": [{"prefab": "prefabs/main/Localization"}, {"prefab": "prefabs/main/Broken"}]})"},
          {"prefabs/main/Broken.json", "[1, 2"}},
         "The game could not be loaded. Please restart or update it."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<std::string> replaced;
        for (const auto& [file, text] : tc.replaced) replaced.push_back(file);
        const wt_test::TempFolder root = testsupport::LinkedContentCopy(replaced);
        for (const auto& [file, text] : tc.replaced) std::ofstream(root / file) << text;
        {
            // The harness lives in an inner block so that it is destroyed before
            // ReleaseContentFolder is called, while the temporary folder, declared outside the
            // block, outlives both.
            GameHarness::Options o;
            o.contentDir = root.path().string();
            GameHarness h(o);
            h.PrepareProfile({{"CurrentLevel", 3}, {"Coin", 250}, {"languageId", tc.language}});
            ASSERT_TRUE(h.Boot());
            if (tc.battle) {
                // The battle can be entered only from a settled home screen, so this waits for
                // loading to finish and the splash to go. The main case needs no such wait, as the
                // boot's own load is what fails.
                ASSERT_TRUE(h.StepUntil(
                    [] {
                        const GameManager* gm = GameManager::Instance();
                        const UIManager* ui = UIManager::Instance();
                        return gm && gm->IsHome() && !gm->IsLoading && ui && !ui->IsShowSplash();
                    },
                    30));
                ASSERT_NE(GameController::Instance(), nullptr);
                GameController::Instance()->OnEnterBattle();
            }
            h.Frames(1);
            // Taken after a frame has run, so that values the boot writes at the start are not
            // mistaken for damage done by the failed load.
            const auto before = h.Command("prefs")["prefs"];
            h.Step(30);

            ASSERT_NE(GameManager::Instance(), nullptr);
            EXPECT_TRUE(GameManager::Instance()->LoadFailed());
            const Loading* loading = eng::FindObjectOfType<Loading>(true);
            ASSERT_NE(loading, nullptr);
            EXPECT_TRUE(loading->gameObject()->activeInHierarchy()) << "the loading screen is up";
            EXPECT_EQ(loading->Message(), tc.message);
            EXPECT_EQ(UserData::CurrentLevel(), 3);
            EXPECT_EQ(UserData::Coin(), 250);
            const auto after = h.Command("prefs")["prefs"];
            // A key that has vanished reads as a null value and so fails the comparison by name.
            // Keys added during the run are not looked at.
            for (const auto& [key, value] : before.items()) EXPECT_EQ(after.value(key, nlohmann::json()), value) << key;
        }
        testsupport::ReleaseContentFolder();
    }
}

}  // namespace
