// The content reader on one file among the real content: prefabs, scenes, stories and records,
// with every registered type, nested prefabs and references resolved against the real folders.
// Nothing is kept between inputs: every object built is destroyed and every asset let go.
#include "FuzzSupport.h"
#include "app/GameApp.h"
#include "engine/assets/ContentValidator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

namespace {

constexpr const char* kInput = "FuzzInput/Input.json";

std::unique_ptr<eng::Engine> g_engine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    fuzz::QuietLog();
    RegisterAllTypes();
    g_engine = std::make_unique<eng::Engine>();
    // The real content seen through links, beside a folder of its own for the input.
    const fs::path& root = fuzz::Scratch("content");
    for (const auto& entry : fs::directory_iterator(WT_FUZZ_CONTENT_DIR))
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::create_directory(root / "FuzzInput");
    eng::Resources::SetContentRoot(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = fuzz::Scratch("content");
    std::ofstream(root / kInput, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::ContentValidator::CheckFile(root, kInput);
    eng::Resources::Clear();
    g_engine->world().FlushDestroyed(g_engine->time().time);
    FUZZ_CHECK(g_engine->world().roots().empty());
    return 0;
}
