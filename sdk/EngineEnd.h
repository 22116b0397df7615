#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace TallowindSDK {

// What the kit puts back when the engine that ran it ends. An ending engine drops its objects
// without calling their OnDestroy, so process-wide state a run left behind (static flags,
// listeners on static events) would otherwise reach the next run in the same process.
class EngineEnd {
public:
    // Runs fn when the current engine ends, newest first. A non-null key registers once per
    // engine; nothing happens without an engine.
    static void Add(const void* key, std::function<void()> fn) {
        eng::Engine* engine = eng::Engine::TryCurrent();
        if (!engine || !fn) return;
        EngineEnd& end = engine->Service<EngineEnd>();
        if (key) {
            for (const Entry& e : end.entries_) {
                if (e.key == key) return;
            }
        }
        end.entries_.push_back({key, std::move(fn)});
    }

    EngineEnd() = default;
    EngineEnd(const EngineEnd&) = delete;
    EngineEnd& operator=(const EngineEnd&) = delete;
    ~EngineEnd() {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            try {
                it->fn();
            } catch (const std::exception& e) {
                eng::Log::Error("the kit could not put back its state when the engine ended: {}", e.what());
            } catch (...) {
                eng::Log::Error("the kit could not put back its state when the engine ended");
            }
        }
    }

private:
    struct Entry {
        const void* key;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace TallowindSDK
