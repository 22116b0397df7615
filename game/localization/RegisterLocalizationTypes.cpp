/*
 * Registers the localization record and component types with the engine's ComponentRegistry, and
 * has TextAsset register its own loader, in one call to be made before content using them is
 * loaded.
 */
#include "game/localization/RegisterLocalizationTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeSO.h"
#include "game/localization/StaticText.h"
#include "game/localization/StaticTextSO.h"
#include "game/localization/TagController.h"
#include "game/localization/TextAsset.h"
#include "game/localization/UIImageLanguage.h"
#include "game/localization/UILanguageBanner.h"
#include "game/localization/UITextLanguage.h"

void RegisterLocalizationTypes() {
    // Localization holds its label table as a TextAsset, so scenes with that component depend on
    // this loader too.
    TextAsset::RegisterLoader();
    eng::ComponentRegistry::RegisterRecord<LocalizeSO>();
    eng::ComponentRegistry::RegisterRecord<StaticTextSO>();
    eng::ComponentRegistry::RegisterComponent<Localization>();
    eng::ComponentRegistry::RegisterComponent<UITextLanguage>();
    eng::ComponentRegistry::RegisterComponent<StaticText>();
    eng::ComponentRegistry::RegisterComponent<UIImageLanguage>();
    eng::ComponentRegistry::RegisterComponent<UILanguageBanner>();
    eng::ComponentRegistry::RegisterComponent<TagController>();
}
