/*
 * Starts the kit's services on the running engine and gives the rest of the program access to
 * them. Configure passes the command-line choices to KitServices, then leaves a scene listener
 * that makes the fronts once the first scene has loaded. Services is the gate for later readers:
 * it yields the services only after they have started, and EventsJson relies on it. Crash
 * reporting is set up separately and needs only the data folder.
 */
#include "sdk/KitStartup.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TW_Utils.h"
#include "sdk/UMPManager.h"
#include "sdk/services/CrashHandler.h"
#include "sdk/services/KitServices.h"

#include <memory>

namespace TallowindSDK {

namespace {

// Folds an empty text into "not given", so an option passed as "" leaves the choice to the
// services' own settings.
std::optional<std::string> Given(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

#if defined(__SANITIZE_ADDRESS__)
// The feature test sits in a nested #if because a compiler without __has_feature could not parse
// it in the same condition as the defined() check.
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

constexpr std::string_view kConsentPrefab = "prefabs/boot/UMPManager";

// The consent front with its authored settings when the content has them.
void MakeConsentFront() {
    if (UMPManager::Exists()) return;
    if (eng::Resources::Exists(kConsentPrefab)) {
        if (auto prefab = eng::Resources::Load<eng::Prefab>(kConsentPrefab)) {
            if (eng::InstantiateT<UMPManager>(prefab)) return;
        }
    }
    // Reached when the prefab is absent, fails to load or yields no UMPManager, so a front is
    // still requested without the authored settings.
    UMPManager::Instance();
}

}  // namespace

void KitStartup::Configure(const std::optional<std::string>& remoteConfigUrl,
                           const std::optional<std::string>& collectorUrl,
                           const std::optional<std::string>& adsConfig) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) {
        TW_Utils::Log("the kit cannot start without a running engine", LogType::Error);
        return;
    }
    services::KitServices& kit = engine->Service<services::KitServices>();
    // Returning here also keeps a second call from adding another scene listener.
    if (kit.started()) return;
    services::ServiceSettings commandLine;
    commandLine.remoteConfigUrl = Given(remoteConfigUrl);
    commandLine.collectorUrl = Given(collectorUrl);
    const std::optional<std::string> adsFile = Given(adsConfig);
    kit.Start(commandLine, adsFile ? std::optional<std::filesystem::path>(*adsFile) : std::nullopt);
    // The fronts start with the first scene, so the boot object is there when the values arrive.
    auto made = std::make_shared<bool>(false);
    // The listener stays registered and runs on later scene loads too. The flag is shared, so
    // copies of the function agree that the fronts were already made.
    engine->scenes().sceneLoaded.push_back([made](const eng::SceneInfo&) {
        if (*made) return;
        *made = true;
        FirebaseManager::Instance();
        SDKManager::Instance();
        MakeConsentFront();
    });
}

services::KitServices* KitStartup::Services() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return nullptr;
    services::KitServices* kit = engine->FindService<services::KitServices>();
    return kit && kit->started() ? kit : nullptr;
}

nlohmann::ordered_json KitStartup::EventsJson() {
    services::KitServices* kit = Services();
    return kit ? kit->analytics().AllEventsJson() : nlohmann::ordered_json::array();
}

void KitStartup::ReportCrashesAsFatal(std::string_view session) {
    if (kSanitizerBuild) {
        TW_Utils::Log("crash reports are left to the sanitizer in this build");
        return;
    }
    // Without a handler there is nothing to attach the session note to, so both the note and the
    // success message are skipped.
    if (!services::InstallCrashHandler(eng::DataFolder::Path())) return;  // the handler logged why
    services::SetCrashReportNote(std::string("session ") + std::string(session));
    TW_Utils::Log("crash reports: uncaught errors are reported as fatal");
}

}  // namespace TallowindSDK
