#pragma once

#include "engine/assets/Prefab.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Material;
class RectTransform;
}  // namespace eng

class BattleResultUI;
class BattleUI;
class BgSplit;
class BookController;
class BotOutfitController;
class ItemWearable;
class MakeupKit;
class ModelController;
class ThemeDataSO;
class ThemeRandomize;
class TutorialHand;

// A score board: its transform and its number label.
struct ScoreBoard {
    eng::Ref<eng::Transform> Board;
    eng::Ref<eng::Text> Text;

    void Fields(eng::FieldVisitor& v) {
        v("Board", Board);
        v("Text", Text);
    }
};

// The two halves' theme preview images and the group that fades them together.
struct PreviewTheme {
    std::vector<eng::Ref<eng::Image>> Sprite;
    eng::Ref<eng::CanvasGroup> Group;

    void Fields(eng::FieldVisitor& v) {
        v("Sprite", Sprite);
        v("Group", Group);
    }
};

// The battle scene's controller: the theme draw, the pick and the opponent's name, dress-up and
// makeup, the reveal of both dolls' scores and the result, replay and the way back to the
// stories. The player's doll always battles on the left. Content binds every field below; the
// select buttons come from the halves, the book's continue and the makeup kit's next and back
// buttons are `ProgressBattle` and `BacktrackStep`.
class BattleController : public Singleton<BattleController> {
    ENG_TYPE(BattleController)
public:
    static constexpr int FRAME_RATE = 60;
    static constexpr eng::Vector3 CAM_STORY_POS{0, 0, -65};
    static constexpr eng::Vector3 CAM_DRESS_UP_POS{0, 0, -65};
    static constexpr eng::Vector3 CAM_BATTLE_POS{0, 2, 0};
    static constexpr eng::Vector3 DOLL_MAKEUP_POS{0, -23, 2};
    static constexpr eng::Vector3 DOLL_DRESS_POS{0, 15, 0};
    static constexpr eng::Vector3 DOLL_MREC_POS{0, -8, 0};
    static constexpr eng::Vector3 SCORE_BOARD_ROTATION{120, 0, 0};
    static constexpr float DOLL_MAKEUP_SCALE = 4.5f;
    static constexpr float MOVE_TIME = 1.0f;
    static constexpr float SHOW_TIME = 0.5f;
    static constexpr float MAKEUP_DELAY = 0.25f;
    static constexpr float HIDE_MAKEUP_TIME = 1.75f;
    static constexpr float SPLASH_TIME = 0.5f;
    static constexpr float SCORE_DELAY = 1.25f;
    static constexpr float BOARD_TURN_TIME = 0.5f;
    static constexpr float INSPECT_INTERVAL = 0.5f;
    static constexpr float SEARCH_STEP = 0.075f;
    static constexpr int SEARCH_SPINS = 30;
    static constexpr int TRACKED_BATTLES = 5;
    static constexpr int FAVOR_STREAK = 2;
    static constexpr float MREC_LIST_Y = -233.0f;
    static constexpr float MREC_LAST_Y = 144.0f;
    static constexpr std::array<const char*, 25> BOT_NAME{
        "Mia",  "Lily", "Emma",  "Zoe",  "Ava",  "Ella", "Chloe", "Ruby",  "Luna",   "Nora",  "Ivy",  "Rosa",  "Lena",
        "Maya", "Sofi", "Clara", "Hana", "Nina", "Lucy", "Alice", "Daisy", "Stella", "Julie", "Anna", "Violet"};
    static constexpr const char* EVENT_SETUP = "Setup_battle_{0}";
    static constexpr const char* EVENT_START = "Start_battle_{0}_{1}";
    static constexpr const char* EVENT_FINISH = "Finish_battle_{0}_{1}";
    static constexpr const char* EVENT_FAVOR = "Favor_battle";
    static constexpr const char* RATING_POPUP = "rating_popup";
    static constexpr const char* NEW_BATTLE = "is_new_battle";

    void Fields(eng::FieldVisitor& v) override;

    // Buttons.
    void SelectTheme(int index);
    void ProgressBattle();
    void BacktrackStep();
    void OnPlayStory();
    void OnReplayBattle();

    // Steps.
    void SetupBattle();
    void LoadBattleTheme(const std::vector<int>& themeIndex);
    void RevealBgSelector();
    void ExtendBGRight();
    void ExtendBGLeft();
    void ResetBG();
    void ResetMaterial();
    void SetUpThemeRandomize();
    void InitBattle();

    // Scores.
    void GeneratePlayerScore();
    void GenerateBotScore();
    void ShowPlayerScore(int playerID);
    void ShowPlayerScoreNewBattle(int playerID);
    void ResetScoreBoard(bool isAnimate);
    void ResetScoreBoardNewBattle(bool isAnimate);

    // The score of one draw: min(base + r, 10) for the player (r from 0..2), the same with r
    // from -2..1 and never below 7 for the opponent.
    static int PlayerScoreFor(int baseScore, int r);
    static int BotScoreFor(int baseScore, int r);
    // One step of the name search from `index` with the draw r.
    static int NextNameIndex(int index, int r);
    // The rating request after a battle, once per installation.
    static void CheckRate();

