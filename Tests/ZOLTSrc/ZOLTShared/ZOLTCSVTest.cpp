/*
 * Pins down how CSV text is split, walked and written, by comparing the records a reader yields
 * and the exact text a writer builds. One helper gathers the values of the record the reader
 * stands on; another rewinds the reader and gathers every record to the end. Reading is lenient,
 * so stray or unclosed quotes still give values, while writing puts quotes around every value. The
 * last test reads back what was written, which works for values without line breaks: the writer
 * keeps a break inside the quotes, but the reader ends the record there.
 */
#include "ZOLT.CSV.h"

#include "RTL/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Does not move the reader. Past the last record ValueCount() is 0, so the list comes back empty.
QStringList CurrentValues(const TZOLTCSVReader &Reader) {
    QStringList values;
    for (int i = 0; i < Reader.ValueCount(); ++i)
        values << Reader.GetValue(i);
    return values;
}

// Rewinds first, so the reader's position beforehand does not matter, and leaves it at the end:
// the current record is gone afterwards.
QList<QStringList> AllRecords(TZOLTCSVReader &Reader) {
    QList<QStringList> records;
    for (Reader.First(); !Reader.Eof(); Reader.Next())
        records << CurrentValues(Reader);
    return records;
}

// The text with its byte-order mark.
QByteArray Utf16(const QString &Text, bool BigEndian) {
    QByteArray bytes = BigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    for (QChar c : Text) {
        // Splitting each 16-bit unit by hand gives the same bytes on any host: U+20AC becomes 20
        // AC in big-endian order and AC 20 in little-endian.
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += BigEndian ? high : low;
        bytes += BigEndian ? low : high;
    }
    return bytes;
}

// -- reader

TEST(CSVReader, SplitsARecordIntoValues) {
    struct Case {
        const char *Line;
        QStringList Values;
    };
    // A quote is special only at the start of a value; in x"y it is plain text. A closing quote
    // ends its value even without a comma, so "a"b,c gives three values. In the last quoted case
    // the final two quotes are read as one escaped quote, which leaves the value unclosed and
    // ending in a single quote.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b", ""}},
        {"   ", {"   "}},
        {" a , b ", {" a ", " b "}},
        {"\"Smith, J.\",42", {"Smith, J.", "42"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"\"\"\"", {"\""}},
        {"\"\"", {""}},
        {"\"\",\"\"", {"", ""}},
        {",", {"", ""}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"a\" ,c", {"a", " ", "c"}},
        {"x\"y,z", {"x\"y", "z"}},
        {"\"not closed, at all", {"not closed, at all"}},
        {"\"ends in a doubled quote\"\"", {"ends in a doubled quote\""}},
        {"\u00e9t\u00e9,\u20ac", {"\u00e9t\u00e9", "\u20ac"}},
    };
    for (const Case &c : cases) {
        TZOLTCSVReader reader;
        reader.LoadFromString(QString::fromUtf8(c.Line));
        EXPECT_EQ(reader.RecordCount(), 1) << c.Line;
        EXPECT_EQ(CurrentValues(reader), c.Values) << c.Line;
    }
}

