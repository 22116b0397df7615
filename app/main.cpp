#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread. The rasterizing workers (eng::BackgroundJobs) make large
    // pictures the main thread keeps or frees; with a heap of their own each, what they free
    // stays with the process (about 35 MiB of the peak over five levels).
    mallopt(M_ARENA_MAX, 1);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "wardrobe-tales: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options->version) {
        std::puts(CommandLine::Version().c_str());
        return 0;
    }
    if (options->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // No restart of interrupted reads: a driver waiting on its input stops too.
    struct sigaction stop = {};
    stop.sa_handler = [](int) { GameApp::RequestStop(); };
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    GameApp app(*options, argc > 0 ? argv[0] : "wardrobe-tales");
    if (!app.Boot()) return 1;
    return app.Run();
}
