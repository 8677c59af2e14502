// libFuzzer target: the remote configuration's values file and services.json on any bytes.
// Seeds: fuzz/corpus/remote_config/; the checks are tests/services/ServiceReaderExercises.h,
// which ./test replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "services/ServiceReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCheck("remote_config",
                     readers::ExerciseServiceReaders(std::string_view(reinterpret_cast<const char*>(data), size)));
}
