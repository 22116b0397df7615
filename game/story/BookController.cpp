/*
 * Runs a two-page dress-up book whose pages are item sets. InitBookContent instantiates the sets,
 * LoadPage parents two of them to the page anchors, and ChangePage exchanges them behind a turning
 * leaf. Update sorts presses into item taps and swipes while interactable_ is up; the end of
 * ShowBook's tween raises that flag, and HideBook or a running turn lowers it. flipSerial_ ties a
 * landing to its own turn, so a landing that comes after the book was cleared or hidden does
 * nothing. The reaction bubble and the first-story tutorial hang off the same book.
 */
#include "game/story/BookController.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageEvent.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeSO.h"
#include "game/shell/CollectionDataSO.h"
#include "game/shell/TutorialHand.h"
#include "game/shell/UIManager.h"
#include "game/story/ChatBox.h"
#include "game/story/FlipMechanic.h"
#include "game/story/GameController.h"
#include "game/story/StoryData.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/SDKManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The remainder in C++ keeps the sign of the dividend, so count is added before the second one:
// Wrap(-2, 5) is (-2 + 5) % 5 = 3. A count of zero must be kept out by the caller.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

void BookController::Fields(eng::FieldVisitor& v) {
    v("_contents", _contents);
    v("_flipMechanic", _flipMechanic);
    v("_pageParent", _pageParent);
    v("_nameTag", _nameTag);
    v("_nameTagText", _nameTagText);
    v("_hand", _hand);
    v("_tutHand", _tutHand);
    v("_btnNext", _btnNext);
    v("_tutSwipe", _tutSwipe);
    v("_tutDrag", _tutDrag);
    v("_goal", _goal);
    v("_emoteData", _emoteData);
}

// ---- creation ---------------------------------------------------------------------------------

void BookController::Awake() {
    _cam = eng::Camera::main();
    if (!_cam) eng::Log::Error("TW Error: BookController found no main camera; touches will find no item");
    if (!_hand) {
        // A book dropped into a scene without its hand wired takes the scene's hand.
        _hand = eng::FindObjectOfType<HandController>(true);
        if (!_hand) eng::Log::Error("TW Error: BookController has no hand");
    }
    _listSet.clear();
    // Touches stay ignored until ShowBook's tween has finished.
    interactable_ = false;
    ShowObject(_tutSwipe, false);
    EnableGoal(false);
    // The listener is bound to this object, so OnDestroy has to take it off again.
    LanguageEvent::StartListening<&BookController::SetNameTagLabels>(Localization::CHANGE_LANG, this);
}

void BookController::OnDestroy() {
    LanguageEvent::StopListening<&BookController::SetNameTagLabels>(Localization::CHANGE_LANG, this);
    eng::Tweening::Kill(transform());
    for (const auto& tag : _nameTag)
        if (eng::Transform* t = tag.get()) eng::Tweening::Kill(t);
    if (TutorialHand* tut = _tutHand.get()) eng::Tweening::Kill(tut->transform());
}

// ---- filling ----------------------------------------------------------------------------------

