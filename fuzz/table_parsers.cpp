// libFuzzer target for the configuration table readers. Build and run with
// fuzz/run-table-fuzzer [seconds]; the seed corpus is tests/core/table_corpus/.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/TableParserExercise.h" // tests/core/

using namespace slowshot;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string failure = ExerciseTableParsers(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "table readers: %s\n", failure.c_str());
        __builtin_trap();
    }
    return 0;
}
