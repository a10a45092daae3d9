#include "X12ReaderInput.h"

#include "RandomEdits.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Seeded, so a failure comes back on every run; the fuzz target goes further.
TEST(X12ReaderRandom, MutatedFixturesReadOrRaiseTheirOwnError) {
    std::mt19937 Random(65);
    const QByteArray Alphabet("*~:^{>|\r\n\x1C ISAGESTIEA0123456789");
    for (const QByteArray &Seed : X12ReaderSeeds()) {
        for (int Run = 0; Run < 400; ++Run) {
            const QByteArray Input = RandomlyEdited(Seed, Alphabet, Random);
            ASSERT_NO_FATAL_FAILURE(ReadX12Input(Input));
        }
    }
}

} // namespace
