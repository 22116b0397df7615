/*
 * Routes sounds to four players: effects, music, dialog and scripted props. Effects are picked
 * from lists by index and dropped when sound is off, while dialog and prop clips come from the
 * caller and have their volume set by CheckAudio. Start subscribes CheckAudio to the game
 * manager's audio event and OnDestroy takes it off again. The music setting is read only in
 * PlayMusic, so a change to it takes effect at the next call. A missing player or clip is logged
 * and does not stop the game.
 */
#include "game/core/SFXManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

void SFXManager::Fields(eng::FieldVisitor& v) {
    v("_listBg", _listBg);
    v("_listSound", _listSound);
    v("_listStarSFX", _listStarSFX);
    v("_soundAudio", _soundAudio);
    v("_musicAudio", _musicAudio);
    v("_dialogAudio", _dialogAudio);
    v("_scriptedAudio", _scriptedAudio);
    v("_volume", _volume);
}

// Replaces the base step, so the instance is not cached here; the first Instance() call finds it.
void SFXManager::Awake() { SetValid(true); }

void SFXManager::Start() {
    if (GameManager* gameManager = GameManager::Instance()) {
        // GameManager outlives this scene; the handle keeps a late event off a destroyed manager.
        eng::Ref<SFXManager> self(this);
        // Remembered so that OnDestroy removes the listener from the same object it was added to,
        // without a new search.
        audioChangeSource_ = gameManager;
        audioChangeListener_ = gameManager->OnAudioChange.AddListener([self] {
            if (self) self->CheckAudio();
        });
    } else {
        eng::Log::Error("TW Error: SFXManager found no GameManager; later sound toggles will not reach the voices");
    }
    // Run once straight away, with or without a game manager, so the voices start at the volume
    // the saved setting asks for.
    CheckAudio();
}

void SFXManager::OnDestroy() {
    // The handle is empty if the game manager was never found or has already gone; then there is
    // nothing to unsubscribe from.
    if (GameManager* gameManager = audioChangeSource_.get()) {
        gameManager->OnAudioChange.RemoveListener(audioChangeListener_);
    }
    audioChangeSource_.reset();
    audioChangeListener_ = 0;
    // The base step marks the class invalid and stops the routines, which ends delayed sounds
    // still waiting.
    Singleton<SFXManager>::OnDestroy();
}

eng::AudioSource* SFXManager::Player(const eng::Ref<eng::AudioSource>& player, const char* name) const {
    eng::AudioSource* source = player.get();
    if (!source) eng::Log::Error("TW Error: SFXManager has no {} player", name);
    return source;
}

std::shared_ptr<eng::AudioClip> SFXManager::SoundClip(Configs::SOUND_INDEX soundIndex, const char* caller) const {
    const int index = static_cast<int>(soundIndex);
    // The id is used directly as a list position, so the order of _listSound must match
    // SOUND_INDEX. An id of 5 needs at least six entries.
    if (index < 0 || index >= static_cast<int>(_listSound.size())) {
        eng::Log::Error("TW Error: {}: no sound {} in a list of {}", caller, index, _listSound.size());
        return nullptr;
    }
    if (!_listSound[static_cast<std::size_t>(index)]) {
        eng::Log::Error("TW Error: {}: sound {} has no clip", caller, index);
        return nullptr;
    }
    return _listSound[static_cast<std::size_t>(index)];
}

std::shared_ptr<eng::AudioClip> SFXManager::StarClip() const {
    if (_listStarSFX.empty()) {
        eng::Log::Error("TW Error: PlaySound: no star variants; playing the plain star sound");
        return SoundClip(Configs::SOUND_INDEX::STAR, "PlaySound");
    }
    // The upper bound is exclusive: three variants give 0, 1 or 2, each a valid position.
    const int pick = eng::Random::Range(0, static_cast<int>(_listStarSFX.size()));
    std::shared_ptr<eng::AudioClip> clip = _listStarSFX[static_cast<std::size_t>(pick)];
    // An empty variant is not replaced by another one; the caller gets null and plays nothing.
    if (!clip) eng::Log::Error("TW Error: PlaySound: star variant {} has no clip", pick);
    return clip;
}

void SFXManager::PlaySound(Configs::SOUND_INDEX soundIndex, float volume) {
    if (!UserData::IsSound()) return;
    std::shared_ptr<eng::AudioClip> clip =
        soundIndex == Configs::SOUND_INDEX::STAR ? StarClip() : SoundClip(soundIndex, "PlaySound");
    if (!clip) return;
    if (eng::AudioSource* player = Player(_soundAudio, "sound")) player->PlayOneShot(std::move(clip), volume);
}

