/*
 * Exercises the consent flow at three levels: the service alone on a bare engine, UMPManager
 * driving the service that the kit owns, and the dialog inside the running game. The bare-engine
 * tests advance a fixed clock by hand, so answers, taps and callbacks arrive only when frames are
 * run. A launch is imitated by replacing the engine while the temporary folder stays, which is how
 * a stored answer outlives the engine that saw it given. The usual order is launch, create the
 * service, update the consent information, ask for the form, step, tap, step again for the
 * callback.
 */
#include "sdk/services/ConsentService.h"

#include "app/ScreenPoint.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "sdk/UMPManager.h"
#include "sdk/services/KitServices.h"
#include "tests/sdk/services/BareEngine.h"
#include "tests/sdk/services/ServiceTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TextBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TallowindSDK::services {
namespace {

// One frame at sixty per second. The same value feeds the clock and the step count, so Step(0.5)
// runs 30 frames and Step(kDt) exactly one.
constexpr double kDt = 1.0 / 60.0;

// A bare engine on the fixed clock with the game's art; each "launch" is a fresh engine.
class ConsentServiceTest : public ::testing::Test {
protected:
    // The types and the content root are set up before the first engine is made, and the old root
    // is kept for TearDown because it is shared by the whole process.
    void SetUp() override {
        savedContent_ = services_test::UseGameContent();
        Launch();
    }
    // Undoes SetUp in reverse: the engine goes first, so it is no longer alive when the resources
    // are cleared and the root changes.
    void TearDown() override {
        engine_.reset();
        eng::Resources::Clear();
        eng::Resources::SetContentRoot(savedContent_);
    }
    // The explicit reset matters: assigning alone would build the new engine while the old one was
    // still alive, and lookups such as GameObject::Find are static, not tied to one engine.
    void Launch() {
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::FixedStepClock>(kDt));
    }
    void Step(double seconds) { services_test::StepFor(*engine_, seconds, kDt); }
    bool Tap(const std::string& path) { return services_test::TapObject(*engine_, path); }
    // Updates and waits for the answer; the error code, or 0.
    int Update(ConsentService& service, ConsentRequestParameters params = {}) {
        // Stays empty until the callback runs, which separates "no answer yet" from success, a
        // null error stored as 0. If one frame brings no answer the result is -1, so a comparison
        // with 0 fails too.
        std::optional<int> code;
        service.RequestConsentInfoUpdate(params, [&](const ConsentError* e) { code = e ? e->code : 0; });
        // The answer has to come from a later frame, never from within the request itself, so
        // callers can finish their own setup first.
        EXPECT_FALSE(code) << "answered inside the call";
        Step(kDt);
        EXPECT_TRUE(code);
        return code.value_or(-1);
    }
    std::filesystem::path File() const { return tmp_ / "consent.json"; }

    // Lives as long as the fixture, not the engine, so files in it survive Launch.
    services_test::TempDir tmp_;
    std::unique_ptr<eng::Engine> engine_;
    std::filesystem::path savedContent_;
};

TEST_F(ConsentServiceTest, TheRegionOrTheDebugGeographyDecidesWhetherTheFormShows) {
    struct Case {
        const char* region;
        std::optional<DebugGeography> debug;
        ConsentStatus status;
    };
    // A set debug geography wins over the region in both directions: OTHER with EEA requires
    // consent, EEA with NotEEA does not. Disabled falls back to the region, so EEA stays Required.
    const Case cases[] = {
        {"OTHER", std::nullopt, ConsentStatus::NotRequired},
        {"EEA", std::nullopt, ConsentStatus::Required},
        {"OTHER", DebugGeography::EEA, ConsentStatus::Required},
        {"EEA", DebugGeography::NotEEA, ConsentStatus::NotRequired},
        {"EEA", DebugGeography::Disabled, ConsentStatus::Required},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region << " " << (c.debug ? static_cast<int>(*c.debug) : -1));
        Launch();
        ConsentService service(File(), c.region);
        // Before any update the region has no effect yet: the status is Unknown and ads are held
        // back.
        EXPECT_EQ(service.Status(), ConsentStatus::Unknown);
        EXPECT_FALSE(service.CanRequestAds());
        ConsentRequestParameters params;
        params.debugGeography = c.debug;
        ASSERT_EQ(Update(service, params), 0);
        EXPECT_EQ(service.Status(), c.status);
        const bool required = c.status == ConsentStatus::Required;
        EXPECT_EQ(service.CanRequestAds(), !required);

        // When no form is needed the callback still comes, with a null error, so a caller can wait
        // for it in either case. With a form up it must stay silent for the whole half second.
        bool dismissed = false;
        service.LoadAndShowConsentFormIfRequired([&](const ConsentError* e) {
            EXPECT_EQ(e, nullptr);
            dismissed = true;
        });
        Step(0.5);
        EXPECT_EQ(service.IsFormShowing(), required);
        EXPECT_EQ(eng::GameObject::Find("ConsentForm") != nullptr, required);
        EXPECT_EQ(dismissed, !required) << "the form waits for the player";
        if (required) {
            EXPECT_NE(eng::GameObject::Find("ConsentForm/Card/Accept"), nullptr);
            EXPECT_NE(eng::GameObject::Find("ConsentForm/Card/Refuse"), nullptr);
        }
    }
}

