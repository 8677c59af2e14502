// libFuzzer target: the template reader (templates, levels, segments, panels, scenes) on any
// bytes, with every game type and layer name known. Seeds: fuzz/corpus/templates/; the checks
// are tests/engine/core/EngineReaderExercises.h, which ./test replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "autoplay/GameTemplateReader.h"
#include "engine/core/EngineReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const readers::GameTemplateReader reader; // the type list is built once
    return FuzzCheck("templates",
                     readers::ExerciseTemplateReader(reader.resources(),
                                                     std::string_view(reinterpret_cast<const char*>(data), size)));
}
