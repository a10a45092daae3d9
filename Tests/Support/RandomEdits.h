#pragma once

#include <QByteArray>

#include <random>

// Seed with one to six random edits, each a byte from Alphabet put in place of one, a cut of up
// to eight bytes, a byte from Alphabet put in, or the rest cut off: the seeded random inputs of
// the readers' tests.
inline QByteArray RandomlyEdited(const QByteArray &Seed, const QByteArray &Alphabet,
                                 std::mt19937 &Random) {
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
    return Input;
}
