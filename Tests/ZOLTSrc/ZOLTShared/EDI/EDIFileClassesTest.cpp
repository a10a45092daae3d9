// The X12, HL7 and NCPDP file classes as their callers see them: a file cut off inside a
// segment is refused as the streaming reader refuses it, the count refusals name both counts,
// and records read lazily answer every field operation as records made whole do.

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/ZOLT.HL7.v251.h"
#include "EDI/uANSIX12v5010_271.h"
#include "EDI/uANSIX12v5010_999.h"
#include "EDI/uNCPDP.h"

#include "../../../Shared/Main/EDI/X12TestSupport.h"
#include "FlatFileTestSupport.h"
#include "HL7ReaderInput.h"
#include "QStringPrinting.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// The reader's own message for the bytes; empty when it reads them whole.
QString HL7ReaderMessage(QByteArray Bytes) {
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    try {
        while (Reader.Next(Segment)) {
        }
    } catch (const EZOLTHL7ReaderError &E) {
        return E.Message();
    }
    return {};
}

QString X12ReaderMessage(const QByteArray &Bytes) {
    try {
        ReadX12Segments(Bytes);
    } catch (const EANSIX12v5010ReaderError &E) {
        return E.Message();
    }
    return {};
}

const char NCPDPMessage[] = "UNA:+.?*'\n"
                            "UIB+UNOA:0++1234+++77777:C+7701:P+20250101:081522'\n"
                            "UIH+SCRIPT:010:006:NEWRX+110'\n"
                            "PVD+PC+6666666:0B+++JONES:MARK'\n"
                            "PTT++19540101+SMITH:MARY+F'\n"
                            "UIT+110+4'\n"
                            "UIZ++1'\n";

using TFileFactory = std::function<std::unique_ptr<TZOLTFlatFile>()>;
template <class T> TFileFactory Factory() {
    return [] { return std::make_unique<T>(); };
}

TEST(EDIFileClasses, AFileCutOffInsideASegmentIsRefusedAsTheReaderRefusesIt) {
    const QByteArray Oru = HL7Fixture(u"oru.hl7"_s);
    const QByteArray Eligibility = X12Fixture(u"271.x12"_s);
    const QByteArray Script(NCPDPMessage);
    const struct {
        const char *Name;
        TFileFactory Make;
        QByteArray Cut;
        // The reader's message; NCPDP has no reader, and its class names the segment.
        QString Error;
        QByteArray LastRecord;
    } Cases[] = {
        {"HL7 cut inside its last OBX", Factory<TZOLTHL7>(), Oru.left(Oru.size() - 9),
         HL7ReaderMessage(Oru.left(Oru.size() - 9)),
         Oru.mid(Oru.lastIndexOf('\r', Oru.size() - 2) + 1).chopped(9)},
        {"HL7 2.5.1 cut the same", Factory<TZOLTHL7v251>(), Oru.left(Oru.size() - 9),
         HL7ReaderMessage(Oru.left(Oru.size() - 9)),
         Oru.mid(Oru.lastIndexOf('\r', Oru.size() - 2) + 1).chopped(9)},
        {"X12 cut inside a segment", Factory<TANSIX12v5010_271>(),
         Eligibility.left(Eligibility.indexOf("MSG*") + 8),
         X12ReaderMessage(Eligibility.left(Eligibility.indexOf("MSG*") + 8)), "MSG*DEDU"},
        {"NCPDP cut inside a segment", Factory<TNCPDPScript>(),
         Script.left(Script.indexOf("PTT") + 9), u"Segment has no terminator"_s, "PTT++1954"},
    };
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_FALSE(C.Error.isEmpty()) << "the reader refuses the cut file";
        const QString Path = Dir.filePath(u"cut.edi"_s);
        {
            QFile F(Path);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(C.Cut);
        }
        const std::function<void(TZOLTFlatFile &)> Reads[] = {
            [&](TZOLTFlatFile &File) { File.ReadFromFile(Path); },
            [&](TZOLTFlatFile &File) { File.ReadFromBytes(C.Cut); },
            [&](TZOLTFlatFile &File) { File.ReadFromString(Windows1252ToString(C.Cut)); },
        };
        for (const auto &Read : Reads) {
            std::unique_ptr<TZOLTFlatFile> File = C.Make();
            EXPECT_THROW(Read(*File), EZOLTFlatFileFormatError);
            ASSERT_FALSE(File->Errors().empty());
            EXPECT_EQ(File->Errors().front().Text, C.Error);
            // What was read stays, the cut segment last.
            ASSERT_GT(File->RecordCount(), 1);
            EXPECT_EQ(File->RecordText(File->RecordCount() - 1), C.LastRecord);
        }
    }
    // Lines handed in as a list are whole lines: the last one is not cut off.
    TStringList Lines;
    Lines.SetText(Windows1252ToString(Oru.left(Oru.size() - 9)));
    TZOLTHL7 File;
    EXPECT_NO_THROW(File.Parse(Lines));
    EXPECT_TRUE(File.Errors().empty());
}

