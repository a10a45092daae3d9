/*
 * Checks two ways of reading HL7 messages: a streaming reader that returns one segment at a time,
 * and two file classes, for 2.3-type messages and for 2.5.1, that turn the segments into records
 * with named fields and components. Both take the separators from the message's own MSH header.
 * The file classes keep field text as the file holds it, while the reader offers decoding of
 * escapes as a separate step. The same broken inputs go through reader and classes, which must
 * refuse them with their own exception types. The fixture files are also compared with what a
 * Python script makes of them, and randomly edited inputs finish the reader's part.
 */
#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/ZOLT.HL7.v251.h"
#include "ZOLT.HL7.Include.Shared.h"

#include "FlatFileTestSupport.h"
#include "HL7ReaderInput.h"
#include "QStringPrinting.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>

#include "RandomEdits.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::StringLiterals;

// Ends each line with CR, the HL7 segment end, including the last one; the reader treats a segment
// without an end as a broken file.
QByteArray Segments(std::initializer_list<const char *> Lines) {
    QByteArray Result;
    for (const char *Line : Lines)
        Result += QByteArray(Line) + '\r';
    return Result;
}

// The two headers differ just in MSH-12, the version, which decides the class that claims the
// message.
const char MSH231[] = "MSH|^~\\&|APP|FAC|REC|RFAC|202501011200||ADT^A04|1|P|2.3";
const char MSH251[] = "MSH|^~\\&|APP|FAC|REC|RFAC|202501011200||ADT^A04|1|P|2.5.1";

std::unique_ptr<TStringList> LinesOf(const QByteArray &Bytes) {
    auto List = std::make_unique<TStringList>();
    List->SetText(Windows1252ToString(Bytes));
    return List;
}

// A faulty message raises out of this helper, so a test that gets a file back has one that was
// read to the end.
template <class T> std::unique_ptr<T> Read(const QByteArray &Bytes) {
    auto File = std::make_unique<T>();
    File->ReadFromString(Windows1252ToString(Bytes));
    return File;
}

// QBuffer needs an array it may modify, hence the copy, which has to live as long as the reader.
// Errors of the reader pass through to the caller.
QStringList ReaderSegments(const QByteArray &Bytes) {
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    QStringList Result;
    while (Reader.Next(Segment))
        Result << Windows1252ToString(Segment.Text().toByteArray());
    return Result;
}

// The first record with that ID.
TClaimRecord *Record(TZOLTFlatFile &File, const char *ID) {
    for (int i = 0; i < File.RecordCount(); ++i)
        if (File.ClaimRecord(i)->ClaimRecordData().startsWith(ID))
            return File.ClaimRecord(i);
    // ADD_FAILURE is used because the fatal assertions of GoogleTest cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "no " << ID;
    return nullptr;
}

QString Component(TClaimField *Field, const char *Name) {
    return Field->LookupSubField(QLatin1String(Name))->AsString();
}

// -- recognising a file and reading its header

TEST(HL7Message, TellsTheVersionsApart) {
    // The 2.5.1 class claims that version alone, and the other class takes 2.3, 2.4 and an empty
    // version. Batch headers may stand before the MSH, but a PID there means the text is not
    // recognised. No text is claimed by both classes.
    struct TCase {
        const char *Name;
        QByteArray Text;
        bool V231, V251;
    } Cases[] = {
        {"2.5.1", Segments({MSH251}), false, true},
        {"2.3", Segments({MSH231}), true, false},
        {"2.4 counts as 2.3.1", Segments({"MSH|^~\\&|A|B|C|D|1||ADT^A04|1|P|2.4"}), true, false},
        {"empty version", Segments({"MSH|^~\\&|A|B|C|D|1||ADT^A04|1|P|"}), true, false},
        {"FHS first, MSH on line 3", Segments({"FHS|^~\\&", "BHS|^~\\&", MSH251}), false, true},
        {"BHS first", Segments({"BHS|^~\\&", MSH231, "BTS|1"}), true, false},
        {"# as field separator", Segments({"MSH#^~\\&#A#B#C#D#1##ADT^A04#1#P#2.5.1"}), false, true},
        {"not HL7", Segments({"PID|1", MSH231}), false, false},
        {"empty", QByteArray(), false, false},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(TZOLTHL7::IsThisFormat(*LinesOf(C.Text)), C.V231);
        EXPECT_EQ(TZOLTHL7v251::IsThisFormat(*LinesOf(C.Text)), C.V251);
        // The member function must give the same answer as the static one.
        TZOLTHL7 V231;
        EXPECT_EQ(V231.IsDataThisFormat(*LinesOf(C.Text)), C.V231);
    }
}

