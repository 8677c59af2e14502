// libFuzzer target: the mixer, font and physics settings readers on any bytes. Seeds: fuzz/corpus/settings/;
// the checks are tests/engine/core/EngineReaderExercises.h, which ./test replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "engine/core/EngineReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCheck("settings",
                     readers::ExerciseSettingsReaders(std::string_view(reinterpret_cast<const char*>(data), size)));
}