void BookController::InitBookContent(const std::vector<std::shared_ptr<eng::Prefab>>& orgSet, bool isShow,
                                     bool isBattle) {
    // A book being filled must be live: its pages render as they are made.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // The lowered position comes first because ShowBook tweens from wherever the book stands.
    transform()->SetPosition(ORG_POSITION);
    if (isShow) ShowBook(false);

    ClearSets();

    std::vector<std::shared_ptr<eng::Prefab>> sources = orgSet;
    // Chosen extra sets go behind the given ones, so they are the last pages unless the battle
    // shuffles the list.
    for (auto& extra : CollectionDataSO::ChosenItemSets()) sources.push_back(std::move(extra));

    eng::Transform* contents = _contents.get();
    if (!contents) {
        eng::Log::Error("TW Error: BookController has no contents; the book stays empty");
        CheckEnableContinue(0);
        return;
    }
    for (const auto& source : sources) {
        if (!source) {
            eng::Log::Error("TW Error: BookController was given an empty item set");
            continue;
        }
        eng::GameObject* go = eng::Instantiate(source, contents);
        if (!go) continue;  // the loader has said why
        ItemSets* set = go->GetComponent<ItemSets>();
        if (!set) {
            eng::Log::Error("TW Error: {} is not an item set; left out of the book", source->file());
            eng::Destroy(go);
            continue;
        }
        go->SetName(source->root().value("name", source->defaultName()));
        // Counts accepted sets only, so a source that was skipped leaves no gap in the row.
        const float index = static_cast<float>(_listSet.size());
        go->transform()->SetLocalPosition({SET_SPACING * index, 0.0f, 0.0f});
        // Keeps the camera size as authored, before FitPageCamera overwrites it. Every later fit
        // starts from this record; starting from the camera's current value would multiply the
        // scale in again each time.
        if (eng::Camera* cam = set->SetCamera()) pageCameraSize_.emplace_back(set, cam->orthographicSize());
        FitPageCamera(set);
        set->SetPictureSize(PictureSize(set));
        set->InitSet();
        _listSet.emplace_back(set);
    }

    // The shuffle changes page order only. Camera sizes are looked up by owner rather than by
    // index, so they still match afterwards.
    if (isBattle) Utils::Shuffle(_listSet);
    if (_listSet.size() < 2)
        eng::Log::Error("TW Error: BookController needs two item sets for its pages; it has {}", _listSet.size());

    // Both pages load before ReleaseHiddenPictures and SetNameTagLabels, which read _currentPage.
    // With a single set, index 1 is out of range and the right page stays empty.
    LoadPage(0);
    LoadPage(1);
    ReleaseHiddenPictures();
    for (const auto& tag : _nameTag) {
        if (eng::Transform* t = tag.get()) {
            // A refill can come while a tag is still turned away by TurnNameTags, so its tween is
            // stopped and the tag set straight.
            eng::Tweening::Kill(t);
            t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        }
    }
    SetNameTagLabels();
    CheckEnableContinue(0);
}

void BookController::ClearSets() {
    ++flipSerial_;  // a turn still in the air lands on nothing
    if (isTurning_)
        if (class FlipMechanic* flip = _flipMechanic.get()) flip->gameObject()->SetActive(false);
    isTurning_ = false;
    // Sets on the pages hang under the page anchors, not under _contents, so the child loop below
    // would miss them.
    for (auto& page : _currentPage) {
        if (ItemSets* set = page.get()) eng::Destroy(set->gameObject());
        page.reset();
    }
    _currentPageIndex = {0, 1};
    if (eng::Transform* contents = _contents.get()) {
        // Counting down keeps the remaining indexes valid whether or not a destroyed child leaves
        // the list at once.
        for (int i = contents->childCount() - 1; i >= 0; --i) eng::Destroy(contents->GetChild(i)->gameObject());
    }
    _listSet.clear();
    pageCameraSize_.clear();
    _isDrag = false;
}

// Puts the set named by _currentPageIndex[p] on page p and sends the previous one back to
// _contents. The page reference is cleared before the early returns, so a bad index, a destroyed
// set or an unwired anchor leaves the page empty instead of pointing at the old set.
void BookController::LoadPage(int p) {
    const int other = 1 - p;
    if (ItemSets* old = _currentPage[p].get()) {
        // With few sets the page's set may have moved to the other page already; it stays there.
        if (old != _currentPage[other].get()) {
            old->transform()->SetParent(_contents.get(), false);
            old->DiscardSet();
            FitPageCamera(old);
        }
    }
    _currentPage[p].reset();
    const int index = _currentPageIndex[p];
    if (index < 0 || index >= static_cast<int>(_listSet.size())) return;
    ItemSets* set = _listSet[index].get();
    eng::Transform* anchor = _pageParent[p].get();
    if (!set) return;
    if (!anchor) {
        eng::Log::Error("TW Error: BookController has no anchor for page {}", p);
        return;
    }
    set->transform()->SetParent(anchor, false);
    // Clears the offset the set was given in the row, so that it sits exactly on the anchor.
    set->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The new parent may have another scale, so the camera is fitted after the move, as it is for
    // a set going back to _contents.
    FitPageCamera(set);
    _currentPage[p] = set;
}

