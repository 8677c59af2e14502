// The record fuzz target's seed corpus (fuzz/corpus/records/), replayed through the target's
// own entry point: the game's records as the settings store keeps them.
#include <gtest/gtest.h>

#include "RecordReaderExercise.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(RecordCorpus, EveryInputHoldsForTheStoredRecords) {
    const auto corpus = FuzzCorpus("records");
    EXPECT_GE(corpus.size(), 5u);
    for (const auto& [name, bytes] : corpus) EXPECT_EQ(readers::ExerciseRecordReader(bytes), "") << name;
}

} // namespace
