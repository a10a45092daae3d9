#include "ROMessageReaderInput.h"

#include "RO/Message.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <random>

// Seeded, so a failure comes back on every run; the fuzz target (scripts/fuzz) searches wider.
TEST(ROMessageReaderTest, MangledMessagesAreRefusedCleanly) {
    const QList<QByteArray> seeds = MessageReaderSeeds();
    ASSERT_EQ(seeds.size(), 8);
    for (const QByteArray &seed : seeds)
        ReadMessageInput(seed);

    // Sealed seeds are taken now and then only: past the tag every change is refused alike,
    // and each changed salt costs a key derivation.
    QList<QByteArray> plain, sealed;
    for (const QByteArray &seed : seeds)
        (seed.at(6) & romfEnveloped ? sealed : plain) << seed;
    ASSERT_FALSE(sealed.isEmpty());

    std::mt19937 random(20240229);
    const auto below = [&](qsizetype n) {
        return qsizetype(random() % quint32(std::max<qsizetype>(n, 1)));
    };
    for (int round = 0; round < 3000; ++round) {
        const QList<QByteArray> &from = round % 25 == 0 ? sealed : plain;
        QByteArray input = from.at(below(from.size()));
        const int edits = 1 + int(below(4));
        for (int e = 0; e < edits && !input.isEmpty(); ++e) {
            const qsizetype at = below(input.size());
            switch (below(5)) {
            case 0: // a flipped bit
                input[at] = char(input[at] ^ (1 << below(8)));
                break;
            case 1: // a random byte
                input[at] = char(random());
                break;
            case 2: // cut short
                input.truncate(at);
                break;
            case 3: // a length or count made huge or negative
                if (at + 4 <= input.size())
                    qToLittleEndian<quint32>(random() | 0x80000000u >> below(8), input.data() + at);
                break;
            case 4: // bytes inserted
                input.insert(at, QByteArray(below(16), char(random())));
                break;
            }
        }
        ASSERT_NO_THROW(ReadMessageInput(input)) << "round " << round;
    }
}