TEST(HL7Message, ReadsTheSeparatorsOfTheFirstMSH) {
    // The separators come from the MSH even when an FHS with different ones stands before it. With
    // fewer than four encoding characters none of them is taken, yet the field separator and the
    // version are still read. A fifth character is ignored.
    struct TCase {
        const char *Name;
        QByteArray Text;
        char Field, Component, Repeat, Escape, Sub;
        const char *Version;
    } Cases[] = {
        {"FHS first", Segments({"FHS|!~\\&", "BHS|!~\\&", "MSH|$%*@|A|B|C|D|1||X|1|P|2.5.1"}), '|',
         '$', '%', '*', '@', "2.5.1"},
        {"five characters: the first four", Segments({"MSH|^~\\&#|A|B|C|D|1||X|1|P|2.3"}), '|', '^',
         '~', '\\', '&', "2.3"},
        {"# separates the fields", Segments({"MSH#^~\\&#A#B#C#D#1##X#1#P#2.3"}), '#', '^', '~',
         '\\', '&', "2.3"},
        {"too few characters: kept", Segments({"MSH|^~|A|B|C|D|1||X|1|P|2.3"}), '|', 0, 0, 0, 0,
         "2.3"},
        {"no MSH: all kept", Segments({"PID|1"}), 0, 0, 0, 0, 0, ""},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        for (bool V251 : {false, true}) {
            // A new record for each pass, so "kept" in the case names means the initial zero and
            // not a value from the previous case.
            HL7InfoRec Info;
            // Both classes must read the header alike whatever version it names, since it is read
            // before the version is known to fit.
            if (V251)
                TZOLTHL7v251::ReadHL7Info(*LinesOf(C.Text), Info);
            else
                TZOLTHL7::ReadHL7Info(*LinesOf(C.Text), Info);
            EXPECT_EQ(Info.Delimiter, C.Field);
            EXPECT_EQ(Info.ComponentDelimiter, C.Component);
            EXPECT_EQ(Info.RepeatDelimiter, C.Repeat);
            EXPECT_EQ(Info.EscapeCharacter, C.Escape);
            EXPECT_EQ(Info.SubcomponentDelimiter, C.Sub);
            EXPECT_EQ(Info.Version, QByteArray(C.Version));
        }
    }
}

TEST(HL7Message, FiveEncodingCharactersStillSplitComposites) {
    const QByteArray Text = Segments({"MSH|^~\\&#|A|B|C|D|1||X|1|P|2.3", "PID|1||||DOE^JOHN"});
    auto V231 = Read<TZOLTHL7>(Text);
    auto V251 = Read<TZOLTHL7v251>(Text);
    // The common base type lets one loop body check both versions.
    for (TZOLTFlatFile *File : std::initializer_list<TZOLTFlatFile *>{V231.get(), V251.get()}) {
        TClaimField *Name = Record(*File, "PID")->LookupField(u"Patient Name"_s);
        EXPECT_EQ(Component(Name, "Last Name"), u"DOE"_s);
        EXPECT_EQ(Component(Name, "First Name"), u"JOHN"_s);
    }
}

// -- raw fields, and the reader's decoding

TEST(HL7Message, FieldsStayAsTheFileHoldsThem) {
    const QByteArray Oru = HL7Fixture(u"oru.hl7"_s);
    auto V231 = Read<TZOLTHL7>(Oru);
    auto V251 = Read<TZOLTHL7v251>(Oru);
    for (TZOLTFlatFile *File : std::initializer_list<TZOLTFlatFile *>{V231.get(), V251.get()}) {
        // Indexes count from 0, so this is the fifth segment of the file.
        TClaimRecord *OBX2 = File->ClaimRecord(4);
        EXPECT_EQ(OBX2->LookupField(u"Observation Value"_s)->AsString(),
                  u"See note \\F\\ lab~second line"_s);
        EXPECT_EQ(Record(*File, "NTE")->LookupField(u"Comment"_s)->AsString(),
                  u"Result reviewed \\T\\ filed\\.br\\by the lab \\Xe9\\ \\Q\\ end"_s);
        TClaimField *Name = Record(*File, "PID")->LookupField(u"Patient Name"_s);
        EXPECT_EQ(Component(Name, "Last Name"), u"ROE"_s);
        EXPECT_EQ(Component(Name, "First Name"), u"JANE"_s);
    }
    // Composites split at the message's own component separator.
    auto Own = Read<TZOLTHL7>(Segments({"MSH|$~\\&|A|B|C|D|1||X|1|P|2.3", "PID|1||||DOE$JOHN^X"}));
    // With $ as the component separator the field DOE$JOHN^X has two components, and the ^ is
    // ordinary text in the second.
    EXPECT_EQ(Component(Record(*Own, "PID")->LookupField(u"Patient Name"_s), "First Name"),
              u"JOHN^X"_s);
    // A last field ending in a tilde keeps it.
    auto File = Read<TZOLTHL7>(Segments({MSH231, "NTE|1|L|A~"}));
    EXPECT_EQ(Record(*File, "NTE")->LookupField(u"Comment"_s)->AsString(), u"A~"_s);
}