TEST_F(ConsentServiceTest, TheAnswerIsKeptAcrossLaunches) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // The rounds share one folder, so each starts by dropping any stored answer; otherwise the
        // form might not show.
        std::filesystem::remove(File());
        Launch();
        {
            // The inner block ends this service before the next launch, so the second one can know
            // the answer only from the file.
            ConsentService service(File(), "EEA");
            ASSERT_EQ(Update(service), 0);
            int dismissed = 0;
            // A counter, not a flag, so that a callback fired twice would fail the check for 1.
            service.LoadAndShowConsentFormIfRequired([&](const ConsentError*) { ++dismissed; });
            Step(kDt);
            ASSERT_TRUE(Tap(accept ? "ConsentForm/Card/Accept" : "ConsentForm/Card/Refuse"));
            EXPECT_FALSE(service.IsFormShowing());
            Step(kDt);
            EXPECT_EQ(dismissed, 1);
            EXPECT_EQ(service.Status(), ConsentStatus::Obtained);
            // Refusing is an answer too: the status becomes Obtained either way, and only
            // CanRequestAds tells the two apart.
            EXPECT_EQ(service.CanRequestAds(), accept);
            // A late answer must be turned down without effect. In the refusing round a stored
            // true would show up below, where ads must still be disallowed after the relaunch.
            EXPECT_FALSE(service.Answer(true)) << "no dialog is up";
        }
        Launch();
        ConsentService again(File(), "EEA");
        // The stored answer is read on construction, before any update, and the update that
        // follows must not replace it with Required.
        EXPECT_EQ(again.Status(), ConsentStatus::Obtained);
        ASSERT_EQ(Update(again), 0);
        EXPECT_EQ(again.Status(), ConsentStatus::Obtained);
        EXPECT_EQ(again.CanRequestAds(), accept);
        bool dismissed = false;
        again.LoadAndShowConsentFormIfRequired([&](const ConsentError*) { dismissed = true; });
        Step(kDt);
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(again.IsFormShowing()) << "an answered question is not asked again";

        // Reset deletes the file, and the next update finds the question open again.
        again.Reset();
        EXPECT_FALSE(std::filesystem::exists(File()));
        ASSERT_EQ(Update(again), 0);
        EXPECT_EQ(again.Status(), ConsentStatus::Required);
    }
}

