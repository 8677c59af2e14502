// The slowshot executable: parses the command line (app/CommandLine.h) and runs the mode it names.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppTypes.h"
#include "app/AutoplayRunner.h"
#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/LevelRunner.h"
#include "app/ResourceRoot.h"
#include "engine/anim/SkeletonPreview.h"
#include "engine/core/Engine.h"
#include "gameplay/actions/PathPreview.h"

namespace {

// Authoring aid: a checkpoint segment's action path, with every game type registered so the
// segment's own components load.
int PreviewPath(const slowshot::PathPreviewOptions& options) {
    engine::EngineConfig config;
    // An empty option leaves the field at its EngineConfig default, so only a path given on the
    // command line replaces the resource root, and likewise the data directory below.
    if (!options.resources.empty()) config.resourceRoot = options.resources;
    config.deterministic = true;
    if (!options.profile.empty()) config.dataDirectory = options.profile;
    engine::Engine e(config);
    slowshot::RegisterAppTypes(e.types(), /*debugTools=*/false);
    return slowshot::RunPathPreview(e, options.segment, options.out);
}

} // namespace

int main(int argc, char** argv) {
    // Drops the program name: `slowshot --help` gives one argument, and a bare `slowshot` gives an
    // empty vector.
    const std::vector<std::string> args(argv + 1, argv + argc);
    slowshot::ParsedCommandLine parsed = slowshot::ParseCommandLine(args);
    // No run means the parser has settled the outcome itself. Exit code 0 sends the message to
    // stdout, where it can be piped; other codes go to stderr.
    if (!parsed.run) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.c_str(), stdout);
        } else {
            std::fprintf(stderr, "slowshot: %s\n(slowshot --help lists the options)\n", parsed.message.c_str());
        }
        return parsed.exitCode;
    }
    // A reference into `parsed`, not a copy: the change UseResources makes below is seen by the
    // mode's options, which the switch then passes on.
    slowshot::CommandLine& c = *parsed.run;
    const engine::ResourceLocation data = slowshot::ResolveResources(c.resources);
    if (!data) {
        std::fprintf(stderr, "slowshot: %s\n", data.error.c_str());
        return 1;
    }
    c.UseResources(data.root);
    switch (c.mode) {
    case slowshot::RunMode::Game: return slowshot::RunGame(c.game);
    case slowshot::RunMode::Level: return slowshot::RunLevel(c.level);
    case slowshot::RunMode::Autoplay: return slowshot::RunAutoplay(c.autoplay);
    case slowshot::RunMode::PathPreview: return PreviewPath(c.pathPreview);
    case slowshot::RunMode::SkeletonPreview: return engine::RunSkeletonPreview(c.skeleton);
    }
    // Reached only if mode holds none of the values listed. The switch has no default label, so
    // compilers can warn when a new RunMode lacks a case.
    return 1;
}
