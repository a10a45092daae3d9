/*
 * Checks how flat-file records keep their values inside the record text itself: a field write
 * splices into that text and a read cuts the value out again. The delimited tests give the file a
 * separator and a terminator and address elements by position, while the fixed tests address
 * column ranges in a record that starts out blank. The later tests turn to the file around the
 * records: lookups, counters, the three ways of writing, reading with byte order marks, and the
 * errors a parse collects. A typical test builds a record through a helper, changes it through its
 * fields and compares the whole record text. Exception messages are compared in full, so rewording
 * one in the library fails here.
 */
#include "EDI/uZOLTFlatFile.h"

#include "FlatFileTestSupport.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"
#include "TempFolderTest.h"

#include "RTL/CodePage.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <gtest/gtest.h>

namespace {

// The separators are set in the constructor so that they are in place before a record is added; a
// fresh record already carries the terminator in its text.
struct TX12LikeFile : TLineFlatFile {
    TX12LikeFile() {
        Delimiter = '*';
        Terminator = '~';
    }
};

// -- delimited records

TEST(FlatFileDelimited, WriteSequenceSplicesElementsIntoTheText) {
    TX12LikeFile File;
    TClaimRecord *NM1 = AddDelimitedRecord(File, QStringLiteral("NM1"), 9);
    EXPECT_EQ(NM1->ClaimRecordData(), "~");
    // The steps run on one record, so each expected text builds on the step before. Writing
    // element 4 while the text holds two elements adds the missing delimiters and leaves element 3
    // empty. Writing an empty element 6 adds nothing. Emptying element 2 keeps its delimiter,
    // because DOE would otherwise slide from position 4 to position 3.
    const struct {
        int Element;
        const char *Value;
        const char *Text;
    } Steps[] = {
        {1, "NM1", "NM1~"},      {2, "IL", "NM1*IL~"},  {4, "DOE", "NM1*IL**DOE~"},
        {6, "", "NM1*IL**DOE~"}, {2, "", "NM1***DOE~"}, {3, "A", "NM1**A*DOE~"},
    };
    for (const auto &Step : Steps) {
        // Steps count elements from 1, ClaimField counts from 0.
        NM1->ClaimField(Step.Element - 1)->SetAsString(QLatin1String(Step.Value));
        EXPECT_EQ(NM1->ClaimRecordData(), Step.Text) << Step.Element << " " << Step.Value;
    }
    // The helper names its fields E1, E2 and so on, as the messages in later tests show; the
    // lookup by "e4" proves that case is ignored.
    EXPECT_EQ(NM1->LookupField(QStringLiteral("e4"))->AsString(), QStringLiteral("DOE"));
    EXPECT_EQ(NM1->ClaimField(8)->AsString(), QString());
}

TEST(FlatFileDelimited, ElementBeyondTheEndReadsEmptyAndAnEmptyWriteChangesNothing) {
    TX12LikeFile File;
    TClaimRecord *ST = AddDelimitedRecord(File, QStringLiteral("ST"), 7);
    ST->SetClaimRecordData("ST*270*0001~");
    EXPECT_EQ(ST->ClaimField(2)->AsString(), QStringLiteral("0001"));
    EXPECT_EQ(ST->ClaimField(6)->AsString(), QString());
    // Padding up to element 7 for an empty value would give "ST*270*0001****~", so an empty write
    // past the end has to leave the text as it is.
    ST->ClaimField(6)->SetAsString(QString());
    EXPECT_EQ(ST->ClaimRecordData(), "ST*270*0001~");
}

TEST(FlatFileDelimited, LengthsRaiseBelowTheMinimumAndCutAboveTheMaximum) {
    TX12LikeFile File;
    TClaimRecord *Record = AddDelimitedRecord(File, QStringLiteral("REF"), 2);
    TClaimField *Field = Record->ClaimField(1);
    // In a delimited record StartPos and EndPos are the minimum and maximum length of the value,
    // not columns. Here 2 to 5 characters are accepted.
    Field->StartPos = 2;
    Field->EndPos = 5;
    const QString Before = Windows1252ToString(Record->ClaimRecordData());
    // "X" has one character, under the minimum of 2. The numbers in the message equal the value's
    // length and EndPos.
    EXPECT_EQ(RaisedMessage([&] { Field->SetAsString(QStringLiteral("X")); }),
              QStringLiteral("REF:E2: Value is too small - 1 5"));
    EXPECT_EQ(Windows1252ToString(Record->ClaimRecordData()), Before) << "a failed write";
    // An empty value is exempt from the minimum length, so this write must not raise.
    Field->SetAsString(QString());
    // Too long is handled differently from too short: the seven characters of "ABC DEF" are cut to
    // the first five, "ABC D", and the loss is noted in the file's list of truncations.
    Field->SetAsString(QStringLiteral("ABC DEF"));
    EXPECT_EQ(Record->ClaimRecordData(), "*ABC D~");
    // One entry means that neither the refused "X" nor the empty write was noted as a truncation.
    // The assertion has to stop the test because the next lines index the list.
    ASSERT_EQ(File.Truncations().size(), 1u);
    EXPECT_EQ(File.Truncations()[0].RecordName, QStringLiteral("REF"));
    EXPECT_EQ(File.Truncations()[0].FieldName, QStringLiteral("E2"));
    EXPECT_EQ(File.Truncations()[0].ValueLength, 7);
    EXPECT_EQ(File.Truncations()[0].StoredLength, 5);
    // The first five characters are "ABCD " and the blank left at the end by the cut is dropped,
    // so four characters are stored.
    Field->SetAsString(QStringLiteral("ABCD EF"));
    EXPECT_EQ(Record->ClaimRecordData(), "*ABCD~") << "cut, then trimmed";
}

TEST(FlatFileDelimited, ComponentsSplitTheirComposite) {
    TX12LikeFile File;
    TClaimRecord *SV1 = AddDelimitedRecord(File, QStringLiteral("SV1"), 2);
    TClaimField *Composite = SV1->ClaimField(1);
    // The component delimiter belongs to the field, not to the file, so each composite can have
    // its own.
    Composite->SubClaimFieldDelimiter = ':';
    TClaimField *Qualifier = Composite->AddNewSubField(1, QStringLiteral("Qualifier"), 0, 2);
    Composite->AddNewSubField(2, QStringLiteral("Code"), 0, 5);
    TClaimField *Modifier = Composite->AddNewSubField(3, QStringLiteral("Modifier"), 0, 2);
    SV1->ClaimField(0)->SetAsString(QStringLiteral("SV1"));
    // Writing the third component first has to create the two before it as empty ones, hence
    // "::25". The later writes fill those places without moving the 25.
    Modifier->SetAsString(QStringLiteral("25"));
    EXPECT_EQ(SV1->ClaimRecordData(), "SV1*::25~");
    Qualifier->SetAsString(QStringLiteral("HC"));
    // Components are looked up without regard to case too: "CODE" finds "Code".
    Composite->LookupSubField(QStringLiteral("CODE"))->SetAsString(QStringLiteral("99213"));
    EXPECT_EQ(SV1->ClaimRecordData(), "SV1*HC:99213:25~");
    EXPECT_EQ(Modifier->AsString(), QStringLiteral("25"));
    EXPECT_EQ(Composite->AsString(), QStringLiteral("HC:99213:25"));
    // A component's owner is the record that holds the text, not the composite field it was added
    // to.
    EXPECT_EQ(Modifier->Owner(), SV1);
    EXPECT_EQ(RaisedMessage([&] { Composite->LookupSubField(QStringLiteral("Units")); }),
              QStringLiteral("TClaimField: Units field not found!"));
}

TEST(FlatFileDelimited, CurrencyIsWrittenWithItsFormat) {
    TX12LikeFile File;
    TClaimRecord *AMT = AddDelimitedRecord(File, QStringLiteral("AMT"), 2);
    TClaimField *Amount = AMT->ClaimField(1);
    // The currency is written with two decimals, so 12.5 becomes "12.50" and zero becomes "0.00".
    Amount->SetAsCurrency(Currency::FromString(QStringLiteral("12.5")));
    EXPECT_EQ(AMT->ClaimRecordData(), "*12.50~");
    Amount->SetAsCurrency(Currency());
    EXPECT_EQ(Amount->AsString(), QStringLiteral("0.00"));
    // With this flag set, zero alone leaves the two-decimal format and is written as "0".
    Amount->CurrencyIgnoreFormatOnZero = true;
    Amount->SetAsCurrency(Currency());
    EXPECT_EQ(Amount->AsString(), QStringLiteral("0"));
    // Text that is no amount does not raise on reading: AsCurrency gives zero, and AsCurrencyDef
    // gives the default passed to it, here 7.
    Amount->SetAsString(QStringLiteral("N/A"));
    EXPECT_EQ(Amount->AsCurrency(), Currency());
    EXPECT_EQ(Amount->AsCurrencyDef(7), Currency(7));
}

TEST(FlatFileDelimited, IntegersArePaddedToTheMinimumLength) {
    TX12LikeFile File;
    TClaimRecord *HL = AddDelimitedRecord(File, QStringLiteral("HL"), 2);
    // StartPos is again the minimum length. Where a short string would be refused, an integer is
    // filled with leading zeros: 7 becomes "007", and reading it back gives 7.
    HL->ClaimField(1)->StartPos = 3;
    HL->ClaimField(1)->SetAsInteger(7);
    EXPECT_EQ(HL->ClaimField(1)->AsString(), QStringLiteral("007"));
    EXPECT_EQ(HL->ClaimField(1)->AsInteger(), 7);
}

TEST(FlatFileDelimited, UppercaseAndValidCharsFilterValues) {
    TX12LikeFile File;
    // Uppercasing is a setting of the whole file and is applied when a value is written. The
    // accented letter proves that it reaches beyond ASCII.
    File.SetAllUppercase(true);
    TClaimRecord *N3 = AddDelimitedRecord(File, QStringLiteral("N3"), 2);
    N3->ClaimField(1)->SetAsString(QStringLiteral("rue de l'\u00e9glise"));
    EXPECT_EQ(N3->ClaimField(1)->AsString(), QStringLiteral("RUE DE L'\u00c9GLISE"));
    // Characters outside ValidChars are dropped without an error, so the brackets, blanks and dash
    // go and ten digits remain.
    N3->ClaimField(1)->ValidChars = "0123456789";
    N3->ClaimField(1)->SetAsString(QStringLiteral(" (205) 555-0100 "));
    EXPECT_EQ(N3->ClaimField(1)->AsString(), QStringLiteral("2055550100"));
}

// A delimiter value would shift every later element; a line break would split the record.
TEST(FlatFileDelimited, ValuesHoldingSeparatorsOrLineBreaksAreRefused) {
    TX12LikeFile File;
    TClaimRecord *NM1 = AddDelimitedRecord(File, QStringLiteral("NM1"), 3);
    // The third element gets a component so that the check can be tried one level down, where ':'
    // is a separator as well.
    TClaimField *Composite = NM1->ClaimField(2);
    Composite->SubClaimFieldDelimiter = ':';
    TClaimField *Component = Composite->AddNewSubField(1, QStringLiteral("Part"), 0, 9);
    NM1->SetClaimRecordData("NM1*IL*A~");
    // The four values hold the delimiter, the terminator, a CR LF pair and a lone LF. SetRawValue
    // applies the check too, so the raw route is no way around it.
    for (const char *Value : {"DOE*JOHN", "DOE~", "DOE\r\nX", "DOE\n"}) {
        const QString Message = RaisedMessage([&] { NM1->ClaimField(1)->SetRawValue(Value); });
        EXPECT_EQ(Message, QStringLiteral("NM1:E2: Value holds a separator or line break!"));
        // The message names the record and the field but must not repeat the value, which may be a
        // patient's data.
        EXPECT_FALSE(Message.contains(QStringLiteral("DOE")));
    }
    // A colon written into a component would turn one component into two.
    EXPECT_EQ(RaisedMessage([&] { Component->SetAsString(QStringLiteral("A:B")); }),
              QStringLiteral("NM1:Part: Value holds a separator or line break!"));
    // After five refused writes the text is still the one set above: the check runs before the
    // text is changed.
    EXPECT_EQ(NM1->ClaimRecordData(), "NM1*IL*A~");
}

// Lets a test choose both separators; a terminator of 0 stands for none.
class TTildeFile : public TLineFlatFile {
public:
    TTildeFile(char ADelimiter, char ATerminator) {
        Delimiter = ADelimiter;
        Terminator = ATerminator;
    }
};

// Without a terminator a text ending in "~" keeps it: the end is the text's own end.
TEST(FlatFileDelimited, ATextEndingInATildeKeepsItsLastCharacter) {
    TTildeFile File('|', 0);
    TClaimRecord *Record = AddDelimitedRecord(File, QStringLiteral("PID"), 3);
    Record->SetClaimRecordData("PID|A~B|C~");
    EXPECT_EQ(Record->ClaimField(1)->AsString(), QStringLiteral("A~B"));
    EXPECT_EQ(Record->ClaimField(2)->AsString(), QStringLiteral("C~"));
    // Rewriting the middle element must keep the tilde at the end, which is data here and not a
    // terminator.
    Record->ClaimField(1)->SetAsString(QStringLiteral("X"));
    EXPECT_EQ(Record->ClaimRecordData(), "PID|X|C~");
}

TEST(FlatFileDelimited, ATerminatorEqualToTheDelimiterEndsTheText) {
    // With both separators the same, the closing bar has to be told from a delimiter by its place
    // at the end. Otherwise "R||Z|" would read as four elements.
    TTildeFile File('|', '|');
    TClaimRecord *Record = AddDelimitedRecord(File, QStringLiteral("R"), 3);
    // A fresh record is empty here, unlike the lone "~" of a file whose terminator differs from
    // its delimiter.
    EXPECT_EQ(Record->ClaimRecordData(), "");
    Record->ClaimField(0)->SetAsString(QStringLiteral("R"));
    EXPECT_EQ(Record->ClaimRecordData(), "R|");
    Record->ClaimField(2)->SetAsString(QStringLiteral("Z"));
    EXPECT_EQ(Record->ClaimRecordData(), "R||Z|");
    EXPECT_EQ(Record->ClaimField(2)->AsString(), QStringLiteral("Z"));
}

// -- fixed records

TClaimRecord *AddFixedRecord(TZOLTFlatFile &File) {
    // Builds the record that the fixed tests share. Columns count from 1 and both ends are
    // included, so Amount in 5 to 11 is seven characters wide. InitRecord comes after the fields
    // are declared, since the blank text it leaves reaches to the last column, 19. The file takes
    // ownership, and the pointer returned refers to the record it now holds.
    auto Record = TClaimRecord::Create(&File);
    Record->ClaimRecordName = QStringLiteral("AB50");
    Record->AddNewField(1, QStringLiteral("Code"), 1, 4);
    Record->AddNewField(2, QStringLiteral("Amount"), 5, 11);
    Record->AddNewField(3, QStringLiteral("Date"), 12, 19);
    Record->InitRecord();
    return File.AddRecord(std::move(Record));
}

TEST(FlatFileFixed, FieldsAreColumnRanges) {
    TLineFlatFile File;
    TClaimRecord *Record = AddFixedRecord(File);
    EXPECT_EQ(Record->ClaimRecordData(), QByteArray(19, ' '));
    Record->ClaimField(0)->SetAsString(QStringLiteral("AB"));
    EXPECT_EQ(Record->ClaimField(0)->RawValue(), "AB  ");
    // Seven characters do not fit into four columns. The value is cut to "AB50" and column 5, the
    // first of Amount, stays blank.
    Record->ClaimField(0)->SetAsString(QStringLiteral("AB50XYZ"));
    EXPECT_EQ(Record->ClaimRecordData().left(5), "AB50 ");
    ASSERT_EQ(File.Truncations().size(), 1u);
    EXPECT_EQ(File.Truncations()[0].StoredLength, 4);
    EXPECT_EQ(Record->ClaimField(1)->ClaimFieldLength(), 7);

    // The 14 characters fill Code (4) and Amount (7) and leave three for Date, which needs eight.
    Record->SetClaimRecordData("AB500001250123");
    EXPECT_EQ(Record->ClaimField(1)->AsString(), QStringLiteral("0001250"));
    EXPECT_EQ(Record->ClaimField(2)->AsString(), QString()) << "partly present reads empty";
    // A write into a field that the text does not fully cover raises instead of extending the
    // text.
    EXPECT_EQ(RaisedMessage([&] { Record->ClaimField(2)->SetAsString(QStringLiteral("X")); }),
              QStringLiteral("AnsiString is not long enough to fill!"));
    EXPECT_EQ(Record->ClaimRecordData(), "AB500001250123");
}

TEST(FlatFileFixed, MoneyHoldsImpliedCentsTruncated) {
    TLineFlatFile File;
    TClaimField *Amount = AddFixedRecord(File)->ClaimField(1);
    // The column holds cents with no decimal point: 0001250 is 1250 cents, or 12.50.
    Amount->SetRawValue("0001250");
    EXPECT_EQ(Amount->AsCurrency(), Currency::FromString(QStringLiteral("12.50")));
    // Fractions of a cent are cut, not rounded: 12.509 is stored as 1250 cents, where rounding
    // would give 1251.
    Amount->SetAsCurrency(Currency::FromString(QStringLiteral("12.509")));
    EXPECT_EQ(Amount->RawValue(), "0001250");
    // Cutting goes towards zero, so -0.019 becomes one negative cent. The sign takes the first
    // column and zeros fill the space up to the digit.
    Amount->SetAsCurrency(Currency::FromString(QStringLiteral("-0.019")));
    EXPECT_EQ(Amount->RawValue(), "-000001");
    EXPECT_EQ(Amount->AsCurrency(), Currency::FromString(QStringLiteral("-0.01")));
    // Eight digits do not fit into seven columns. A number raises here where a string would be
    // cut, because a cut number would be a different amount.
    EXPECT_EQ(RaisedMessage([&] { Amount->SetAsInteger(12345678); }),
              QStringLiteral("TClaimField: Record = AB50: Field = Amount:Integer is too large for "
                             "field!"));
}

TEST(FlatFileFixed, DatesFollowTheFieldFormat) {
    TLineFlatFile File;
    TClaimField *Date = AddFixedRecord(File)->ClaimField(2);
    // An empty format works as month, day, year. The upper-case format gives the same layout, so
    // the case of the format letters does not matter.
    const struct {
        const char *Format;
        const char *Text;
        TDateTime Value;
    } Cases[] = {
        {"", "12252026", EncodeDate(2026, 12, 25)},
        {"MMDDYYYY", "01022027", EncodeDate(2027, 1, 2)},
        {"yyyymmdd", "20261225", EncodeDate(2026, 12, 25)},
    };
    for (const auto &Case : Cases) {
        Date->ClaimFieldFormat = QLatin1String(Case.Format);
        Date->SetAsDateTime(Case.Value);
        EXPECT_EQ(Date->RawValue(), Case.Text) << Case.Format;
        EXPECT_EQ(Date->AsDateTime(), Case.Value) << Case.Format;
        EXPECT_TRUE(Date->IsValidDateTime());
    }
    // This format yields 12 characters for a field of eight columns, and a date raises instead of
    // being cut.
    Date->ClaimFieldFormat = QStringLiteral("yyyymmddhhnn");
    EXPECT_EQ(RaisedMessage([&] { Date->SetAsDateTime(EncodeDate(2026, 12, 25)); }),
              QStringLiteral("TClaimField: Record = AB50: Field = Date:DateTime is too large for "
                             "field!"));
    Date->ClaimFieldFormat = QString();
    // The raw write takes month 13 without complaint; it shows up when the date is read.
    // IsValidDateTime allows asking first without an exception.
    Date->SetRawValue("13452026");
    EXPECT_FALSE(Date->IsValidDateTime());
    EXPECT_THROW(Date->AsDateTime(), EConvertError);
    // A blank date is not a valid date either, so IsBlank is needed to tell missing from wrong.
    Date->SetRawValue(QByteArray());
    EXPECT_FALSE(Date->IsValidDateTime());
    EXPECT_TRUE(Date->IsBlank());
}

TEST(FlatFileFixed, DateAndTimeReadFromTwelveCharacters) {
    TLineFlatFile File;
    auto Record = TClaimRecord::Create(&File);
    TClaimField *Stamp = Record->AddNewField(1, QStringLiteral("Stamp"), 1, 12);
    Record->InitRecord();
    // In these formats "nn" stands for the minutes, because "mm" is already the month.
    Stamp->ClaimFieldFormat = QStringLiteral("yyyymmddhhnn");
    Stamp->SetRawValue("202612251430");
    EXPECT_EQ(Stamp->AsDateTime(), EncodeDateTime(2026, 12, 25, 14, 30, 0, 0));
    // Single-digit parts keep two places: 2 January, 8:05 is stored as 0102 and 0805 behind the
    // year.
    Stamp->SetAsDateTime(EncodeDateTime(2027, 1, 2, 8, 5, 0, 0));
    EXPECT_EQ(Stamp->RawValue(), "202701020805");
}

// -- records and the file

TEST(FlatFileRecords, MessagesOfLookupsAndDeclarations) {
    TLineFlatFile File;
    TClaimRecord *Record = AddFixedRecord(File);
    // Field names are looked up without regard to case, while the record lookup below refuses
    // "ab50" for AB50.
    EXPECT_EQ(Record->LookupField(QStringLiteral("AMOUNT")), Record->ClaimField(1));
    EXPECT_EQ(RaisedMessage([&] { Record->LookupField(QStringLiteral("Payer")); }),
              QStringLiteral("TClaimRecord: Payer field not found!"));
    EXPECT_EQ(RaisedMessage([&] { Record->AddNewField(9, QStringLiteral("Bad"), 5, 4); }),
              QStringLiteral("TClaimRecord: Field \"Bad\" start position is greater than field "
                             "end position!"));
    EXPECT_EQ(File.LookupRecord(QStringLiteral("AB50")), Record);
    EXPECT_EQ(RaisedMessage([&] { File.LookupRecord(QStringLiteral("ab50")); }),
              QStringLiteral("ab50: Record not found!"));
    // The arguments after the text are the number of delimiters and the position. Position 0 puts
    // both in front of the closing "~", and position 2 puts one in front of the second character.
    EXPECT_EQ(TClaimRecord::InsertDelimiter("AB~", 2, 0, '*'), "AB**~");
    EXPECT_EQ(TClaimRecord::InsertDelimiter("AB~", 1, 2, '*'), "A*B~");
}

TEST(FlatFileRecords, CountersCountRecordsAddedSinceTheyStarted) {
    TLineFlatFile File;
    // Added before any counter starts, so no counter includes it.
    AddFixedRecord(File);
    File.StartRecordCount(1);
    // Index 2 is in range but was not started, which has a message of its own. Indexes 0 and 11
    // are refused as out of bounds, while 1 and 10 work.
    EXPECT_EQ(RaisedMessage([&] { File.GetRecordCount(2); }),
              QStringLiteral("TLineFlatFile: Not in record counting mode!"));
    EXPECT_EQ(RaisedMessage([&] { File.GetRecordCount(11); }),
              QStringLiteral("Counter index is out of bounds!"));
    EXPECT_EQ(RaisedMessage([&] { File.StartRecordCount(0); }),
              QStringLiteral("TLineFlatFile:Counter index is out of bounds!"));
    // Counter 1 sees this record and the next one, giving 2; counter 10 starts between them and
    // sees just the last, giving 1.
    TClaimRecord *Second = AddFixedRecord(File);
    File.StartRecordCount(10);
    AddFixedRecord(File);
    EXPECT_EQ(File.GetRecordCount(1), 2);
    EXPECT_EQ(File.GetRecordCount(10), 1);
    // Deleting a record takes it off counter 1 as well, from 2 to 1, and leaves two of the three
    // records in the file.
    File.DeleteRecord(Second);
    EXPECT_EQ(File.GetRecordCount(1), 1);
    EXPECT_EQ(File.RecordCount(), 2);
    File.Clear();
    EXPECT_EQ(File.GetRecordCount(1), 1) << "Clear leaves counters";
}

// Adds Count records, "ONE" first and "TWO" for those after it, and returns the same file so that
// a setting can be chained onto the call.
TLineFlatFile &TwoLines(TLineFlatFile &File, int Count) {
    for (int i = 0; i < Count; ++i) {
        auto Record = TClaimRecord::Create(&File);
        Record->SetClaimRecordData(QByteArray(i == 0 ? "ONE" : "TWO"));
        File.AddRecord(std::move(Record));
    }
    return File;
}

using FlatFileWriters = TTempFolderTest;

TEST_F(FlatFileWriters, EachWriterEndsLinesItsOwnWay) {
    // With line ends switched on, the stream ends each record with CR LF and the string puts it
    // just between records. The file follows the stream for two records but writes a single record
    // without a line end.
    const struct {
        int Records;
        bool AddCarriageReturn;
        const char *File;
        const char *Stream;
        const char *String;
    } Cases[] = {
        {0, true, "", "", ""},
        {1, true, "ONE", "ONE\r\n", "ONE"},
        {2, true, "ONE\r\nTWO\r\n", "ONE\r\nTWO\r\n", "ONE\r\nTWO"},
        {2, false, "ONETWO", "ONETWO", "ONETWO"},
    };
    for (const auto &Case : Cases) {
        TLineFlatFile File;
        TwoLines(File, Case.Records).AddCarriageReturn = Case.AddCarriageReturn;
        const QString Path = FDir.filePath(QStringLiteral("out.txt"));
        File.WriteToFile(Path);
        EXPECT_EQ(ReadAll(Path), Case.File) << Case.Records << Case.AddCarriageReturn;
        TMemoryStream Stream;
        File.WriteToStream(Stream);
        // WriteToStream leaves the stream at its start, so a caller can read it without seeking.
        EXPECT_EQ(Stream.Position(), 0);
        EXPECT_EQ(QByteArray(static_cast<const char *>(Stream.Memory()), Stream.Size()),
                  Case.Stream);
        EXPECT_EQ(File.AsBytes(), Case.String);
    }
}

TEST_F(FlatFileWriters, AFileWrittenIsReadBack) {
    TLineFlatFile File;
    TwoLines(File, 2).AddCarriageReturn = true;
    const QString Path = FDir.filePath(QStringLiteral("claims.txt"));
    File.WriteToFile(Path);
    TLineFlatFile Back;
    Back.ReadFromFile(Path);
    EXPECT_EQ(Back.RecordCount(), 2);
    EXPECT_EQ(Back.ClaimRecord(1)->OrigLineNumber, 2);
    EXPECT_THROW(Back.ReadFromFile(FDir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
}

// The progress callback is a plain function without state of its own, so its calls are counted in
// a global that the test resets before use.
int ProgressCalls = 0;
void StopAtSecond(TZOLTFlatFile *, int Progress, bool &Abort) {
    ++ProgressCalls;
    Abort = Progress >= 50;
}

TEST(FlatFileRecords, AnAbortedWalkKeepsTheRecordItStoppedAt) {
    TLineFlatFile File;
    TwoLines(File, 2);
    TwoLines(File, 2);
    File.AddCarriageReturn = true;
    File.SetOnProgress(&StopAtSecond);
    ProgressCalls = 0;
    // With four records the third call is the first to report 50 or more. The walk stops there but
    // still writes the third record.
    EXPECT_EQ(File.AsBytes(), "ONE\r\nTWO\r\nONE");
    EXPECT_EQ(ProgressCalls, 3);
    TMemoryStream Stream;
    File.WriteToStream(Stream);
    // Three records of three characters, each with its CR LF, make 15 bytes; the string above
    // lacks the last pair and has 13.
    EXPECT_EQ(Stream.Size(), 15);
}

TEST(FlatFileRecords, ReadingDecodesByteOrderMarksAndCopiesRawData) {
    // Bytes without a mark are read as Windows-1252, where E9 is the accented e. The other marks
    // announce UTF-8 and little-endian UTF-16. CR LF, a lone CR and a lone LF each end a line. The
    // literals are split after the mark because a following "A" would be taken into the hex
    // escape, and the UTF-16 case gives its length, 10, because it contains zero bytes.
    const struct {
        QByteArray Bytes;
        QStringList Lines;
    } Cases[] = {
        {QByteArray("A\xE9\r\nB"), {QStringLiteral("A\u00e9"), QStringLiteral("B")}},
        {QByteArray("\xEF\xBB\xBF"
                    "A\xC3\xA9\rB\n"),
         {QStringLiteral("A\u00e9"), QStringLiteral("B")}},
        {QByteArray("\xFF\xFE"
                    "A\0\r\0\n\0B\0",
                    10),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {QByteArray(), {}},
    };
    for (const auto &Case : Cases) {
        TLineFlatFile File;
        TBytesStream Stream(Case.Bytes);
        // The stream is left at its end on purpose: ReadFromStream has to start from the beginning
        // by itself.
        Stream.SetPosition(Stream.Size());
        File.ReadFromStream(Stream);
        QStringList Lines;
        for (int i = 0; i < File.RecordCount(); ++i)
            Lines << Windows1252ToString(File.ClaimRecord(i)->ClaimRecordData());
        EXPECT_EQ(Lines, Case.Lines) << Case.Bytes.toHex().constData();
    }
    TLineFlatFile Source;
    TwoLines(Source, 2).AddCarriageReturn = true;
    TLineFlatFile Copy;
    // The records are copied but not the line-end setting of the source, so the copy runs them
    // together.
    Source.CopyRawDataTo(Copy);
    EXPECT_EQ(Copy.AsBytes(), "ONETWO");
    EXPECT_EQ(Copy.RecordCount(), 2);
}

// -- the error channel of the formats

class TCheckedFile : public TLineFlatFile {
protected:
    // The base call comes first because it creates the records that the loop checks. AddError does
    // not stop the loop, so one parse can report several faults; the exception follows once
    // ParseLines is through. Record numbers in errors count from 1, hence i + 1.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override {
        TLineFlatFile::ParseLines(Data, Callback);
        for (int i = 0; i < RecordCount(); ++i)
            if (ClaimRecord(i)->ClaimRecordData().startsWith("BAD"))
                AddError(i + 1, QStringLiteral("Bad record"));
    }
};

TEST(FlatFileFormatErrors, ParseRaisesTheFirstFaultAndKeepsTheRecords) {
    TCheckedFile File;
    TCollectingFlatFileCallback Callback;
    // The exception carries the first fault and the total, while the callback below receives both
    // faults.
    EXPECT_EQ(MessageOf([&] { File.Parse(QStringLiteral("OK\nBAD1\nOK\nBAD2"), &Callback); }),
              QStringLiteral("EZOLTFlatFileFormatError: Record 2: Bad record (2 errors in the "
                             "file)"));
    EXPECT_EQ(File.RecordCount(), 4);
    EXPECT_EQ(File.Errors().size(), 2u);
    EXPECT_EQ(Callback.Lines, QStringList({QStringLiteral("error: Record 2: Bad record"),
                                           QStringLiteral("error: Record 4: Bad record")}));
    // A new parse starts with an empty error list, and the callback may be left out.
    File.Parse(QStringLiteral("OK"));
    EXPECT_TRUE(File.Errors().empty());
}

} // namespace
