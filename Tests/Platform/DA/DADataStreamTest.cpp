/*
 * Round-trips datasets and deltas through TDAStreamWriter and TDAStreamReader, then feeds the
 * reader bytes that were cut or altered. EveryTypeDataset and SampleDelta supply the data, Stream
 * and DeltaStream turn it into bytes, and ReadAll drives the reader over them, with ErrorOf
 * reducing the outcome to a string that a test can compare. The last tests call the row-level
 * writer directly and run TDABin2DataStreamer over a memory stream, where Initialize opens a pass
 * for either writing or reading and Finalize ends it.
 */
#include "DA/DADataStreamer.h"

#include "RTL/Streams.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

// The data stream: every type both ways with its field order, deltas, and streams that are cut
// short or damaged.

namespace {

// The three flags at the end differ between ID (true, true, false), NAME (false, true, false) and
// CALC (false, false, true), so swapping any two of them on the way would fail the comparison. The
// order is also the column order of the rows in EveryTypeDataset and of the indexes the tests use,
// so a new field must be matched there.
std::vector<TDAFieldInfo> EveryTypeFields() {
    return {
        {QStringLiteral("ID"), TDADataType::datAutoInc, 0, true, true, false},
        {QStringLiteral("NAME"), TDADataType::datString, 40, false, true, false},
        {QStringLiteral("WIDE"), TDADataType::datWideString, 10},
        {QStringLiteral("QTY"), TDADataType::datInteger},
        {QStringLiteral("SMALL"), TDADataType::datSmallInt},
        {QStringLiteral("BIG"), TDADataType::datLargeInt},
        {QStringLiteral("RATE"), TDADataType::datFloat},
        {QStringLiteral("PRICE"), TDADataType::datCurrency},
        {QStringLiteral("WHEN"), TDADataType::datDateTime},
        {QStringLiteral("ACTIVE"), TDADataType::datBoolean},
        {QStringLiteral("NOTES"), TDADataType::datMemo},
        {QStringLiteral("PHOTO"), TDADataType::datBlob},
        {QStringLiteral("GUID"), TDADataType::datGuid},
        {QStringLiteral("CALC"), TDADataType::datString, 5, false, false, true},
    };
}

TDAStreamedDataset EveryTypeDataset() {
    TDAStreamedDataset data;
    data.Name = QStringLiteral("Everything");
    data.Fields = EveryTypeFields();
    // The values sit at the edges: the lowest 32-bit and highest 64-bit integers, text outside
    // Latin-1, and 0.1, which has no exact binary form. The byte array needs its explicit length
    // of 4 because it starts with a zero byte, which would end a C string. WIDE gets an empty
    // string, which must not turn into null.
    data.Rows.push_back(
        {Variant(7), Variant(QStringLiteral("Zoë \u4e2d")), Variant(QString()), Variant(INT32_MIN),
         Variant(-3), Variant(INT64_MAX), Variant(0.1), Variant(Currency::FromRaw(123456789012345)),
         Variant(TDateTime(45000.75)), Variant(true), Variant(QStringLiteral("line 1\r\nline 2")),
         Variant(QByteArray("\0\1\2\xff", 4)),
         Variant(TGUID{"{3D6163F5-14C8-4295-BD27-C3F0DE791CDC}"}), Variant(QStringLiteral("x"))});
    // A row of nulls but the key, and values given in other types that convert.
    TDARow row(data.Fields.size(), Variant(Null));
    // The text "8" goes into the ID field, a 64-bit 42 into QTY (index 3) and false into ACTIVE
    // (index 9). The other eleven columns stay null.
    row[0] = Variant(QStringLiteral("8"));
    row[3] = Variant(qint64(42));
    row[9] = Variant(false);
    data.Rows.push_back(row);
    return data;
}

QByteArray Stream(const TDAStreamedDataset &data) {
    TDAStreamWriter writer;
    writer.WriteDataset(data);
    return writer.Finish();
}

// Holds one change of each kind. Values are positional, ITEMID first and then NAME, and record IDs
// differ from the keys (11 against -1, 3 against 5, -4 against 6), so mixing the two up would
// show.
std::unique_ptr<TDADelta> SampleDelta() {
    auto delta = std::make_unique<TDADelta>(
        QStringLiteral("Items"),
        std::vector<TDAFieldInfo>{{QStringLiteral("ITEMID"), TDADataType::datAutoInc, 0, true},
                                  {QStringLiteral("NAME"), TDADataType::datString, 40}});
    // Only the new values are set, and the status is left alone, so the reading test can check
    // what the missing halves come back as. Each change is filled in before the next Add, so no
    // reference has to outlive a later one.
    TDADeltaChange &insert = delta->Add(TDAChangeType::ctInsert, 11);
    insert.NewValues() = {Variant(-1), Variant(QStringLiteral("new"))};
    TDADeltaChange &update = delta->Add(TDAChangeType::ctUpdate, 3);
    update.OldValues() = {Variant(5), Variant(QStringLiteral("old"))};
    // The null is a real new value here: the update clears NAME, and that has to survive the trip.
    update.NewValues() = {Variant(5), Variant(Null)};
    TDADeltaChange &remove = delta->Add(TDAChangeType::ctDelete, -4);
    remove.OldValues() = {Variant(6), Variant(QStringLiteral("gone"))};
    // Failed status and message are set on this change alone, which is why FailedCount must be 1
    // after reading.
    remove.SetStatus(TDAChangeStatus::csFailed);
    remove.SetMessage(QStringLiteral("Record not found"));
    return delta;
}

QByteArray DeltaStream() {
    // Puts a delta and a dataset into one stream, so the cut and damage tests reach both kinds of
    // element.
    TDAStreamWriter writer;
    writer.WriteDelta(*SampleDelta());
    writer.WriteDataset(EveryTypeDataset());
    return writer.Finish();
}

// Reads everything a stream holds, as a client would.
void ReadAll(const QByteArray &bytes) {
    // Constructing the reader can already throw, so callers need this line inside their try block
    // as well as the reads. The names come from the stream itself, which lets damaged names be
    // followed too.
    const TDAStreamReader reader(bytes);
    for (const QString &name : reader.DatasetNames())
        reader.ReadDataset(name);
    reader.ReadDeltas();
}

// Only EDAStreamError becomes a string. An exception of an unrelated type passes through and fails
// the calling test, so a wrong error type is not mistaken for a refusal.
std::string ErrorOf(const QByteArray &bytes) {
    try {
        ReadAll(bytes);
    } catch (const EDAStreamError &e) {
        return e.Message().toStdString();
    }
    return "no error";
}

} // namespace

