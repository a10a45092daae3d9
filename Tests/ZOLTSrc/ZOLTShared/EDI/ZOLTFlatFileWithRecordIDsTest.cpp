/*
 * Checks the flat file that picks a record class for each line by the ID at the line's start, and
 * the helpers that build and walk such a file. The record classes below declare an ID and their
 * fields, and the test file registers them in the list that parsing searches. A parse then yields
 * typed records, reports lines with an unknown ID as warnings and keeps the line numbers. The
 * generator helper adds new records with their defaults. The parse helper moves through the loaded
 * records in order and must be initialized after loading.
 */
#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "FlatFileTestSupport.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include "RTL/CodePage.h"
#include "Log/CodeSite.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Element 1 is the record ID, so the class's own fields start at index 2. The last two arguments
// are the minimum and maximum length.
class TRecN1 : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("N1")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override {
        AddNewField(2, QStringLiteral("Entity"), 2, 3);
        AddNewField(3, QStringLiteral("Name"), 1, 60);
    }
};

class TRecNM1 : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("NM1")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override {
        AddNewField(2, QStringLiteral("Entity"), 2, 3);
        AddNewField(3, QStringLiteral("Type"), 1, 1);
    }
    // Runs for a new record, after the fields are declared, since LookupField raises for an
    // unknown name. A parsed record keeps the value from its line instead.
    void SetDefaultValues() override {
        TZOLTFlatFileRecordWithID::SetDefaultValues();
        LookupField(QStringLiteral("Type"))->SetAsString(QStringLiteral("1"));
    }
};

class TRecN3 : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("N3")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override { AddNewField(2, QStringLiteral("Address"), 1, 55); }
};

// Defines a record class with one free-text element, which may be empty, for tests that care about
// the order of records and not their content.
#define KV_SIMPLE_RECORD(Class, ID)                                                                \
    class Class : public TZOLTFlatFileRecordWithID {                                               \
    public:                                                                                        \
        ZOLT_RECORD_ID(ID)                                                                         \
        using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;                                \
                                                                                                   \
    protected:                                                                                     \
        void DefineFields() override { AddNewField(2, QStringLiteral("Value"), 0, 80); }           \
    };
KV_SIMPLE_RECORD(TRecSTC, "STC")
KV_SIMPLE_RECORD(TRecREF, "REF")
KV_SIMPLE_RECORD(TRecDTP, "DTP")
KV_SIMPLE_RECORD(TRecSE, "SE")

class TTestRecordFile : public TZOLTFlatFileWithRecordIDs {
public:
    // Without the classes the file has no IDs to recognise, which one test below relies on. No
    // terminator is set, so record texts end with their last element.
    explicit TTestRecordFile(bool WithClasses = true)
        : FWithClasses(WithClasses) {
        Delimiter = '*';
    }

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
        if (!FWithClasses)
            return;
        // The SE class is left out of this list, so it can serve as a type that a walk does not
        // find.
        for (auto RecClass : {RecordWithIDClass<TRecN1>(), RecordWithIDClass<TRecNM1>(),
                              RecordWithIDClass<TRecN3>(), RecordWithIDClass<TRecSTC>(),
                              RecordWithIDClass<TRecREF>(), RecordWithIDClass<TRecDTP>()})
            List.push_back(RecClass);
    }

private:
    bool FWithClasses;
};

// Gives each record as name@line, for instance "N1@3", so that one comparison covers class, order
// and line number.
QStringList RecordNames(const TZOLTFlatFile &File) {
    QStringList Result;
    for (int i = 0; i < File.RecordCount(); ++i)
        Result << QStringLiteral("%1@%2")
                      .arg(File.ClaimRecord(i)->ClaimRecordName)
                      .arg(File.ClaimRecord(i)->OrigLineNumber);
    return Result;
}

