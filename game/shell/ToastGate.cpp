/*
 * Spawns a toast from the template and then closes itself for `gate` seconds. Show shuts allow_
 * only after a toast has started, and Reopen opens it again.
 */
#include "game/shell/ToastGate.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/shell/Toast.h"

void ToastGate::Show(eng::Behaviour& owner, eng::Transform* layer, const std::string& message, float height, float time,
                     float gate) {
    // With a gate of 1 second and messages at 0.0, 0.4 and 1.2, the second is dropped, not queued,
    // and the third shows.
    if (!allow_) return;
    if (!toast) {
        eng::Log::Error("TW Error: the home screen has no toast template for \"{}\"", message);
        return;
    }
    if (!layer) layer = owner.transform();
    eng::GameObject* copy = eng::Instantiate(toast, layer);
    Toast* shown = copy ? copy->GetComponent<Toast>() : nullptr;
    if (!shown) {
        eng::Log::Error("TW Error: the toast template has no Toast; \"{}\" is not shown", message);
        if (copy) eng::Destroy(copy);
        return;
    }
    // Placed before ShowToast, which measures its rise from here.
    copy->transform()->SetLocalPosition({0, 0, 0});
    shown->ShowToast(message, height, time);
    allow_ = false;
    // The routine belongs to the owner but writes to this gate, so both must live until it ends.
    owner.StartRoutine(Reopen(gate));
}

eng::Routine ToastGate::Reopen(float gate) {
    co_await eng::WaitForSecondsRealtime(gate);
    allow_ = true;
}
