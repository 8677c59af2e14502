// libFuzzer target: the configuration table readers on any text. Seeds:
// tests/core/table_corpus/; the checks are tests/core/TableParserExercise.h, which ./test
// replays the seeds through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "core/TableParserExercise.h" // tests/core/

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzCheck("table readers",
                     ExerciseTableParsers(std::string_view(reinterpret_cast<const char*>(data), size)));
}