TEST(HL7Reader, DecodesEscapes) {
    const THL7Separators S;
    const std::pair<QByteArray, QByteArray> Cases[] = {
        {"See note \\F\\ lab", "See note | lab"},
        {"\\S\\\\T\\\\R\\\\E\\", "^&~\\"},
        {"line\\.br\\next", "line\nnext"},
        {"\\Xe9\\t\\X4142\\", "\xe9t"
                              "AB"},
        {"\\Q\\ kept", "\\Q\\ kept"},
        {"\\X4\\ odd", "\\X4\\ odd"},
        {"open \\F", "open \\F"},
        {"A~B", "A~B"},
        {"", ""},
    };
    for (const auto &C : Cases) {
        // The old content proves that Decode replaces the output and does not append to it, also
        // when the input is empty.
        QByteArray Out = "stale";
        TZOLTHL7Reader::Decode(C.first, S, Out);
        EXPECT_EQ(Out, C.second) << C.first.constData();
    }
    // One pass over a field gives every value and whether it needs decoding.
    QStringList Values;
    // Components, subcomponents and repetitions are all split in the same pass. The asterisk marks
    // the one value with an escape, and the separator at the end yields a last, empty value.
    THL7Segment::ForEachValue("a^b&c~d\\F\\^", S, [&](QByteArrayView V, bool Escaped) {
        Values << QString::fromLatin1(V.toByteArray()) + (Escaped ? u"*"_s : QString());
    });
    EXPECT_EQ(Values, QStringList({u"a"_s, u"b"_s, u"c"_s, u"d\\F\\*"_s, QString()}));
    // Decoded returns a view and gets a buffer for the case where text must be rewritten, so keep
    // the buffer alive for as long as the view is used.
    QByteArray Buffer;
    EXPECT_EQ(TZOLTHL7Reader::Decoded("plain", S, Buffer), QByteArrayView("plain"));
    EXPECT_EQ(TZOLTHL7Reader::Decoded("a\\S\\b", S, Buffer), QByteArrayView("a^b"));
    // With a message's own separators.
    THL7Separators Own;
    Own.Field = '#';
    Own.Escape = '!';
    QByteArray Out;
    TZOLTHL7Reader::Decode("a!F!b\\F\\", Own, Out);
    EXPECT_EQ(Out, QByteArray("a#b\\F\\"));
}

TEST(HL7Reader, SplitsFieldsAtTheHeadersSeparator) {
    QByteArray Text = Segments({"FHS#^~\\&#A", "BHS#^~\\&#A", "MSH#$%*@#A#B#C#D#1##X#1#P#2.3",
                                "PID#1####DOE$JOHN#x", "BTS#1", "FTS#1"});
    QBuffer Buffer(&Text);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    // Steps over FHS and BHS, so that Segment holds the MSH afterwards.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Reader.Next(Segment));
    // In a header the separator itself counts as field 1, which puts the encoding characters at 2
    // and the version at 12. With the segment name as field 0 that makes 13 fields.
    EXPECT_EQ(Segment.Field(1), QByteArrayView("#"));
    EXPECT_EQ(Segment.Field(2), QByteArrayView("$%*@"));
    EXPECT_EQ(Segment.Field(12), QByteArrayView("2.3"));
    EXPECT_EQ(Segment.FieldCount(), 13);
    ASSERT_TRUE(Reader.Next(Segment));
    EXPECT_EQ(Segment.Field(5), QByteArrayView("DOE$JOHN"));
    // The PID ends at field 6; a field past the end reads as empty and does not raise.
    EXPECT_EQ(Segment.Field(9), QByteArrayView());
    // These are the separators of the MSH, not the ones that FHS and BHS named before it.
    EXPECT_EQ(Reader.Separators().Component, '$');
    EXPECT_EQ(Reader.Separators().Subcomponent, '@');
    // The trailers BTS and FTS come out as segments too. Their counts must agree with the content,
    // one message and one batch, or Next would raise here.
    EXPECT_TRUE(Reader.Next(Segment));
    EXPECT_TRUE(Reader.Next(Segment));
    EXPECT_FALSE(Reader.Next(Segment));
}

// -- new records

