// libFuzzer target: the skeleton reader (CharacterAnimation/...) on any bytes. Seeds: fuzz/corpus/skeletons/;
// the checks are tests/engine/core/EngineReaderExercises.h, which ./test replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "engine/core/EngineReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCheck("skeletons",
                     readers::ExerciseSkeletonReader(std::string_view(reinterpret_cast<const char*>(data), size)));
}
