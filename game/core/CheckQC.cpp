/*
 * Gates the advertising formats behind a remote switch and the consent flow. Awake stores the
 * authored switch value on a first launch and listens for the remote fetch report. The first
 * report ends the listening, notes what the switch allows and starts the consent flow, whose end
 * starts the formats or leaves them off. The listener id doubles as the run-once guard: zero means
 * the report has been handled.
 */
#include "game/core/CheckQC.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/AppOpenAdManager.h"
#include "game/core/GameManager.h"
#include "sdk/EngineEnd.h"
#include "sdk/FirebaseManager.h"
#include "sdk/Mediation/MediationManager.h"
#include "sdk/TW_Data.h"
#include "sdk/UMPManager.h"

void CheckQC::Fields(eng::FieldVisitor& v) { v("_isEnableQC", _isEnableQC); }

void CheckQC::Awake() {
    eng::DontDestroyOnLoad(gameObject());
    instance = this;
    SetValid(true);
    // The first launch uses the authored value until a fetch has copied the server's.
    if (eng::Prefs::GetInt(REMOTE_CHECK_QC_KEY, 0) != 1) {
        eng::Prefs::SetInt(HIEN_QC_KEY, _isEnableQC ? 1 : 0);
        eng::Prefs::SetInt(REMOTE_CHECK_QC_KEY, 1);
    }
    // The callbacks can outlive this object, so they hold a reference and test it before use.
    eng::Ref<CheckQC> self(this);
    fetchListener_ = TallowindSDK::FirebaseManager::OnRemoteConfigFetched.AddListener([self](bool fetched) {
        if (self) self->OnRemoteConfigFetched(fetched);
    });
    // An ending engine skips OnDestroy: the listener and the valid flag must not reach the next run.
    TallowindSDK::EngineEnd::Add(
        nullptr, [id = fetchListener_] { TallowindSDK::FirebaseManager::OnRemoteConfigFetched.RemoveListener(id); });
    TallowindSDK::EngineEnd::Add(&IsValid, [] { IsValid = false; });
    // While this is true, CheckCondition reads the stored switch; otherwise it would answer true
    // without looking.
    _isAndroidPlatform = true;
}

void CheckQC::OnDestroy() {
    Unsubscribe();
    Singleton<CheckQC>::OnDestroy();
}

void CheckQC::Unsubscribe() {
    // OnDestroy calls this too, so after a handled report the zero id makes the second call do
    // nothing.
    if (fetchListener_ == 0) return;
    TallowindSDK::FirebaseManager::OnRemoteConfigFetched.RemoveListener(fetchListener_);
    fetchListener_ = 0;
}

void CheckQC::OnRemoteConfigFetched(bool fetched) {
    // The gate runs once per launch, on whichever report comes first.
    if (fetchListener_ == 0) return;
    Unsubscribe();
    eng::Log::Info("Check QC: remote config fetched {}", fetched ? "True" : "False");
    // Read before the consent flow starts, because the stored value may change while the player is
    // answering.
    conditionAtFetch_ = CheckCondition();
    CheckQCState();
}

bool CheckQC::CheckCondition() const {
    return _isAndroidPlatform ? TallowindSDK::TW_Data::GetBoolData(HIEN_QC_KEY) : true;
}

void CheckQC::CheckQCState() {
    // Set before the manager lookup: with no manager, HasRun is true while IsDone stays false.
    hasRun_ = true;
    auto* ump = TallowindSDK::UMPManager::Instance();
    if (!ump) {
        eng::Log::Error("TW Error: no consent manager; the advertising formats stay off");
        return;
    }
    eng::Ref<CheckQC> self(this);
    // The last two callbacks pause and resume through PauseGame, which changes one of three pause
    // flags, so resuming here does not restart time that an advertisement or a lost focus still
    // holds.
    ump->InitUMP(
        [self] {
            if (self) self->OnConsentDone();
        },
        [] {
            if (GameManager* boot = GameManager::Instance()) boot->PauseGame(true);
        },
        [] {
            if (GameManager* boot = GameManager::Instance()) boot->PauseGame(false);
        });
}

void CheckQC::OnConsentDone() {
    if (isDone_) return;  // the formats start once
    isDone_ = true;
    // The noted answer wins: false at the fetch and true in storage now still means closed. The
    // live read serves a direct CheckQCState call made before any report.
    if (!(conditionAtFetch_ ? *conditionAtFetch_ : CheckCondition())) {
        eng::Log::Info("Check QC Done, value f");
        return;
    }
    eng::Log::Info("Check QC Done, value t");
    isOpen_ = true;
    if (auto* mediation = TallowindSDK::MediationManager::Instance()) mediation->InitOtherAds();
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance())
        aoa->InitAOA();
    else
        eng::Log::Error("TW Error: no app-open advertisement handler to start");
}
