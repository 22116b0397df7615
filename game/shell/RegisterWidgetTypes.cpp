#include "game/shell/RegisterWidgetTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/shell/AnimateButton.h"
#include "game/shell/AnimateText.h"
#include "game/shell/PriceTag.h"
#include "game/shell/TutorialHand.h"

void RegisterWidgetTypes() {
    eng::ComponentRegistry::RegisterComponent<TutorialHand>();
    eng::ComponentRegistry::RegisterComponent<AnimateButton>();
    eng::ComponentRegistry::RegisterComponent<AnimateText>();
    eng::ComponentRegistry::RegisterComponent<PriceTag>();
}
