/*
 * Loads the sound manager's prefab and drives its effect, music, dialog and scripted players,
 * checking both the state of each player and what the mixer put out in its last frame. The fixture
 * sets up the process-wide state first (preferences, random seed, the managers' own statics, the
 * data folder), then creates GameManager, then the prefab, and runs one frame before a test body
 * begins. Time passes in engine frames of a fixed length, so waits are counted in whole frames.
 * Settings are stored through UserData and reach the manager either by a GameManager event or by a
 * direct call that follows.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/RegisterSoundTypes.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using SI = Configs::SOUND_INDEX;

// Seconds per frame: Run(0.5) makes 10 frames. The end of a clip is seen only between frames, so
// the time checks allow one step of error.
constexpr double kStep = 0.05;

// A steady tone standing in for a voice line or a prop's sound.
std::shared_ptr<eng::AudioClip> Tone(double seconds, double hz = 440) {
    eng::PcmBuffer pcm;
    // Rounded to nearest, because a product that lands just under a whole number would lose a
    // frame if it were cut off.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * eng::AudioClip::kSampleRate));
    for (std::size_t i = 0; i < frames; ++i) {
        // One value per frame gives a single channel. The amplitude of 0.5 is far above the 0.1
        // that the tests take as audible, and two such tones together stay within 1.0.
        pcm.samples.push_back(0.5f * static_cast<float>(std::sin(6.283185307 * hz * i / eng::AudioClip::kSampleRate)));
    }
    return std::make_shared<eng::AudioClip>(std::move(pcm), "tone");
}

// The sound manager of the main scene, from its prefab, beside a GameManager, on a fixed clock
// with a fresh preference store (sound and music on, as for a new player).
class SFXManagerTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture is built, so the prefab load in the constructor finds
    // the types registered and the content root set.
    static void SetUpTestSuite() {
        RegisterSoundTypes();
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    }

    SFXManagerTest() {
        // The members are built before this body runs, so prefs_ is already open. Prefs is handed
        // its address, which is why the destructor detaches it.
        eng::Prefs::SetStore(&prefs_);
        // A fixed seed makes the random star variants come out the same on each run.
        eng::Random::InitState(7);
        GameManager::Reset();
        SFXManager::Reset();
        eng::DataFolder::Init(dir_.path());
        gameManager_ = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
        gameManager_->SetEnabled(false);  // only its events are wanted, not the boot sequence
        root_ = eng::Instantiate(eng::Resources::Load<eng::Prefab>("prefabs/main/SFXManager"));
        // A prefab that fails to load leaves manager_ null, and Player() then returns null as
        // well, so the failure is reported in SetUp instead of crashing here.
        if (root_) manager_ = root_->GetComponent<SFXManager>();
        sound_ = Player("SoundAudio");
        music_ = Player("MusicAudio");
        dialog_ = Player("DialogAudio");
        scripted_ = Player("ScriptedAudio");
        engine_.Frame();  // the manager starts
    }
    ~SFXManagerTest() override {
        // The time scale outlives the fixture. A test that stops halfway through a pause would
        // otherwise slow or freeze the next one.
        eng::Time::SetTimeScale(1);
        // The destructor body runs before the members are destroyed, so Prefs lets go of the store
        // while it still exists.
        eng::Prefs::SetStore(nullptr);
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use these
        // pointers without checking them.
        ASSERT_TRUE(manager_);
        ASSERT_TRUE(sound_ && music_ && dialog_ && scripted_);
    }

    // Gives null when the root, the named child or its audio source is missing.
    eng::AudioSource* Player(const char* name) const {
        eng::Transform* child = root_ ? root_->transform()->Find(name) : nullptr;
        return child ? child->gameObject()->GetComponent<eng::AudioSource>() : nullptr;
    }

    // The settings' sound button: store the setting and announce it.
    void ToggleSound(bool on) {
        // The event carries no value, so the setting has to be stored before listeners hear of the
        // change.
        UserData::IsSound(on);
        gameManager_->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
    }

    // Rounding matters here: a quotient such as 9.9999 has to give 10 frames, not 9.
    void Run(double seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds / kStep))); }

    // Seconds of frames until the voice stops.
    double VoiceLasts(int limit = 400) {
        int frames = 0;
        // The limit of 400 frames, 20 s, ends the wait for a voice that never stops; the caller
        // then gets 20 and fails its comparison. With no voice playing the result is 0.
        while (manager_->IsDialogPlaying() && frames < limit) {
            engine_.Frame();
            ++frames;
        }
        return frames * kStep;
    }

    // The order of these three members matters. The store opens its file inside the folder, and
    // destruction runs in reverse, so the engine goes first, then the store, then the folder.
    wt_test::TempFolder dir_{"sound"};
    eng::PreferenceStore prefs_{dir_.path() / "prefs.db"};
    eng::Engine engine_{std::make_unique<eng::FixedStepClock>(kStep)};
    GameManager* gameManager_ = nullptr;
    // root_ and the pointers taken from it must not be used after a test has destroyed root_.
    eng::GameObject* root_ = nullptr;
    SFXManager* manager_ = nullptr;
    eng::AudioSource* sound_ = nullptr;
    eng::AudioSource* music_ = nullptr;
    eng::AudioSource* dialog_ = nullptr;
    eng::AudioSource* scripted_ = nullptr;
};

struct SettingCase {
    const char* name;
    bool sound;
    int effects;  // one-shots on the effect player
    float voiceVolume;
    bool audible;
};

// Effects and voices treat the setting differently: with sound off an effect is not started at
// all, while a voice runs at volume 0 so that code waiting for its end keeps the same timing.
TEST_F(SFXManagerTest, SoundSettingSilencesEffectsWhileVoicesStillPlayTheirWholeLength) {
    const SettingCase cases[] = {
        {"sound on", true, 3, 1.0f, true},
        {"sound off", false, 0, 0.0f, false},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleSound(c.sound);
        // Clears the one-shots of the case before, so the count below covers only the three
        // requests that follow.
        manager_->StopSFXAudio();
        manager_->PlaySound(SI::BUTTON, 1);
        manager_->PlaySound(SI::STAR, 1);
        manager_->PlayAudioData(Tone(0.3), 1);
        EXPECT_EQ(sound_->oneShotCount(), c.effects);

        manager_->PlayDialog(Tone(1.0));
        manager_->PlayScriptedAudio(Tone(1.0, 660));
        EXPECT_TRUE(manager_->IsDialogPlaying());
        EXPECT_TRUE(scripted_->isPlaying());
        EXPECT_FLOAT_EQ(dialog_->volume(), c.voiceVolume);
        EXPECT_FLOAT_EQ(scripted_->volume(), c.voiceVolume);

        // This frame is already part of the voice's length, so the duration check below adds it
        // back: 0.05 s here plus 19 more frames make 1.0 s.
        engine_.Frame();
        if (c.audible)
            EXPECT_GT(eng::AudioMixer::Get().lastFramePeak(), 0.1f);
        else
            EXPECT_EQ(eng::AudioMixer::Get().lastFramePeak(), 0.0f) << "nothing may be heard";
        // Bubbles and diary pages wait on the voice: it lasts as long either way.
        EXPECT_NEAR(kStep + VoiceLasts(), 1.0, kStep + 1e-9);
        EXPECT_FALSE(scripted_->isPlaying());
    }
}

TEST_F(SFXManagerTest, AudioChangedEventRetunesPlayingVoicesUntilTheManagerIsGone) {
    EXPECT_TRUE(SFXManager::IsValid) << "marked valid when created";
    manager_->PlayDialog(Tone(3.0));
    Run(0.5);

    ToggleSound(false);
    EXPECT_FLOAT_EQ(dialog_->volume(), 0.0f);
    EXPECT_TRUE(manager_->IsDialogPlaying()) << "a voice is silenced, not stopped";
    // The first frame still holds the fade from 1 to 0 and is not silent; the second is the first
    // one that can have a peak of exactly zero.
    engine_.RunFrames(2);  // the mixer fades a volume change over one frame
    EXPECT_EQ(eng::AudioMixer::Get().lastFramePeak(), 0.0f);

    ToggleSound(true);
    EXPECT_FLOAT_EQ(dialog_->volume(), 1.0f);
    // One frame is enough on the way up, since the tone passes 0.1 while it is still fading in.
    engine_.Frame();
    EXPECT_GT(eng::AudioMixer::Get().lastFramePeak(), 0.1f);

    // The main scene unloads while GameManager lives on: its event no longer reaches the manager.
    const std::size_t listeners = gameManager_->OnAudioChange.listenerCount();
    eng::Destroy(root_);
    engine_.Frame();
    EXPECT_FALSE(SFXManager::IsValid);
    // Exactly one listener must have gone, which shows that the manager removed its own
    // subscription and nobody else's.
    EXPECT_EQ(gameManager_->OnAudioChange.listenerCount(), listeners - 1);
    // No expectation follows. The event is sent once more with the manager gone, and a
    // subscription left behind would be called on a destroyed object.
    ToggleSound(false);
}

struct DelayCase {
    const char* name;
    // The setting at the moment of the request, which decides whether the sound will play;
    // `meanwhile` then runs halfway through the delay.
    bool soundWhenAsked;
    std::function<void()> meanwhile;
    bool plays;
};

TEST_F(SFXManagerTest, DelayedSoundOutlivesASoundToggleButNotAMusicRestart) {
    // The setting counts when the sound is asked for, not when it is due: switched off later it
    // still plays, and switched on later it stays silent. Starting the music again drops a waiting
    // sound.
    const DelayCase cases[] = {
        {"left alone", true, [] {}, true},
        {"sound turned off meanwhile", true, [this] { ToggleSound(false); }, true},
        {"music restarted", true, [this] { manager_->PlayMusic(); }, false},
        {"music track changed", true, [this] { manager_->SetUpMusicBg(1); }, false},
        {"asked with sound off", false, [this] { ToggleSound(true); }, false},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleSound(c.soundWhenAsked);
        manager_->StopSFXAudio();
        manager_->PlayDelayedSound(SI::COIN, 1.0f);
        // The request is due at 1.0 s. The checks fall at 0.5 + 0.4 = 0.9 s and at 1.1 s, two
        // frames to either side, so rounding of a single frame cannot change the result.
        Run(0.5);
        c.meanwhile();
        Run(0.4);
        EXPECT_FALSE(sound_->isPlaying()) << "not before its delay";
        Run(0.2);
        EXPECT_EQ(sound_->isPlaying(), c.plays);
    }
}

TEST_F(SFXManagerTest, PauseHoldsVoiceAndPropSoundWhereTheyAreAndResumeContinuesThem) {
    manager_->SetUpMusicBg(0);
    manager_->PlayDialog(Tone(2.0));
    manager_->PlayScriptedAudio(Tone(2.0, 660));
    Run(0.5);
    // About 0.5 s into a voice of 2 s. Both pauses below are compared with this one position.
    const float heldAt = dialog_->time();

    // A pausing popup stops game time; any scale but 1 holds the voices the same way.
    const std::function<void()> pauses[] = {
        [this] { gameManager_->PauseGame(true); },
        [this] {
            eng::Time::SetTimeScale(0.5f);
            // Setting the scale directly announces nothing, so the manager has to be told to look;
            // PauseGame needs no such call here.
            manager_->CheckPause();
        },
    };
    // The second pause is applied on top of the first with no resume between them, so it also
    // shows that pausing twice does not move the voices.
    for (const auto& pause : pauses) {
        pause();
        EXPECT_FALSE(manager_->IsDialogPlaying());
        EXPECT_TRUE(dialog_->isPaused());
        EXPECT_TRUE(scripted_->isPaused());
        EXPECT_TRUE(music_->isPlaying()) << "the music goes on under a popup";
        Run(1.0);
        EXPECT_FLOAT_EQ(dialog_->time(), heldAt);
    }

    gameManager_->PauseGame(false);
    EXPECT_TRUE(manager_->IsDialogPlaying());
    EXPECT_TRUE(scripted_->isPlaying());
    Run(0.5);
    EXPECT_NEAR(dialog_->time(), heldAt + 0.5f, kStep);
    // Of the 2.0 s, 1.5 s were left at the pause. Half a second has run since the resume, so the
    // wait should add about 1.0 s.
    EXPECT_NEAR(0.5 + VoiceLasts(), 1.5, kStep + 1e-9) << "the voice plays out what was left";
}

// Choosing a track with music off still sets the clip, so a later PlayMusic knows what to play.
TEST_F(SFXManagerTest, MusicFollowsItsSettingAndTrackChangesWithMusicOffWaitForIt) {
    UserData::IsMusic(false);
    manager_->SetUpMusicBg(1);
    ASSERT_TRUE(music_->clip());
    EXPECT_EQ(music_->clip()->path(), "sounds/music/DressUpLoop");
    EXPECT_FALSE(music_->isPlaying());
    // A second of frames shows that the track does not start late either.
    Run(1.0);
    EXPECT_FALSE(music_->isPlaying());

    // The settings' music button: flip the setting, then restart the player.
    UserData::IsMusic(true);
    manager_->PlayMusic();
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_EQ(music_->clip()->path(), "sounds/music/DressUpLoop");
    Run(2.0);
    EXPECT_NEAR(music_->time(), 2.0f, kStep);

    manager_->SetUpMusicBg(2);
    EXPECT_EQ(music_->clip()->path(), "sounds/music/BattleLoop");
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_FLOAT_EQ(music_->time(), 0.0f) << "a new track starts at its beginning";
    Run(1.0);
    // The second of playback before this call moves the position off zero, so reading zero
    // afterwards proves a restart.
    manager_->PlayMusic();
    EXPECT_FLOAT_EQ(music_->time(), 0.0f) << "a restart plays from the start";

    UserData::IsMusic(false);
    // PlayMusic reads the setting again, so the same call that starts the music also stops it once
    // the setting is off.
    manager_->PlayMusic();
    EXPECT_FALSE(music_->isPlaying());
}

// Which clip the effect player started: the one whose opening best matches the first mix.
std::string Heard(std::span<const float> stereo, const std::map<std::string, std::shared_ptr<eng::AudioClip>>& clips) {
    std::string best;
    // Only a strictly higher score replaces the best, so ties keep the earlier path. Against a
    // silent mix each score is 0 and the first path in map order is returned.
    double bestScore = -1;
    for (const auto& [path, clip] : clips) {
        double dot = 0, a = 0, b = 0;
        // The mix is interleaved stereo, so it holds half as many frames as floats; a clip shorter
        // than the mix limits the comparison to its own length.
        const std::size_t n = std::min(stereo.size() / 2, static_cast<std::size_t>(clip->samples()));
        for (std::size_t i = 0; i < n; ++i) {
            // Compares the left channel of the mix with the first channel of the clip, hence the
            // two different strides.
            const double x = stereo[2 * i], y = clip->data()[i * static_cast<std::size_t>(clip->channels())];
            dot += x * y;
            a += x * x;
            b += y * y;
        }
        // Dividing by both energies removes loudness: a clip mixed at half volume still scores 1
        // against itself. Silence on either side scores 0 instead of dividing by zero.
        const double score = a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = path;
        }
    }
    return best;
}

TEST_F(SFXManagerTest, StarPlaysEveryVariantAndNeverThePlainClip) {
    std::map<std::string, std::shared_ptr<eng::AudioClip>> clips;
    for (auto& clip : eng::Resources::LoadAll<eng::AudioClip>("sounds/star")) clips[clip->path()] = clip;
    ASSERT_GE(clips.size(), 4u);
    // Added after the size check, so the plain clip is not counted among the four variants.
    clips["sounds/sfx/Star"] = eng::Resources::Load<eng::AudioClip>("sounds/sfx/Star");

    std::map<std::string, int> heard;
    // With four variants drawn evenly, 40 draws miss a given one about once in 100,000 seeds, and
    // the seed is fixed.
    for (int i = 0; i < 40; ++i) {
        // Stops the previous star, which would otherwise still be in the mix and blur the match.
        manager_->StopSFXAudio();
        manager_->PlaySound(SI::STAR, 1);
        engine_.Frame();
        ++heard[Heard(eng::AudioMixer::Get().lastFrame(), clips)];
    }
    for (const auto& [path, clip] : clips) {
        // Indexing with a path that was never heard inserts a count of 0, so missing variants show
        // up as zero.
        if (path == "sounds/sfx/Star")
            EXPECT_EQ(heard[path], 0) << "the list entry is not a variant";
        else
            EXPECT_GT(heard[path], 0) << path << " never drawn";
    }

    // Delayed, the id plays its own list entry.
    manager_->StopSFXAudio();
    manager_->PlayDelayedSound(SI::STAR, 0.1f);
    // The delay is two frames long; the limit of ten ends the wait if the sound never starts.
    for (int i = 0; i < 10 && sound_->oneShotCount() == 0; ++i) engine_.Frame();
    engine_.Frame();
    EXPECT_EQ(Heard(eng::AudioMixer::Get().lastFrame(), clips), "sounds/sfx/Star");
}

struct FaultCase {
    const char* name;
    std::function<void(SFXManager&)> call;
    const char* logged;
};

TEST_F(SFXManagerTest, BadRequestsAreLoggedAndPlayNothing) {
    const FaultCase cases[] = {
        {"an id past the list", [](SFXManager& m) { m.PlaySound(static_cast<SI>(40), 1); },
         "TW Error: PlaySound: no sound 40 in a list of 28"},
        {"a delayed id past the list", [](SFXManager& m) { m.PlayDelayedSound(static_cast<SI>(-1), 0.0f); },
         "TW Error: PlayDelayedSound: no sound -1 in a list of 28"},
        {"no clip", [](SFXManager& m) { m.PlayAudioData(nullptr, 1); }, "TW Error: PlayAudioData: no clip"},
        {"a track past the list", [](SFXManager& m) { m.SetUpMusicBg(3); },
         "TW Error: SetUpMusicBg: no music track 3 in a list of 3; the music stays as it is"},
        {"a negative track", [](SFXManager& m) { m.SetUpMusicBg(-1); },
         "TW Error: SetUpMusicBg: no music track -1 in a list of 3; the music stays as it is"},
    };
    // Starts a track first, so each rejected request has playing music that it must leave alone.
    manager_->SetUpMusicBg(0);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so a message from an earlier case cannot satisfy this one.
        eng::Log::Capture log;
        c.call(*manager_);
        // Two frames give the request with a delay of 0 time to start, if it were wrongly
        // accepted.
        engine_.RunFrames(2);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "nothing logged" : log.texts().front());
        EXPECT_FALSE(sound_->isPlaying());
        ASSERT_TRUE(music_->clip());
        EXPECT_EQ(music_->clip()->path(), "sounds/music/StoryLoop");
        EXPECT_TRUE(music_->isPlaying());
    }
}

TEST_F(SFXManagerTest, ManagerWithoutPlayersOrClipsLogsAndCarriesOn) {
    // Added directly and not through the prefab, so its clip lists are empty and it has no
    // players.
    auto* bare = eng::GameObject::Create("BareSound")->AddComponent<SFXManager>();
    engine_.Frame();
    // Starts after the manager's first frame, so only messages caused by the calls below count.
    eng::Log::Capture log;
    bare->PlaySound(SI::BUTTON, 1);
    // Star has its own path: it looks for variants first and falls back to the plain clip, so its
    // message differs from that of an ordinary id.
    bare->PlaySound(SI::STAR, 1);
    bare->SetUpMusicBg(0);
    bare->PlayMusic();
    bare->PlayDialog(Tone(0.5));
    bare->PlayScriptedAudio(Tone(0.5));
    bare->CheckPause();
    bare->CheckAudio();
    bare->StopDialog();
    bare->StopSFXAudio();
    EXPECT_FALSE(bare->IsDialogPlaying());
    EXPECT_TRUE(log.Contains("TW Error: PlaySound: no sound 0 in a list of 0"));
    EXPECT_TRUE(log.Contains("TW Error: PlaySound: no star variants; playing the plain star sound"));
    EXPECT_TRUE(log.Contains("TW Error: SFXManager has no music player"));
    EXPECT_TRUE(log.Contains("TW Error: SFXManager has no dialog player"));
    EXPECT_TRUE(log.Contains("TW Error: SFXManager has no scripted player"));
    EXPECT_TRUE(log.Contains("TW Error: SFXManager has no sound player"));
}

}  // namespace
