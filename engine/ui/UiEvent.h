#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// Listeners called in the order they were added. A listener that throws is logged and the
// others still run; listeners may add or remove listeners while it runs.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error("Exception in an interface event listener: {}", ex.what());
            } catch (...) {
                Log::Error("Exception in an interface event listener");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

}  // namespace eng