// An orthographic size is in world units and does not follow the transform's scale, so it is set
// again whenever the parent changes: a recorded size of 5 under a scale of 0.5 becomes 2.5. A zero
// scale leaves the camera alone, and so does a set with no recorded size.
void BookController::FitPageCamera(ItemSets* set) {
    eng::Camera* cam = set ? set->SetCamera() : nullptr;
    if (!cam) return;
    for (const auto& [owner, size] : pageCameraSize_) {
        if (owner.get() != set) continue;
        const float scale = std::abs(set->transform()->lossyScale().y);
        if (scale > 0.0f) cam->SetOrthographicSize(size * scale);
        return;
    }
}

PagePicture BookController::PictureSize(const ItemSets* set) const {
    const eng::Transform* anchor = _pageParent[1].get();
    for (const auto& [owner, size] : pageCameraSize_) {
        if (owner.get() != set || !anchor) continue;
        // An orthographic size is half the view height, hence the factor 2: size 5 under an anchor
        // scale of 0.5 covers 5 world units. The right page's anchor is used for both pages
        // because the set may still be lying in _contents when it is measured.
        return PagePicture::SizeFor(2.0f * size * std::abs(anchor->lossyScale().y), anchor->position(),
                                    ItemSets::TEXTURE_WIDTH, ItemSets::TEXTURE_HEIGHT);
    }
    return {ItemSets::TEXTURE_WIDTH, ItemSets::TEXTURE_HEIGHT};
}

// Works from _currentPage, so it belongs after the pages are loaded. In a turn it waits for the
// landing, since until then the leaf still shows the picture of a set that has left its page.
void BookController::ReleaseHiddenPictures() {
    for (const eng::Ref<ItemSets>& ref : _listSet) {
        ItemSets* set = ref.get();
        if (set && set != _currentPage[0].get() && set != _currentPage[1].get()) set->ReleaseTexture();
    }
}

// Writes the labels at once, without turning the tags. It is also the language-change listener,
// and it blanks the label of an empty page.
void BookController::SetNameTagLabels() {
    for (int p = 0; p < 2; ++p) {
        eng::Text* label = _nameTagText[p].get();
        if (!label) continue;
        const ItemSets* set = _currentPage[p].get();
        label->SetText(set ? set->GetCatalogName() : std::string());
    }
}

// ---- showing and hiding -----------------------------------------------------------------------

void BookController::ShowBook(bool isBackTrack) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    _isDrag = false;
    if (UIManager* ui = UIManager::Instance()) ui->EnableSetting(true);
    if (HandController* hand = _hand.get()) hand->EnableHand();
    // A HideBook tween left running would lower the book again and deactivate it at the end.
    eng::Tweening::Kill(transform());
    eng::TweenMoveY(transform(), SHOW_Y, Configs::TRANSITION_TIME)
        .SetEase(eng::Ease::InOutSine)
        .SetDelay(SHOW_DELAY)
        .OnComplete([self = eng::Ref<BookController>(this), isBackTrack] {
            BookController* book = self.get();
            if (!book) return;
            book->EnableGoal(true);
            book->interactable_ = true;
            // Both flags go up before the tutorial call: its first stage requires interactable_
            // and then switches _isEnableFlip off again. Raising the flip flag afterwards would
            // allow swipes during the tap lesson.
            book->_isEnableFlip = true;
            book->TriggerTutorialStage(false);
            if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
            // On a way back the continue control is shown without counting items.
            if (eng::CanvasGroup* btn = isBackTrack ? book->_btnNext.get() : nullptr)
                btn->gameObject()->SetActive(true);
        });
}

void BookController::HideBook() {
    interactable_ = false;
    _isEnableFlip = false;
    // Also stops a ShowBook tween that has not finished, whose completion would make the lowered
    // book interactable again.
    eng::Tweening::Kill(transform());
    if (ChatBox* box = _chatBox.get()) eng::Destroy(box->gameObject());
    _chatBox.reset();
    if (isTurning_) {
        // The leaf cannot land on a lowered book: open the pages it was turning to.
        ++flipSerial_;
        isTurning_ = false;
        // _currentPageIndex moved on when the turn began, so loading both pages now gives the same
        // result as the landing would have.
        LoadPage(0);
        LoadPage(1);
        if (class FlipMechanic* flip = _flipMechanic.get()) flip->gameObject()->SetActive(false);
    }
    eng::TweenMoveY(transform(), ORG_POSITION.y, Configs::TRANSITION_TIME)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([self = eng::Ref<BookController>(this)] {
            if (BookController* book = self.get()) book->gameObject()->SetActive(false);
        });
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(false);
    StopTutorial();
    HideTutHand();
    EnableGoal(false);
}

