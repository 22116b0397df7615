// Loads every content file with the game's real loaders and reports what is broken.
#include "app/GameApp.h"
#include "engine/assets/ContentValidator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattleContentCheck.h"
#include "game/dollhouse/DollHouseContentCheck.h"
#include "game/localization/LanguageContentCheck.h"
#include "game/story/StoryCatalog.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: validate-content --content-dir DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--content-dir") == 0 && i + 1 < argc)
            dir = argv[++i];
        else
            return Usage();
    }
    if (dir.empty()) return Usage();

    eng::Log::SetEchoToStderr(false);  // errors are printed below, once each
    RegisterAllTypes();
    eng::ContentValidator::Report report = eng::ContentValidator::Run(dir);

    for (const std::string& line : report.errors) std::printf("%s\n", line.c_str());
    for (const std::string& file : report.failedFiles) std::printf("FAILED %s\n", file.c_str());
    std::printf("validate-content: %zu files checked, %zu failed\n", report.files, report.failedFiles.size());

    // What a battle reaches: themes, their sets and the battle lines; and the doll house's rooms,
    // pieces and variants, which must agree with each other.
    std::vector<std::string> battle, house;
    {
        std::unique_ptr<eng::Engine> own;
        if (!eng::Engine::TryCurrent()) own = std::make_unique<eng::Engine>();
        eng::Resources::SetContentRoot(dir);
        eng::Resources::Clear();
        battle = BattleContentCheck::Run();
        house = DollHouseContentCheck::Run();
        eng::Resources::Clear();
    }
    for (const std::string& line : battle) std::printf("battle content: %s\n", line.c_str());
    std::printf("validate-content: battle content %s\n", battle.empty() ? "complete" : "incomplete");
    for (const std::string& line : house) std::printf("doll house: %s\n", line.c_str());
    std::printf("validate-content: doll house %s\n", house.empty() ? "complete" : "incomplete");

    // Every story a level reaches, and the event story.
    const std::vector<std::string> stories = StoryCatalog::MissingAssets(dir);
    for (const std::string& line : stories) std::printf("story content: %s\n", line.c_str());
    std::printf("validate-content: stories %s\n", stories.empty() ? "complete" : "incomplete");
    // Every text a player reads, in every language.
    const std::vector<std::string> languages = LanguageContentCheck::Run(dir);
    for (const std::string& line : languages) std::printf("languages: %s\n", line.c_str());
    std::printf("validate-content: languages %s\n", languages.empty() ? "complete" : "incomplete");
    return report.ok() && battle.empty() && house.empty() && stories.empty() && languages.empty() ? 0 : 1;
}
