/*
 * Shows, hides and reloads one view advertisement through the mediation kit. Kit events are
 * filtered by ad unit, and a failed load schedules a retry whose delay comes from the number of
 * failures in a row.
 */
#include "sdk/Mediation/AdView.h"

#include "sdk/Mediation/Backoff.h"
#include "sdk/Mediation/MediationManager.h"

namespace TallowindSDK {

void AdView::Listen(services::MediationKit& kit, services::MediationKit::Events& events) {
    listeners_.AddView(kit, events, this, &AdView::OnLoaded, &AdView::OnLoadFailed, &AdView::OnClicked);
}

void AdView::ShowView(bool isEnable) {
    if (!_isInit) return;
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) return;
    if (isEnable)
        KitShow(*kit);
    else
        KitHide(*kit);
}

void AdView::OnDestroy() { listeners_.RemoveFrom(MediationManager::Kit()); }

void AdView::OnLoaded(const std::string& adUnitId) {
    if (adUnitId != unit_) return;
    // The next failure counts as the first again.
    _retryAttempt = 0;
}

void AdView::OnLoadFailed(const std::string& adUnitId) {
    if (adUnitId != unit_) return;
    ++_retryAttempt;
    // Leaves at most one retry pending when failures come faster than the delay runs out.
    StopRoutine(_reload);
    _reload = StartRoutine(Reload(Backoff::View(_retryAttempt)));
}

void AdView::OnClicked(const std::string& adUnitId) {
    if (adUnitId != unit_) return;
    // Coming back from the advertiser's page must not show an app-open advertisement.
    MediationManager::IsSkipResumeAds = true;
}

eng::Routine AdView::Reload(double delay) {
    co_await eng::WaitForSeconds(delay);
    // Fetched after the wait, since the kit may have gone meanwhile.
    services::MediationKit* kit = MediationManager::Kit();
    if (!kit) co_return;
    KitReload(*kit);
}

}  // namespace TallowindSDK
