#include "app/ResourceRoot.h"

#include <cstdlib>

namespace slowshot {

engine::ResourceLocation ResolveResources(const std::string& given) {
    engine::ResourceSearch search;
    search.marker = "Scenes/Game.json"; // the first scene: every run starts from it or beside it
    search.given = given;
    search.variable = kResourcesVariable;
    if (const char* v = std::getenv(kResourcesVariable)) search.fromVariable = v;
    search.executable = engine::ResourceLocator::ExecutablePath();
    search.besideExecutable = {SLOWSHOT_DATA_FROM_BIN}; // set by src/CMakeLists.txt from the install layout
    return engine::ResourceLocator::Find(search);
}

} // namespace slowshot