TEST(CSVReader, WalksRecordsOnePerLine) {
    TZOLTCSVReader reader;
    reader.LoadFromString(QStringLiteral("id,name\r\n1,Smith"));
    EXPECT_EQ(reader.RecordCount(), 2) << "a header line counts like any other";
    EXPECT_TRUE(reader.Bof());
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(CurrentValues(reader), QStringList({"id", "name"}));
    reader.Next();
    EXPECT_FALSE(reader.Bof());
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("Smith"));
    reader.Next();
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ValueCount(), 0);
    // Record numbers start at 1, so the end of two records is 3, one past the last.
    EXPECT_EQ(reader.RecNo(), 3);
    reader.Next();
    EXPECT_EQ(reader.RecNo(), 3) << "nothing happens at the end";
    reader.First();
    EXPECT_TRUE(reader.Bof());
    EXPECT_EQ(reader.GetValue(0), QStringLiteral("id"));

    // Every kind of line break; a break at the very end adds no record, an empty line has no
    // values.
    reader.LoadFromString(QStringLiteral("a\rb\nc\r\n\r\nd\n"));
    // CRLF counts as one break: the first pair after c ends that record and the second makes the
    // empty one.
    EXPECT_EQ(AllRecords(reader), QList<QStringList>({{"a"}, {"b"}, {"c"}, {}, {"d"}}));

    reader.Clear();
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.RecordCount(), 0);
    EXPECT_EQ(reader.RecNo(), 0);
    reader.LoadFromString(QString());
    EXPECT_TRUE(reader.Eof());
    // With no records the reader is at the end but not at the start, so a loop has to test Eof(),
    // as AllRecords does.
    EXPECT_FALSE(reader.Bof());
    EXPECT_EQ(reader.ValueCount(), 0);
}

TEST(CSVReader, AValueCannotSpanLines) {
    TZOLTCSVReader reader;
    reader.LoadFromString(QStringLiteral("1,\"first\r\nsecond\",2"));
    // The line break wins over the open quote, which cuts the first value short. The next line
    // starts afresh with a letter, so its quote is plain text and stays in the value.
    EXPECT_EQ(AllRecords(reader), QList<QStringList>({{"1", "first"}, {"second\"", "2"}}));
}

TEST(CSVReader, AnIndexOutsideTheRecordRaises) {
    TZOLTCSVReader reader;
    reader.LoadFromString(QStringLiteral("a,b"));
    // Valid indexes run from 0 to ValueCount() - 1, so 2 is the first one past this record. The
    // message carries the index asked for.
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { reader.GetValue(2); }),
              QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(RaisedMessage<EStringListError>([&] { reader.GetValue(-1); }),
              QStringLiteral("List index out of bounds (-1)"));
}

TEST(CSVReader, FileEncodingFollowsTheByteOrderMark) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList expected = {QStringLiteral("Caf\u00e9"), QStringLiteral("\u20ac 5"),
                                  QStringLiteral("\"q\"")};
    struct Case {
        const char *Name;
        QByteArray Bytes;
    };
    // Without a mark the bytes are read as windows-1252, where E9 is an accented e and 80 the euro
    // sign. The UTF-8 literal is broken after its mark because a hex escape swallows every hex
    // digit that follows, and C, a and f are all hex digits.
    const Case cases[] = {
        {"windows-1252", QByteArray("Caf\xe9,\x80 5,\"\"\"q\"\"\"\r\nx")},
        {"utf-8", QByteArray("\xef\xbb\xbf"
                             "Caf\xc3\xa9,\xe2\x82\xac 5,\"\"\"q\"\"\"\r\nx")},
        {"utf-16le", Utf16(QStringLiteral("Caf\u00e9,\u20ac 5,\"\"\"q\"\"\"\r\nx"), false)},
        {"utf-16be", Utf16(QStringLiteral("Caf\u00e9,\u20ac 5,\"\"\"q\"\"\"\r\nx"), true)},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        // Closing flushes the bytes to disk before the reader opens the same path.
        file.close();
        TZOLTCSVReader reader;
        reader.LoadFromFile(path);
        EXPECT_EQ(reader.RecordCount(), 2) << c.Name;
        EXPECT_EQ(CurrentValues(reader), expected) << c.Name;
    }
    TZOLTCSVReader reader;
    EXPECT_THROW(reader.LoadFromFile(dir.filePath(QStringLiteral("none.csv"))), EFOpenError);
}

// Descendants see the data once it is loaded, already on the first record.
class THeaderReader : public TZOLTCSVReader {
public:
    QStringList Header;
    int Loads = 0;

protected:
    // The reader already stands on the first record here, so CurrentValues gives the header.
    // Next() then moves on, and whoever loaded the text starts at the first data row.
    void DoAfterLoad() override {
        ++Loads;
        Header = CurrentValues(*this);
        Next();
    }
};

