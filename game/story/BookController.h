#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/PagePicture.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Prefab;
class Text;
class Transform;
}  // namespace eng
class ChatBox;
class FlipMechanic;
class HandController;
class ItemSets;
class ItemWearable;
class LocalizeSO;
class TutorialHand;

// The story book: the wardrobe of the dressing stage (and of a battle). Two open pages each hold
// one item set; a tap sends the hand for an item or takes a worn one off, a swipe turns a leaf
// (two pages at a time, cyclically) with the page-turn effect. The book also shows the continue
// control once something is worn, a reaction bubble after some equips, and the first story's
// tutorial (tap, drag, swipe).
//
// How the story flow drives it:
//   - fill: InitBookContent(story->WearableSets(), isShow, false) (a battle passes its theme's
//     sets and isBattle true: the pages are shuffled); the chosen collections' pages follow;
//   - show / hide: ShowBook(isBackTrack) raises it after 1 s, HideBook() lowers and deactivates it;
//   - continue: ContinueButton()->onClick() is where ProgressStory (or the battle's equivalent)
//     is bound; the book only shows the control and gates its interactability;
//   - the doll reports its worn count through CheckEnableContinue and asks for the reaction bubble
//     (IsEnableChatBox / ShowChatBox) once the book is given to it with ModelController::SetupBook;
//   - TriggerTutorialStage(false) when the flow moves on (the first story's hints end).
class BookController : public eng::Behaviour {
    ENG_TYPE(BookController)
public:
    static constexpr float DRAG_THRESHOLD = 25.0f;       // screen pixels a press travels to turn a leaf
    static constexpr float TOUCH_THRESHOLD = 2.5f;       // kept with the book's tuning; every press taps
    static constexpr float HOLD_TIME_THRESHOLD = 0.04f;  // kept with the book's tuning; nothing reads it
    static constexpr eng::Vector3 ORG_POSITION{0.0f, -57.5f, 0.0f};
    static constexpr float SHOW_Y = -11.5f;
    static constexpr float SHOW_DELAY = 1.0f;
    static constexpr float TOUCH_RADIUS = 0.35f;
    static constexpr int ITEM_REQUIRED = 1;
    // Sets waiting in `_contents` sit this far apart along x: wider than a page, so no page camera
    // sees a neighbour.
    static constexpr float SET_SPACING = 30.0f;
    // A leaf turn moves this many pages.
    static constexpr int PAGE_STEP = 2;
    // Name plates turn edge-on, change their label and turn back.
    static constexpr float NAME_TAG_TIME = 0.5f;
    static constexpr eng::Vector3 NAME_TAG_HIDDEN{90.0f, 0.0f, 0.0f};
    // The reaction bubble stands beside the doll's head (its centre this far from the doll's
    // origin, in the doll's units: to the right of a doll in the middle, clear of the coin
    // counter; toward the middle for a doll on either side) at a world scale that makes its text
    // at least the interface's body size; it keeps this far inside the camera's view.
    static constexpr eng::Vector3 CHAT_BOX_FROM_DOLL{8.2f, 5.0f, -0.5f};
    static constexpr float CHAT_BOX_WORLD_SCALE = 3.0f;
    static constexpr float CHAT_BOX_VIEW_MARGIN = 0.5f;
    // Half the bubble's size at scale one (its panel picture).
    static constexpr float CHAT_BOX_HALF_WIDTH = 1.8f;
    static constexpr float CHAT_BOX_HALF_HEIGHT = 0.9f;

    // The first story's tutorial, stored in BookTutStage.
    static constexpr int TUT_NONE = 0;   // not started
    static constexpr int TUT_TAP = 1;    // tap hint running
    static constexpr int TUT_DRAG = 2;   // drag hint shown
    static constexpr int TUT_SWIPE = 3;  // swipe hint shown, and finished after it
    // The tutorial runs only in stories up to this id.
    static constexpr int TUT_STORY_ID = 1;
    static constexpr eng::Vector3 TUT_TAP_POS{7.12f, -10.37f, 0.0f};
    static constexpr eng::Vector3 TUT_SWIPE_FROM{3.0f, -8.0f, 0.0f};
    static constexpr eng::Vector3 TUT_SWIPE_TO{-4.0f, -8.0f, 0.0f};
    static constexpr float TUT_WAIT = 1.0f;
    static constexpr float TUT_FADE_DELAY = 0.5f;
    static constexpr float TUT_SWIPE_TIME = 1.0f;

    void Fields(eng::FieldVisitor& v) override;

