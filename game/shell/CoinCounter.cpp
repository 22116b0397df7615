#include "game/shell/CoinCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/shell/AnimateText.h"
#include "game/shell/HomeScreenShared.h"

void CoinCounter::Enable(bool isEnable) {
    shell::SetShown(panel.get(), isEnable);
    if (isEnable) {
        if (AnimateText* t = text.get()) t->SetText(UserData::Coin(), false);
    }
}

void CoinCounter::SetActive(bool isActive) { shell::SetShown(panel.get(), isActive); }

void CoinCounter::Update() {
    if (AnimateText* t = text.get()) t->SetText(UserData::Coin(), true);
}

eng::Vector3 CoinCounter::IconPos() const {
    const eng::Transform* i = icon.get();
    return i ? i->position() : eng::Vector3{0, 0, 0};
}