TEST(CSVReader, DescendantsHookTheLoad) {
    THeaderReader reader;
    reader.LoadFromString(QStringLiteral("Code,Name\n001,Aetna"));
    EXPECT_EQ(reader.Loads, 1);
    EXPECT_EQ(reader.Header, QStringList({"Code", "Name"}));
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("Aetna"));
}

// -- writer

TEST(CSVWriter, QuotesEveryValueAndDoublesQuotes) {
    struct Case {
        const char *Value;
        const char *Written;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"12", "\"12\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"", "\"\"\"\""},
        {"a,b", "\"a,b\""},
        {" pad ", "\" pad \""},
        {"line 1\r\nline 2", "\"line 1\r\nline 2\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TZOLTCSVWriter::ProcessValue(QString::fromUtf8(c.Value)),
                  QString::fromUtf8(c.Written))
            << c.Value;
    EXPECT_EQ(TZOLTCSVWriter::ProcessValues({"a", "", "b,c"}),
              QStringLiteral("\"a\",\"\",\"b,c\""));
}

TEST(CSVWriter, WritesAHeaderAndRowsJoinedByCRLF) {
    TZOLTCSVWriterString writer(2, {"Name", "Note"});
    EXPECT_EQ(writer.Value(), QStringLiteral("\"Name\",\"Note\"")) << "the header comes at once";
    // The line break is written before a row, not after it, so the text never ends in CRLF.
    writer.AddRow({"Smith, J.", "He said \"no\""});
    EXPECT_EQ(writer.Value(),
              QStringLiteral("\"Name\",\"Note\"\r\n\"Smith, J.\",\"He said \"\"no\"\"\""));

    TZOLTCSVWriterString noHeader(1);
    EXPECT_EQ(noHeader.Value(), QString());
    noHeader.AddRow({"x"});
    // A row with one empty value is written as a pair of quotes. A bare empty line would read back
    // as a record with no values at all.
    noHeader.AddRow({""});
    EXPECT_EQ(noHeader.Value(), QStringLiteral("\"x\"\r\n\"\""));
}

TEST(CSVWriter, CountsMustMatchTheColumns) {
    EXPECT_EQ(RaisedMessage([] { TZOLTCSVWriterString writer(0); }),
              QStringLiteral("There must be at least one column."));
    EXPECT_EQ(RaisedMessage([] { TZOLTCSVWriterString writer(2, {"One"}); }),
              QStringLiteral("HeaderValues count does not match column count"));
    // The count is checked before any output, so a row that is too long or too short raises and
    // leaves the text as it was.
    TZOLTCSVWriterString writer(2, {"A", "B"});
    EXPECT_EQ(RaisedMessage([&] {
                  writer.AddRow({"1", "2", "3"});
              }),
              QStringLiteral("RowValues count does not match column count"));
    EXPECT_EQ(RaisedMessage([&] { writer.AddRow({"1"}); }),
              QStringLiteral("RowValues count does not match column count"));
    EXPECT_EQ(writer.Value(), QStringLiteral("\"A\",\"B\"")) << "nothing written";
}

TEST(CSVWriter, WhatItWritesReadsBack) {
    // The values hold what the format itself uses: commas, quotes, outer blanks and nothing at
    // all. The value made of two quotes is written as six, each doubled plus the outer pair.
    const QList<QStringList> rows = {
        {"plain", "with, comma", "with \"quotes\""},
        {"", " blanks ", "\"\""},
        {"\u00e9\u20ac", "a,\"b\",c", ","},
    };
    TZOLTCSVWriterString writer(3);
    for (const QStringList &row : rows)
        writer.AddRow(row);
    TZOLTCSVReader reader;
    reader.LoadFromString(writer.Value());
    EXPECT_EQ(AllRecords(reader), rows);
}

} // namespace
