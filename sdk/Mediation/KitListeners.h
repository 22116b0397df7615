#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "sdk/services/AdNetwork.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TallowindSDK {

// The listeners one handler added to the mediation kit's notifications, so that it can take them
// off again. The kit may be gone before the handler (the engine ends its services first); the
// listeners are then only forgotten.
class KitListeners {
public:
    template <class... Args>
    void Add(services::MediationKit& kit, eng::UiEvent<Args...>& event, std::function<void(Args...)> fn) {
        if (kit_ && kit_ != &kit) Forget();
        kit_ = &kit;
        const int id = event.AddListener(std::move(fn));
        removers_.push_back([&event, id] { event.RemoveListener(id); });
    }

    // Hooks an ad view's load, load-failure and click notifications to its handlers; the view may
    // be destroyed before the kit.
    template <class View>
    void AddView(services::MediationKit& kit, services::MediationKit::Events& events, View* view,
                 void (View::*onLoaded)(const std::string&), void (View::*onLoadFailed)(const std::string&),
                 void (View::*onClicked)(const std::string&)) {
        using Info = std::function<void(std::string, services::AdInfo)>;
        eng::Ref<View> self(view);
        Add(kit, events.OnAdLoaded, Info([self, onLoaded](const std::string& unit, const services::AdInfo&) {
                if (View* v = self.get()) (v->*onLoaded)(unit);
            }));
        Add(kit, events.OnAdLoadFailed,
            std::function<void(std::string, services::AdError)>(
                [self, onLoadFailed](const std::string& unit, const services::AdError&) {
                    if (View* v = self.get()) (v->*onLoadFailed)(unit);
                }));
        Add(kit, events.OnAdClicked, Info([self, onClicked](const std::string& unit, const services::AdInfo&) {
                if (View* v = self.get()) (v->*onClicked)(unit);
            }));
    }

    // Takes the listeners off when `current` is still the kit they were added to.
    void RemoveFrom(services::MediationKit* current) {
        if (current && current == kit_) {
            for (auto& remove : removers_) remove();
        }
        Forget();
    }

    bool empty() const { return removers_.empty(); }

private:
    void Forget() {
        removers_.clear();
        kit_ = nullptr;
    }

    services::MediationKit* kit_ = nullptr;
    std::vector<std::function<void()>> removers_;
};

}  // namespace TallowindSDK