TEST(HL7Message, NewHeadersCarryTheMessagesDefaults) {
    TZOLTHL7 V231;
    auto MSH = TClaimRecord::Create<ZOLT_HL7_v231::THL7MSH>(&V231);
    EXPECT_EQ(MSH->VersionID()->AsString(), u"2.3"_s);
    EXPECT_EQ(MSH->EncodingCharacters()->AsString(), u"^~\\&"_s);
    // MSH-3 to MSH-11 are empty, which gives ten bars between the encoding characters and the
    // version. The first bar is both MSH-1 and the separator.
    EXPECT_EQ(MSH->ClaimRecordData(), QByteArray("MSH|^~\\&||||||||||2.3|"));
    auto BHS = TClaimRecord::Create<ZOLT_HL7_v231::THL7BHS>(&V231);
    EXPECT_EQ(BHS->BatchEncodingCharacters()->AsString(), u"^~\\&"_s);
    TZOLTHL7v251 V251;
    auto MSH251 = TClaimRecord::Create<ZOLT_HL7_v251::THL7MSH>(&V251);
    EXPECT_EQ(MSH251->VersionID()->AsString(), u"2.5.1"_s);
    auto FHS = TClaimRecord::Create<ZOLT_HL7_v251::THL7FHS>(&V251);
    EXPECT_EQ(FHS->EncodingCharacters()->AsString(), u"^~\\&"_s);
    // A segment of one version on the other's message is refused.
    EXPECT_THROW(TClaimRecord::Create<ZOLT_HL7_v251::THL7PID>(&V231), EInvalidCast);
}

// -- the segment libraries

TEST(HL7Segments, Version231Layout) {
    TZOLTHL7 File;
    auto GT1 = TClaimRecord::Create<ZOLT_HL7_v231::THL7GT1>(&File);
    // Index 0 is the segment ID, so an index equals the HL7 field number and the count is one more
    // than the last number: GT1 runs to field 55.
    EXPECT_EQ(GT1->FieldCount(), 56);
    EXPECT_EQ(GT1->ClaimField(29)->ClaimFieldName, u"Guarantor Employer ID Number"_s);
    EXPECT_EQ(GT1->ClaimField(30)->ClaimFieldName, u"Guarantor Marital Status Code"_s);
    // Field 1 is followed by 28 bars and one more, 29 in total, so the M lands in GT1-30.
    GT1->SetClaimRecordData("GT1|1" + QByteArray(28, '|') + "|M");
    EXPECT_EQ(GT1->LookupField(u"Guarantor Marital Status Code"_s)->AsString(), u"M"_s);
    auto PID = TClaimRecord::Create<ZOLT_HL7_v231::THL7PID>(&File);
    // Field names are lookup keys, so their spelling is checked exactly as it stands; changing it
    // would break callers that look the field up by name.
    EXPECT_EQ(PID->ClaimField(30)->ClaimFieldName, u"Patient Death Indicatory"_s);
    EXPECT_EQ(PID->ClaimField(6)->ClaimFieldName, u"Mothers Maiden Name"_s);
    // Two fields of one class with their own components.
    EXPECT_EQ(PID->HomePhoneNumber()->SubFieldCount(), 9);
    EXPECT_EQ(PID->WorkPhoneNumber()->SubFieldCount(), 8);

    auto Adt = Read<TZOLTHL7>(HL7Fixture(u"adt.hl7"_s));
    TClaimRecord *PV1 = Record(*Adt, "PV1");
    ASSERT_EQ(PV1->FieldCount(), 53);
    // The last field has the same name as PV1-17. A lookup by name returns the earlier one, so
    // this one is reached by its index.
    TClaimField *Doctor = PV1->ClaimField(52);
    EXPECT_EQ(Doctor->ClaimFieldName, u"Admitting Doctor"_s);
    ASSERT_EQ(Doctor->SubFieldCount(), 4);
    EXPECT_EQ(Component(Doctor, "Physician ID"), u"9876"_s);
    EXPECT_EQ(Component(Doctor, "Middle Initial"), u"C"_s);
    // A lookup by the shared name finds element 18.
    EXPECT_EQ(PV1->LookupField(u"Admitting Doctor"_s), PV1->ClaimField(17));

    auto Oru = Read<TZOLTHL7>(HL7Fixture(u"oru.hl7"_s));
    TClaimRecord *OBR = Record(*Oru, "OBR");
    TClaimField *Info = OBR->LookupField(u"Relevant Clinical Info"_s);
    ASSERT_EQ(Info->SubFieldCount(), 1);
    EXPECT_EQ(Component(Info, "Relevant Clinical Information"), u"Fasting 12 hrs"_s);
    TClaimField *Timing = OBR->LookupField(u"Quantity/Timing"_s);
    EXPECT_EQ(Timing->SubFieldCount(), 11);
    EXPECT_EQ(Component(Timing, "Start Date/Time"), u"20250103"_s);
    EXPECT_EQ(Component(Timing, "Priority"), u"R"_s);
    // The format says how the field's text is turned into a date and time, down to the minute.
    EXPECT_EQ(OBR->LookupField(u"Observation Collection Date/Time"_s)->ClaimFieldFormat,
              u"yyyymmddhhnn"_s);
}

