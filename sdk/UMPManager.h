#pragma once

#include "sdk/TW_Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace TallowindSDK {

namespace services {
struct ConsentError;
}

// The front of the consent-form service: updates the consent information, shows the form where
// it is required (the game paused and time frozen meanwhile) and calls back when advertising
// may go on. Made from prefabs/boot/UMPManager when the first scene loads (or on demand), kept
// across scene loads.
class UMPManager : public TW_Singleton<UMPManager> {
    ENG_TYPE(UMPManager)
public:
    using Callback = std::function<void()>;

    void Fields(eng::FieldVisitor& v) override;

    // Keeps the three callbacks and starts the consent flow.
    void InitUMP(Callback callback, Callback pauseFunc, Callback resumeFunc);
    // Asks the service to update the consent information; the flow goes on from its answer.
    void Init();

    bool IsDebug() const { return _isDebug; }
    void SetDebug(bool debug) { _isDebug = debug; }
    const std::vector<std::string>& TestDeviceIds() const { return _testDeviceIds; }
    // The flow is waiting for the player's answer.
    bool IsWaitingForForm() const { return waitingForForm_; }

protected:
    void Awake() override;

private:
    void OnConsentInfoUpdated(const services::ConsentError* error);
    void OnFormDismissed(const services::ConsentError* error);
    void Proceed();

    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;
    Callback _callback;
    Callback _pauseFunc;
    Callback _resumeFunc;
    bool waitingForForm_ = false;
};

}  // namespace TallowindSDK