void BookController::EnableGoal(bool isEnable) {
    UIManager* ui = UIManager::Instance();
    // Hiding needs no story, so it is settled before the lookup below, which can throw.
    if (!isEnable) {
        if (ui) ui->SetActiveTag(false);
        return;
    }
    // The battle has no story controller, and the first frames may have no story yet.
    try {
        GameController* flow = GameController::Instance();
        StoryData* story = flow ? flow->CurrentStory() : nullptr;
        if (!ui || !story) return;
        ui->SetDataTag(story->IconGoal(), story->GetTextGoal());
        ui->SetActiveTag(true);
    } catch (const std::exception& e) {
        eng::Log::Info("The story goal is not shown: {}", e.what());
    }
}

// ---- continue control -------------------------------------------------------------------------

void BookController::CheckEnableContinue(int count) {
    eng::CanvasGroup* btn = _btnNext.get();
    if (!btn) {
        eng::Log::Error("TW Error: BookController has no continue control");
        return;
    }
    // Sets the state both ways: a count that falls back under ITEM_REQUIRED hides the control
    // again.
    btn->gameObject()->SetActive(count >= ITEM_REQUIRED);
}

eng::Button* BookController::ContinueButton() const {
    const eng::CanvasGroup* btn = _btnNext.get();
    return btn ? btn->gameObject()->GetComponent<eng::Button>() : nullptr;
}

bool BookController::IsContinueShown() const {
    const eng::CanvasGroup* btn = _btnNext.get();
    // Reads the control's own flag, so it can be true while the book around it is inactive.
    return btn && btn->gameObject()->activeSelf();
}

bool BookController::IsContinueInteractable() const {
    const eng::CanvasGroup* btn = _btnNext.get();
    return btn && btn->interactable();
}

// ---- touches ----------------------------------------------------------------------------------

bool BookController::IsTouchBlocked() {
    const UIManager* ui = UIManager::Instance();
    return (ui && ui->IsShowPopup) || Utils::IsOverUI();
}

void BookController::Update() {
    if (!interactable_) return;
    HandController* hand = _hand.get();

    if (eng::Input::GetMouseButtonDown(0) && !IsTouchBlocked() && !TallowindSDK::MediationManager::IsShowingAds()) {
        _lastTouchPos = eng::Input::mousePosition();
        // The press counts as a possible swipe first; OnClickItem takes that back when the press
        // lands on an item it handles.
        _isDrag = true;
        ItemWearable* item = DetectItem();
        if (item && item->gameObject()->activeInHierarchy()) OnClickItem(item);
    }

    // Checked while the finger is still down, so the leaf turns as soon as the threshold is passed
    // and not at the release.
    if (_isDrag) CheckDrag();

    if (eng::Input::GetMouseButtonUp(0)) {
        if (IsTouchBlocked()) return;
        ItemWearable* item = DetectItem();
        // A release away from the held item, while the hand does not allow a drop, gives the pick
        // up. That comes before CheckDrag because ChangePage refuses to turn while an item is
        // held. A plain swipe with an empty hand takes this path too.
        if (hand && (!item || item != hand->ItemHold()) && !hand->IsEnableDrop()) {
            hand->CancelPick();
            CheckDrag();
        }
        _isDrag = false;
        TriggerTutorialStage(true);
    }

    if (eng::CanvasGroup* btn = _btnNext.get()) btn->SetInteractable(!hand || !hand->ItemHold());
}

ItemWearable* BookController::DetectItem() const {
    const eng::Camera* cam = _cam.get();
    if (!cam) return nullptr;
    eng::RaycastHit hit;
    // The sphere gives the finger some tolerance. Only the reported hit is examined, so if that
    // object has no ItemWearable the touch finds no item.
    if (!eng::Physics::SphereCast(cam->ScreenPointToRay(eng::Input::mousePosition()), TOUCH_RADIUS, hit))
        return nullptr;
    return hit.gameObject ? hit.gameObject->GetComponent<ItemWearable>() : nullptr;
}