TEST(HL7Segments, Version251Layout) {
    TZOLTHL7v251 File;
    auto MSH = TClaimRecord::Create<ZOLT_HL7_v251::THL7MSH>(&File);
    EXPECT_EQ(MSH->FieldCount(), 21);
    // The header keeps its own numbering here too: the text behind the encoding characters is
    // MSH-3, the sending application.
    MSH->SetClaimRecordData("MSH|^~\\&|NS^UID^ISO|");
    // Typed accessors and the lookup by name lead to the same components; the first is read one
    // way, the other two the other way.
    EXPECT_EQ(MSH->SendingApplication()->NamespaceID()->AsString(), u"NS"_s);
    EXPECT_EQ(Component(MSH->SendingApplication(), "Universal ID"), u"UID"_s);
    EXPECT_EQ(Component(MSH->SendingApplication(), "Universal ID Type"), u"ISO"_s);

    auto PID = TClaimRecord::Create<ZOLT_HL7_v251::THL7PID>(&File);
    PID->SetClaimRecordData("PID|1|A^B|C^D^E");
    // PID-2 declares no components in this version, so "A^B" is returned whole, while PID-3
    // splits.
    EXPECT_EQ(PID->ExternalPatientID()->SubFieldCount(), 0);
    EXPECT_EQ(PID->ExternalPatientID()->AsString(), u"A^B"_s);
    ASSERT_EQ(PID->InternalPatientID()->SubFieldCount(), 5);
    EXPECT_EQ(Component(PID->InternalPatientID(), "Check Digit Scheme"), u"E"_s);

    auto SPM = TClaimRecord::Create<ZOLT_HL7_v251::THL7SPM>(&File);
    EXPECT_EQ(SPM->FieldCount(), 25);
    // The value stands in SPM-4 and has nine components, so "Blood" is the ninth, at index 8.
    SPM->SetClaimRecordData("SPM|1|||a^b^c^d^e^f^g^h^Blood");
    ASSERT_EQ(SPM->SpecimenType()->SubFieldCount(), 9);
    EXPECT_EQ(SPM->SpecimenType()->SubClaimField(8)->ClaimFieldName, u"Original Text"_s);
    EXPECT_EQ(SPM->SpecimenType()->OriginalText()->AsString(), u"Blood"_s);

    auto OBR = TClaimRecord::Create<ZOLT_HL7_v251::THL7OBR>(&File);
    // The runs of bars place the values: 12 bars after field 1 lead to OBR-13, 13 more to OBR-26,
    // and the next one to OBR-27.
    OBR->SetClaimRecordData("OBR|1" + QByteArray(11, '|') + "|one^two" + QByteArray(12, '|') +
                            "|P1^P2&x|^^^20250103^^R");
    EXPECT_EQ(OBR->RelevantClinicalInfo()->SubFieldCount(), 2);
    EXPECT_EQ(Component(OBR->RelevantClinicalInfo(), "Relevant Clinical Information 2"), u"two"_s);
    // The 2.3 class splits this field into 11 components, while here it is one value, so code
    // shared between the versions cannot look up its parts by name.
    EXPECT_EQ(OBR->QuantityTiming()->SubFieldCount(), 0);
    EXPECT_EQ(OBR->QuantityTiming()->AsString(), u"^^^20250103^^R"_s);
    // The nested coded element of the link reads as one value.
    EXPECT_EQ(Component(OBR->ParentResult(), "Parent Observation Identifier"), u"P1"_s);
    EXPECT_EQ(Component(OBR->ParentResult(), "Parent Observation Sub Identifier"), u"P2&x"_s);

    auto EVN = TClaimRecord::Create<ZOLT_HL7_v251::THL7EVN>(&File);
    EXPECT_EQ(EVN->FieldCount(), 8);
    EXPECT_EQ(EVN->EventFacility()->SubFieldCount(), 3);
}

