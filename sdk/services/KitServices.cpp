/*
 * Brings up the local services in one pass: remote values first, then analytics, the ad network
 * and the consent service. Start merges the command line with the settings file and hands each
 * service its part. The analytics pointer doubles as the started mark.
 */
#include "sdk/services/KitServices.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace TallowindSDK::services {

KitServices::~KitServices() = default;

void KitServices::Start(const ServiceSettings& commandLine, const std::optional<std::filesystem::path>& adsConfig) {
    // A second call changes nothing, even when it brings other settings.
    if (started()) return;
    settings_ = ServiceSettings::Resolve(commandLine, eng::DataFolder::Resolve(ServiceSettings::kFileName));

    RemoteValuesService::Options remoteOptions;
    remoteOptions.cacheFile = eng::DataFolder::Resolve(kRemoteCacheFile);
    remoteValues_ = std::make_unique<RemoteValuesService>(std::move(remoteOptions));
    bool useUrl = false;
    if (settings_.remoteConfigUrl) useUrl = remoteValues_->SetUrl(*settings_.remoteConfigUrl);
    // Also reached when SetUrl refused the configured address, so a bad address falls back to the
    // published document.
    if (!useUrl) {
        if (auto file = eng::Resources::FileFor(kPublishedDocument)) {
            remoteValues_->SetDocumentFile(*file);
        } else {
            eng::Log::Warning(
                "remote values: no address set and {} is missing from the content; "
                "fetches will fail and the defaults apply",
                kPublishedDocument);
        }
    }
    eng::Log::Info("remote values: serving from {}", remoteValues_->sourceDescription());

    AnalyticsService::Options analyticsOptions;
    analyticsOptions.collectorUrl = settings_.collectorUrl.value_or("");
    analytics_ = std::make_unique<AnalyticsService>(std::move(analyticsOptions));

    std::error_code ec;
    // The error_code overload keeps a failing check from throwing. The path is passed to Load
    // either way.
    if (adsConfig && !std::filesystem::exists(*adsConfig, ec)) {
        eng::Log::Warning("ads.json: {} (--ads-config) does not exist; the defaults apply", adsConfig->string());
    }
    AdSettings ads = AdSettings::Load(adsConfig ? *adsConfig : eng::DataFolder::Resolve(AdSettings::kFileName));
    // Copied now because ads is moved into the network before the consent service needs the
    // region.
    const std::string region = ads.consentRegion;
    adNetwork_ = std::make_unique<AdNetwork>(std::move(ads));
    consent_ = std::make_unique<ConsentService>(eng::DataFolder::Resolve(ConsentService::kAnswerFile), region);
}

}  // namespace TallowindSDK::services