void SFXManager::PlayAudioData(std::shared_ptr<eng::AudioClip> clip, float volume) {
    if (!UserData::IsSound()) return;
    if (!clip) {
        eng::Log::Error("TW Error: PlayAudioData: no clip");
        return;
    }
    if (eng::AudioSource* player = Player(_soundAudio, "sound")) player->PlayOneShot(std::move(clip), volume);
}

void SFXManager::PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    if (!UserData::IsSound()) return;
    StartRoutine(DelayedSound(soundIndex, delay));
}

eng::Routine SFXManager::DelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    // The clip is looked up after the wait, so a bad id is logged when the sound is due, not when
    // it was asked for.
    co_await eng::WaitForSeconds(delay);
    // The setting was checked when the sound was asked for; it is not checked again.
    std::shared_ptr<eng::AudioClip> clip = SoundClip(soundIndex, "PlayDelayedSound");
    if (!clip) co_return;
    if (eng::AudioSource* player = Player(_soundAudio, "sound")) player->PlayOneShot(std::move(clip), 1.0f);
}

void SFXManager::StopSFXAudio() {
    if (eng::AudioSource* player = Player(_soundAudio, "sound")) player->Stop();
}

void SFXManager::SetUpMusicBg(int index) {
    if (index < 0 || index >= static_cast<int>(_listBg.size())) {
        eng::Log::Error("TW Error: SetUpMusicBg: no music track {} in a list of {}; the music stays as it is", index,
                        _listBg.size());
        return;
    }
    const std::shared_ptr<eng::AudioClip>& track = _listBg[static_cast<std::size_t>(index)];
    if (!track) eng::Log::Error("TW Error: SetUpMusicBg: track {} has no clip", index);
    // A track without a clip is still assigned, which clears the old one, and PlayMusic then stops
    // the player. An index outside the list returned earlier and left the music alone.
    if (eng::AudioSource* player = Player(_musicAudio, "music")) player->SetClip(track);
    PlayMusic();
}

void SFXManager::PlayMusic() {
    // Stops every routine of this object, so delayed sounds still waiting are dropped whenever the
    // music is set up or refreshed.
    StopAllRoutines();
    eng::AudioSource* player = Player(_musicAudio, "music");
    if (!player) return;
    if (UserData::IsMusic() && player->clip())
        player->Play();
    else
        player->Stop();
}

void SFXManager::PlayDialog(std::shared_ptr<eng::AudioClip> clip) {
    eng::AudioSource* player = Player(_dialogAudio, "dialog");
    if (!player) return;
    if (!clip) eng::Log::Error("TW Error: PlayDialog: no clip; the voice is stopped");
    player->SetClip(std::move(clip));
    // Asks the player for its clip because the parameter was moved from above. A null clip has by
    // now replaced the old one, so nothing starts.
    if (player->clip()) player->Play();
}

void SFXManager::StopDialog() {
    if (eng::AudioSource* player = Player(_dialogAudio, "dialog")) {
        // The clip is cleared as well as stopped, so the player holds no reference to a finished
        // voice.
        player->SetClip(nullptr);
        player->Stop();
    }
}

bool SFXManager::IsDialogPlaying() const {
    // Read without Player(), so code that polls this does not log an error on each call when the
    // player is unset.
    const eng::AudioSource* player = _dialogAudio.get();
    return player && player->isPlaying();
}

void SFXManager::PlayScriptedAudio(std::shared_ptr<eng::AudioClip> clip) {
    eng::AudioSource* player = Player(_scriptedAudio, "scripted");
    if (!player) return;
    if (!clip) eng::Log::Error("TW Error: PlayScriptedAudio: no clip; the scripted sound is stopped");
    player->SetClip(std::move(clip));
    // As in PlayDialog, the player is asked, since the parameter no longer holds the clip.
    if (player->clip()) player->Play();
}

void SFXManager::StopScriptedAudio() {
    if (eng::AudioSource* player = Player(_scriptedAudio, "scripted")) {
        player->SetClip(nullptr);
        player->Stop();
    }
}

void SFXManager::CheckAudio() {
    // Sets the volume without stopping anything, so a voice silenced halfway is heard again from
    // its current position when sound comes back on.
    _volume = UserData::IsSound() ? 1.0f : 0.0f;
    if (eng::AudioSource* player = Player(_dialogAudio, "dialog")) player->SetVolume(_volume);
    if (eng::AudioSource* player = Player(_scriptedAudio, "scripted")) player->SetVolume(_volume);
}

void SFXManager::CheckPause() {
    // Any time scale other than exactly 1 counts as paused: 0 does, and so does 0.5. Call this
    // after changing the scale, since nothing here watches it.
    const bool paused = eng::Time::timeScale() != 1.0f;
    // Music and short effects are left out and keep playing through a pause.
    for (eng::AudioSource* player : {Player(_scriptedAudio, "scripted"), Player(_dialogAudio, "dialog")}) {
        if (!player) continue;
        if (paused)
            player->Pause();
        else
            player->UnPause();
    }
}