TEST(FlatFileRecordIDs, LinesBecomeRecordsOfTheirClass) {
    const struct {
        const char *Lines;
        QStringList Records;
        QStringList Reports;
    } Cases[] = {
        {"NM1*IL*1\nN1*PR*X", {"NM1@1", "N1@2"}, {}},
        // The ID is the text before the first delimiter: 'N3X' is not an N3.
        {"N3X*1\nN3*MAIN ST", {"N3@2"}, {"warning: Unhandled record type: N3X"}},
        {"ZZZ*1", {}, {"warning: Unhandled record type: ZZZ"}},
        // Without a delimiter the longest registered prefix wins.
        {"N3X\nNM1X\nZZZ", {"N3@1", "NM1@2"}, {"warning: Unhandled record type: ZZ"}},
        {"\n   \nN1*PR", {"N1@3"}, {}},
    };
    for (const auto &Case : Cases) {
        TTestRecordFile File;
        TCollectingFlatFileCallback Callback;
        File.Parse(QLatin1String(Case.Lines), &Callback);
        EXPECT_EQ(RecordNames(File), Case.Records) << Case.Lines;
        EXPECT_EQ(Callback.Lines, Case.Reports) << Case.Lines;
    }
    // With no classes registered, lines are dropped without a warning, even the unknown ZZZ.
    TTestRecordFile Empty(false);
    TCollectingFlatFileCallback Callback;
    Empty.Parse(QStringLiteral("NM1*IL\nZZZ*1"), &Callback);
    EXPECT_EQ(Empty.RecordCount(), 0);
    EXPECT_TRUE(Callback.Lines.isEmpty());
}

TEST(FlatFileRecordIDs, ParsedFieldsReadFromTheLine) {
    TTestRecordFile File;
    File.Parse(QStringLiteral("NM1*IL*2\nN1*PR*ACME HEALTH"));
    // The cast is unchecked and relies on the first line being an NM1.
    auto *NM1 = static_cast<TRecNM1 *>(File.ClaimRecord(0));
    EXPECT_EQ(NM1->RecordID()->AsString(), QStringLiteral("NM1"));
    EXPECT_EQ(NM1->LookupField(QStringLiteral("Type"))->AsString(), QStringLiteral("2"));
    EXPECT_EQ(
        File.LookupRecord(QStringLiteral("N1"))->LookupField(QStringLiteral("name"))->AsString(),
        QStringLiteral("ACME HEALTH"));
    // The lines are joined with CR LF although the input had a bare LF, and no line end follows
    // the last record.
    EXPECT_EQ(File.AsString(), QStringLiteral("NM1*IL*2\r\nN1*PR*ACME HEALTH"));
}

TEST(FlatFileRecordIDs, NewRecordsCarryTheirIDAndDefaults) {
    TTestRecordFile File;
    File.StartRecordCount(1);
    TZOLTFlatFileWithRecordIDsGeneratorHelper Generator(&File);
    auto *NM1 = Generator.AddRecord<TRecNM1>();
    // A new record holds its ID and the default Type "1"; the Entity between them is empty but
    // keeps its delimiter.
    EXPECT_EQ(NM1->ClaimRecordData(), "NM1**1");
    NM1->LookupField(QStringLiteral("Entity"))->SetAsString(QStringLiteral("IL"));
    EXPECT_EQ(NM1->ClaimRecordData(), "NM1*IL*1");
    // Adding by class object works like adding by template argument, and both additions reach the
    // counter started above.
    Generator.AddRecord(RecordWithIDClass<TRecN3>());
    EXPECT_EQ(File.GetRecordCount(1), 2);
    EXPECT_EQ(RecordWithIDClass<TRecNM1>()->ClassRecordID(), "NM1");
    EXPECT_EQ(File.FindRecordClass("NM1"), RecordWithIDClass<TRecNM1>());
    // IDs are matched with their case, and an unknown one gives null instead of an exception.
    EXPECT_EQ(File.FindRecordClass("nm1"), nullptr);

    TLineFlatFile Plain;
    // A record with an ID needs a file that knows record IDs; a plain line file is refused when
    // the record is created.
    EXPECT_THROW(TClaimRecord::Create<TRecN1>(&Plain), EInvalidCast);
}

