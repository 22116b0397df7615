// The preference store opened on whatever bytes prefs.db holds: a sound store is read as it is
// and stays writable, anything else is moved aside whole and a fresh store started; what the
// store says it holds is what a later launch reads.
#include "FuzzSupport.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path& dir = fuzz::Scratch("prefs");
    fuzz::ClearScratch(dir);
    const fs::path file = dir / "prefs.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    std::vector<eng::PreferenceStore::Entry> entries;
    {
        eng::PreferenceStore store(file);
        FUZZ_CHECK(store.IsPersistent() && !store.IsReadOnly());
        entries = store.Entries();
        const std::vector<std::string> keys = store.Keys();
        FUZZ_CHECK(std::is_sorted(keys.begin(), keys.end()) && keys.size() == entries.size());
        for (const auto& e : entries) {
            FUZZ_CHECK(store.HasKey(e.key) && store.KindOf(e.key) == e.kind());
            if (const int* i = std::get_if<int>(&e.value)) FUZZ_CHECK(store.GetInt(e.key, *i ^ 1) == *i);
        }
        FUZZ_CHECK(store.SetInt("fuzz_probe", 7));
        FUZZ_CHECK(store.SetString("fuzz_text", "ä\n"));
        entries = store.Entries();
        FUZZ_CHECK(store.CheckIntegrity());
    }

    // Whatever was not a sound store is kept, byte for byte, beside the new one.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
            FUZZ_CHECK(eng::FileUtil::ReadFile(entry.path()) == bytes);
    }
    eng::PreferenceStore again(file);
    FUZZ_CHECK(again.Entries() == entries);
    FUZZ_CHECK(again.GetInt("fuzz_probe") == 7 && again.GetString("fuzz_text") == "ä\n");
    return 0;
}
