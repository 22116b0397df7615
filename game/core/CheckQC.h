#pragma once

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

#include <optional>

// The ads gate: once the remote values have been fetched (or the first fetch failed) it runs the
// consent flow with the game paused and then, if the remote "hien_qc" allows, starts the
// interstitial, banner and medium-rectangle formats and the app-open advertisement. Rewarded
// advertisements never wait for it. Runs once per launch; kept across scene loads.
class CheckQC : public Singleton<CheckQC> {
    ENG_TYPE(CheckQC)
public:
    static constexpr const char* REMOTE_CHECK_QC_KEY = "remote_check_qc";
    static constexpr const char* HIEN_QC_KEY = "hien_qc";

    void Fields(eng::FieldVisitor& v) override;

    // Runs the consent flow with the gate's pause, resume and decision.
    void CheckQCState();
    // Whether the gated formats may start: the remote "hien_qc" where the gate obeys it.
    bool CheckCondition() const;

    bool IsEnableQC() const { return _isEnableQC; }
    // The fetch has reported and the consent flow was started.
    bool HasRun() const { return hasRun_; }
    // The consent flow ended and the gate decided (true: the formats were started).
    bool IsDone() const { return isDone_; }
    bool IsOpen() const { return isOpen_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRemoteConfigFetched(bool fetched);
    void Unsubscribe();
    void OnConsentDone();

    bool _isEnableQC = true;
    bool _isAndroidPlatform = true;

    int fetchListener_ = 0;
    bool hasRun_ = false;
    bool isDone_ = false;
    bool isOpen_ = false;
    // What the gate allowed when the fetch reported: a failed fetch is followed by a copy of
    // whatever the service holds, which must not undo the stored value the gate decided on.
    std::optional<bool> conditionAtFetch_;
};
