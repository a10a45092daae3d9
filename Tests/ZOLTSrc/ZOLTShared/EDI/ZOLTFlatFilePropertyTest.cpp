/*
 * Tests the record-ID flat file with two small record types and random data. The first test fills
 * records, writes them to a stream, reads them into a second file object with the same separators
 * and compares the values. The second parses arbitrary bytes, then reads and overwrites each field
 * to show that no input leaves a record in a state that breaks later calls. Both run with a
 * terminator character and with '\0', where records are divided by line breaks.
 */
#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "FlatFileTestSupport.h"

#include "QStringPrinting.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class TRecAAA : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("AAA")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    // Numbering starts at 2 because the record ID takes the first place; the tests reach it as
    // ClaimField(0).
    void DefineFields() override {
        for (int i = 2; i <= 6; ++i)
            AddNewField(i, QStringLiteral("F%1").arg(i), 0, 12);
        // The limit of 40 leaves room for the fullest composite: three components of 8 and two ':'
        // make 26.
        TClaimField *Composite = AddNewField(7, QStringLiteral("C"), 0, 40);
        Composite->SubClaimFieldDelimiter = ':';
        for (int i = 1; i <= 3; ++i)
            Composite->AddNewSubField(i, QStringLiteral("C%1").arg(i), 0, 8);
    }
};

class TRecAB : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("AB")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override { AddNewField(2, QStringLiteral("F2"), 0, 30); }
};

class TPropertyFile : public TZOLTFlatFileWithRecordIDs {
public:
    explicit TPropertyFile(char ATerminator) {
        Delimiter = '*';
        Terminator = ATerminator;
    }

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
        List.push_back(RecordWithIDClass<TRecAAA>());
        List.push_back(RecordWithIDClass<TRecAB>());
    }
};

// Values of up to 12 characters of the code page, none of them a separator or line break
// (trailing blanks included: only a cut trims).
QString RandomValue(std::mt19937 &Random, int MaxLength) {
    // The last five bytes lie outside ASCII. In Windows-1252, 0x80 is the euro sign, U+20AC, so a
    // step that treated the text as Latin-1 would change the value. Adding '*', ':' or '~' here
    // would break the round trip, as they divide the data.
    static const QByteArray Alphabet = "ABCXYZabcxyz0189 -.,'&#/\\|^{}\xE9\xFC\xA0\x80\x9F";
    QByteArray Bytes;
    // Both ends are included, so 0 gives an empty value and MaxLength a full field.
    const int Length = std::uniform_int_distribution<int>(0, MaxLength)(Random);
    for (int i = 0; i < Length; ++i)
        Bytes.append(
            Alphabet.at(std::uniform_int_distribution<int>(0, Alphabet.size() - 1)(Random)));
    return Windows1252ToString(Bytes);
}

