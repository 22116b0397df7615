/*
 * Forwards each preference call to one PreferenceStore, picked afresh at every call through the
 * shared front state, so a store swapped in takes effect with the next call.
 */
#include "engine/platform/Prefs.h"

#include "engine/platform/PreferenceStore.h"

#include <memory>

namespace eng {

namespace {

// A set current wins over owned; it is borrowed, so it must outlive its use here. Setting it
// leaves an owned store open.
struct FrontState {
    PreferenceStore* current = nullptr;
    std::unique_ptr<PreferenceStore> owned;
};

FrontState& Front() {
    static FrontState state;
    return state;
}

}  // namespace

void Prefs::SetStore(PreferenceStore* store) { Front().current = store; }

PreferenceStore& Prefs::Store() {
    FrontState& f = Front();
    if (f.current) return *f.current;
    if (!f.owned) f.owned = std::make_unique<PreferenceStore>();
    return *f.owned;
}

// Drops just the owned store; one given to SetStore stays in use. References to the owned store
// end here.
void Prefs::Shutdown() { Front().owned.reset(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool Prefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

bool Prefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

bool Prefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

bool Prefs::DeleteAll() { return Store().DeleteAll(); }

}  // namespace eng