TEST(EDIFileClasses, CountRefusalsNameTheCountFoundAndTheCountStated) {
    const QByteArray Eligibility = X12Fixture(u"271.x12"_s);
    const QByteArray Batch = HL7Fixture(u"batch.hl7"_s);
    auto Altered = [](QByteArray Text, const char *From, const char *To) {
        EXPECT_TRUE(Text.contains(From)) << From;
        return Text.replace(From, To);
    };
    const struct {
        TFileFactory Make;
        QByteArray Text;
        QString Ending;
    } Cases[] = {
        {Factory<TANSIX12v5010_271>(), Altered(Eligibility, "SE*19*", "SE*18*"),
         u"SE01 is not the number of segments from ST to SE (19 found, 18 stated)"_s},
        {Factory<TANSIX12v5010_271>(), Altered(Eligibility, "SE*19*", "SE*1X*"),
         u"SE01 is not the number of segments from ST to SE (19 found, no number stated)"_s},
        {Factory<TANSIX12v5010_271>(), Altered(Eligibility, "GE*1*1", "GE*2*1"),
         u"GE01 is not the number of transaction sets in the group (1 found, 2 stated)"_s},
        {Factory<TANSIX12v5010_271>(), Altered(Eligibility, "IEA*1*", "IEA*0*"),
         u"IEA01 is not the number of functional groups in the interchange (1 found, 0 stated)"_s},
        {Factory<TZOLTHL7>(), Altered(Batch, "BTS|2", "BTS|3"),
         u"BTS-1 is not the batch's message count (2 found, 3 stated)"_s},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Ending.toStdString());
        std::unique_ptr<TZOLTFlatFile> File = C.Make();
        TCollectingFlatFileCallback Callback;
        EXPECT_THROW(File->ReadFromBytes(C.Text, &Callback), EZOLTFlatFileFormatError);
        ASSERT_FALSE(File->Errors().empty());
        EXPECT_TRUE(File->Errors().front().Text.endsWith(C.Ending))
            << File->Errors().front().Text.toStdString();
        EXPECT_TRUE(Callback.Lines.join(u'\n').contains(C.Ending));
    }
}

// Every field and component of a record, as text: its definition and its value.
QStringList Described(const TClaimRecord &Record) {
    QStringList Result;
    auto Add = [&Result](const TClaimField &F, const QString &Prefix) {
        Result << Prefix + QStringLiteral("%1 %2-%3 [%4] '%5' %6 %7 %8=%9")
                               .arg(F.ClaimFieldName)
                               .arg(F.StartPos)
                               .arg(F.EndPos)
                               .arg(F.ClaimFieldFormat)
                               .arg(QChar::fromLatin1(F.SubClaimFieldDelimiter))
                               .arg(F.Secret)
                               .arg(QString::fromLatin1(F.ValidChars).size())
                               .arg(F.ClaimFieldID)
                               .arg(F.AsString());
    };
    for (int i = 0; i < Record.FieldCount(); ++i) {
        const TClaimField *Field = Record.ClaimField(i);
        Add(*Field, QString());
        for (int j = 0; j < Field->SubFieldCount(); ++j)
            Add(*Field->SubClaimField(j), u"  "_s);
    }
    return Result;
}

