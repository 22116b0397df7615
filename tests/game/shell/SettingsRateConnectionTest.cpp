/*
 * Drives the settings, rate and connection popups by tapping their controls, then checks what the
 * taps left behind in stored preferences, audio players, the URL opener, manager flags and toasts.
 * A test launches a view, runs the clock until it is shown, taps, and runs the clock again before
 * expecting the object to be inactive. The settings tests share one view through settings_, so
 * OpenSettings has to come before the helpers that search or close it. Static flags and counters
 * outlive a single pass, so they are reset or compared with a baseline taken just before the tap.
 */
#include "tests/game/shell/PopupFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UserData.h"
#include "game/shell/ConnectionView.h"
#include "game/shell/RateView.h"
#include "game/shell/SettingButton.h"
#include "game/shell/SettingView.h"

#include <string>
#include <vector>

namespace {

using popuptest::PopupFixture;
using SB = Configs::SETTING_BUTTON;

class SettingsRateConnectionTest : public PopupFixture {
protected:
    // The opener command is set through a static call, so it would carry over to the next test in
    // the same process. The wait comes first, so that openers started here are finished before the
    // command goes back to empty.
    ~SettingsRateConnectionTest() override {
        eng::UrlOpener::WaitForOpeners();
        eng::UrlOpener::SetOpenerCommand({});
    }