    // Fills the book: the sets of `orgSet`, then the chosen collections' sets, each instantiated
    // once into `_contents`; pages 0 and 1 open on the first two (shuffled first for a battle).
    void InitBookContent(const std::vector<std::shared_ptr<eng::Prefab>>& orgSet, bool isShow, bool isBattle);
    // Raises the book after SHOW_DELAY; it takes touches once it is up. `isBackTrack` shows the
    // continue control on arrival (the doll is still dressed).
    void ShowBook(bool isBackTrack);
    // Lowers the book to ORG_POSITION and deactivates it there.
    void HideBook();
    // Shows the continue control when count >= ITEM_REQUIRED, else hides it.
    void CheckEnableContinue(int count);
    // True while no reaction bubble exists.
    bool IsEnableChatBox() const;
    // Shows the next reaction line in a bubble on the book; nothing while one is up.
    void ShowChatBox();
    // Moves the first story's tutorial on (isClick: called from a finger release).
    void TriggerTutorialStage(bool isClick);

    class FlipMechanic* FlipMechanic() const {
        return _flipMechanic.get();
    }
    bool Interactable() const { return interactable_; }

    // --- Read-only views for the flow, the battle and tests ---------------------------------
    // The continue control's button (on the `_btnNext` object), or null.
    eng::Button* ContinueButton() const;
    bool IsContinueShown() const;
    bool IsContinueInteractable() const;
    const std::array<int, 2>& CurrentPageIndex() const { return _currentPageIndex; }
    // The set on page 0 (left) or 1 (right), or null.
    ItemSets* CurrentPage(int page) const;
    int SetCount() const { return static_cast<int>(_listSet.size()); }
    // The book's set at list position `index`, or null.
    ItemSets* SetAt(int index) const;
    // The label of name plate 0 or 1 (empty without one).
    std::string NameTagLabel(int page) const;
    bool IsDrag() const { return _isDrag; }
    bool IsEnableFlip() const { return _isEnableFlip; }
    int LastChatIndex() const { return _lastChatIndex; }
    ChatBox* CurrentChatBox() const { return _chatBox.get(); }
    HandController* Hand() const { return _hand.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Puts the set of page `p` back into `_contents` and opens `_listSet[_currentPageIndex[p]]`
    // there.
    void LoadPage(int p);
    void EnableGoal(bool isEnable);
    ItemWearable* DetectItem() const;
    void OnClickItem(ItemWearable* item);
    void CheckDrag();
    void ChangePage(bool isNext);
    void TurnNameTags();
    void SetNameTagLabels();
    void PlaceChatBox(ChatBox& box) const;
    // The page camera of `set` sees exactly the page at the set's current scale.
    void FitPageCamera(ItemSets* set);
    // The size a set's picture is drawn at on the leaf: its page where the book shows it.
    PagePicture PictureSize(const ItemSets* set) const;
    // Only the two shown pages keep a picture between turns.
    void ReleaseHiddenPictures();
    void ClearSets();
    // Stops the hint loops and the pointer's tweens.
    void StopTutorial();
    void HideTutHand();
    void ShowObject(const eng::Ref<eng::GameObject>& object, bool isShow);
    // A popup is open or the pointer is over the interface.
    static bool IsTouchBlocked();
    eng::Routine TapHintLoop();
    eng::Routine SwipeHintLoop();

    eng::Ref<eng::Transform> _contents;
    eng::Ref<class FlipMechanic> _flipMechanic;
    std::array<eng::Ref<eng::Transform>, 2> _pageParent{};
    std::array<eng::Ref<eng::Transform>, 2> _nameTag{};
    std::array<eng::Ref<eng::Text>, 2> _nameTagText{};
    eng::Ref<HandController> _hand;
    eng::Ref<TutorialHand> _tutHand;
    eng::Ref<eng::CanvasGroup> _btnNext;
    eng::Ref<eng::GameObject> _tutSwipe;
    eng::Ref<eng::GameObject> _tutDrag;
    eng::Ref<eng::GameObject> _goal;
    eng::Ref<ChatBox> _chatBox;
    eng::Ref<eng::Camera> _cam;
    bool _isDrag = false;
    eng::Vector3 _lastTouchPos{0, 0, 0};
    std::vector<eng::Ref<ItemSets>> _listSet;
    std::array<int, 2> _currentPageIndex{0, 1};
    std::array<eng::Ref<ItemSets>, 2> _currentPage{};
    bool interactable_ = false;
    bool _isEnableFlip = true;
    int _lastChatIndex = -1;
    std::vector<std::shared_ptr<LocalizeSO>> _emoteData;

    // The authored orthographic size of each set's page camera (for a set at scale one).
    std::vector<std::pair<eng::Ref<ItemSets>, float>> pageCameraSize_;
    // Counts leaf turns; a turn's landing is ignored once the book was refilled or hidden.
    int flipSerial_ = 0;
    bool isTurning_ = false;
};
