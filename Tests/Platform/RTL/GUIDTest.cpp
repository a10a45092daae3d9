/*
 * Checks how TGUID converts between text, raw bytes and QUuid. One sample value is the reference
 * for most comparisons, and its sixteen bytes all differ, so a swapped or misplaced byte shows up.
 * Text is parsed through a form that throws EConvertError and a form that returns false.
 */
#include "RTL/GUID.h"
#include "RTL/SysUtils.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

constexpr TGUID Sample{"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"};

TEST(GUID, AcceptsEveryTextForm) {
    for (const char *text :
         {"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",
          "{0A1B2C3D4E5F60718293A4B5C6D7E8F9}", "0a1b2c3d4e5f60718293a4b5c6d7e8f9",
          " {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9} "})
        EXPECT_EQ(TGUID::FromString(QString::fromLatin1(text)), Sample) << text;
}

TEST(GUID, RefusesMalformedText) {
    // After the two inputs without digits come a lost closing brace, one digit too few, a G as the
    // last digit, a first hyphen moved one place with the digit count still 32, and two digits too
    // many.
    for (const char *text :
         {"", "{}", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F",
          "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG", "0A1B2C3D4-E5F-6071-8293-A4B5C6D7E8F9",
          "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9AA"}) {
        TGUID g;
        EXPECT_FALSE(TGUID::TryFromString(QString::fromLatin1(text), g)) << text;
    }
    try {
        TGUID::FromString(QStringLiteral("nope"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'nope' is not a valid GUID value"));
    }
}

TEST(GUID, WritesTheFormsAsked) {
    EXPECT_EQ(Sample.ToString(), QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    EXPECT_EQ(Sample.ToString(false), QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
    EXPECT_EQ(Sample.ToString(false, false), QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9"));
    EXPECT_EQ(TGUID().ToString(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

TEST(GUID, BytesAreLittleEndianInTheFirstThreeFields) {
    const QByteArray bytes = Sample.ToBytes();
    // 0A1B2C3D is stored as 3d 2c 1b 0a, 4E5F as 5f 4e and 6071 as 71 60; the last eight bytes
    // keep the order of the text.
    EXPECT_EQ(bytes.toHex(), QByteArray("3d2c1b0a5f4e71608293a4b5c6d7e8f9"));
    EXPECT_EQ(TGUID::FromBytes(bytes), Sample);
    EXPECT_THROW(TGUID::FromBytes(QByteArray(15, '\0')), EConvertError);
}

TEST(GUID, NewGuidsDifferAndMatchQUuid) {
    const TGUID a = TGUID::NewGuid();
    EXPECT_NE(a, TGUID::NewGuid());
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_TRUE(GUID_NULL.IsEmpty());
    EXPECT_EQ(TGUID::FromQUuid(a.ToQUuid()), a);
    EXPECT_EQ(Sample.ToQUuid(),
              QUuid::fromString(QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}")));
}

} // namespace
