/*
 * Checks how a stream is packed into a zip archive with one entry and unpacked again, and which
 * table names are accepted. The last argument of both calls selects the compression: 1 zips, 0 is
 * refused. Refusal comes in two forms: false for null or empty streams and other compressions,
 * EZOLTZipError for an archive that is damaged or too large. Each test builds its own data module
 * and streams.
 */
#include "uZOLTDatabaseObjectManagerData.h"
#include "uZOLTZipArchive.h"

#include "RTL/Streams.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

QByteArray Content(TMemoryStream &Stream) {
    return Stream.Bytes();
}

TEST(DatabaseObjectManagerCompression, ZipsTheStreamAsTheSingleEntryDataDatAndBack) {
    TdatDatabaseObjectManagerData Data;
    const QByteArray Criteria =
        QStringLiteral("<DATAMINING>Åsa Nordström, 東京, policy 12</DATAMINING>").toUtf8();
    TBytesStream Source(Criteria);
    // Leaves the source at its end. The whole content must be packed all the same, whatever the
    // position.
    Source.Seek(0, TSeekOrigin::soEnd);
    TMemoryStream Zipped;
    ASSERT_TRUE(Data.CompressStream(&Source, &Zipped, 1));
    // The result is rewound, so it can be handed straight to a reader.
    EXPECT_EQ(Zipped.Position(), 0);
    EXPECT_TRUE(Content(Zipped).startsWith("PK\x03\x04"));
    EXPECT_TRUE(Content(Zipped).contains("data.dat"));

    TMemoryStream Unzipped;
    // Old content must be replaced, not written over in part or appended to.
    Unzipped.WriteBytes("stale");
    ASSERT_TRUE(Data.DecompressStream(&Zipped, &Unzipped, 1));
    EXPECT_EQ(Content(Unzipped), Criteria);
    EXPECT_EQ(Unzipped.Position(), 0);
}

TEST(DatabaseObjectManagerCompression, EmptyStreamsAndOtherCompressionsGiveFalse) {
    TdatDatabaseObjectManagerData Data;
    TMemoryStream Empty;
    TMemoryStream Target;
    // An empty source leaves the target as it was, whereas an unsupported compression, further
    // down, empties it.
    Target.WriteBytes("kept");
    EXPECT_FALSE(Data.CompressStream(&Empty, &Target, 1));
    EXPECT_EQ(Content(Target), QByteArray("kept"));
    EXPECT_FALSE(Data.DecompressStream(&Empty, &Target, 1));
    EXPECT_EQ(Content(Target), QByteArray("kept"));
    EXPECT_FALSE(Data.CompressStream(nullptr, &Target, 1));
    EXPECT_FALSE(Data.CompressStream(&Target, nullptr, 1));

    TBytesStream Source(QByteArray("criteria"));
    EXPECT_FALSE(Data.CompressStream(&Source, &Target, 0));
    EXPECT_EQ(Target.Size(), 0);
    // Filled again, so that the emptying by DecompressStream is seen on its own.
    Target.WriteBytes("kept");
    EXPECT_FALSE(Data.DecompressStream(&Source, &Target, 0));
    EXPECT_EQ(Target.Size(), 0);
}

TEST(DatabaseObjectManagerCompression, DamagedArchivesAndZipBombsAreRefused) {
    TdatDatabaseObjectManagerData Data;
    TMemoryStream Target;
    TBytesStream NotZip(QByteArray("this is no archive at all"));
    EXPECT_THROW(Data.DecompressStream(&NotZip, &Target, 1), EZOLTZipError);

    // Zeros deflate a thousandfold: a small blob that would fill memory.
    const QByteArray Bomb = ZOLTZipToBuffer(
        QByteArray(qsizetype(TdatDatabaseObjectManagerData::MaxDecompressedSize + 1), '\0'),
        QStringLiteral("data.dat"));
    // The content is one byte over the cap, yet its archive stays below 1 MiB, so the size of the
    // input gives no warning.
    ASSERT_LT(Bomb.size(), 1024 * 1024);
    TBytesStream Zipped(Bomb);
    // Caught by hand to look at the message, which tells a refusal for size from one for damage.
    try {
        Data.DecompressStream(&Zipped, &Target, 1);
        ADD_FAILURE() << "inflated beyond the cap";
    } catch (const EZOLTZipError &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("larger than"))) << qPrintable(E.Message());
    }
    // Nothing of the oversized content may stay behind in the target.
    EXPECT_EQ(Target.Size(), 0);
}

TEST(DatabaseObjectManagerCompression, TheTableNameMustBeAnIdentifier) {
    TdatDatabaseObjectManagerData Data;
    EXPECT_EQ(Data.TableName(), QStringLiteral("ObjMan"));
    Data.SetTableName(QStringLiteral("ObjMan_2"));
    EXPECT_EQ(Data.TableName(), QStringLiteral("ObjMan_2"));
    EXPECT_THROW(Data.SetTableName(QStringLiteral("ObjMan; DROP TABLE Patients")), Exception);
    // A refused name leaves the earlier one in place.
    EXPECT_EQ(Data.TableName(), QStringLiteral("ObjMan_2"));
}

} // namespace
