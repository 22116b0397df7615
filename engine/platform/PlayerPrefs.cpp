/*
 * Forwards each preference call to whichever store is current. The choice is made afresh on every
 * call: an injected store first, else an owned one created when first needed. Both pointers live
 * in one function-local static.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/PreferenceStore.h"

#include <memory>

namespace eng {

namespace {

struct FrontState {
    PreferenceStore* current = nullptr;
    std::unique_ptr<PreferenceStore> owned;
};

FrontState& Front() {
    static FrontState state;
    return state;
}

}  // namespace

// The owned store, if already open, stays open behind the injected one.
void PlayerPrefs::SetStore(PreferenceStore* store) { Front().current = store; }

PreferenceStore& PlayerPrefs::Store() {
    FrontState& f = Front();
    if (f.current) return *f.current;
    if (!f.owned) f.owned = std::make_unique<PreferenceStore>();
    return *f.owned;
}

// Ends the life of the owned store, so references to it from Store() must not be kept past this
// call. An injected store stays selected.
void PlayerPrefs::Shutdown() { Front().owned.reset(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

bool PlayerPrefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

bool PlayerPrefs::DeleteAll() { return Store().DeleteAll(); }

}  // namespace eng
