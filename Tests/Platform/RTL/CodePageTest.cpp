#include "RTL/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Windows1252ToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(IsWindows1252(text));
    EXPECT_EQ(StringToWindows1252(text), all);
}

TEST(CodePage, MapsTheHighBlock) {
    EXPECT_EQ(Windows1252ToString(QByteArray("\x80\x93\x94\x99\xE9", 5)),
              QString::fromUtf8("€“”™é"));
    EXPECT_EQ(StringToWindows1252(QString::fromUtf8("Œuvre — 50€")),
              QByteArray("\x8Cuvre \x97 50\x80"));
}

TEST(CodePage, UnmappableCharactersAreReplaced) {
    // A surrogate pair is one character and one replacement.
    EXPECT_EQ(StringToWindows1252(QString::fromUtf8("a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_EQ(StringToWindows1252(QString::fromUtf8("\u0100"), '_'), QByteArray("_"));
    EXPECT_FALSE(IsWindows1252(QString::fromUtf8("\u0100")));
}

} // namespace