TEST(HL7Segments, AnImmunisationKeepsEverySegment) {
    TCollectingFlatFileCallback Callback;
    TZOLTHL7v251 File;
    // An unknown segment would be reported to the callback, so an empty list shows that the
    // classes cover the whole fixture.
    File.ReadFromString(Windows1252ToString(HL7Fixture(u"vxu.hl7"_s)), &Callback);
    EXPECT_TRUE(Callback.Lines.isEmpty()) << Callback.Lines.join(u'\n').toStdString();
    ASSERT_EQ(File.RecordCount(), 7);
    // The cast checks that parsing created the class belonging to the segment; comparing the text
    // alone would not show that.
    auto *NK1 = dynamic_cast<ZOLT_HL7_v251::THL7NK1 *>(Record(File, "NK1"));
    ASSERT_TRUE(NK1);
    EXPECT_EQ(NK1->NKName()->LastName()->AsString(), u"KIDD"_s);
    EXPECT_EQ(Component(NK1->PhoneNumber(), "Local Number"), u"5550199"_s);
    auto *RXR = dynamic_cast<ZOLT_HL7_v251::THL7RXR *>(Record(File, "RXR"));
    ASSERT_TRUE(RXR);
    EXPECT_EQ(RXR->Route()->Identifier()->AsString(), u"C28161"_s);
    EXPECT_EQ(RXR->AdministrationSite()->SubFieldCount(), 9);
    auto *PD1 = dynamic_cast<ZOLT_HL7_v251::THL7PD1 *>(Record(File, "PD1"));
    ASSERT_TRUE(PD1);
    EXPECT_EQ(PD1->ProtectionIndicator()->AsString(), u"N"_s);
    EXPECT_EQ(PD1->ProtectionIndicatorEffective()->ClaimFieldFormat, u"yyyymmdd"_s);
}

TEST(HL7Segments, Set10DigitPhone) {
    TZOLTHL7v251 File;
    auto NK1 = TClaimRecord::Create<ZOLT_HL7_v251::THL7NK1>(&File);
    // Components 6 and 7 start as area code 111 and number 2222222, so the first case has
    // something to replace.
    NK1->SetClaimRecordData("NK1|1||||^PRN^PH^^1^111^2222222");
    // The cases run on one record. Ten digits are split into three and seven. Seven digits clear
    // the area code, so the 937 must not survive. "12" is ignored, and the expected values are
    // those of the case before.
    const struct {
        const char *Number, *Area, *Local;
    } Cases[] = {
        {"(937) 555-0199", "937", "5550199"},
        {"555-0123", "", "5550123"},
        {"12", "", "5550123"}, // does not parse: nothing changes
    };
    for (const auto &C : Cases) {
        NK1->PhoneNumber()->Set10DigitPhone(QLatin1String(C.Number));
        EXPECT_EQ(NK1->PhoneNumber()->AreaCode()->AsString(), QLatin1String(C.Area)) << C.Number;
        EXPECT_EQ(NK1->PhoneNumber()->LocalNumber()->AsString(), QLatin1String(C.Local));
        // Setting the number must leave the other components of the phone field alone.
        EXPECT_EQ(NK1->PhoneNumber()->TelecommunicationUseCode()->AsString(), u"PRN"_s);
    }
}

TEST(HL7Message, OtherSeparatorsAndBatches) {
    auto Hash =
        Read<TZOLTHL7v251>(Segments({"MSH#^~\\&#A#B#C#D#1##X#1#P#2.5.1", "PID#1####DOE^JOHN"}));
    TClaimField *Name = Record(*Hash, "PID")->LookupField(u"Patient Name"_s);
    EXPECT_EQ(Component(Name, "Last Name"), u"DOE"_s);
    EXPECT_EQ(Record(*Hash, "MSH")->LookupField(u"Version ID"_s)->AsString(), u"2.5.1"_s);

    auto Batch = Read<TZOLTHL7>(HL7Fixture(u"batch.hl7"_s));
    EXPECT_EQ(Batch->RecordCount(), 8);
    EXPECT_EQ(Record(*Batch, "BTS")->LookupField(u"Batch Message Count"_s)->AsString(), u"2"_s);
    // Cutting the text at BHS drops what stands before it; a batch without the file header must
    // still be recognised.
    EXPECT_TRUE(TZOLTHL7::IsThisFormat(
        *LinesOf(HL7Fixture(u"batch.hl7"_s).mid(HL7Fixture(u"batch.hl7"_s).indexOf("BHS")))));
}

// -- broken files

