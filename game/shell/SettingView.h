#pragma once

#include "game/shell/Popup.h"

#include <functional>

// The settings popup: the music, sound, vibration and language buttons (SettingButton). It closes
// with a fade and then calls what its launcher gave it.
class SettingView : public Popup {
    ENG_TYPE(SettingView)
public:
    void Fields(eng::FieldVisitor& v) override { Popup::Fields(v); }

    // Replaces any earlier callback.
    void Init(std::function<void()> callback);
    // The close button.
    void OnClickClose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> _callback;
    int closeListener_ = 0;
};
