/*
 * Turns one battle line record into a speech bubble beside the doll that speaks it: the speaker
 * decides the offset and the tail, the current language decides the text and voice.
 */
#include "game/battle/BattleDialogSO.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story/ChatBox.h"

std::string BattleDialogSO::PathOf(bool isPlayer, int set) {
    return std::string(PATH) + (isPlayer ? "Player" : "Bot") + std::to_string(set);
}

ChatBox* BattleDialogSO::ShowCustomDialog(const eng::Vector3& modelPos) {
    ObjectsManager* factory = ObjectsManager::Instance();
    if (!factory) {
        eng::Log::Error("TW Error: battle line {} has no effect factory to make its bubble", path());
        return nullptr;
    }
    ChatBox* bubble = factory->ShowCustomChatbox(modelPos + (_isPlayer ? PLAYER_OFFSET : BOT_OFFSET));
    if (!bubble) return nullptr;
    if (!_isPlayer) bubble->FlipTail();
    bubble->transform()->SetLocalScale({BUBBLE_SCALE, BUBBLE_SCALE, BUBBLE_SCALE});

    const int lang = UserData::LanguageId();
    // Both lists are checked because they are separate and may differ in length: with 3 texts and
    // 2 voices, language 2 fails. The caller then still gets the placed bubble, only without a
    // line set.
    const bool valid =
        lang >= 0 && lang < static_cast<int>(_textData.size()) && lang < static_cast<int>(_audioClipData.size());
    if (valid)
        bubble->SetCustomData(_textData[lang], _audioClipData[lang]);
    else
        eng::Log::Error("TW Error: battle line {} has no text and voice for language {}", path(), lang);
    return bubble;
}
