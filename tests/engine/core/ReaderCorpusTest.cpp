// The seed corpora of the engine readers' fuzz targets (fuzz/corpus/<target>/: shipped-like
// files and the deep and mistyped ones found or feared), replayed through each target's own
// entry point under the sanitizers of the dev build.
#include <gtest/gtest.h>

#include <string>

#include "EngineReaderExercises.h"
#include "support/FuzzCorpus.h"

namespace {

struct Target {
    const char* name;
    std::string (*exercise)(std::string_view);
};

TEST(ReaderCorpus, EveryInputHoldsForEveryEngineReader) {
    for (Target t : {Target{"skeletons", readers::ExerciseSkeletonReader}, Target{"atlases", readers::ExerciseAtlasReader},
                     Target{"settings", readers::ExerciseSettingsReaders}}) {
        const auto corpus = FuzzCorpus(t.name);
        EXPECT_GE(corpus.size(), 5u) << t.name;
        for (const auto& [name, bytes] : corpus) EXPECT_EQ(t.exercise(bytes), "") << t.name << "/" << name;
    }
}

} // namespace
