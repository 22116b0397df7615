// Every button's label keeps clear of its button's rounded ends and edges and of the icons beside
// it, whole, in every language: the home screen (the skip control included) and the popups.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/shell/Popup.h"
#include "game/shell/UIManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TextBoxes.h"

#include <functional>
#include <string>

namespace {

std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name();
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The labels of the shown pill and tag buttons: inside the button, a quarter of its height from
// its ends, and clear of the icons beside them.
int CheckButtonLabels(const std::string& screen) {
    SCOPED_TRACE(screen);
    int checked = 0;
    for (eng::Button* button : eng::FindObjectsOfType<eng::Button>()) {
        eng::GameObject* go = button->gameObject();
        if (!go->activeInHierarchy()) continue;
        const testsupport::Area box = testsupport::AreaOf(*go);
        if (box.Height() > 0.6f * box.Width()) continue;  // a card with a caption, not a pill or a tag
        for (eng::Text* label : go->GetComponentsInChildren<eng::Text>()) {
            if (!label->gameObject()->activeInHierarchy() || label->text().empty()) continue;
            const std::string what = PathOf(label->gameObject()) + " \"" + label->text() + "\"";
            const testsupport::Area ink = testsupport::InkOf(*label);
            EXPECT_TRUE(label->layout().fitsBox()) << what;
            EXPECT_FALSE(label->layout().truncated()) << what;
            EXPECT_TRUE(box.Holds(ink, box.Height() / 4, box.Height() / 10))
                << what << " " << ink.Describe() << " touches its button " << box.Describe();
            for (eng::Image* icon : testsupport::PicturesBeside(*label))
                EXPECT_FALSE(ink.Overlaps(testsupport::AreaOf(*icon->gameObject())))
                    << what << " runs into " << icon->gameObject()->name();
            ++checked;
        }
    }
    return checked;
}

class ButtonLabelsTest : public ::testing::TestWithParam<int> {};

TEST_P(ButtonLabelsTest, LabelsKeepClearOfTheirButtonsEdgesAndIcons) {
    GameHarness h;
    h.PrepareProfile({{"CurrentLevel", 3}, {"languageId", GetParam()}, {"checkLanguage", 1}});
    ASSERT_TRUE(h.Boot());
    auto home = [] {
        const GameManager* gm = GameManager::Instance();
        const UIManager* ui = UIManager::Instance();
        return gm && !gm->IsLoading && !gm->IsSceneLoading() && gm->IsHome() && ui && !ui->IsShowSplash() &&
               !ui->IsShowPopup && ui->Interacable;
    };
    ASSERT_TRUE(h.StepUntil(home, 30));
    UIManager* ui = UIManager::Instance();
    ui->ActiveButtonSkipStory(true);  // shown in a story's stage; its label is checked here
    h.Step(0.5);
    EXPECT_GT(CheckButtonLabels("home"), 2);

    const std::pair<const char*, std::function<void()>> popups[] = {
        {"story complete", [ui] { ui->ShowStoryComplete(); }},
        {"daily reward", [ui] { ui->ShowDailyRewardView(); }},
        {"collection", [ui] { ui->ShowCollectionView(); }},
        {"settings", [ui] { ui->ShowSettingView(); }},
        {"rate", [ui] { ui->ShowRateView(); }},
    };
    for (const auto& [name, open] : popups) {
        open();
        h.Step(1.5);
        CheckButtonLabels(name);
        for (Popup* popup : eng::FindObjectsOfType<Popup>())
            if (popup->gameObject()->activeInHierarchy()) popup->OnClickHide(false);
        h.Step(1.0);
    }
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    constexpr const char* kNames[] = {"en", "vi", "ru", "es"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, ButtonLabelsTest, ::testing::Values(0, 1, 2, 3), LanguageName);

}  // namespace