TEST(HL7BrokenFiles, ErrInTheReaderAndInBothClasses) {
    const QByteArray Adt = HL7Fixture(u"adt.hl7"_s);
    const QByteArray Batch = HL7Fixture(u"batch.hl7"_s);
    // The text is taken by value because QByteArray::replace works in place; Adt and Batch have to
    // stay whole for the other cases.
    auto Replace = [](QByteArray Text, const char *From, const char *To) {
        return Text.replace(From, To);
    };
    // Each case breaks one rule: nothing but batch headers before the first MSH, at least one
    // message, four different encoding characters that are no letters or digits, a header that
    // reaches MSH-12, envelopes that are closed, and trailer counts that match.
    const struct {
        const char *Name;
        QByteArray Text;
    } Cases[] = {
        {"a segment before the first MSH", "EVN|A04\r" + Adt},
        {"no MSH at all", Adt.mid(Adt.indexOf("EVN"))},
        {"a batch without a message", Segments({"BHS|^~\\&|A", "BTS|0"})},
        {"a file without a message", Segments({"FHS|^~\\&|A", "FTS|0"})},
        {"an envelope that is all there is", Segments({"FHS|^~\\&|A"})},
        {"encoding characters too few", Replace(Adt, "MSH|^~\\&|", "MSH|^~|")},
        {"encoding characters repeated", Replace(Adt, "MSH|^~\\&|", "MSH|^^\\&|")},
        {"a letter among them", Replace(Adt, "MSH|^~\\&|", "MSH|^~A&|")},
        {"a digit among them", Replace(Adt, "MSH|^~\\&|", "MSH|^~\\1|")},
        {"the MSH ends before MSH-12", Replace(Adt, "|ADT^A04|MSG00001|P|2.3", "|ADT^A04")},
        {"a batch not closed", Batch.left(Batch.indexOf("BTS"))},
        {"a file not closed", Batch.left(Batch.indexOf("FTS"))},
        {"BTS-1 not the count", Replace(Batch, "BTS|2", "BTS|3")},
        {"FTS-1 not the count", Replace(Batch, "FTS|1", "FTS|2")},
        {"BTS-1 not a number", Replace(Batch, "BTS|2", "BTS|two")},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // The same text has to fail in the reader and in both classes. The reader raises its own
        // type, and the classes raise the flat-file format error and also fill their error list.
        EXPECT_THROW(ReaderSegments(C.Text), EZOLTHL7ReaderError);
        for (bool V251 : {false, true}) {
            std::unique_ptr<TZOLTHL7File> File;
            if (V251)
                File = std::make_unique<TZOLTHL7v251>();
            else
                File = std::make_unique<TZOLTHL7>();
            TCollectingFlatFileCallback Callback;
            EXPECT_THROW(File->ReadFromString(Windows1252ToString(C.Text), &Callback),
                         EZOLTFlatFileFormatError);
            // Has to stop the test when the list is empty, because front() needs an element.
            ASSERT_FALSE(File->Errors().empty());
            // Where, never what.
            EXPECT_TRUE(File->Errors().front().Text.startsWith(u"Segment "_s));
            EXPECT_FALSE(File->Errors().front().Text.contains(u"DOE"_s));
        }
    }
    // The segments read before the fault stay for the viewer.
    TZOLTHL7 File;
    EXPECT_THROW(File.ReadFromString(Windows1252ToString(Replace(Batch, "BTS|2", "BTS|3"))),
                 EZOLTFlatFileFormatError);
    // The intact batch has eight records. Seven remain after the wrong count, so a failed read
    // does not empty the file.
    EXPECT_EQ(File.RecordCount(), 7);
}

TEST(HL7BrokenFiles, TheReaderSeesAFileEndInsideASegment) {
    QByteArray Adt = HL7Fixture(u"adt.hl7"_s);
    // Removes the last byte, the CR that ends the final segment. Without it the reader cannot tell
    // a complete segment from a file that was cut off.
    Adt.chop(1);
    EXPECT_THROW(ReaderSegments(Adt), EZOLTHL7ReaderError);
    // CR LF ends the segment once, and a doubled LF adds a blank line. Neither yields a fifth,
    // empty segment.
    EXPECT_EQ(ReaderSegments(Adt + "\r\n").size(), 4);
    EXPECT_EQ(ReaderSegments(Adt + "\n\n").size(), 4);
}

// -- the same segments through another HL7 reader