TEST(FlatFileProperties, RecordsWrittenAndReadBackKeepTheirValues) {
    // The seed is fixed, but the distributions and std::shuffle may give other results with
    // another standard library, so a failing round can be repeated only with the same one.
    std::mt19937 Random(20261217);
    for (char Terminator : {'~', '\0'}) {
        for (int Round = 0; Round < 60; ++Round) {
            TPropertyFile File(Terminator);
            TZOLTFlatFileWithRecordIDsGeneratorHelper Generator(&File);
            std::vector<std::vector<QString>> Expected;
            const int Records = std::uniform_int_distribution<int>(1, 8)(Random);
            for (int r = 0; r < Records; ++r) {
                // The cast gives both branches a common type; pointers to two sibling classes do
                // not convert to each other.
                TClaimRecord *Record =
                    Random() % 2 ? static_cast<TClaimRecord *>(Generator.AddRecord<TRecAAA>())
                                 : Generator.AddRecord<TRecAB>();
                std::vector<TClaimField *> Fields;
                // Starts at 1 to leave the record ID alone. A composite is written through its
                // components and not as a whole, so a TRecAAA yields 5 + 3 = 8 fields to write and
                // a TRecAB one.
                for (int f = 1; f < Record->FieldCount(); ++f) {
                    TClaimField *Field = Record->ClaimField(f);
                    if (Field->SubFieldCount() == 0)
                        Fields.push_back(Field);
                    for (int c = 0; c < Field->SubFieldCount(); ++c)
                        Fields.push_back(Field->SubClaimField(c));
                }
                // Written in a random order, so later writes splice into earlier ones.
                std::shuffle(Fields.begin(), Fields.end(), Random);
                for (TClaimField *Field : Fields)
                    Field->SetAsString(RandomValue(Random, Field->EndPos));
                // Read back from the record after all writes, not taken from the random values, so
                // the comparison covers the trip through the stream and not what SetAsString
                // stores. The ID is included here.
                std::vector<QString> Values;
                for (int f = 0; f < Record->FieldCount(); ++f) {
                    TClaimField *Field = Record->ClaimField(f);
                    Values.push_back(Field->AsString());
                    for (int c = 0; c < Field->SubFieldCount(); ++c)
                        Values.push_back(Field->SubClaimField(c)->AsString());
                }
                Expected.push_back(Values);
            }
            TMemoryStream Stream;
            File.WriteToStream(Stream);
            TPropertyFile Back(Terminator);
            Back.ReadFromStream(Stream);
            // Must stop the test on a mismatch, since the loop below uses Records to index the
            // file read back.
            ASSERT_EQ(Back.RecordCount(), Records);
            for (int r = 0; r < Records; ++r) {
                TClaimRecord *Record = Back.ClaimRecord(r);
                std::vector<QString> Values;
                for (int f = 0; f < Record->FieldCount(); ++f) {
                    TClaimField *Field = Record->ClaimField(f);
                    Values.push_back(Field->AsString());
                    for (int c = 0; c < Field->SubFieldCount(); ++c)
                        Values.push_back(Field->SubClaimField(c)->AsString());
                }
                EXPECT_EQ(Values, Expected[r]) << "round " << Round << " record " << r;
            }
        }
    }
}

TEST(FlatFileProperties, RandomBytesNeverBreakTheParse) {
    std::mt19937 Random(17122026);
    // Fragments the parser reacts to: IDs, separators, line breaks and byte order marks, which
    // pure noise would seldom form. The zero byte is built by length because a "\0" literal would
    // convert to an empty array.
    const QByteArray Pieces[] = {"AAA",
                                 "AB",
                                 "*",
                                 ":",
                                 "~",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "\xEF\xBB\xBF",
                                 "\xFF\xFE",
                                 "x",
                                 " ",
                                 QByteArray(1, '\0')};
    for (int Round = 0; Round < 400; ++Round) {
        QByteArray Bytes;
        const int Length = std::uniform_int_distribution<int>(0, 120)(Random);
        for (int i = 0; i < Length; ++i) {
            // About a third of the steps add a raw byte. Length counts steps, not bytes, so 120
            // steps can give up to 360 bytes.
            if (Random() % 3 == 0)
                Bytes.append(char(Random()));
            else
                Bytes.append(Pieces[Random() % std::size(Pieces)]);
        }
        // '*' is also the delimiter, so this run has one character ending both fields and records.
        for (char Terminator : {'~', '\0', '*'}) {
            TPropertyFile File(Terminator);
            TCollectingFlatFileCallback Callback;
            TBytesStream Stream(Bytes);
            // Outside a try: random bytes may give odd records, but an exception from the read
            // fails the test.
            File.ReadFromStream(Stream, &Callback);
            for (int r = 0; r < File.RecordCount(); ++r) {
                TClaimRecord *Record = File.ClaimRecord(r);
                for (int f = 0; f < Record->FieldCount(); ++f) {
                    TClaimField *Field = Record->ClaimField(f);
                    Field->AsString();
                    Field->AsCurrencyDef(Currency());
                    Field->IsValidDateTime();
                    for (int c = 0; c < Field->SubFieldCount(); ++c)
                        Field->SubClaimField(c)->AsString();
                    // Only the write may be refused with an Exception; the reads above must cope
                    // with whatever was parsed.
                    try {
                        Field->SetAsString(QStringLiteral("V"));
                    } catch (const Exception &) {
                    }
                }
            }
            // Serialises after the overwrites, when field positions have moved.
            File.AsBytes();
        }
        TLineFlatFile Lines;
        TBytesStream Stream(Bytes);
        Lines.ReadFromStream(Stream);
    }
}

} // namespace
