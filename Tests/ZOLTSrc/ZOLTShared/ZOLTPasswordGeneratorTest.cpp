#include "uZOLTPasswordGenerator.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using AC = TZOLTPasswordGeneratorAlphaCase;

const QString Lower = "abcdefghijkmnopqrstuvwxyz";
const QString Upper = "ABCDEFGHJKLMNPQRSTUVWXYZ";
const QString Digits = "1234567890";
const QString Specials = ";*&^%$#@!";

constexpr int Runs = 200;

int CountOf(const QString &Text, const QString &Pool) {
    int N = 0;
    for (QChar C : Text)
        N += Pool.contains(C) ? 1 : 0;
    return N;
}

TEST(ZOLTPasswordGeneratorTest, PolicyChecksInOrder) {
    struct Case {
        int Length;
        AC Case;
        int Lower, Upper, Numeric, Special;
        const char *ValidSpecials;
        const char *Expected;
    };
    const char *Sum = "Password's required number of specific types of characters exceeds result "
                      "length";
    const Case Cases[] = {
        {0, AC::acUpperOnly, 0, 0, 0, 0, ";", "ResultLength is invalid (less than zero)"},
        {-1, AC::acUpperOnly, 0, 0, 0, 0, ";", "ResultLength is invalid (less than zero)"},
        {8, AC::acMixedCase, 9, 9, 0, 0, ";",
         "Required number of uppercase characters exceeds the desired result length"},
        {8, AC::acMixedCase, 9, 0, 0, 0, ";",
         "Required number of lower characters exceeds the desired result length"},
        {8, AC::acLowerOnly, 0, 0, 9, 9, ";",
         "Required number of numeric characters exceeds the desired result length"},
        {8, AC::acUpperOnly, 0, 0, 0, 9, ";",
         "Required number of special characters exceeds the desired result length"},
        {8, AC::acUpperOnly, 0, 0, 0, 1, "",
         "Password requires special characters but no valid special characters were defined"},
        {8, AC::acMixedCase, 3, 3, 1, 2, ";", Sum},
        {8, AC::acUpperOnly, 0, 0, 5, 4, ";", Sum},
        // Held to the same sum as upper case only, or the password comes out too long.
        {8, AC::acLowerOnly, 0, 0, 5, 4, ";", Sum},
        // Letter counts apply to mixed case only.
        {8, AC::acUpperOnly, 9, 9, 4, 4, ";", "(nothing raised)"},
        // A negative count would lower the sum and let the other counts fill more than the
        // length.
        {8, AC::acMixedCase, 4, 4, -3, 3, ";",
         "Required number of numeric characters is invalid (less than zero)"},
        {8, AC::acMixedCase, 4, -1, 4, 1, ";",
         "Required number of uppercase characters is invalid (less than zero)"},
        {8, AC::acMixedCase, -2, 5, 4, 1, ";",
         "Required number of lower characters is invalid (less than zero)"},
        {8, AC::acLowerOnly, 0, 0, 6, -2, ";",
         "Required number of special characters is invalid (less than zero)"},
        {8, AC::acUpperOnly, -5, -5, 0, 0, ";", "(nothing raised)"},
    };
    for (const Case &C : Cases) {
        TZOLTPasswordGenerator Gen;
        Gen.ResultLength = C.Length;
        Gen.AlphaCase = C.Case;
        Gen.RequiredNumLowerCaseChar = C.Lower;
        Gen.RequiredNumUpperCaseChar = C.Upper;
        Gen.RequiredNumNumericChar = C.Numeric;
        Gen.RequiredNumSpecialChar = C.Special;
        Gen.ValidSpecialChars = C.ValidSpecials;
        EXPECT_EQ(Raised([&] { Gen.CheckValidity(); }), C.Expected) << C.Expected;
        if (std::string(C.Expected) != "(nothing raised)") {
            EXPECT_EQ(Raised([&] { Gen.GeneratePassword(); }), C.Expected);
        }
    }
}

TEST(ZOLTPasswordGeneratorTest, MixedPolicyGivesEveryKindFromThePools) {
    TZOLTPasswordGenerator Gen;
    Gen.ResultLength = 8;
    Gen.AlphaCase = AC::acMixedCase;
    Gen.RequiredNumLowerCaseChar = 1;
    Gen.RequiredNumUpperCaseChar = 1;
    Gen.RequiredNumNumericChar = 1;
    Gen.RequiredNumSpecialChar = 1;
    for (int I = 0; I < Runs; ++I) {
        const QString P = Gen.GeneratePassword();
        ASSERT_EQ(P.size(), 8) << P.toStdString();
        EXPECT_GE(CountOf(P, Lower), 1) << P.toStdString();
        EXPECT_GE(CountOf(P, Upper), 1) << P.toStdString();
        EXPECT_GE(CountOf(P, Digits), 1) << P.toStdString();
        EXPECT_GE(CountOf(P, Specials), 1) << P.toStdString();
        EXPECT_EQ(CountOf(P, Lower + Upper + Digits + Specials), 8)
            << P.toStdString(); // no l, I, O
    }
}

