/*
 * Gathers the preference keys, shared numbers and enumerations that the game's classes use in
 * common, so that a key or a value is spelled in one place. The enumerations are scoped and nested
 * in the class, and after it each one is given its text names, which let content refer to values
 * by name. An enumeration and its name list form a pair and have to be edited together.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

// Preference-key names, shared constants and the game's enumerations.
class Configs {
public:
    // Preference keys.
    static constexpr const char* SELECTED_MODEL_INDEX = "SelectedModelIndex";
    // The key strings are what saved preferences are filed under: changing the text of one makes
    // values stored under the old text unreachable, while renaming the constant alone does no
    // harm.
    static constexpr const char* BOOK_TUT_STAGE = "BookTutStage";
    static constexpr const char* IS_TUT_BATTLE = "IsTutBattle";
    static constexpr const char* IS_TUT_MAKEUP = "IsTutMakeup";
    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* CURRENT_DIALOG_SET = "CurrentDialogSet";
    static constexpr const char* BATTLE_COUNT = "BattleCount";
    static constexpr const char* LAST_RATE_LEVEL = "LastRateLevel";
    static constexpr const char* IS_RATED = "IsRated";
    static constexpr const char* COIN = "Coin";
    static constexpr const char* IS_SOUND = "IsSound";
    static constexpr const char* IS_MUSIC = "IsMusic";
    static constexpr const char* IS_VIBRATE = "IsVibrate";
    static constexpr const char* IS_FIST_OPEN = "IsFirstOpen";
    static constexpr const char* IS_PLAYED = "IsPlayed";
    static constexpr const char* STORY_CONSECUTIVE = "StoryConsecutive";
    static constexpr const char* BATTLE_CONSECUTIVE = "BattleConsecutive";
    static constexpr const char* LAST_SCENE = "LastScene";
    static constexpr const char* TIME_DAILY_REWARD = "TimeDailyReward";
    static constexpr const char* DAILY_REWARD_COUNT = "DailyRewardCount";
    static constexpr const char* NOTIFY_NEW_COLLECTION = "NotifyNewCollection";
    static constexpr const char* COLLECTION_ITEM_DATA = "CollectionItemData";
    static constexpr const char* IS_RECEIVED_FIRST_REWARD = "IsReceivedFirstReward";
    static constexpr const char* PREFIX_DATA_UNLOCK = "Unlock_";
    static constexpr const char* CAPTURE_DOLL = "Unlock_";
    static constexpr const char* INDEX_UNLOCK_ROOM = "index_unlock";
    static constexpr const char* DOLL_IN_ROOM = "doll_in_room";
    static constexpr const char* COUNT_OF_DOLL = "countOfDoll";
    static constexpr const char* LEVEL_UNLOCK_NEXT_ROOM = "levelUnlockNextRoom";
    static constexpr const char* FIRST_SKIP = "first_skip";
    static inline const char* const LANGUAGE_ID = "languageId";
    static inline const char* const CHECK_LANGUAGE = "checkLanguage";
    static inline const char* const IS_FIRST_PLAY_HALLOWEEN = "isfirstplayHalloween";

    // Shared numbers.
    static constexpr int LAYER_MODEL = 3;
    // GameManager::StoryIdOfLevel wraps with this number, so it has to match the 11 entries of
    // GameManager::ListLevel. A larger number could index past the table: with 12, level 23 would
    // ask for entry 22 % 12 = 10, but level 24 for entry 11, one past the end.
    static constexpr int TOTAL_STORY = 11;
    static constexpr int LAYER_2D = 8;
    static constexpr int LAYER_3D_OVERLAY = 9;
    static constexpr int LAYER_UI = 5;
    static constexpr int LAYER_UI_OVERLAY = 11;
    static constexpr float TRANSITION_TIME = 0.75f;
    static constexpr float CAM_Z = -65.0f;
    // Equal to CAM_Z but separate from it: changing one leaves the other where it was.
    static constexpr float CAM_Z_DAILY = -65.0f;
    static constexpr float MODEL_SCALE = 1.2f;
    static constexpr float MODEL_SCALE_SELETED = 1.5f;
    static constexpr int TOTAL_REWARD = 14;
    // Unlike its neighbours this one is neither const nor constexpr, so it can change while the
    // game runs; the inline keyword makes all source files share the one variable.
    static inline int TIME_COUNTDOWN_BREAK = 3;

    // GameManager casts these to scene build indices (LOAD 0, MAIN 1, BATTLE 2), so their order
    // has to follow the build's scene list.
    enum class SCENE_INDEX { LOAD, MAIN, BATTLE };
    enum class SLIDE_DIRECTION { LEFT_TO_RIGHT, RIGHT_TO_LEFT, DOWN_TO_UP, UP_TO_DOWN };
    // Scoping lets COIN exist both here and in SOUND_INDEX, with values 2 and 4.
    enum class TYPE_LOCK { NONE, ADS, COIN };
    // Content uses these spellings, so TOLLET, PICUTRE or HOURSE cannot be respelled here and in
    // the name list without changing the content as well.
    enum class TYPE_ITEM_DOLL_HOUSE {
        BATH_TUB,
        TOLLET,
        FACE_TUB,
        MIRROR,
        WALL,
        BED,
        DESK,
        TEDDY,
        LIGHT,
        TABLE,
        SOFA,
        LAMP,
        PICUTRE,
        HOURSE,
        TOY,
        TENT,
        CARPET,
        CABINET,
        STOVE,
        FRIDGE,
        CHAIR,
        PLANT
    };
    enum class SETTING_BUTTON { MUSIC, SOUND, VIBRATE, LANGUAGE };
    enum class DAILY_BONUS_STATE { UNAVAILABLE, AVAILABLE, CLAIMED };
    // The face slots are ordered differently from MAKE_UP_TYPE: CHEEK is 3 here and 0 there, so
    // convert by name and not by casting the number.
    enum class SLOT_ID {
        HEAD,
        HAIR,
        EYES,
        CHEEK,
        LIPS,
        UPPER,
        JACKET,
        LOWER,
        SOCK,
        SHOE,
        HAND,
        PROP_CENTER,
        PROP_LEFT,
        PROP_RIGHT
    };
    enum class MAKE_UP_TYPE { CHEEK, LIPS, EYES };
    // Values run from BUTTON = 0 to REWARD_APPEAR = 27. Inserting one in the middle shifts the
    // number of each later sound, which matters wherever the number itself is used as an index.
    enum class SOUND_INDEX {
        BUTTON,
        FLIP,
        HAND_MOVE,
        ITEM_PICK_UP,
        COIN,
        SHAKE,
        STAR,
        DIP_BRUSH,
        BRUSHING,
        SPARKLE,
        CAMERA,
        SPIN,
        ENTER_BATTLE,
        SCORE_REVEAL,
        SCORE_NORMAL,
        SCORE_MEDIUM,
        SCORE_HIGH,
        STORY_UNLOCKED,
        CONFETI,
        SCORE_PARTICLE,
        LIPSTICK_OPEN,
        LIPSTICK_CLOSE,
        PAPER_TEAR,
        ITEM_INSPECT,
        PHOTO_PASTED,
        SPIN_COMPLETED,
        HAND_JIGGLE,
        REWARD_APPEAR
    };
    enum class LOCALIZE_TYPE { SELLECT, SCRIPTED_EVENT, STORY, EMOTE, BATTLE };
    // GameManager::EmitEvent switches over these; a value added without a case there ends in its
    // error branch.
    enum class EVEN_TYPE { WIN, RESET, COIN_CHANGED, AUDIO_CHANGED, REMOTE_FETCHED };
};

// Content names the values by their own spelling.
ENG_ENUM_NAMES(Configs::SCENE_INDEX, "LOAD", "MAIN", "BATTLE");
// Position is what ties a text to its value in these lists: the first string belongs to the first
// enumerator, and so on.
ENG_ENUM_NAMES(Configs::SLIDE_DIRECTION, "LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "DOWN_TO_UP", "UP_TO_DOWN");
ENG_ENUM_NAMES(Configs::TYPE_LOCK, "NONE", "ADS", "COIN");
// 22 strings for 22 enumerators; a missing or swapped one would put later values under the wrong
// name.
ENG_ENUM_NAMES(Configs::TYPE_ITEM_DOLL_HOUSE, "BATH_TUB", "TOLLET", "FACE_TUB", "MIRROR", "WALL", "BED", "DESK",
               "TEDDY", "LIGHT", "TABLE", "SOFA", "LAMP", "PICUTRE", "HOURSE", "TOY", "TENT", "CARPET", "CABINET",
               "STOVE", "FRIDGE", "CHAIR", "PLANT");
ENG_ENUM_NAMES(Configs::SETTING_BUTTON, "MUSIC", "SOUND", "VIBRATE", "LANGUAGE");
ENG_ENUM_NAMES(Configs::DAILY_BONUS_STATE, "UNAVAILABLE", "AVAILABLE", "CLAIMED");
ENG_ENUM_NAMES(Configs::SLOT_ID, "HEAD", "HAIR", "EYES", "CHEEK", "LIPS", "UPPER", "JACKET", "LOWER", "SOCK", "SHOE",
               "HAND", "PROP_CENTER", "PROP_LEFT", "PROP_RIGHT");
ENG_ENUM_NAMES(Configs::MAKE_UP_TYPE, "CHEEK", "LIPS", "EYES");
// 28 strings, in the order of the enumeration.
ENG_ENUM_NAMES(Configs::SOUND_INDEX, "BUTTON", "FLIP", "HAND_MOVE", "ITEM_PICK_UP", "COIN", "SHAKE", "STAR",
               "DIP_BRUSH", "BRUSHING", "SPARKLE", "CAMERA", "SPIN", "ENTER_BATTLE", "SCORE_REVEAL", "SCORE_NORMAL",
               "SCORE_MEDIUM", "SCORE_HIGH", "STORY_UNLOCKED", "CONFETI", "SCORE_PARTICLE", "LIPSTICK_OPEN",
               "LIPSTICK_CLOSE", "PAPER_TEAR", "ITEM_INSPECT", "PHOTO_PASTED", "SPIN_COMPLETED", "HAND_JIGGLE",
               "REWARD_APPEAR");
ENG_ENUM_NAMES(Configs::LOCALIZE_TYPE, "SELLECT", "SCRIPTED_EVENT", "STORY", "EMOTE", "BATTLE");
ENG_ENUM_NAMES(Configs::EVEN_TYPE, "WIN", "RESET", "COIN_CHANGED", "AUDIO_CHANGED", "REMOTE_FETCHED");
