// libFuzzer target: the JSON records the game keeps in the settings store, read from any
// bytes. Seeds: fuzz/corpus/records/; the checks are tests/core/RecordReaderExercise.h,
// which ./test replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "core/RecordReaderExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCheck("records",
                     readers::ExerciseRecordReader(std::string_view(reinterpret_cast<const char*>(data), size)));
}
