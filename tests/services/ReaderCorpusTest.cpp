// The remote configuration fuzz target's seed corpus (fuzz/corpus/remote_config/), replayed
// through the target's own entry point: the values file and services.json readers.
#include <gtest/gtest.h>

#include "ServiceReaderExercises.h"
#include "support/FuzzCorpus.h"

namespace {

TEST(ReaderCorpus, EveryInputHoldsForTheServiceReaders) {
    const auto corpus = FuzzCorpus("remote_config");
    EXPECT_GE(corpus.size(), 5u);
    for (const auto& [name, bytes] : corpus) EXPECT_EQ(readers::ExerciseServiceReaders(bytes), "") << name;
}

} // namespace
