// The template fuzz target's seed corpus (fuzz/corpus/templates/: shipped levels, segments,
// panels and scenes, and the deep and mistyped files found or feared), replayed through the
// target's own entry point with every game type known.
#include <gtest/gtest.h>

#include "GameTemplateReader.h"
#include "engine/core/EngineReaderExercises.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(TemplateCorpus, EveryInputHoldsAndTheShippedOnesLoad) {
    readers::GameTemplateReader reader;
    const auto corpus = FuzzCorpus("templates");
    size_t shipped = 0;
    for (const auto& [name, bytes] : corpus) {
        EXPECT_EQ(readers::ExerciseTemplateReader(reader.resources(), bytes), "") << name;
        // Files named after a shipped one are copies of it and must still load.
        if (name.rfind("shipped-", 0) != 0) continue;
        ++shipped;
        std::string error;
        EXPECT_NE(reader.resources().ParseTemplate(bytes, "Corpus", name, error), nullptr) << error;
    }
    EXPECT_GE(corpus.size(), 8u);
    EXPECT_GE(shipped, 4u);
}

} // namespace
