/*
 * Checks the game's sound content itself. The clip lists are read from the sound manager's prefab
 * as plain JSON, and each listed path is then loaded through Resources and measured for length,
 * peak and average level. The lists are indexed by sound id or track number, so their sizes and
 * order matter as much as the clips do. Audio types and the content root are set once before the
 * first test, while the lists are read afresh for each.
 */
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Configs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kContent = WT_TEST_CONTENT_DIR;
constexpr const char* kManagerPrefab = "prefabs/main/SFXManager.json";

// The clip lists of the sound manager as the prefab writes them.
struct ManagerLists {
    std::vector<std::string> bg, sound, star;
};

ManagerLists ReadLists() {
    std::ifstream in(kContent / kManagerPrefab);
    // With exceptions turned off, bad JSON comes back as a discarded value. A file that cannot be
    // opened reads as empty input and ends up the same way.
    const auto prefab = nlohmann::json::parse(in, nullptr, false);
    ManagerLists lists;
    if (prefab.is_discarded()) {
        ADD_FAILURE() << kManagerPrefab << " is not JSON";
        return lists;
    }
    // Absent keys give empty lists instead of errors. A loop over an empty list checks nothing, so
    // the size checks in the list test are what notice it.
    for (const auto& c : prefab.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "SFXManager") continue;
        lists.bg = c.value("_listBg", std::vector<std::string>{});
        lists.sound = c.value("_listSound", std::vector<std::string>{});
        lists.star = c.value("_listStarSFX", std::vector<std::string>{});
    }
    return lists;
}

float Peak(const eng::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.data()) peak = std::max(peak, std::abs(s));
    return peak;
}

double Rms(const eng::AudioClip& clip) {
    double sum = 0;
    // Summed in double, since a long track adds up a great many small squares and a float would
    // lose them.
    for (float s : clip.data()) sum += static_cast<double>(s) * s;
    return clip.data().empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.data().size()));
}

class SoundContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::RegisterAudioTypes();
        eng::Resources::SetContentRoot(kContent);
    }
    eng::Engine engine_;
    const ManagerLists lists_ = ReadLists();
};

struct KindCase {
    const char* kind;
    // A pointer to member, so one loop can serve all three lists.
    std::vector<std::string> ManagerLists::*list;
    double minSeconds, maxSeconds;
    float maxPeak;  // effects peak at 0.7 at most; the music stays well under them
};

TEST_F(SoundContentTest, EveryListedClipRendersAudiblyWithinTheBoundsOfItsKind) {
    const KindCase kinds[] = {
        {"effect", &ManagerLists::sound, 0.03, 1.5, 0.7f},
        {"star variant", &ManagerLists::star, 0.1, 1.0, 0.7f},
        {"music", &ManagerLists::bg, 20, 40, 0.3f},
    };
    for (const KindCase& k : kinds) {
        for (const std::string& path : lists_.*k.list) {
            SCOPED_TRACE(std::string(k.kind) + " " + path);
            eng::Log::Capture log;
            auto clip = eng::Resources::Load<eng::AudioClip>(path);
            ASSERT_TRUE(clip);
            EXPECT_GE(clip->length(), k.minSeconds);
            EXPECT_LE(clip->length(), k.maxSeconds);
            EXPECT_GE(Peak(*clip), 0.2f) << "silent or nearly";
            EXPECT_LE(Peak(*clip), k.maxPeak);
            // Peak alone would pass a single sample of 0.5 among 10,000 silent ones; its average
            // level is 0.5 / 100 = 0.005 and fails here.
            EXPECT_GE(Rms(*clip), 0.03) << "a lone click in silence";
            // The message is built only when the check fails, so front() is not called on an empty
            // log.
            EXPECT_TRUE(log.lines().empty()) << "every value in range: " << log.texts().front();
        }
    }
}

TEST_F(SoundContentTest, ListsHoldOneDistinctClipPerIdAndEverySoundFileIsListed) {
    EXPECT_EQ(lists_.sound.size(), eng::EnumNames<Configs::SOUND_INDEX>::Get().size());
    EXPECT_GE(lists_.star.size(), 4u);
    EXPECT_EQ(lists_.bg.size(), 3u);

    std::set<std::string> listed;
    for (const auto* list : {&lists_.sound, &lists_.star, &lists_.bg}) {
        // One set is shared by the three lists, so a clip that appears in two different lists is
        // caught as well.
        for (const std::string& path : *list) EXPECT_TRUE(listed.insert(path).second) << path << " is listed twice";
    }
    for (const char* folder : {"sounds/sfx", "sounds/star", "sounds/music"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kContent / folder)) {
            // The lists name clips without an extension, so the stem of the file name is what has
            // to match. Files in these folders must all be clips for that reason.
            const std::string path = std::string(folder) + "/" + entry.path().stem().string();
            EXPECT_TRUE(listed.contains(path)) << path << " is in no list of the sound manager";
        }
    }
}

struct MomentCase {
    Configs::SOUND_INDEX id;
    double maxSeconds;
    const char* why;
};

TEST_F(SoundContentTest, RepeatedEffectsEndBeforeTheirNextRepeat) {
    const MomentCase moments[] = {
        {Configs::SOUND_INDEX::SPIN, 0.075, "the name roll ticks every 0.075 s"},
        {Configs::SOUND_INDEX::HAND_JIGGLE, 0.5, "the hand jumps every 0.5 s"},
        {Configs::SOUND_INDEX::BUTTON, 0.25, "a tap is answered at once, and taps come quickly"},
    };
    // Fatal, because the loop uses ids as indexes and a short list would be read past its end.
    ASSERT_EQ(lists_.sound.size(), eng::EnumNames<Configs::SOUND_INDEX>::Get().size());
    for (const MomentCase& m : moments) {
        const std::string& path = lists_.sound[static_cast<std::size_t>(m.id)];
        SCOPED_TRACE(path);
        auto clip = eng::Resources::Load<eng::AudioClip>(path);
        ASSERT_TRUE(clip);
        // Strictly shorter, so one play is over before the next begins.
        EXPECT_LT(clip->length(), m.maxSeconds) << m.why;
    }
}

struct TrackCase {
    int index;
    float minBpm, maxBpm;
};

TEST_F(SoundContentTest, MusicLoopsInWholeBarsAtTheTempoOfItsScene) {
    const TrackCase tracks[] = {{0, 90, 110}, {1, 90, 110}, {2, 120, 130}};  // story, battle setup, battle
    ASSERT_EQ(lists_.bg.size(), 3u);
    for (const TrackCase& t : tracks) {
        const std::string& path = lists_.bg[static_cast<std::size_t>(t.index)];
        SCOPED_TRACE(path);
        // Asks for the base asset type to get the sound's own record, with its tempo and loop
        // flag, rather than the rendered clip.
        auto record = std::dynamic_pointer_cast<eng::SynthSound>(eng::Resources::LoadAsset(path, typeid(eng::Asset)));
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->loop) << "the tails wrap so the track has no seam";
        EXPECT_GE(record->tempo, t.minBpm);
        EXPECT_LE(record->tempo, t.maxBpm);
        auto clip = eng::Resources::Load<eng::AudioClip>(path);
        ASSERT_TRUE(clip);
        // Seconds times beats per minute over 60 gives beats, and four beats make a bar: 24 s at
        // 100 is 40 beats, or 10 bars.
        const double bars = clip->length() * record->tempo / 60.0 / 4.0;
        EXPECT_NEAR(bars, std::round(bars), 1e-4) << "a loop of whole 4/4 bars";
    }
}

}  // namespace