void BookController::OnClickItem(ItemWearable* item) {
    HandController* hand = _hand.get();
    if (Utils::IsOverUI() || (hand && hand->ItemHold())) return;
    _isDrag = false;
    // Three outcomes: a locked item starts its unlock request, a free one goes to the hand, and
    // one already worn comes off the doll.
    if (!item->IsEquiped()) {
        if (item->IsLock()) {
            item->CheckUnlockCondition();
        } else if (hand) {
            hand->PickItem(item);
        }
    } else if (ModelController* model = hand ? hand->GetModel() : nullptr) {
        model->UnequipItem(item);
    } else {
        eng::Log::Error("TW Error: BookController found no doll to take {} off", item->gameObject()->name());
    }
    // Old hints are cleared before the stage is triggered, because the trigger may start new ones.
    // It also has to follow PickItem, since the tap stage advances only when the hand holds an
    // item.
    StopTutorial();
    HideTutHand();
    ShowObject(_tutSwipe, false);
    TriggerTutorialStage(false);
}

void BookController::CheckDrag() {
    // Only a press still tracked as a swipe turns a leaf: a tap on an item has ended the tracking.
    if (!_isDrag || IsTouchBlocked() || !interactable_) return;
    const eng::Vector3 pointer = eng::Input::mousePosition();
    const float dx = pointer.x - _lastTouchPos.x, dy = pointer.y - _lastTouchPos.y;
    // Length is measured over both axes, but x alone gives the direction: a press at x = 600
    // dragged to x = 400 is a leftward swipe and asks for the next pages.
    if (std::sqrt(dx * dx + dy * dy) <= DRAG_THRESHOLD || !_isEnableFlip) return;
    // Ends the tracking, so one press turns at most one leaf.
    _isDrag = false;
    ChangePage(pointer.x < _lastTouchPos.x);
}

// ---- turning a leaf ---------------------------------------------------------------------------

void BookController::ChangePage(bool isNext) {
    class FlipMechanic* flip = _flipMechanic.get();
    const HandController* hand = _hand.get();
    if (!interactable_ || (flip && flip->IsFlipping) || (hand && hand->ItemHold())) return;
    const int count = static_cast<int>(_listSet.size());
    if (count < 2) return;

    if (auto* ads = TallowindSDK::MediationManager::Instance()) ads->ShowInterstitials(false, {}, true);

    // Stays down until land() runs, which keeps taps and further swipes out during the turn.
    interactable_ = false;
    const std::array<int, 2> old = _currentPageIndex;
    const int step = isNext ? PAGE_STEP : -PAGE_STEP;
    // The indexes run round the list. If PAGE_STEP is 2, five sets go from {0, 1} forward to {2,
    // 3} and then {4, 0}, and backward from {0, 1} to {3, 4}.
    for (int p = 0; p < 2; ++p) _currentPageIndex[p] = Wrap(old[p] + step, count);

    // Taken before any LoadPage call, which replaces the entries of _currentPage.
    ItemSets* oldRight = _currentPage[1].get();
    ItemSets* oldLeft = _currentPage[0].get();
    ItemSets* newLeft = _listSet[_currentPageIndex[0]].get();
    ItemSets* newRight = _listSet[_currentPageIndex[1]].get();
    // The leaf shows each face as its page looks now.
    for (ItemSets* face : {isNext ? oldRight : newRight, isNext ? newLeft : oldLeft}) {
        if (!face) continue;
        face->SetPictureSize(PictureSize(face));
        // A set that was off the pages had its texture released, and one on a page may have
        // changed since its last picture, so both faces are rendered anew before the leaf receives
        // them.
        face->UpdateTexture();
    }

    const int serial = ++flipSerial_;
    isTurning_ = true;
    // Going forward, the leaf lifts off the right page and comes down on the left. The new right
    // page is uncovered at once and loads now; the left one, page 0, keeps its old set until the
    // leaf covers it. Going back mirrors this.
    const int landing = isNext ? 0 : 1;
    auto land = [self = eng::Ref<BookController>(this), serial, landing] {
        BookController* book = self.get();
        // If this turn took serial 7 and HideBook or ClearSets has since made it 8, the pages are
        // no longer this turn's to change.
        if (!book || book->flipSerial_ != serial) return;
        book->isTurning_ = false;
        book->LoadPage(landing);
        book->ReleaseHiddenPictures();
        book->interactable_ = true;
    };
    if (flip) {
        flip->gameObject()->SetActive(true);
        ItemSets* face0 = isNext ? oldRight : newRight;
        ItemSets* face1 = isNext ? newLeft : oldLeft;
        flip->SetTexture(0, face0 ? face0->Texture() : nullptr);
        flip->SetTexture(1, face1 ? face1->Texture() : nullptr);
        // Follows the texture hand-over because LoadPage discards the outgoing set, whose last
        // look the leaf has to show.
        LoadPage(1 - landing);
        flip->DoFlip(isNext, land);
    } else {
        eng::Log::Error("TW Error: BookController has no page-turn effect; the pages change at once");
        LoadPage(1 - landing);
        // Runs inside this call, so the book is interactable again before the tags start to turn.
        land();
    }

    TurnNameTags();
    // Once the stage is past TUT_DRAG, this clears the swipe hint, which the turn has made
    // needless.
    TriggerTutorialStage(false);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::FLIP, 1.0f);
    TallowindSDK::SDKManager::AddTrackingEventOnce(TallowindSDK::SDKManager::Events::STEP_FLIP_PAGE);
}

