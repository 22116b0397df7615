#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"

#include <memory>
#include <vector>

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class GameManager;

// Everything the game sounds: the music track, short effects by SOUND_INDEX, the voice of a
// bubble or diary page, and the sound of a scripted prop. Effects check the sound setting when
// they are played; voices and prop sounds always play and are silenced by their volume, so code
// that waits on a voice waits just as long with sound off.
class SFXManager : public Singleton<SFXManager> {
    ENG_TYPE(SFXManager)
public:
    void Fields(eng::FieldVisitor& v) override;

    void PlaySound(Configs::SOUND_INDEX soundIndex, float volume = 1.0f);
    void PlayAudioData(std::shared_ptr<eng::AudioClip> clip, float volume = 1.0f);
    void PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
    void StopSFXAudio();

    void SetUpMusicBg(int index);
    void PlayMusic();

    void PlayDialog(std::shared_ptr<eng::AudioClip> clip);
    void StopDialog();
    bool IsDialogPlaying() const;

    void PlayScriptedAudio(std::shared_ptr<eng::AudioClip> clip);
    void StopScriptedAudio();

    void CheckAudio();
    void CheckPause();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine DelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
    // The clip of an effect id, or null (logged) when the list has none there.
    std::shared_ptr<eng::AudioClip> SoundClip(Configs::SOUND_INDEX soundIndex, const char* caller) const;
    std::shared_ptr<eng::AudioClip> StarClip() const;
    // The player, or null (logged) when it is not set.
    eng::AudioSource* Player(const eng::Ref<eng::AudioSource>& player, const char* name) const;

    std::vector<std::shared_ptr<eng::AudioClip>> _listBg;
    std::vector<std::shared_ptr<eng::AudioClip>> _listSound;
    std::vector<std::shared_ptr<eng::AudioClip>> _listStarSFX;
    eng::Ref<eng::AudioSource> _soundAudio;
    eng::Ref<eng::AudioSource> _musicAudio;
    eng::Ref<eng::AudioSource> _dialogAudio;
    eng::Ref<eng::AudioSource> _scriptedAudio;
    float _volume = 1.0f;

    eng::Ref<GameManager> audioChangeSource_;
    int audioChangeListener_ = 0;
};