    // Hands the view of the previous opening back to Launch, null the first time. The toggle test
    // keeps its button and icon pointers across a close and a reopening, so it relies on the same
    // view object coming back.
    SettingView* OpenSettings() {
        settings_ = Launch<SettingView>(UIManager::SETTING_VIEW_PATH, settings_);
        Run(0.5);
        return settings_;
    }
    void CloseSettings() {
        Tap(settings_->BtnClose());
        Run(0.4);
    }
    // Gives the first button with the wanted state. ADD_FAILURE marks the test as failed without
    // stopping it, so a miss still returns null to the caller.
    SettingButton* Button(SB state) const {
        for (SettingButton* b : settings_->gameObject()->GetComponentsInChildren<SettingButton>()) {
            if (b->State() == state) return b;
        }
        ADD_FAILURE() << "no settings button " << static_cast<int>(state);
        return nullptr;
    }
    // The placeholder turns an absent object or text into a readable mismatch instead of a null
    // access.
    std::string Label(const std::string& path) const {
        eng::GameObject* go = Child(settings_, path);
        eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    eng::AudioSource* Player(const char* name) const {
        eng::GameObject* go = Child(SFXManager::Instance(), name);
        return go ? go->GetComponent<eng::AudioSource>() : nullptr;
    }

    // The texts of the toasts on the top layer (every other popup there carries a Popup).
    std::vector<std::string> Toasts() const {
        // Filled in the layer's child order with the first text below each toast, so comparing the
        // whole list also fails on an unexpected extra toast.
        std::vector<std::string> toasts;
        for (int i = 0; i < layer_->childCount(); ++i) {
            eng::GameObject* child = layer_->GetChild(i)->gameObject();
            if (child->GetComponent<Popup>()) continue;
            if (auto* text = child->GetComponentInChildren<eng::Text>()) toasts.push_back(text->text());
        }
        return toasts;
    }

    SettingView* settings_ = nullptr;
};

TEST_F(SettingsRateConnectionTest, EachToggleFlipsItsSettingShowsItAndKeepsItForTheNextOpening) {
    struct Case {
        const char* name;
        SB state;
        const char* key;
        bool (*read)();
    };
    const Case cases[] = {
        {"music", SB::MUSIC, Configs::IS_MUSIC, [] { return UserData::IsMusic(); }},
        {"sound", SB::SOUND, Configs::IS_SOUND, [] { return UserData::IsSound(); }},
        {"vibration", SB::VIBRATE, Configs::IS_VIBRATE, [] { return UserData::IsVibrate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSettings();
        SettingButton* button = Button(c.state);
        ASSERT_NE(button, nullptr);
        eng::GameObject* off = Child(button, "Off");
        eng::GameObject* on = Child(button, "On");
        ASSERT_TRUE(off && on);
        EXPECT_TRUE(c.read());
        EXPECT_TRUE(on->activeSelf());
        EXPECT_FALSE(off->activeSelf());

        // The call count is cumulative, so each tap is measured against a fresh baseline.
        int vibrations = eng::Vibration::callCount();
        Tap(button->gameObject());
        EXPECT_FALSE(c.read());
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 0);
        EXPECT_TRUE(off->activeSelf());
        EXPECT_FALSE(on->activeSelf());
        // Switching vibration off means this tap itself no longer vibrates.
        EXPECT_EQ(eng::Vibration::callCount(), vibrations + (c.state == SB::VIBRATE ? 0 : 1));

        CloseSettings();
        on->SetActive(true);  // whatever the icons show, the next opening asks the setting
        off->SetActive(false);
        OpenSettings();
        EXPECT_TRUE(off->activeSelf());
        EXPECT_FALSE(on->activeSelf());

        vibrations = eng::Vibration::callCount();
        Tap(button->gameObject());
        EXPECT_TRUE(c.read());
        EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(on->activeSelf());
        // Vibration counts here too: the tap that switches it on already vibrates, as the one that
        // switched it off did not. The new setting is in force before the tap's own vibration is
        // decided.
        EXPECT_EQ(eng::Vibration::callCount(), vibrations + 1);
        CloseSettings();
    }
}

TEST_F(SettingsRateConnectionTest, MusicAndSoundTogglesReachThePlayersAtOnce) {
    AddSound();
    eng::AudioSource* music = Player("MusicAudio");
    eng::AudioSource* sound = Player("SoundAudio");
    eng::AudioSource* voice = Player("DialogAudio");
    ASSERT_TRUE(music && sound && voice);
    // Music has to be playing first, or the check after the toggle would pass without proving
    // anything.
    SFXManager::Instance()->SetUpMusicBg(0);
    ASSERT_TRUE(music->isPlaying());
    OpenSettings();

    Tap(Button(SB::MUSIC)->gameObject());
    EXPECT_FALSE(music->isPlaying());
    Tap(Button(SB::MUSIC)->gameObject());
    EXPECT_TRUE(music->isPlaying());

    eng::PcmBuffer pcm;
    // Enough samples that the clip does not run out before the tap, so a stopped player is the
    // toggle's doing.
    pcm.samples.assign(static_cast<std::size_t>(3 * eng::AudioClip::kSampleRate), 0.25f);
    SFXManager::Instance()->PlayAudioData(std::make_shared<eng::AudioClip>(std::move(pcm), "hum"));
    ASSERT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(voice->volume(), 1.0f);
    Tap(Button(SB::SOUND)->gameObject());
    EXPECT_FALSE(sound->isPlaying()) << "a playing effect stops at once";
    EXPECT_FLOAT_EQ(voice->volume(), 0.0f) << "the voices hear of the change";
    Tap(Button(SB::SOUND)->gameObject());
    EXPECT_FLOAT_EQ(voice->volume(), 1.0f);
}

TEST_F(SettingsRateConnectionTest, TheLanguageButtonCyclesTheFourLanguagesAndRelabelsTheView) {
    struct Step {
        int languageId;
        const char* title;
        const char* music;
        const char* flag;
    };
    // Starting from language 0, the taps give 1, 2, 3 and then wrap to 0, so the last row also
    // checks the way back to English.
    const Step steps[] = {
        {1, "Cài đặt", "Nhạc nền", "art/ui/settings/FlagVI"},
        {2, "Настройки", "Музыка", "art/ui/settings/FlagRU"},
        {3, "Ajustes", "Música", "art/ui/settings/FlagES"},
        {0, "Settings", "Music", "art/ui/settings/FlagEN"},
    };
    OpenSettings();
    ASSERT_EQ(UserData::LanguageId(), 0);
    EXPECT_EQ(Label("Panel/Title"), "Settings");
    SettingButton* language = Button(SB::LANGUAGE);
    ASSERT_NE(language, nullptr);
    eng::Image* flag = Child(language, "Flag")->GetComponent<eng::Image>();
    // Compares the sprite itself, not its path, so it relies on Load giving the same sprite for
    // the same path.
    EXPECT_EQ(flag->sprite(), eng::Resources::Load<eng::Sprite>("art/ui/settings/FlagEN"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        Tap(language->gameObject());
        EXPECT_EQ(UserData::LanguageId(), s.languageId);
        EXPECT_EQ(UserData::CheckLanguage(), 1) << "the player's choice now outranks the phone's language";
        EXPECT_EQ(Label("Panel/Title"), s.title);
        EXPECT_EQ(Label("Panel/RowMusic/Label"), s.music);
        EXPECT_EQ(flag->sprite(), eng::Resources::Load<eng::Sprite>(s.flag));
    }

    UserData::LanguageId(9);  // a broken profile value
    Tap(language->gameObject());
    // Simply adding one and wrapping at four would give (9 + 1) % 4 = 2. The expected 0 means that
    // an id out of range leads back to the first language.
    EXPECT_EQ(UserData::LanguageId(), 0);
    EXPECT_EQ(Label("Panel/Title"), "Settings");
}

TEST_F(SettingsRateConnectionTest, FiveStarsOpenTheStorePageAndFewerOnlyClose) {
    // The Unix command "true" ignores its arguments and succeeds, so the opening counts as done
    // and no browser starts.
    eng::UrlOpener::SetOpenerCommand({"true"});
    RateView* view = nullptr;
    for (int star = 0; star < RateView::STAR_COUNT; ++star) {
        SCOPED_TRACE(star);
        const bool five = star == RateView::STAR_COUNT - 1;
        // The previous pass left the rated key behind, and with it the check after the tap would
        // pass by itself.
        eng::Prefs::DeleteKey(Configs::IS_RATED);
        TallowindSDK::MediationManager::IsSkipResumeAds = false;
        view = Launch<RateView>(UIManager::RATE_VIEW_PATH, view);
        ASSERT_NE(view, nullptr);
        int called = 0;
        // The counter lives for one pass only, so the reused view must be given a new callback
        // before the next tap.
        view->InitData([&] { ++called; });
        Run(0.5);
        // The view is reused, so this also proves that the stars filled in the pass before are
        // emptied again.
        for (int k = 0; k < RateView::STAR_COUNT; ++k) {
            EXPECT_FALSE(Child(view, "Panel/Stars/Star" + std::to_string(k) + "/Full")->activeSelf());
        }

        const int opened = eng::UrlOpener::openCount();
        Tap(Child(view, "Panel/Stars/Star" + std::to_string(star)));
        for (int k = 0; k < RateView::STAR_COUNT; ++k) {
            // Stars fill up to and including the tapped one: for star 2, indexes 0 to 2 are full
            // and the rest stay empty.
            EXPECT_EQ(Child(view, "Panel/Stars/Star" + std::to_string(k) + "/Full")->activeSelf(), k <= star) << k;
        }
        EXPECT_TRUE(UserData::CheckUniqueKey(Configs::IS_RATED));
        EXPECT_EQ(eng::UrlOpener::openCount(), opened + (five ? 1 : 0));
        if (five) {
            EXPECT_EQ(eng::UrlOpener::lastUrl(), view->StoreUrl());
            EXPECT_TRUE(eng::UrlOpener::IsAllowed(view->StoreUrl()));
        }
        EXPECT_EQ(TallowindSDK::MediationManager::IsSkipResumeAds, five);
        EXPECT_EQ(called, five ? 1 : 0);
        Run(0.4);
        EXPECT_FALSE(view->gameObject()->activeSelf());
        EXPECT_FALSE(ui_->IsShowPopup);
    }
}

TEST_F(SettingsRateConnectionTest, FiveStarsWithNoWayToOpenTheStorePageSaySoInAToast) {
    // A path that does not exist makes the opener fail. The toast is expected straight after the
    // tap, before the clock runs on.
    eng::UrlOpener::SetOpenerCommand({"/nonexistent/wt-no-such-opener"});
    UserData::LanguageId(2);
    Localization::Instance()->ChangeLanguage(2);
    RateView* view = Launch<RateView>(UIManager::RATE_VIEW_PATH);
    ASSERT_NE(view, nullptr);
    Run(0.5);
    Tap(Child(view, "Panel/Stars/Star4"));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Не удалось открыть страницу магазина."});
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(SettingsRateConnectionTest, ClosingTheRateViewRecordsTheStoryOfTheCurrentLevel) {
    struct Case {
        int level, storyId;
    };
    // The stored value is a story id and not the level: level 3 gives 11 and level 12 gives 1, so
    // writing the raw level would fail in every row.
    const Case cases[] = {{3, 11}, {11, 10}, {12, 1}};
    RateView* view = Launch<RateView>(UIManager::RATE_VIEW_PATH);
    ASSERT_NE(view, nullptr);
    UserData::CurrentLevel(3);
    Tap(view->BtnClose());
    EXPECT_FALSE(eng::Prefs::HasKey(Configs::LAST_RATE_LEVEL)) << "a close during the show does nothing";
    EXPECT_TRUE(view->gameObject()->activeSelf());
    Run(0.5);
    // Hidden directly instead of through the close button, so nothing is recorded before the first
    // case.
    view->gameObject()->SetActive(false);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UserData::CurrentLevel(c.level);
        view = Launch<RateView>(UIManager::RATE_VIEW_PATH, view);
        Run(0.5);
        Tap(view->BtnClose());
        EXPECT_EQ(UserData::LastRateLevel(), c.storyId);
        EXPECT_FALSE(UserData::CheckUniqueKey(Configs::IS_RATED)) << "closing is not rating";
        Run(0.4);
        EXPECT_FALSE(view->gameObject()->activeSelf());
    }
}

TEST_F(SettingsRateConnectionTest, RetryClosesTheNoticeOnceThereIsANetworkAndSaysSoWhenThereIsNot) {
    ui_->IsBlockConnection = true;
    auto* view = Launch<ConnectionView>(UIManager::CONNECTION_VIEW_PATH);
    ASSERT_NE(view, nullptr);
    Run(0.5);
    eng::GameObject* retry = Child(view, "Panel/BtnRetry");

    // The override makes the outcome independent of the network of the machine running the test.
    eng::Network::SetReachableOverride(false);
    Tap(retry);
    Run(0.4);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(ui_->IsBlockConnection);
    EXPECT_TRUE(ui_->IsShowPopup);
    const std::string expected = Localization::Instance()->GetStr(ConnectionView::NO_CONNECTION_TEXT);
    // Pins the wording as well. Without it, a wrong lookup would match itself in the toast
    // comparison below.
    EXPECT_EQ(expected, "Still no connection. Please check your network and try again.");
    EXPECT_EQ(Toasts(), std::vector<std::string>{expected});

    eng::Network::SetReachableOverride(true);
    Tap(retry);
    // The block is lifted by the tap itself, while the popup flag and the object are checked after
    // the hide has run.
    EXPECT_FALSE(ui_->IsBlockConnection);
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_FALSE(ui_->IsShowPopup);
}

}  // namespace