void BookController::TurnNameTags() {
    for (int p = 0; p < 2; ++p) {
        eng::Transform* tag = _nameTag[p].get();
        // Goes by the new index and not by _currentPage, because the landing page still holds its
        // old set at this moment.
        const int index = _currentPageIndex[p];
        const ItemSets* set = index < static_cast<int>(_listSet.size()) ? _listSet[index].get() : nullptr;
        std::string label = set ? set->GetCatalogName() : std::string();
        if (!tag) {
            if (eng::Text* text = _nameTagText[p].get()) text->SetText(std::move(label));
            continue;
        }
        // Keeps two rotations from pulling at one tag when turns follow closely.
        eng::Tweening::Kill(tag);
        // The label changes only when the tag has reached NAME_TAG_HIDDEN; the second tween then
        // turns it back with the new text.
        eng::TweenLocalRotate(tag, NAME_TAG_HIDDEN, NAME_TAG_TIME)
            .SetEase(eng::Ease::InOutSine)
            .OnComplete([self = eng::Ref<BookController>(this), tag = eng::Ref<eng::Transform>(tag), p,
                         label = std::move(label)] {
                BookController* book = self.get();
                eng::Transform* t = tag.get();
                if (!book || !t) return;
                if (eng::Text* text = book->_nameTagText[p].get()) text->SetText(label);
                eng::TweenLocalRotate(t, {0.0f, 0.0f, 0.0f}, NAME_TAG_TIME).SetEase(eng::Ease::OutSine);
            });
    }
}

// ---- reaction bubble --------------------------------------------------------------------------

bool BookController::IsEnableChatBox() const { return !_chatBox; }

void BookController::ShowChatBox() {
    // One bubble at a time; a new one has to wait until the reference is empty again.
    if (_chatBox) return;
    if (_emoteData.empty()) {
        eng::Log::Error("TW Error: BookController has no reaction lines");
        return;
    }
    ObjectsManager* factory = ObjectsManager::Instance();
    if (!factory) {
        eng::Log::Error("TW Error: ObjectsManager is null");
        return;
    }
    // Lines come in rotation: with three of them, 2 is followed by 0. The index advances before
    // the line is checked, so an empty line is passed over on the next call and cannot block the
    // rotation.
    _lastChatIndex = _lastChatIndex + 1 < static_cast<int>(_emoteData.size()) ? _lastChatIndex + 1 : 0;
    const LocalizeSO* line = _emoteData[static_cast<std::size_t>(_lastChatIndex)].get();
    const LocalizeInfo* info =
        line ? Localization::ForLanguage(line->GetLocalizeInfo(), UserData::LanguageId()) : nullptr;
    if (!info) {
        eng::Log::Error("TW Error: reaction line {} of the book is empty", _lastChatIndex);
        return;
    }
    ChatBox* box = factory->ShowCustomChatbox(transform()->position());
    if (!box) return;  // the factory has said why
    // Parented first, because PlaceChatBox works out a local scale against the book's own.
    box->transform()->SetParent(transform(), false);
    PlaceChatBox(*box);
    _chatBox = box;
    box->SetCustomData(info->TextData, info->AudioData);
}

