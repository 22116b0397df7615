#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

class ChatBox;

// One battle line, "BattleDialog/Player{n}" or "BattleDialog/Bot{n}": a text and a voice per
// language, indexed by language id, and who speaks it.
class BattleDialogSO : public eng::DataRecord {
    ENG_RECORD(BattleDialogSO)
public:
    static constexpr const char* PATH = "BattleDialog/";
    static constexpr int SET_COUNT = 10;
    static constexpr eng::Vector3 PLAYER_OFFSET{7.5f, 13.5f, 0};
    static constexpr eng::Vector3 BOT_OFFSET{-7.5f, 13.5f, 0};
    static constexpr float BUBBLE_SCALE = 4.0f;

    void Fields(eng::FieldVisitor& v) override {
        v("_textData", _textData);
        v("_audioClipData", _audioClipData);
        v("_isPlayer", _isPlayer);
    }

    // A bubble beside the speaking doll at its world position, filled with the current
    // language's line and voice when both exist. Returns the bubble, or null (logged).
    ChatBox* ShowCustomDialog(const eng::Vector3& modelPos);

    const std::vector<std::string>& TextData() const { return _textData; }
    const std::vector<std::shared_ptr<eng::AudioClip>>& AudioClipData() const { return _audioClipData; }
    bool IsPlayer() const { return _isPlayer; }

    // "BattleDialog/" + ("Player" or "Bot") + set.
    static std::string PathOf(bool isPlayer, int set);

private:
    std::vector<std::string> _textData;
    std::vector<std::shared_ptr<eng::AudioClip>> _audioClipData;
    bool _isPlayer = false;
};