QStringList PythonSegments(const QString &FileName) {
    // Runs the script on a file and returns its output, one segment to a line. The wait is limited
    // to 30 seconds. The output is decoded as Latin-1, which maps each byte to one character, so
    // it compares directly with OwnSegments.
    QProcess Python;
    Python.start(
        u"/usr/bin/python3"_s,
        {QStringLiteral(KV_SOURCE_DIR "/Tests/ZOLTSrc/ZOLTShared/EDI/hl7-segments.py"), FileName});
    Python.waitForFinished(30000);
    EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    return QString::fromLatin1(Python.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each segment as the script prints it: fields by tab, the first repetition's components by
// U+001F; a header's own two fields as they stand.
QStringList OwnSegments(const QByteArray &Bytes) {
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    QStringList Result;
    while (Reader.Next(Segment)) {
        // Taken after each Next, because reading a header can change the separators.
        const THL7Separators &S = Reader.Separators();
        QList<QByteArray> Fields;
        for (int i = 0; i < Segment.FieldCount(); ++i) {
            // The segment name and the header's first two fields are copied whole. MSH-2 consists
            // of the separators themselves and would fall apart if it were split by them.
            if (i == 0 || (Segment.IsHeader() && i <= 2)) {
                Fields << Segment.Field(i).toByteArray();
                continue;
            }
            QList<QByteArray> Components;
            // Keeps the text before the first repetition separator, or the whole field when
            // indexOf finds none and returns a negative number.
            const QByteArrayView First = QByteArrayView(Segment.Field(i))
                                             .first(Segment.Field(i).indexOf(S.Repetition) < 0
                                                        ? Segment.Field(i).size()
                                                        : Segment.Field(i).indexOf(S.Repetition));
            ForEachFlatFilePart(First, S.Component,
                                [&](QByteArrayView C) { Components << C.toByteArray(); });
            Fields << Components.join('\x1f');
        }
        Result << QString::fromLatin1(Fields.join('\t'));
    }
    return Result;
}

TEST(HL7Corpus, ReadsAsDebiansHL7PackageReadsIt) {
    QTemporaryDir Dir;
    for (const char *Name : {"adt.hl7", "oru.hl7", "orm.hl7", "vxu.hl7", "ack.hl7", "batch.hl7"}) {
        SCOPED_TRACE(Name);
        const QByteArray Bytes = HL7Fixture(QLatin1String(Name));
        QFile F(Dir.filePath(QLatin1String(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        // Closing writes out the buffered data before the other process opens the file.
        F.close();
        const QStringList Theirs = PythonSegments(F.fileName());
        EXPECT_EQ(OwnSegments(Bytes), Theirs);
        // The classes hold the same segments, with their raw text.
        auto File = Read<TZOLTHL7v251>(Bytes);
        // A difference in size has to stop the test here, since the loop indexes both lists.
        ASSERT_EQ(File->RecordCount(), Theirs.size());
        // Compares the first three characters, the segment name, to show that both sides have the
        // same segments in the same order.
        for (int i = 0; i < File->RecordCount(); ++i)
            EXPECT_EQ(File->ClaimRecord(i)->ClaimRecordData().left(3),
                      Theirs.at(i).left(3).toLatin1());
    }
}

// Seeded, so a failure comes back on every run; the fuzz target goes further.
TEST(HL7ReaderRandom, MutatedCorpusReadsOrRaisesItsOwnError) {
    // The standard fixes the number sequence of this generator for a given seed, so it is the same
    // on every platform.
    std::mt19937 Random(66);
    // Made of characters the reader reacts to: separators, line ends, letters of the header and
    // trailer names, digits, and the X and .br of escapes. The length is given explicitly and must
    // be adjusted when characters are added or removed.
    const QByteArray Alphabet("|^~\\&#\r\nMSHFBTPID0123456789X.br ", 32);
    for (const QByteArray &Seed : HL7ReaderSeeds()) {
        for (int Run = 0; Run < 200; ++Run) {
            const QByteArray Input = RandomlyEdited(Seed, Alphabet, Random);
            // Stops at the first input that fails fatally, so the edited texts after it do not
            // bury the failure.
            ASSERT_NO_FATAL_FAILURE(ReadHL7Input(Input));
        }
    }
}

// -- shared constants

TEST(HL7Consts, SharedIdentifiers) {
    THL7ConstsShared &Shared = HL7ConstsShared();
    // Two calls return the same object, so callers share one set of constants and may keep the
    // reference.
    EXPECT_EQ(&Shared, &HL7ConstsShared());
    EXPECT_EQ(Shared.ORM.FormatID, u"HL7ORM"_s);
    EXPECT_EQ(Shared.ACK.Generate.Options->NackCode->ID, u"NACKCODE"_s);
    EXPECT_EQ(Shared.ACK.Parse.PlugInID, u"6E9C272D317F4E888B92326E622ADD8E"_s);
    EXPECT_EQ(Shared.ACK.Parse.Options->Count(), 0);
    EXPECT_EQ(Shared.ORU.Options->Count(), 5);
    // The counts guard the lists behind the constants: adding or dropping an entry has to be
    // matched here.
    EXPECT_EQ(HL7EVNConsts().EventTypes.Count(), 11);
    EXPECT_EQ(HL7PV1Consts().PatientClasses.Count(), 10);
    EXPECT_EQ(HL7OBRConsts().Priorities.Count(), 7);
    // These constants are C strings, so their text is compared; a plain EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(HL7MSHConsts.MesssageType.VXU, "VXU^V04^VXU_V04");
    EXPECT_STREQ(HL7MSHConsts.EncodingDefault, "^~\\&");
    EXPECT_STREQ(HL7MSAConsts.AcknowledgementCode.AR, "AR");
}

} // namespace
