/*
 * Takes the player through consent before advertising starts: the service refreshes its consent
 * information, then shows a form where one is required, and the stored callback tells the game to
 * go on. Every answer arrives in a lambda that hands over to the next step, so Init,
 * OnConsentInfoUpdated and OnFormDismissed follow one another. An error reported on the way lets
 * advertising go on; a flow that ends cleanly without permission does not.
 */
#include "sdk/UMPManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "sdk/KitStartup.h"
#include "sdk/TW_Utils.h"
#include "sdk/services/ConsentService.h"
#include "sdk/services/KitServices.h"

#include <fmt/format.h>

namespace TallowindSDK {

namespace {

services::ConsentService* Consent() {
    services::KitServices* kit = KitStartup::Services();
    return kit ? kit->consent() : nullptr;
}

void Call(const UMPManager::Callback& fn) {
    if (fn) fn();
}

}  // namespace

void UMPManager::Fields(eng::FieldVisitor& v) {
    v("_isDebug", _isDebug);
    v("_testDeviceIds", _testDeviceIds);
}

void UMPManager::Awake() {
    // Registers the scene's object, so Instance() returns it instead of searching for one or
    // making a second.
    instance = this;
    eng::DontDestroyOnLoad(gameObject());
}

void UMPManager::InitUMP(Callback callback, Callback pauseFunc, Callback resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void UMPManager::Init() {
    services::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        params.debugGeography = services::DebugGeography::EEA;
        params.testDeviceHashedIds = _testDeviceIds;
    }
    services::ConsentService* consent = Consent();
    if (!consent) {
        // Without the service there is nothing to ask; advertising goes on as after an error.
        TW_Utils::Log("UMP: no consent service is running; advertising proceeds without a form", LogType::Warning);
        Proceed();
        return;
    }
    TW_Utils::Log(_isDebug ? "UMP: requesting consent information (debug geography EEA)"
                           : "UMP: requesting consent information");
    // The answer may come after this object is destroyed; the Ref then tests false and the answer
    // is dropped.
    eng::Ref<UMPManager> self(this);
    consent->RequestConsentInfoUpdate(params, [self](const services::ConsentError* error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void UMPManager::OnConsentInfoUpdated(const services::ConsentError* error) {
    if (error) {
        TW_Utils::Log(fmt::format("UMP: consent information update failed ({}: {}); advertising proceeds", error->code,
                                  error->message),
                      LogType::Warning);
        Proceed();
        return;
    }
    services::ConsentService* consent = Consent();
    if (!consent) {
        Proceed();
        return;
    }
    // Pause, freeze and flag come before the request, so even an answer delivered inside the call
    // would find them set and undo them.
    Call(_pauseFunc);
    eng::Time::SetTimeScale(0);
    waitingForForm_ = true;
    eng::Ref<UMPManager> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](const services::ConsentError* formError) {
        if (self) self->OnFormDismissed(formError);
    });
}

void UMPManager::OnFormDismissed(const services::ConsentError* error) {
    waitingForForm_ = false;
    Call(_resumeFunc);
    eng::Time::SetTimeScale(1);
    services::ConsentService* consent = Consent();
    const bool canRequest = consent && consent->CanRequestAds();
    if (error) {
        TW_Utils::Log(fmt::format("UMP: consent form error ({}: {})", error->code, error->message), LogType::Warning);
    }
    TW_Utils::Log(fmt::format("UMP: consent flow done, can request ads {}", canRequest ? "True" : "False"));
    // With no error and no permission the callback is not called, so whoever waits for it keeps
    // waiting.
    if (error || canRequest) Proceed();
}

void UMPManager::Proceed() { Call(_callback); }

}  // namespace TallowindSDK