    ModelController* CurrentModel() const { return _currentModel.get(); }
    const std::array<int, 3>& BotScore() const { return botScore_; }
    const std::array<int, 3>& PlayerScore() const { return playerScore_; }
    std::array<::BgSplit*, 2> BgSplits() const;
    ThemeDataSO* SelectedTheme() const;
    ThemeDataSO* LoadedTheme(int k) const { return k == 0 || k == 1 ? _loadedTheme[k].get() : nullptr; }
    ModelController* ModelGenerated(int k) const;
    int CurrentStep() const { return _currentStep; }
    int SelectedThemeIndex() const { return _selectedThemeIndex; }
    eng::Vector3 DollBattlePos() const { return DOLL_BATTLE_POS; }
    // The draw index of the doll template each half was made from, -1 before the draw.
    const std::array<int, 2>& TemplateIndex() const { return templateIndex_; }
    BookController* FashionBook() const { return _fashionBook.get(); }
    class MakeupKit* MakeupKit() const;
    ThemeRandomize* Randomize() const { return _themeRandomize.get(); }
    BattleUI* UI() const { return _battleUI.get(); }
    BattleResultUI* ResultUI() const { return _battleResultUI.get(); }
    BotOutfitController* BotOutfit() const { return _botOutfit.get(); }
    // True while the player may pick a half (both halves shown, no pick made yet).
    bool IsPicking() const { return picking_; }
    // The opponent's name is being searched (a pick was made).
    bool IsSearching() const { return search_.IsRunning(); }
    // The battle sequence runs (from InitBattle until the result panel opens).
    bool IsBattling() const { return battling_; }
    eng::Button* BtnMakeupNext() const { return _btnMakeupNext.get(); }
    eng::Button* BtnMakeupBack() const { return _btnMakeupBack.get(); }
    // The battle lines shown in this battle, by asset path, in order.
    const std::vector<std::string>& SpokenLines() const { return spokenLines_; }

    int RankBattle = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void BindControls();
    void ResetLight();
    void FadeLight(int index, float to);
    void CheckBattleConsecutive();
    void SetupBg(int index);
    void LoadData();
    void InitMakeup();
    void HideMakeup(std::function<void()> followUp);
    eng::Routine HideMakeupRoutine(std::function<void()> followUp);
    void KillBattleTweens();
    void ShowBattleResult();
    void ShowDialogContent(bool isPlayer);
    void InspectItem(ItemWearable* item, int type);
    void SetWornItemsTouchable(bool isTouchable);
    std::shared_ptr<ThemeDataSO> LoadTheme(int index, int avoid);
    void RevealBoard(ScoreBoard& board, int score, float delay, int playerID);
    void HideBoards(std::vector<ScoreBoard>& boards, bool isAnimate);
    void SetupFrame(bool isNew);
    bool DialogPlaying() const;
    ModelController* BotModel() const;

    eng::Routine PickTutorial();
    eng::Routine LeaveWhenShown();
    eng::Routine GenerateBotName();
    eng::Routine InspectItems(std::vector<ItemWearable*> items);
    eng::Routine BattleSequence();
    eng::Routine InspectPlayerItem();
    eng::Routine NewBattle();
    eng::Routine ResultSequence(int rank);

    eng::Ref<eng::Image> _selectedBg;
    std::array<eng::Ref<::BgSplit>, 2> _bgSplit;
    eng::Ref<ThemeRandomize> _themeRandomize;
    eng::Ref<BookController> _fashionBook;
    eng::Ref<class MakeupKit> _makeupKit;
    eng::Ref<BotOutfitController> _botOutfit;
    eng::Ref<BattleUI> _battleUI;
    eng::Ref<BattleResultUI> _battleResultUI;
    std::vector<ScoreBoard> _scoreBoard;
    std::vector<ScoreBoard> _scoreBoard_NewBattle;
    std::vector<std::shared_ptr<eng::Prefab>> _listModel;
    eng::Ref<eng::GameObject> _botNameUI;
    std::array<eng::Ref<eng::Text>, 2> _playerName;
    eng::Ref<eng::GameObject> _textSelectColor;
    eng::Ref<eng::GameObject> _textFindOpponent;
    PreviewTheme _previewTheme;
    std::vector<eng::Ref<eng::CanvasGroup>> _light;
    eng::Ref<TutorialHand> _tutHand;
    std::shared_ptr<eng::Material> _materialLeft;
    std::shared_ptr<eng::Material> _materialRight;
    eng::Ref<eng::GameObject> _frameBattle;
    eng::Ref<eng::GameObject> _newFrameBattle;
    eng::Ref<eng::Image> _bg;
    std::vector<eng::Ref<eng::RectTransform>> _listMoveForMrec;
    eng::Ref<eng::Button> _btnMakeupNext;
    eng::Ref<eng::Button> _btnMakeupBack;

    std::array<std::shared_ptr<ThemeDataSO>, 2> _loadedTheme;
    int _selectedThemeIndex = 0;
    eng::Ref<ModelController> _currentModel;
    eng::Vector3 DOLL_BATTLE_POS{-9.5f, 0, 0};
    std::array<int, 3> botScore_{0, 0, 0};
    std::array<int, 3> playerScore_{0, 0, 0};
    std::array<eng::Ref<ModelController>, 2> _modelGenerated;
    int _currentStep = 0;

    std::array<int, 2> templateIndex_{-1, -1};
    bool picking_ = false;
    bool battling_ = false;
    bool leaving_ = false;
    bool startTracked_ = false;
    std::vector<std::string> spokenLines_;
    eng::RoutineHandle search_;
    eng::RoutineHandle hideMakeup_;
};