void BookController::PlaceChatBox(ChatBox& box) const {
    // Beside the doll's head, or where the dressing doll's head is when the hand has no doll.
    const HandController* hand = _hand.get();
    const ModelController* doll = hand ? hand->GetModel() : nullptr;
    const eng::Transform* dollTransform = doll ? doll->transform() : nullptr;
    const eng::Vector3 origin = dollTransform ? dollTransform->position() : eng::Vector3{0.0f, 15.0f, 0.0f};
    const float dollScale = dollTransform ? std::abs(dollTransform->lossyScale().y) : Configs::MODEL_SCALE;
    // A doll standing right of x = 0.5 gets the bubble on its left, any other on its right. The
    // fallback origin at x = 0 therefore puts it on the right.
    const float side = origin.x > 0.5f ? -1.0f : 1.0f;
    eng::Vector3 centre = origin + eng::Vector3{side * CHAT_BOX_FROM_DOLL.x * dollScale,
                                                CHAT_BOX_FROM_DOLL.y * dollScale, CHAT_BOX_FROM_DOLL.z};
    if (const eng::Camera* cam = _cam.get()) {
        // The view's edges are taken at the bubble's own depth, since a perspective camera sees a
        // wider area further away.
        const float depth = centre.z - cam->transform()->position().z;
        const eng::Vector3 low = cam->ViewportToWorldPoint({0.0f, 0.0f, depth});
        const eng::Vector3 high = cam->ViewportToWorldPoint({1.0f, 1.0f, depth});
        const float hw = CHAT_BOX_HALF_WIDTH * CHAT_BOX_WORLD_SCALE + CHAT_BOX_VIEW_MARGIN;
        const float hh = CHAT_BOX_HALF_HEIGHT * CHAT_BOX_WORLD_SCALE + CHAT_BOX_VIEW_MARGIN;
        // Keeps the whole bubble in view: with edges at -10 and 10 and hw = 3, the centre stays
        // between -7 and 7. The size test comes first because std::clamp is undefined when its
        // lower bound exceeds its upper one.
        if (high.x - low.x > 2 * hw) centre.x = std::clamp(centre.x, low.x + hw, high.x - hw);
        if (high.y - low.y > 2 * hh) centre.y = std::clamp(centre.y, low.y + hh, high.y - hh);
    }
    box.transform()->SetPosition(centre);
    const float parentScale = std::abs(transform()->lossyScale().x);
    // Cancels the book's scale so the bubble has a constant world size: under a book scaled by 2
    // the local value is halved. The test avoids a division by zero.
    const float local = parentScale > 0.0f ? CHAT_BOX_WORLD_SCALE / parentScale : CHAT_BOX_WORLD_SCALE;
    box.transform()->SetLocalScale({local, local, local});
    // Its tail points at the doll: drawn pointing down and right, mirrored right of the doll.
    if (side > 0.0f) {
        box.FlipTail();
        if (eng::Transform* tail = box.transform()->Find("Tail")) {
            eng::Vector3 p = tail->localPosition();
            p.x = -p.x;
            tail->SetLocalPosition(p);
        }
    }
}

// ---- first-story tutorial ---------------------------------------------------------------------

