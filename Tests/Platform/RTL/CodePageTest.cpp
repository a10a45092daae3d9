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

namespace {

// What an 8-bit contract string carries: UTF-8 bytes from our senders, Windows-1252 from older
// ones.
TEST(CodePage, Utf8TravelsInEightBitStringsAndOlderTextStillReads) {
    for (const char *text : {"", "plain", "Grüße — 你好 😀", "Café", "\xC3\xA9t\xC3\xA9"}) {
        const QString original = QString::fromUtf8(text);
        EXPECT_TRUE(IsWindows1252(Utf8InWindows1252(original))) << text;
        EXPECT_EQ(Utf8OrWindows1252(Utf8InWindows1252(original)), original) << text;
    }
    // A Windows-1252 sender's text is no valid UTF-8 and reads as it was.
    EXPECT_EQ(Utf8OrWindows1252(QString::fromUtf8("Café €5")), QString::fromUtf8("Café €5"));
    // A text no 8-bit string could hold is left alone.
    EXPECT_EQ(Utf8OrWindows1252(QString::fromUtf8("你好")), QString::fromUtf8("你好"));
}

} // namespace