TEST(EDIFileClasses, RecordsReadLazilyAnswerAsRecordsMadeWhole) {
    const struct {
        const char *Name;
        TFileFactory Make;
        QByteArray Bytes;
    } Cases[] = {
        {"271", Factory<TANSIX12v5010_271>(), X12Fixture(u"271.x12"_s)},
        {"999", Factory<TANSIX12v5010_999>(), X12Fixture(u"999.x12"_s)},
        {"HL7 ORU", Factory<TZOLTHL7>(), HL7Fixture(u"oru.hl7"_s)},
        {"HL7 VXU 2.5.1", Factory<TZOLTHL7v251>(), HL7Fixture(u"vxu.hl7"_s)},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TZOLTFlatFile> Owner = C.Make();
        auto &File = dynamic_cast<TZOLTFlatFileWithRecordIDs &>(*Owner);
        File.ReadFromBytes(C.Bytes);
        ASSERT_GT(File.RecordCount(), 5);
        for (int i = 0; i < File.RecordCount(); ++i) {
            // The record as a caller made it before: its class's Create, then its text.
            auto Whole = File.FindRecordClass(File.RecordName(i).toLatin1())->Create(&File);
            Whole->SetClaimRecordData(File.RecordText(i).toByteArray());
            // Read through the definition first: nothing made yet.
            const TClaimRecord &Definition = File.RecordDefinition(i);
            for (int f = 0; f < Definition.FieldCount(); ++f)
                EXPECT_EQ(Definition.FieldDefinition(f)->ValueIn(File.RecordText(i)),
                          Whole->ClaimField(f)->RawValue())
                    << i << " " << f;
            EXPECT_EQ(Described(*File.ClaimRecord(i)), Described(*Whole)) << i;
            EXPECT_EQ(File.ClaimRecord(i)->ClaimRecordData(), Whole->ClaimRecordData());
            EXPECT_EQ(File.ClaimRecord(i), File.ClaimRecord(i)) << "made once";
        }
    }
}

TEST(EDIFileClasses, AWriteChangesItsOwnRecordOnlyAndACopyOutlivesTheFile) {
    TANSIX12v5010_271 File;
    File.ReadFromBytes(X12Fixture(u"271.x12"_s));
    // Records of one class share their field definitions until written.
    std::vector<int> NM1s;
    for (int i = 0; i < File.RecordCount(); ++i)
        if (File.RecordName(i) == u"NM1"_s)
            NM1s.push_back(i);
    ASSERT_GE(NM1s.size(), 3u);
    const QByteArray Second = File.RecordText(NM1s[1]).toByteArray();
    EXPECT_EQ(&File.RecordDefinition(NM1s[0]), &File.RecordDefinition(NM1s[1]));

    TClaimField *Last = File.ClaimRecord(NM1s[0])->LookupField(u"Name Last or Organization Name"_s);
    Last->SetAsString(u"ROE"_s);
    EXPECT_EQ(File.RecordText(NM1s[0]), QByteArray("NM1*PR*2*ROE*****PI*12345~"));
    EXPECT_EQ(File.RecordText(NM1s[1]), Second);
    EXPECT_EQ(
        File.ClaimRecord(NM1s[1])->LookupField(u"Name Last or Organization Name"_s)->AsString(),
        u"WELBY"_s);
    EXPECT_TRUE(File.AsBytes().contains("\r\nNM1*PR*2*ROE*"));

    // A record's text taken out is its own: the file's bytes may go.
    const QByteArray Taken = File.ClaimRecord(NM1s[2])->ClaimRecordData();
    File.Clear();
    EXPECT_EQ(Taken, QByteArray("NM1*IL*1*DOE*JOHN*Q***MI*W123456789~"));
    EXPECT_EQ(File.RecordCount(), 0);
}

} // namespace