void BookController::TriggerTutorialStage(bool isClick) {
    // A small state machine whose stage lives in UserData, not in the book. It is read once, so a
    // call advances one stage at most: an interactable book shows the tap hint, a held item the
    // drag hint, and a held item within the doll's range the swipe hint.
    if (GameManager::GetLevelConfigs() > TUT_STORY_ID) return;
    const int stage = UserData::BookTutStage();
    const HandController* hand = _hand.get();
    ItemWearable* held = hand ? hand->ItemHold() : nullptr;

    if (stage == TUT_NONE && interactable_) {
        UserData::BookTutStage(TUT_TAP);
        StopTutorial();
        // Swiping is locked through the tap and drag lessons and released when the swipe lesson
        // starts.
        _isEnableFlip = false;
        if (TutorialHand* tut = _tutHand.get()) {
            tut->SetupTutHand(TUT_TAP_POS);
            tut->FadeIn();
        }
        StartRoutine(TapHintLoop());
    } else if (stage == TUT_TAP && held) {
        UserData::BookTutStage(TUT_DRAG);
        StopTutorial();
        HideTutHand();
        ShowObject(_tutDrag, true);
        _isEnableFlip = false;
    } else if (stage == TUT_DRAG && held) {
        // held can only be set when hand is, so hand needs no test of its own here.
        const ModelController* model = hand->GetModel();
        if (!model || !model->CheckInEquiqRangeByY(hand->TouchPos(), false)) return;
        UserData::BookTutStage(TUT_SWIPE);
        StopTutorial();
        _isEnableFlip = true;
        ShowObject(_tutDrag, false);
        ShowObject(_tutSwipe, true);
        if (TutorialHand* tut = _tutHand.get()) {
            tut->SetupTutHand(TUT_SWIPE_FROM);
            tut->FadeIn();
        }
        // Started after StopTutorial, which would otherwise end this loop along with the old one.
        StartRoutine(SwipeHintLoop());
    } else if (stage > TUT_DRAG && !isClick) {
        StopTutorial();
        HideTutHand();
        ShowObject(_tutSwipe, false);
        ShowObject(_tutDrag, false);
    }
}

// Blinks the hand at the tap position until StopTutorial ends it. The caller has done the first
// fade-in, so the loop opens with a wait. The hand is looked up again after each wait because it
// may have been destroyed meanwhile.
eng::Routine BookController::TapHintLoop() {
    for (;;) {
        co_await eng::WaitForSeconds(TUT_WAIT);
        if (TutorialHand* tut = _tutHand.get()) tut->FadeOut(TUT_FADE_DELAY);
        co_await eng::WaitForSeconds(TUT_WAIT);
        TutorialHand* tut = _tutHand.get();
        if (!tut) co_return;
        tut->SetupTutHand(TUT_TAP_POS);
        tut->FadeIn();
    }
}

eng::Routine BookController::SwipeHintLoop() {
    for (;;) {
        co_await eng::WaitForSeconds(TUT_WAIT);
        if (TutorialHand* tut = _tutHand.get()) eng::TweenMove(tut->transform(), TUT_SWIPE_TO, TUT_SWIPE_TIME);
        co_await eng::WaitForSeconds(TUT_WAIT);
        if (TutorialHand* tut = _tutHand.get()) tut->FadeOut(TUT_FADE_DELAY);
        co_await eng::WaitForSeconds(TUT_WAIT);
        TutorialHand* tut = _tutHand.get();
        if (!tut) co_return;
        // The move must be over before the hand is put back at the start, or it would go on
        // pulling it to the end point.
        eng::Tweening::Kill(tut->transform());
        tut->SetupTutHand(TUT_SWIPE_FROM);
        tut->FadeIn();
    }
}

void BookController::StopTutorial() {
    // Ends every routine running on this component, so one added for another purpose would stop
    // here too. The hand stays visible; HideTutHand is the separate step for that.
    StopAllRoutines();
    if (TutorialHand* tut = _tutHand.get()) eng::Tweening::Kill(tut->transform());
}

void BookController::HideTutHand() {
    if (TutorialHand* tut = _tutHand.get()) tut->gameObject()->SetActive(false);
}

void BookController::ShowObject(const eng::Ref<eng::GameObject>& object, bool isShow) {
    // An unwired or destroyed object is passed over silently, so hints are optional in a scene.
    if (eng::GameObject* go = object.get()) go->SetActive(isShow);
}

// ---- views ------------------------------------------------------------------------------------

ItemSets* BookController::CurrentPage(int page) const {
    return page == 0 || page == 1 ? _currentPage[page].get() : nullptr;
}

ItemSets* BookController::SetAt(int index) const {
    // Follows page order, which in a battle is the shuffled one.
    return index >= 0 && index < static_cast<int>(_listSet.size()) ? _listSet[index].get() : nullptr;
}

std::string BookController::NameTagLabel(int page) const {
    if (page != 0 && page != 1) return {};
    const eng::Text* label = _nameTagText[page].get();
    // Returns the text on display, which during a turn is the old name until the tag has turned
    // away.
    return label ? label->text() : std::string();
}