TEST(FlatFileRecordIDs, ParseHelperWalksAndChecksTheOrder) {
    TTestRecordFile File;
    File.Parse(QStringLiteral("STC*A\nREF*1\nREF*2\nDTP*X\nN1*PR"));
    TZOLTFlatFileWithRecordIDsParseHelper Helper(&File);
    // Moving before Initialize raises, because the helper has no position yet.
    EXPECT_EQ(RaisedMessage([&] { Helper.NextRec(); }),
              QStringLiteral("ParseHelper has not been initialized.  Initialize method must be "
                             "called after data is loaded in target file."));
    Helper.Initialize();
    const auto STC = RecordWithIDClass<TRecSTC>();
    const auto REF = RecordWithIDClass<TRecREF>();
    const auto DTP = RecordWithIDClass<TRecDTP>();
    const auto SE = RecordWithIDClass<TRecSE>();
    EXPECT_TRUE(Helper.IsCurrRecordType(STC));
    // The current record is an STC, so skipping a REF leaves the position alone.
    Helper.SkipSingleRecordIfType(REF);
    EXPECT_TRUE(Helper.IsCurrRecordType(STC));
    EXPECT_EQ(RaisedMessage([&] { Helper.CheckRecordType(REF); }),
              QStringLiteral("Expected: REF.  Actual: STC.  Line No: 1."));
    // Unlike the single skip above, this call leaves the STC although it is no REF, and then
    // passes both REF records: index 0 to index 3.
    Helper.SkipMultipleRecordsIfType(REF);
    EXPECT_TRUE(Helper.IsCurrRecordType(DTP));
    EXPECT_EQ(Helper.CurrRecIdx(), 3);
    EXPECT_NE(Helper.CurrRecAs<TRecDTP>(), nullptr);
    // Asking for the wrong class raises; it does not return null.
    EXPECT_THROW(Helper.CurrRecAs<TRecREF>(), EInvalidCast);
    EXPECT_TRUE(Helper.IsCurrRecordType({SE, DTP}));
    // The DTP is no REF, so NextWhile does not move at all.
    Helper.NextWhile(REF);
    EXPECT_TRUE(Helper.IsCurrRecordType(DTP));
    Helper.NextRecCheckType(RecordWithIDClass<TRecN1>());
    // No SE lies ahead, so the search runs to the end and raises because its second argument asks
    // for that. The helper is then at the end while the index still shows the last record, 4.
    EXPECT_EQ(RaisedMessage([&] { Helper.NextUntil(SE, true); }),
              QStringLiteral("Could not find record type: SE"));
    EXPECT_TRUE(Helper.Eof());
    EXPECT_EQ(Helper.CurrRecIdx(), 4);
    EXPECT_EQ(RaisedMessage([&] { Helper.CheckRecordType(SE); }),
              QStringLiteral("ClaimRecord is nil: unexpected end of file.  Expecting record: SE"));
    // A further step at the end does no harm: it neither raises nor changes the state.
    Helper.NextRec();
    EXPECT_TRUE(Helper.Eof());

    // Initializing again goes back to the first record, which allows a second walk over the same
    // data.
    Helper.Initialize();
    Helper.NextUntil({DTP, SE}, false);
    EXPECT_TRUE(Helper.IsCurrRecordType(DTP));
    // The search goes forward from the DTP, so the STC behind it is not found. With false it ends
    // at the end of the file without raising.
    Helper.NextUntil(STC, false);
    // The form with a list of types has a shorter message that names no type.
    EXPECT_EQ(RaisedMessage([&] { Helper.NextUntil({SE}, true); }),
              QStringLiteral("Could not find record types"));
}

} // namespace

TEST(FlatFileRecordIDs, TheWalkLogsRecordIDsButNeverTheirText) {
    // Declared before the log destination, so the folder is destroyed after it.
    QTemporaryDir Dir;
    auto Log = std::make_shared<TCodeSiteDestination>();
    TCodeSiteLogFileOptions Options;
    Options.Active = true;
    Options.FilePath = Dir.path();
    Options.FileName = QStringLiteral("walk.log");
    Log->SetLogFile(Options);
    // The default destination is global state. It is taken away again before the log is read, so
    // that later tests do not write to this file.
    CodeSiteManager().SetDefaultDestination(Log);

    TTestRecordFile File;
    File.Parse(QStringLiteral("NM1*IL*1*MÜLLER*JÖRG\nN1*PR*ACME HEALTH"));
    TZOLTFlatFileWithRecordIDsParseHelper Helper(&File);
    Helper.Initialize();
    Helper.NextRec();
    Helper.NextRec();
    CodeSiteManager().SetDefaultDestination(nullptr);

    QFile Written(Log->LogFileFullName());
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly)) << Log->LastError().toStdString();
    const QString Text = QString::fromUtf8(Written.readAll());
    // The log has to show where the walk was, by ID and record number, while the names from the
    // lines must not appear in it.
    EXPECT_TRUE(Text.contains(QStringLiteral("NM1, record 1"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("N1, record 2"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("MÜLLER")) || Text.contains(QStringLiteral("ACME")))
        << Text.toStdString();
}
