/*
 * Builds a random password that meets a policy of length, letter case and required character
 * kinds. GeneratePassword runs CheckValidity, filters four character pools, draws the required
 * characters, fills up to ResultLength from the pools that are not empty, applies the letter case
 * and shuffles. A result found among PastPasswords is dropped and the drawing starts again, up to
 * MaxAttempts times. Every random choice goes through RandomBelow, which takes its bytes from
 * OpenSSL.
 */
#include "uZOLTPasswordGenerator.h"

#include "RTL/SysUtils.h"

#include <openssl/rand.h>

#include <cstdint>
#include <vector>

namespace {
const QString LowerCaseChars = QStringLiteral("abcdefghijkmnopqrstuvwxyz");
const QString UpperCaseChars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
const QString NumericChars = QStringLiteral("1234567890");

// A new password from a policy that cannot be met this many times running is given up rather
// than searched for forever.
constexpr int MaxAttempts = 10000;

// Uniform in [0, Bound): values of the top partial range are drawn again, so no index is
// favoured.
int RandomBelow(int Bound) {
    // Bound must be above zero, so callers make sure that a pool or text is not empty before they
    // draw from it.
    const std::uint64_t Range = std::uint64_t(1) << 32;
    // For Bound 10 the remainder of 2^32 is 6, so Limit is 4294967290 and the six highest values
    // are drawn again. For a power of two such as 4 nothing is cut and Limit is 2^32 itself, which
    // needs the 64-bit type.
    const std::uint64_t Limit = Range - Range % std::uint64_t(Bound);
    for (;;) {
        std::uint32_t Value = 0;
        // RAND_bytes reports success with 1. Raising on anything else keeps the initial zero from
        // being used as a drawn value.
        if (RAND_bytes(reinterpret_cast<unsigned char *>(&Value), sizeof Value) != 1)
            throw Exception(QStringLiteral("The random number generator failed"));
        if (Value < Limit)
            return int(Value % std::uint32_t(Bound));
    }
}

QChar RandomChar(const QString &Pool) {
    return Pool.at(RandomBelow(int(Pool.size())));
}

QChar Folded(QChar C, TZOLTPasswordGeneratorAlphaCase AlphaCase) {
    switch (AlphaCase) {
    case TZOLTPasswordGeneratorAlphaCase::acUpperOnly:
        return C.toUpper();
    case TZOLTPasswordGeneratorAlphaCase::acLowerOnly:
        return C.toLower();
    case TZOLTPasswordGeneratorAlphaCase::acMixedCase:
        break;
    }
    return C;
}

// The pool's characters that may appear: judged as they will stand after the case step, so a
// lower-case letter cannot bring back an excluded capital under acUpperOnly.
QString Allowed(const QString &Pool, const QString &Excluded,
                TZOLTPasswordGeneratorAlphaCase AlphaCase) {
    // Characters are kept unfolded; GeneratePassword folds the whole text later. With "A"
    // excluded, acUpperOnly drops both "a" and "A" from their pools, while acMixedCase drops the
    // capital alone.
    QString Result;
    for (QChar C : Pool)
        if (!Excluded.contains(Folded(C, AlphaCase)))
            Result += C;
    return Result;
}

struct TPool {
    QString Chars;
    int Required = 0;
    const char *Kind = "";
};
} // namespace

TZOLTPasswordGenerator::TZOLTPasswordGenerator() = default;

TZOLTPasswordGenerator::~TZOLTPasswordGenerator() = default;

void TZOLTPasswordGenerator::CheckValidity() const {
    const bool Mixed = AlphaCase == TZOLTPasswordGeneratorAlphaCase::acMixedCase;
    // The default length is 0, so a caller that sets none is stopped here.
    if (ResultLength <= 0)
        throw Exception(QStringLiteral("ResultLength is invalid (less than zero)"));
    // A negative count would lower the sum below and let the others pass it.
    const struct {
        int Count;
        bool Used;
        const char *Kind;
    } Counts[] = {{RequiredNumUpperCaseChar, Mixed, "uppercase"},
                  {RequiredNumLowerCaseChar, Mixed, "lower"},
                  {RequiredNumNumericChar, true, "numeric"},
                  {RequiredNumSpecialChar, true, "special"}};
    // Outside acMixedCase the two letter counts are ignored, even when negative.
    for (const auto &C : Counts)
        if (C.Used && C.Count < 0)
            throw Exception(QStringLiteral("Required number of %1 characters is invalid (less than "
                                           "zero)")
                                .arg(QLatin1String(C.Kind)));
    if (Mixed && RequiredNumUpperCaseChar > ResultLength)
        throw Exception(QStringLiteral(
            "Required number of uppercase characters exceeds the desired result length"));
    if (Mixed && RequiredNumLowerCaseChar > ResultLength)
        throw Exception(QStringLiteral(
            "Required number of lower characters exceeds the desired result length"));
    if (RequiredNumNumericChar > ResultLength)
        throw Exception(QStringLiteral(
            "Required number of numeric characters exceeds the desired result length"));
    if (RequiredNumSpecialChar > ResultLength)
        throw Exception(QStringLiteral(
            "Required number of special characters exceeds the desired result length"));
    if (RequiredNumSpecialChar > 0 && ValidSpecialChars.isEmpty())
        throw Exception(QStringLiteral(
            "Password requires special characters but no valid special characters were defined"));
    // Lower case only is held to the same sum as upper case only: the password would otherwise
    // come out longer than ResultLength.
    const int Required = RequiredNumNumericChar + RequiredNumSpecialChar +
                         (Mixed ? RequiredNumLowerCaseChar + RequiredNumUpperCaseChar : 0);
    // With length 8, 3 digits, 2 special, 2 lower and 2 upper, each count fits alone but the sum
    // is 9, so acMixedCase raises. Under acUpperOnly the sum is 5 and passes. GeneratePassword
    // relies on this, as it does not cut the required characters back.
    if (Required > ResultLength)
        throw Exception(QStringLiteral(
            "Password's required number of specific types of characters exceeds result length"));
}