TEST(ZOLTPasswordGeneratorTest, CaseOnlyPoliciesFoldTheLetters) {
    TZOLTPasswordGenerator Gen;
    Gen.ResultLength = 30;
    Gen.RequiredNumNumericChar = 2;
    for (int I = 0; I < 20; ++I) {
        Gen.AlphaCase = AC::acUpperOnly;
        const QString Up = Gen.GeneratePassword();
        EXPECT_EQ(Up, Up.toUpper());
        Gen.AlphaCase = AC::acLowerOnly;
        const QString Low = Gen.GeneratePassword();
        EXPECT_EQ(Low, Low.toLower());
        EXPECT_GE(CountOf(Low, Digits), 2);
    }
}

TEST(ZOLTPasswordGeneratorTest, FirstCharactersOfTheLastPasswordAreNotReused) {
    TZOLTPasswordGenerator Gen;
    Gen.ResultLength = 12;
    Gen.RequiredNumCharUniqueFromLastPassword = 3;
    Gen.PastPasswords.Add("abcXYZ");
    Gen.AlphaCase = AC::acMixedCase;
    for (int I = 0; I < Runs; ++I) {
        const QString P = Gen.GeneratePassword();
        EXPECT_EQ(CountOf(P, "abc"), 0) << P.toStdString();
    }
    // Upper case only: a lower-case draw must not bring back an excluded capital.
    Gen.PastPasswords.Insert(0, "ABC123");
    Gen.AlphaCase = AC::acUpperOnly;
    for (int I = 0; I < Runs; ++I) {
        const QString P = Gen.GeneratePassword();
        EXPECT_EQ(CountOf(P, "ABC"), 0) << P.toStdString();
    }
}

// Every character but Keep that an upper-case password can hold (i and o fold to I and O).
QString AllBut(const QString &Keep) {
    QString Result = "IO";
    for (QChar C : Lower + Upper + Digits + Specials)
        if (!Keep.contains(C))
            Result += C;
    return Result;
}

TEST(ZOLTPasswordGeneratorTest, NeverRepeatsAPastPasswordAndGivesUpWhenItMust) {
    TZOLTPasswordGenerator Gen;
    Gen.ResultLength = 1;
    const QString Excluded = AllBut("Zz9");
    Gen.PastPasswords.Add(Excluded);
    Gen.PastPasswords.Add("Z");
    Gen.RequiredNumCharUniqueFromLastPassword = int(Excluded.size());
    for (int I = 0; I < 50; ++I)
        EXPECT_EQ(Gen.GeneratePassword().toStdString(), "9");

    Gen.PastPasswords.Add("9");
    EXPECT_EQ(Raised([&] { Gen.GeneratePassword(); }),
              "Could not generate a password that differs from the past passwords");
}

TEST(ZOLTPasswordGeneratorTest, ExcludedOrEmptyPoolsAreHandled) {
    TZOLTPasswordGenerator Gen;
    Gen.ResultLength = 10;
    Gen.RequiredNumSpecialChar = 1;
    Gen.ValidSpecialChars = "#";
    Gen.PastPasswords.Add("#abc");
    Gen.RequiredNumCharUniqueFromLastPassword = 4;
    EXPECT_EQ(Raised([&] { Gen.GeneratePassword(); }),
              "Password requires special characters but every one of them is excluded by the "
              "last password");

    // No special characters wanted nor defined: the fill draws from the other pools only.
    Gen.RequiredNumSpecialChar = 0;
    Gen.ValidSpecialChars.clear();
    for (int I = 0; I < Runs; ++I) {
        const QString P = Gen.GeneratePassword();
        EXPECT_EQ(P.size(), 10);
        EXPECT_EQ(CountOf(P, Specials), 0) << P.toStdString();
    }
}

TEST(ZOLTPasswordGeneratorTest, NotASeededSequence) {
    TZOLTPasswordGenerator First;
    TZOLTPasswordGenerator Second;
    First.ResultLength = Second.ResultLength = 24;
    EXPECT_NE(First.GeneratePassword(), Second.GeneratePassword());
}

} // namespace