TEST(DADataStream, EveryTypeComesBackWithItsFieldsInOrder) {
    const TDAStreamedDataset sent = EveryTypeDataset();
    const TDAStreamReader reader(Stream(sent));
    ASSERT_EQ(reader.DatasetNames(), QStringList{QStringLiteral("Everything")});
    // The name is given in lower case although it was written as "Everything": lookup ignores
    // case.
    const TDAStreamedDataset got = reader.ReadDataset(QStringLiteral("everything"));

    // ASSERT rather than EXPECT, because the loop indexes got.Fields by the size of sent.Fields.
    ASSERT_EQ(got.Fields.size(), sent.Fields.size());
    for (size_t i = 0; i < sent.Fields.size(); ++i) {
        SCOPED_TRACE(sent.Fields[i].Name.toStdString());
        EXPECT_EQ(got.Fields[i].Name, sent.Fields[i].Name);
        EXPECT_EQ(got.Fields[i].DataType, sent.Fields[i].DataType);
        EXPECT_EQ(got.Fields[i].Size, sent.Fields[i].Size);
        EXPECT_EQ(got.Fields[i].InPrimaryKey, sent.Fields[i].InPrimaryKey);
        EXPECT_EQ(got.Fields[i].Required, sent.Fields[i].Required);
        EXPECT_EQ(got.Fields[i].ReadOnly, sent.Fields[i].ReadOnly);
    }
    ASSERT_EQ(got.Rows.size(), 2u);
    const TDARow &r = got.Rows[0];
    EXPECT_EQ(r[0].AsInteger(), 7);
    EXPECT_EQ(r[1].AsString(), QStringLiteral("Zoë \u4e2d"));
    // AsString alone could not tell an empty string from a null that converts to one, so the type
    // is checked first.
    EXPECT_TRUE(VarIsStr(r[2]));
    EXPECT_EQ(r[2].AsString(), QString());
    EXPECT_EQ(r[3].AsInteger(), INT32_MIN);
    EXPECT_EQ(r[4].AsInteger(), -3);
    EXPECT_EQ(r[5].AsInt64(), INT64_MAX);
    // Exact equality is intended: 0.1 passed through a 32-bit float would no longer compare equal.
    EXPECT_EQ(r[6].AsDouble(), 0.1);
    // The variant type is checked besides the value, since a plain double could carry a similar
    // number and lose the currency type.
    EXPECT_EQ(r[7].VarType(), varCurrency);
    EXPECT_EQ(r[7].AsCurrency().Raw(), 123456789012345);
    EXPECT_EQ(r[8].VarType(), varDate);
    EXPECT_EQ(r[8].AsDateTime().Value(), 45000.75);
    EXPECT_TRUE(r[9].AsBoolean());
    EXPECT_EQ(r[10].AsString(), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(r[11].AsByteArray(), QByteArray("\0\1\2\xff", 4));
    EXPECT_EQ(r[12].AsGUID(), (TGUID{"{3D6163F5-14C8-4295-BD27-C3F0DE791CDC}"}));

    const TDARow &n = got.Rows[1];
    EXPECT_EQ(n[0].AsInteger(), 8);
    // The value went in as a 64-bit integer but comes back in the type of its field, not in the
    // type it was given.
    EXPECT_EQ(n[3].VarType(), varInteger);
    EXPECT_EQ(n[3].AsInteger(), 42);
    EXPECT_FALSE(n[9].AsBoolean());
    for (size_t i : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        EXPECT_TRUE(n[i].IsNull()) << i;
}

TEST(DADataStream, DeltasKeepTheirChangesStatusAndMessages) {
    const TDAStreamReader reader(DeltaStream());
    EXPECT_EQ(reader.DeltaNames(), QStringList{QStringLiteral("Items")});
    EXPECT_TRUE(reader.HasDataset(QStringLiteral("Everything")));
    const std::unique_ptr<TDADelta> got = reader.ReadDelta(QStringLiteral("Items"));
    ASSERT_EQ(got->Count(), 3);
    EXPECT_EQ(got->Fields()[0].InPrimaryKey, true);

    const TDADeltaChange &insert = got->Changes(0);
    EXPECT_EQ(insert.ChangeType(), TDAChangeType::ctInsert);
    EXPECT_EQ(insert.RecID(), 11);
    EXPECT_EQ(insert.Status(), TDAChangeStatus::csPending);
    EXPECT_EQ(insert.NewValueByName(QStringLiteral("name")).AsString(), QStringLiteral("new"));
    // The insert was written without old values, and asking for one by name gives null instead of
    // an error.
    EXPECT_TRUE(insert.OldValueByName(QStringLiteral("NAME")).IsNull());

    const TDADeltaChange &update = got->Changes(1);
    EXPECT_EQ(update.ChangeType(), TDAChangeType::ctUpdate);
    EXPECT_EQ(update.OldValueByName(QStringLiteral("NAME")).AsString(), QStringLiteral("old"));
    EXPECT_TRUE(update.NewValueByName(QStringLiteral("NAME")).IsNull());

    const TDADeltaChange &remove = got->Changes(2);
    EXPECT_EQ(remove.ChangeType(), TDAChangeType::ctDelete);
    EXPECT_EQ(remove.RecID(), -4);
    EXPECT_EQ(remove.Status(), TDAChangeStatus::csFailed);
    EXPECT_EQ(remove.Message(), QStringLiteral("Record not found"));
    EXPECT_EQ(remove.OldValueByName(QStringLiteral("ITEMID")).AsInteger(), 6);
    EXPECT_EQ(got->FailedCount(), 1);

    // An unknown field name throws, unlike a known field without a value. The next two lines ask
    // for a delta that is not there and for a delta as if it were a dataset: both are refused.
    EXPECT_THROW(remove.OldValueByName(QStringLiteral("NOPE")), EDAException);
    EXPECT_THROW(reader.ReadDelta(QStringLiteral("Other")), EDAException);
    EXPECT_THROW(reader.ReadDataset(QStringLiteral("Items")), EDAException);
}

// Every prefix of a valid stream is refused with a stream error, never read as something else.
TEST(DADataStream, EveryTruncationIsRefused) {
    const QByteArray full = DeltaStream();
    // The whole stream must read without error first, or the refusals below would prove nothing
    // about the cuts.
    ASSERT_EQ(ErrorOf(full), "no error");
    // Starts with the empty prefix and stops one byte short of the full stream, so even the loss
    // of the last byte must be noticed.
    for (qsizetype n = 0; n < full.size(); ++n) {
        const std::string error = ErrorOf(full.left(n));
        EXPECT_NE(error, "no error") << "prefix of " << n << " bytes";
        // rfind with position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(error.rfind("Invalid data stream: ", 0), 0u) << error;
    }
}

TEST(DADataStream, DamagedStreamsGiveClearErrors) {
    // Kept as small as possible, with one-letter names and a single row, so that the offsets below
    // can be counted by hand. Any change to these names, fields or values shifts them.
    TDAStreamedDataset one;
    one.Name = QStringLiteral("T");
    one.Fields = {{QStringLiteral("A"), TDADataType::datBoolean},
                  {QStringLiteral("B"), TDADataType::datString}};
    one.Rows = {{Variant(true), Variant(QStringLiteral("xy"))}};
    const QByteArray good = Stream(one);
    // Offsets: header 12; kind 12; length 13..16; name 17..19; field count 20..21; field A
    // name 22..24, type 25, size 26..29, flags 30; field B 31..39; row count 40..43; the row's
    // null flags 44, A 45, B's length 46..49.
    auto patched = [&](int at, QByteArray bytes) {
        // Overwrites as many bytes as it is given and leaves the length alone, so each case has
        // one fault and all later offsets still hold.
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Gives the four bytes in little-endian order whatever the host's own order, as the stream
    // stores its numbers.
    auto u32 = [](quint32 v) {
        v = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char *>(&v), 4);
    };
    // Each case breaks one check and expects its exact message. For example, writing "A" at 33
    // renames field B and makes a duplicate, and 0x04 at 44 sets the third null bit although the
    // row has only two fields. The huge lengths and counts must be refused by comparing them with
    // the bytes left; 3000000000 also exceeds a signed 32-bit integer and must be reported
    // unsigned.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"other magic", patched(0, "XVDS"), "Invalid data stream: not a data stream"},
        {"empty", QByteArray(), "Invalid data stream: not a data stream"},
        {"version", patched(4, "\x02"), "Invalid data stream: version 2 is not supported"},
        {"element kind", patched(12, "\x07"), "Invalid data stream: unknown element kind 7"},
        {"element length", patched(13, u32(0x7FFFFFFF)),
         "Invalid data stream: length 2147483647 exceeds the data"},
        {"element count", patched(8, u32(3000000000u)),
         "Invalid data stream: element count 3000000000 exceeds the data"},
        {"field type", patched(25, "\x63"),
         "Invalid data stream: field type 99 of field 'A' is not supported"},
        {"decimal type", patched(25, QByteArray(1, char(TDADataType::datDecimal))),
         "Invalid data stream: field type 22 of field 'A' is not supported"},
        {"duplicate field", patched(33, "A"), "Invalid data stream: duplicate field 'A'"},
        {"field flags", patched(30, "\x80"), "Invalid data stream: unknown flags 128 of field 'A'"},
        {"row count", patched(40, u32(5000000)),
         "Invalid data stream: row count 5000000 exceeds the data"},
        {"boolean", patched(45, "\x02"), "Invalid data stream: bad Boolean value 2 in field 'A'"},
        {"null flags", patched(44, "\x04"), "Invalid data stream: bad null flags"},
        {"text length", patched(46, u32(1000)),
         "Invalid data stream: length 1000 exceeds the data"},
        {"trailing bytes", good + "z", "Invalid data stream: 1 bytes after the last element"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.what;
}

// Damage anywhere must end in a stream error or a readable stream: no crash, no other error.
// (Run under the sanitizers too.)
TEST(DADataStream, RandomDamageNeverGetsPastTheChecks) {
    const QByteArray good = DeltaStream();
    // The fixed seed gives the same damage on every run, so the round number in a failure is
    // enough to repeat it.
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        // One to four bytes are overwritten. A position may be drawn twice or get its old value
        // back, so a round may leave the stream readable, which is accepted.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i)
            bad[qsizetype(random() % quint32(bad.size()))] = char(random());
        try {
            // Success and EDAStreamError both pass. The stream error is caught ahead of the
            // general Exception, which would otherwise report it as a failure.
            ReadAll(bad);
        } catch (const EDAStreamError &) {
        } catch (const Exception &e) {
            ADD_FAILURE() << "round " << round << ": " << e.Message().toStdString();
        }
    }
}

TEST(DADataStream, AValueThatDoesNotConvertNamesItsFieldAndLeavesTheStreamWhole) {
    TDAStreamWriter writer;
    const std::vector<TDAFieldInfo> fields = {{QStringLiteral("NAME"), TDADataType::datString},
                                              {QStringLiteral("QTY"), TDADataType::datInteger}};
    writer.BeginDataset(QStringLiteral("T"), fields);
    const Variant good[] = {Variant(QStringLiteral("a")), Variant(1)};
    const Variant bad[] = {Variant(QStringLiteral("b")), Variant(QStringLiteral("many"))};
    writer.WriteRow(good);
    try {
        writer.WriteRow(bad);
        FAIL() << "no error";
    } catch (const EDAException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'many' is not a valid value for field 'QTY'"));
    }
    // The refused row must leave nothing behind, not even its good first value "b", so this
    // becomes the second row.
    writer.WriteRow(good);
    // The typed row: a value that does not suit its field drops the row, as does a short row.
    writer.BeginRow();
    // NAME takes the text, but the next AddText meets the integer field QTY and throws even though
    // "3" looks like a number: typed adds do not convert as WriteRow does.
    writer.AddText(u"c");
    EXPECT_THROW(writer.AddText(u"3"), EDAException);
    writer.BeginRow();
    // The length counts bytes, not characters: "d" takes one and the accented letter two. With QTY
    // still missing, EndRow refuses the row.
    writer.AddTextUtf8("d\xc3\xa9", 3);
    EXPECT_THROW(writer.EndRow(), EDAException);
    writer.BeginRow();
    writer.AddNull();
    writer.AddInt32(4);
    writer.EndRow();
    writer.EndDataset();
    const TDAStreamedDataset got = TDAStreamReader(writer.Finish()).ReadDataset("T");
    // Two rows from WriteRow and one typed row remain; the three refused ones are absent.
    ASSERT_EQ(got.Rows.size(), 3u);
    EXPECT_TRUE(got.Rows[2][0].IsNull());
    EXPECT_EQ(got.Rows[2][1].AsInteger(), 4);
}

TEST(DADataStream, TheStreamerWritesAtThePositionAndReadsFromIt) {
    TMemoryStream stream;
    stream.WriteBytes("lead");
    TDABin2DataStreamer streamer;
    // Using the streamer before Initialize is an error, and so is reading while it is open for
    // writing, as checked below.
    EXPECT_THROW(streamer.WriteDataset(EveryTypeDataset()), EDAException);
    streamer.Initialize(stream, TDAAdapterInitialization::aiWrite);
    streamer.WriteDataset(EveryTypeDataset());
    EXPECT_THROW(streamer.DatasetNames(), EDAException);
    streamer.Finalize();
    EXPECT_EQ(stream.Bytes().left(4), QByteArray("lead"));

    // Skips the four bytes of "lead", since reading starts at the current position and not at the
    // start of the stream.
    stream.SetPosition(4);
    streamer.Initialize(stream, TDAAdapterInitialization::aiRead);
    EXPECT_EQ(streamer.DatasetNames(), QStringList{QStringLiteral("Everything")});
    EXPECT_EQ(streamer.ReadDataset(QStringLiteral("Everything")).Rows.size(), 2u);
    streamer.Finalize();

    stream.SetPosition(0);
    EXPECT_THROW(streamer.Initialize(stream, TDAAdapterInitialization::aiRead), EDAStreamError);
    // A failed Initialize must not leave the streamer half open.
    EXPECT_FALSE(streamer.Initialized());
}