QString TZOLTPasswordGenerator::GeneratePassword() {
    CheckValidity();
    const bool Mixed = AlphaCase == TZOLTPasswordGeneratorAlphaCase::acMixedCase;

    QString Excluded;
    // A count beyond the length of the last password takes all of it.
    if (RequiredNumCharUniqueFromLastPassword > 0 && PastPasswords.Count() > 0)
        Excluded = PastPasswords[0].left(RequiredNumCharUniqueFromLastPassword);

    // In the order the required characters are drawn; the fill picks among all four.
    const TPool Pools[] = {
        {Allowed(LowerCaseChars, Excluded, AlphaCase), Mixed ? RequiredNumLowerCaseChar : 0,
         "lowercase"},
        {Allowed(UpperCaseChars, Excluded, AlphaCase), Mixed ? RequiredNumUpperCaseChar : 0,
         "uppercase"},
        {Allowed(NumericChars, Excluded, AlphaCase), RequiredNumNumericChar, "numeric"},
        {Allowed(ValidSpecialChars, Excluded, AlphaCase), RequiredNumSpecialChar, "special"},
    };
    // Holds pointers into Pools, so that array must stay in place while they are used.
    std::vector<const QString *> FillPools;
    for (const TPool &Pool : Pools) {
        // Drawing from an empty pool would call RandomBelow with 0.
        if (Pool.Required > 0 && Pool.Chars.isEmpty())
            throw Exception(QStringLiteral("Password requires %1 characters but every one of them "
                                           "is excluded by the last password")
                                .arg(QLatin1String(Pool.Kind)));
        // Required or not, a pool with characters joins the fill: special characters can appear
        // although none are required, unless ValidSpecialChars is empty.
        if (!Pool.Chars.isEmpty())
            FillPools.push_back(&Pool.Chars);
    }

    for (int Attempt = 0; Attempt < MaxAttempts; ++Attempt) {
        QString Text;
        for (const TPool &Pool : Pools)
            for (int I = 0; I < Pool.Required; ++I)
                Text += RandomChar(Pool.Chars);
        while (Text.size() < ResultLength) {
            if (FillPools.empty())
                throw Exception(QStringLiteral(
                    "Password cannot be filled: every character is excluded by the last password"));
            // The pool is picked first, with equal chance whatever its size. With four full pools,
            // each of the 9 default special characters has a chance of 1/36 and each of the 25
            // lower-case letters 1/100.
            Text += RandomChar(*FillPools[std::size_t(RandomBelow(int(FillPools.size())))]);
        }

        // Folding comes before the comparison below, so past passwords are compared with the text
        // the caller would get.
        if (AlphaCase == TZOLTPasswordGeneratorAlphaCase::acUpperOnly)
            Text = Text.toUpper();
        else if (AlphaCase == TZOLTPasswordGeneratorAlphaCase::acLowerOnly)
            Text = Text.toLower();

        QString Result;
        Result.reserve(Text.size());
        // Moves characters over from random positions. Without this the required ones would stand
        // in front, in pool order.
        while (!Text.isEmpty()) {
            const int Index = RandomBelow(int(Text.size()));
            Result += Text.at(Index);
            Text.remove(Index, 1);
        }

        bool Used = false;
        for (int I = 0; I < PastPasswords.Count() && !Used; ++I)
            Used = PastPasswords[I] == Result;
        if (!Used)
            return Result;
    }
    // Reached when every attempt gave a past password, for instance when a short policy has no
    // unused result left.
    throw Exception(
        QStringLiteral("Could not generate a password that differs from the past passwords"));
}