TEST_F(ConsentServiceTest, AnUnreadableAnswerFileIsLoggedAndAskedAgain) {
    // Broken in different ways: JSON cut off midway, valid JSON that is an array instead of an
    // object, and a string where a boolean belongs. Being parseable is not enough to count as an
    // answer.
    for (const char* text : {"{\"accepted\": tr", "[true]", R"({"accepted": "yes"})", ""}) {
        SCOPED_TRACE(text);
        Launch();
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(File(), text));
        // The capture has to exist before the service, since the message is logged during
        // construction.
        eng::Log::Capture log;
        ConsentService service(File(), "EEA");
        EXPECT_TRUE(log.ContainsPart("is unreadable; consent is asked for again"));
        ASSERT_EQ(Update(service), 0);
        EXPECT_EQ(service.Status(), ConsentStatus::Required);
        service.LoadAndShowConsentFormIfRequired([](const ConsentError*) {});
        Step(kDt);
        EXPECT_TRUE(service.IsFormShowing());
        ASSERT_TRUE(Tap("ConsentForm/Card/Accept"));
        // Read straight after the tap, so the answer must have reached the disk within the tap's
        // two frames.
        const auto kept = nlohmann::json::parse(*eng::FileUtil::ReadFile(File()));
        EXPECT_EQ(kept["accepted"], true);
        // The unreadable file was set aside as it was found, not overwritten.
        std::vector<std::filesystem::path> aside;
        for (const auto& e : std::filesystem::directory_iterator(File().parent_path())) {
            if (e.path().filename().string().starts_with(File().filename().string() + ".corrupt-"))
                aside.push_back(e.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(eng::FileUtil::ReadFile(aside[0]), std::string(text));
        // Removed so that the next round again finds exactly one file set aside, its own.
        std::filesystem::remove(aside[0]);
    }
}

// Every text of the dialog fits its box in every language, the title clear of the shield and the
// sparkle beside it and each button's label clear of its button's rounded ends.
TEST_F(ConsentServiceTest, TheDialogsTextsFitInEveryLanguage) {
    for (const char* lang : {"en", "vi", "ru", "es"}) {
        SCOPED_TRACE(lang);
        Launch();
        ConsentService service(File(), "EEA");
        // The language is chosen before the form is shown, so the dialog is built with these
        // texts.
        service.SetLanguage(lang);
        ASSERT_EQ(Update(service), 0);
        service.LoadAndShowConsentFormIfRequired([](const ConsentError*) {});
        Step(kDt);
        eng::GameObject* form = eng::GameObject::Find(ConsentService::kFormName);
        ASSERT_NE(form, nullptr);
        // Three checks together: the layout's own verdict, no text cut short to make it fit, and
        // the measured ink inside the object's area.
        for (eng::Text* text : form->GetComponentsInChildren<eng::Text>()) {
            const std::string what = text->gameObject()->name() + " \"" + text->text() + "\"";
            const testsupport::Area ink = testsupport::InkOf(*text);
            EXPECT_TRUE(text->layout().fitsBox()) << what;
            EXPECT_FALSE(text->layout().truncated()) << what;
            EXPECT_TRUE(testsupport::AreaOf(*text->gameObject()).Holds(ink)) << what;
            for (eng::Image* picture : testsupport::PicturesBeside(*text)) {
                EXPECT_FALSE(ink.Overlaps(testsupport::AreaOf(*picture->gameObject())))
                    << what << " runs into " << picture->gameObject()->name();
            }
        }
        for (const char* name : {"Accept", "Refuse"}) {
            eng::GameObject* button = eng::GameObject::Find(std::string(ConsentService::kFormName) + "/Card/" + name);
            ASSERT_NE(button, nullptr);
            auto* label = button->transform()->Find("Label")->gameObject()->GetComponent<eng::Text>();
            const testsupport::Area box = testsupport::AreaOf(*button);
            // The margins scale with the button's height: a button 96 high asks for 32 and 12.
            EXPECT_TRUE(box.Holds(testsupport::InkOf(*label), box.Height() / 3, box.Height() / 8))
                << name << " \"" << label->text() << "\" " << testsupport::InkOf(*label).Describe() << " in "
                << box.Describe();
        }
        // Without the shield the overlap check above could pass simply because there was no
        // picture to run into.
        EXPECT_NE(eng::GameObject::Find(std::string(ConsentService::kFormName) + "/Card/Shield"), nullptr);
    }
}

TEST_F(ConsentServiceTest, ErrorsOfTheServiceReachTheCaller) {
    ConsentService service(File(), "EEA");
    std::optional<int> formError;
    // Asking out of order gives an error through the callback instead of a form, and leaves the
    // service usable for the updates below.
    service.LoadAndShowConsentFormIfRequired([&](const ConsentError* e) { formError = e ? e->code : 0; });
    Step(kDt);
    EXPECT_EQ(formError, 1) << "a form asked for before any update";
    EXPECT_FALSE(service.IsFormShowing());

    // The failure is armed for a single update: the first returns 7 and leaves the status Unknown,
    // the second succeeds and moves it to Required.
    service.FailNextUpdate({7, "offline"});
    EXPECT_EQ(Update(service), 7);
    EXPECT_EQ(service.Status(), ConsentStatus::Unknown);
    EXPECT_EQ(Update(service), 0) << "only the next update fails";
    EXPECT_EQ(service.Status(), ConsentStatus::Required);
}

// UMPManager in front of the running service: pause, frozen time, the callback.
class UMPManagerTest : public ConsentServiceTest {
protected:
    // The data folder is process-wide, so its path is remembered here and put back in TearDown.
    void SetUp() override {
        ConsentServiceTest::SetUp();
        savedData_ = eng::DataFolder::Path();
    }
    // The data folder is set before the kit starts; the region comes after, because it is set on
    // the consent service obtained from the started kit.
    void StartKit(const std::string& region) {
        eng::DataFolder::Init(tmp_ / "data");
        auto& kit = engine_->Service<KitServices>();
        kit.Start({});
        kit.consent()->SetRegion(region);
    }
    // The base class destroys the engine first, so the data folder is not switched under running
    // services.
    void TearDown() override {
        ConsentServiceTest::TearDown();
        eng::DataFolder::Init(savedData_);
    }
    std::filesystem::path savedData_;
};

TEST_F(UMPManagerTest, TheFlowFreezesGameTimeWhileTheFormIsUp) {
    struct Case {
        const char* what;
        const char* region;
        bool debug;
        bool failUpdate;
        std::optional<bool> answer;  // the player's choice when the form shows
        std::vector<std::string> calls;
    };
    // The callback stands for permission to go on, not for the end of the flow: a refusal pauses
    // and resumes without it. An information error skips the pause and goes straight to the
    // callback.
    const Case cases[] = {
        {"consent given", "EEA", false, false, true, {"pause", "resume", "callback"}},
        {"consent refused", "EEA", false, false, false, {"pause", "resume"}},
        {"not required", "OTHER", false, false, std::nullopt, {"pause", "resume", "callback"}},
        {"debug geography", "OTHER", true, false, true, {"pause", "resume", "callback"}},
        {"information error", "EEA", false, true, std::nullopt, {"callback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the previous answer. Consent given in the first case would otherwise keep the
        // form from showing in the second, which uses the same region.
        std::filesystem::remove_all(tmp_ / "data");
        Launch();
        StartKit(c.region);
        // Armed before InitUMP, so that the update it requests is the one that fails.
        if (c.failUpdate) engine_->Service<KitServices>().consent()->FailNextUpdate({3, "no network"});
        auto* ump = eng::GameObject::Create("UMP")->AddComponent<UMPManager>();
        ump->SetDebug(c.debug);
        std::vector<std::string> calls;
        ump->InitUMP([&] { calls.push_back("callback"); }, [&] { calls.push_back("pause"); },
                     [&] { calls.push_back("resume"); });
        Step(0.5);
        ConsentService* consent = engine_->Service<KitServices>().consent();
        // The optional answer serves twice: whether it is set says if a form must show, and its
        // value picks the button.
        EXPECT_EQ(consent->IsFormShowing(), c.answer.has_value());
        if (c.answer) {
            EXPECT_EQ(eng::Time::timeScale(), 0);
            const double frozen = engine_->time().time;
            // 120 frames run here, yet game time stays put. Frames and input go on at time scale
            // 0, which is why the tap below can still close the form.
            Step(2);
            EXPECT_EQ(engine_->time().time, frozen) << "game time stands while the player reads";
            EXPECT_EQ(calls, std::vector<std::string>{"pause"});
            ASSERT_TRUE(Tap(*c.answer ? "ConsentForm/Card/Accept" : "ConsentForm/Card/Refuse"));
            Step(kDt);
        }
        EXPECT_EQ(eng::Time::timeScale(), 1);
        EXPECT_EQ(calls, c.calls);
        // The scale being 1 is not proof enough, so a further second has to move the clock.
        const double before = engine_->time().time;
        Step(1);
        EXPECT_GT(engine_->time().time, before);
    }
}

// The real game in the consent region: the dialog comes up during loading and the game waits.
TEST(ConsentInGameTest, TheDialogPausesTheGameUntilThePlayerAnswers) {
    GameHarness::Options options;
    options.adsJson = R"({"consentRegion": "EEA"})";
    GameHarness game(options);
    ASSERT_TRUE(game.Boot());
    ConsentService* consent = game.consent();
    ASSERT_NE(consent, nullptr);
    // Loading takes a varying number of frames, so the test waits for the form instead of stepping
    // a fixed time.
    ASSERT_TRUE(game.StepUntil([&] { return consent->IsFormShowing(); }, 15));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    const double frozen = game.engine().time().time;
    game.Step(1);
    EXPECT_EQ(game.engine().time().time, frozen);
    // The game's own report has to agree with the service while the form is up.
    const auto ads = game.Command("ads");
    EXPECT_EQ(ads["consent"]["status"], "Required");
    EXPECT_EQ(ads["consent"]["formShowing"], true);

    ASSERT_TRUE(game.AnswerConsent(true));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_TRUE(consent->CanRequestAds());
    EXPECT_TRUE(std::filesystem::exists(game.dataDir() / ConsentService::kAnswerFile));
    // Compared with the time noted during the freeze, so any advance shows that the game runs
    // again after the answer.
    game.Step(0.5);
    EXPECT_GT(game.engine().time().time, frozen);
}

}  // namespace
}  // namespace TallowindSDK::services
