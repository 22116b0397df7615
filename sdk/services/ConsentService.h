#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TallowindSDK::services {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    // Debug settings; only used when set.
    std::optional<DebugGeography> debugGeography;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

// The consent-form service: decides from the region (the ad settings' "consentRegion", or the
// debug geography of the request) whether consent is required, shows an in-game consent dialog
// ("ConsentForm" GameObject, buttons "Accept" and "Refuse") when it is and no answer is kept,
// and keeps the answer in a file in the data folder across launches. Ad requests are allowed
// where consent is not required, or once it was given. Callbacks on the main thread, never
// inside the call.
class ConsentService {
public:
    ConsentService(std::filesystem::path answerFile, std::string region);
    ~ConsentService();

    void RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                  std::function<void(const ConsentError*)> done);
    // Shows the dialog when consent is required and not yet answered; done when it is dismissed
    // or was not needed (error when called before an update).
    void LoadAndShowConsentFormIfRequired(std::function<void(const ConsentError*)> done);
    ConsentStatus Status() const;
    bool CanRequestAds() const;
    bool IsFormShowing() const;
    // What the dialog's buttons do; false when no dialog is up.
    bool Answer(bool accept);
    void Reset();  // forgets the kept answer (the debug menu's reset)
    // "EEA": consent is required here; anything else: not (the ad settings' consentRegion).
    void SetRegion(std::string region);
    const std::string& Region() const;
    // The dialog's language ("en", "vi", "ru", "es"); the system language until set.
    void SetLanguage(std::string code);
    // Tests: the next update fails with this error.
    void FailNextUpdate(ConsentError error);

    static constexpr const char* kAnswerFile = "consent.json";
    static constexpr const char* kFormName = "ConsentForm";

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace TallowindSDK::services
