#include "X12ReaderInput.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Seeded, so a failure comes back on every run; the fuzz target goes further.
TEST(X12ReaderRandom, MutatedFixturesReadOrRaiseTheirOwnError) {
    std::mt19937 Random(65);
    const QByteArray Alphabet("*~:^{>|\r\n\x1C ISAGESTIEA0123456789", 34);
    for (const QByteArray &Seed : X12ReaderSeeds()) {
        for (int Run = 0; Run < 400; ++Run) {
            QByteArray Input = Seed;
            const int Edits = 1 + int(Random() % 6);
            for (int e = 0; e < Edits && !Input.isEmpty(); ++e) {
                const qsizetype At = qsizetype(Random() % Input.size());
                switch (Random() % 4) {
                case 0:
                    Input[At] = Alphabet.at(Random() % Alphabet.size());
                    break;
                case 1:
                    Input.remove(At, 1 + qsizetype(Random() % 8));
                    break;
                case 2:
                    Input.insert(At, Alphabet.at(Random() % Alphabet.size()));
                    break;
                default:
                    Input.truncate(At);
                    break;
                }
            }
            ASSERT_NO_FATAL_FAILURE(ReadX12Input(Input));
        }
    }
}

} // namespace
