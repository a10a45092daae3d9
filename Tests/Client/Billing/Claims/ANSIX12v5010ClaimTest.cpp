/*
 * Exercises the 837 claim writer from its parameters to the finished bytes, without producing a
 * file from real claims. Parameters go from a declared collection through Name=Value lines into a
 * parsed run, and runs with bad input must stop without leaving a file. For the file class,
 * BuildDemo837 fills an object record by record; it is then written, read back and compared as a
 * list of segments, with a Perl parser as a second opinion where one is installed. The scrubber
 * works on the same demo object, so the tests build it first, then scrub, then write and compare.
 */
#include "uANSIX12v5010.h"
#include "uANSIX12v5010_837.h"
#include "uEDIInclude.h"

#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_271.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include "ZOLT.TempFile.Lib.h"
#include "uZOLTParamCollection.h"

#include "RTL/CodePage.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Name=Value lines as a run's caller passes them.
struct Lines : TStringList {
    // Lines are added in the order given and a repeated name is passed on as it stands, which the
    // parsing test needs when it gives USENPI twice.
    Lines(std::initializer_list<const char *> Values) {
        for (const char *Line : Values)
            Add(QString::fromUtf8(Line));
    }
};

// -- the writer's parameters

TEST(ANSI837Params, TheWriterDeclaresItsTwentyEightParametersInTheProfileEditorsOrder) {
    using T = TZOLTParamCollItemType;
    // Rows are matched by index, so their order is part of what is tested. Defaults are compared
    // as stored text: a Boolean with "" and one with "F" are different results here, although both
    // read as false later.
    const struct {
        const char *ID;
        const char *Caption;
        T Type;
        const char *Default;
    } Expected[] = {
        {"FILENAME", "Claim File Name", T::pctString, ""},
        {"COMPFILENAME", "Compressed Claim File Name", T::pctString, ""},
        {"AUTHORIZATIONINFO", "Authorization Information", T::pctString, ""},
        {"INTERCHANGESENDERIDQUAL", "Interchange Sender ID Qualifier", T::pctString, "ZZ"},
        {"INTERCHANGESENDERID", "Interchange Sender ID", T::pctString, ""},
        {"INTERCHANGERECEIVERIDQUAL", "Interchange Receiver ID Qualifier", T::pctString, "ZZ"},
        {"INTERCHANGERECEIVERID", "Interchange Receiver ID", T::pctString, ""},
        {"APPLICATIONSENDERSCODE", "Application Sender's Code", T::pctString, ""},
        {"APPLICATIONRECEIVERSCODE", "Application Receiver's Code", T::pctString, ""},
        {"SECURITYINFO", "Security Information", T::pctString, ""},
        {"SUBMITTERNAME", "Submitter Name", T::pctString, ""},
        {"SUBMITTERID", "Submitter Identifier", T::pctString, ""},
        {"RECEIVERNAME", "Receiver Name", T::pctString, ""},
        {"RECEIVERID", "Receiver Identifier", T::pctString, ""},
        {"SUBELEMENTSEPARATOR", "Sub Element Separator", T::pctString, ":"},
        {"UPPERCASE", "All Uppercase", T::pctBoolean, "T"},
        {"EDICONTACTNAME", "EDI Contact Name", T::pctString, ""},
        {"EDICONTACTPHONE", "EDI Contact Phone Number", T::pctString, ""},
        {"REQUIRESTAXONOMY", "Requires Taxonomy Codes", T::pctBoolean, ""},
        {"REQUIRESTOSCODES", "Requires TOS Codes", T::pctBoolean, ""},
        {"ONLYPRIMARY", "Primary payors only", T::pctBoolean, ""},
        {"REQUIRES2310B", "Requires 2310B Rendering Information", T::pctBoolean, ""},
        {"IDFOR2010AA", "Use Group Number in loop 2010", T::pctBoolean, ""},
        {"USENPI", "Identification to use", T::pctChoice, ""},
        {"USEOFFICENAMEASGROUPNAME", "Use office name as group name", T::pctBoolean, "F"},
        {"SECINFOPOS", "Secondary Other Payor Information Position", T::pctChoice, ""},
        {"PROCNOTES", "Record that should hold procedure notes", T::pctChoice, ""},
        {"ADMITDISCHARGEINPATIENTONLY", "Use admit/discharge dates on inpatient only",
         T::pctBoolean, "F"},
    };
    TZOLTParamCollection Params;
    TInterfacePtr<IEDIClaim> Writer(NewInterfaced<TIANSI8375010>());
    Writer->RequestParams(Params);
    // This must be an ASSERT, because the loop uses the collection's index on Expected; with more
    // parameters than rows it would read past the end of the table.
    ASSERT_EQ(Params.Count(), int(std::size(Expected)));
    for (int i = 0; i < Params.Count(); ++i) {
        const TZOLTParamCollItem *Item = Params.Items(i);
        EXPECT_EQ(Item->ID, Expected[i].ID) << i;
        EXPECT_EQ(Item->DisplayText, Expected[i].Caption) << i;
        EXPECT_EQ(Item->ParamType, Expected[i].Type) << Expected[i].ID;
        EXPECT_EQ(Item->Value(), Expected[i].Default) << Expected[i].ID;
        EXPECT_TRUE(Item->Hint.isEmpty());
    }
    // Pairs each stored choice value with the description at the same index, so a list that has
    // slipped by one shows up as a wrong pair, such as "O=NPI and legacy".
    const auto Choices = [&Params](const char *ID) {
        const TZOLTParamCollItem *Item = Params.ItemByID(QLatin1String(ID));
        QStringList Result;
        for (int i = 0; i < Item->ChoiceValues.Count(); ++i)
            Result << Item->ChoiceValues.Strings(i) + QLatin1Char('=') +
                          Item->ChoiceDescs.Strings(i);
        return Result;
    };
    EXPECT_EQ(Choices("USENPI"), (QStringList{"O=NPI only", "B=NPI and legacy", "L=Legacy only"}));
    EXPECT_EQ(Choices("SECINFOPOS"), (QStringList{"L=Line level", "C=Claim level", "B=Both"}));
    EXPECT_EQ(Choices("PROCNOTES"), (QStringList{"N=NTE", "S=SV1"}));

    // The values a profile stores come back as the run's Name=Value lines.
    Params.ItemByID(QStringLiteral("FILENAME"))->SetValue(QStringLiteral("claims.txt"));
    // Only FILENAME was given a value, so the other lines carry the declared defaults through
    // BuildStrings: UPPERCASE=T becomes true and the sender qualifier arrives as ZZ.
    const TANSI837Params Run(static_cast<const TStringList &>(Params.BuildStrings()));
    EXPECT_EQ(Run.FileName, "claims.txt");
    EXPECT_TRUE(Run.UpperCase);
    EXPECT_EQ(Run.InterchangeSenderIDQual, "ZZ");
}

// A profile saved before a key existed lacks it: it reads empty, and only "T" is true.
TEST(ANSI837Params, AMissingKeyReadsEmptyAndOnlyACapitalTIsTrue) {
    // Not every absent key ends up blank or false. The separator falls back to a colon, a missing
    // SECINFOPOS selects the line level, and a missing USENPI selects Legacy, so old profiles
    // still give a run that can work.
    const TANSI837Params Old(Lines({"FILENAME=c.txt"}));
    EXPECT_EQ(Old.UseNPI, TANSI837Params::TNPIUse::Legacy);
    EXPECT_TRUE(Old.SecLineLevel);
    EXPECT_FALSE(Old.SecClaimLevel);
    EXPECT_FALSE(Old.UpperCase);
    EXPECT_FALSE(Old.ProcNotesAsNTE);
    EXPECT_EQ(Old.SubElementSeparator, ":");
    EXPECT_TRUE(Old.InterchangeSenderID.isEmpty());
    EXPECT_EQ(Old.SubNum, 0);

    // USENPI is given twice on purpose. Were the last line taken, the result would be
    // NPIAndLegacy; Legacy shows that the first one counts and that its small "o" is not accepted
    // as "O".
    const TANSI837Params Lower(
        Lines({"UPPERCASE=t", "TEST=true", "ONLYPRIMARY=Y", "REQUIRES2310B=T", "USENPI=o",
               "PROCNOTES=N", "SUBNUM=42", "SECINFOPOS=B", "USENPI=B"}));
    EXPECT_FALSE(Lower.UpperCase);
    EXPECT_FALSE(Lower.Test);
    EXPECT_FALSE(Lower.OnlyPrimary);
    EXPECT_TRUE(Lower.Requires2310B);
    EXPECT_EQ(Lower.UseNPI, TANSI837Params::TNPIUse::Legacy) << "the first USENPI line holds";
    EXPECT_TRUE(Lower.ProcNotesAsNTE);
    EXPECT_EQ(Lower.SubNum, 42);
    EXPECT_TRUE(Lower.SecClaimLevel && Lower.SecLineLevel);
    // With a single capital letter each remaining choice is reached, which shows that the Legacy
    // result above came from the value and not from a key that is never read.
    EXPECT_EQ(TANSI837Params(Lines({"USENPI=O"})).UseNPI, TANSI837Params::TNPIUse::NPIOnly);
    EXPECT_EQ(TANSI837Params(Lines({"USENPI=B"})).UseNPI, TANSI837Params::TNPIUse::NPIAndLegacy);
    EXPECT_TRUE(TANSI837Params(Lines({"SECINFOPOS=C"})).SecClaimLevel);
    EXPECT_FALSE(TANSI837Params(Lines({"SECINFOPOS=L"})).SecClaimLevel);
}

// The run stops before anything is written: a blank name, a name that leaves the run's folder,
// a position of the other payers' information that is none of the three.
TEST(ANSI837Params, ARunStopsOnABadFileNameOrPositionBeforeAnythingIsWritten) {
    QTemporaryDir Folder;
    // The default temp path belongs to the shared library object and outlives this test, so the
    // old value is kept here for the last line to put back.
    const QString Before = ZOLTTempFileLib().DefaultTempPath();
    ZOLTTempFileLib().SetDefaultTempPath(Folder.path());
    // The rows also fix the order of the checks. Those with a bad name or position carry no SUBNUM
    // either, yet they expect the message about the name or position, so the number is judged
    // after both. The last row holds a digit that is not ASCII: a conversion that accepts any
    // Unicode digit would read it as a number and let it through.
    const struct {
        std::initializer_list<const char *> Params;
        const char *Error;
    } Cases[] = {
        {{"TEST=T"},
         "Exception: Claim filename in claim profile is blank.  Please update the "
         "claim profile to include a claim filename."},
        {{"FILENAME=   "},
         "Exception: Claim filename in claim profile is blank.  Please update "
         "the claim profile to include a claim filename."},
        {{"FILENAME=../claims.txt"},
         "Exception: Claim filename in claim profile \"../claims.txt\" may not name a folder.  "
         "Please update the claim profile to give a plain file name."},
        {{"FILENAME=/etc/claims.txt"},
         "Exception: Claim filename in claim profile \"/etc/claims.txt\" may not name a folder.  "
         "Please update the claim profile to give a plain file name."},
        {{"FILENAME=out\\claims.txt"},
         "Exception: Claim filename in claim profile \"out\\claims.txt\" may not name a "
         "folder.  Please update the claim profile to give a plain file name."},
        {{"FILENAME=claims.txt", "SECINFOPOS=X"},
         "Exception: SecClaimLevel and SecLineLevel cannot both be false!"},
        {{"FILENAME=claims.txt", "SECINFOPOS=l"},
         "Exception: SecClaimLevel and SecLineLevel cannot both be false!"},
        // The control number fills ISA13's nine digits and must be matched by its answer.
        {{"FILENAME=claims.txt"},
         "Exception: The submission number \"\" must be a whole number from 1 to 999999999."},
        {{"FILENAME=claims.txt", "SUBNUM=0"},
         "Exception: The submission number \"0\" must be a whole number from 1 to 999999999."},
        {{"FILENAME=claims.txt", "SUBNUM=1000000000"},
         "Exception: The submission number \"1000000000\" must be a whole number from 1 to "
         "999999999."},
        {{"FILENAME=claims.txt", "SUBNUM=-5"},
         "Exception: The submission number \"-5\" must be a whole number from 1 to 999999999."},
        {{"FILENAME=claims.txt", "SUBNUM=4.2"},
         "Exception: The submission number \"4.2\" must be a whole number from 1 to 999999999."},
        {{"FILENAME=claims.txt", "SUBNUM=\u0663"},
         "Exception: The submission number \"\u0663\" must be a whole number from 1 to "
         "999999999."},
    };
    // One writer serves all the cases, so a run that failed must leave it fit for the next run.
    TInterfacePtr<TIANSI8375010> Writer(NewInterfaced<TIANSI8375010>());
    QStringList Shown;
    // Collects the text that would be shown to the user. The list is captured by reference and
    // must therefore live as long as the writer may still report a failure.
    Writer->ShowFailure = [&Shown](const QString &Text) { Shown << Text; };
    for (const auto &Case : Cases) {
        TStringList Ret;
        EXPECT_EQ(ErrorOf([&] {
                      Writer->PrepareClaimFile(Lines(Case.Params), Ret, nullptr, {}, nullptr);
                  }),
                  Case.Error);
    }
    // Each failure is shown before it is raised again; the parameters are read before any
    // claim, so the patient reads 0.
    ASSERT_EQ(Shown.size(), int(std::size(Cases)));
    // 12/30/1899 is day zero of the date type, which is what a visit date that was never set
    // prints as. Together with patient 0 it shows that no claim had been reached.
    EXPECT_EQ(Shown.last(), "There was an unhandled exception while generating.\nPatient ID: "
                            "0\nVisit Date: 12/30/1899");
    TStringList Ret;
    // These parameters pass every check above, so the run gets as far as looking for claims and
    // stops there, since it was handed none.
    EXPECT_EQ(ErrorOf([&] {
                  Writer->PrepareClaimFile(Lines({"FILENAME=claims.txt", "SUBNUM=7"}), Ret, nullptr,
                                           {}, nullptr);
              }),
              "Exception: There are no claims to generate file for!");
    // The caller's list already holds the full path, made of the default temp folder and the plain
    // name, although the run then raised. A caller can't take a filled FILENAME as a sign of
    // success.
    EXPECT_EQ(Ret.Values(QStringLiteral("FILENAME")),
              Folder.filePath(QStringLiteral("claims.txt")));
    // The folder was shared by all the runs above, so this one look covers the refused parameters
    // as well as the run without claims.
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
    ZOLTTempFileLib().SetDefaultTempPath(Before);
}

// -- the 837 file class and its scrubber

// A field of the record from text; "a:b" fills a composite's components.
void Set(TClaimRecord *Record, std::initializer_list<const char *> Values) {
    // Positions count from 1, as in the X12 guides, and go up for an empty value too. An empty
    // string thus means "leave this field as it is", not "clear it": a value set beforehand
    // survives.
    int Position = 1;
    for (const char *Value : Values) {
        TClaimField *Field = Record->ClaimField(Position++);
        const QString Text = QString::fromUtf8(Value);
        if (Text.isEmpty())
            continue;
        // A field without components takes the whole text, colons included; only a composite is
        // split.
        if (Field->SubFieldCount() == 0) {
            Field->SetAsString(Text);
            continue;
        }
        // Components count from 0, unlike fields. "11:B:1" puts 11 in component 0, B in 1 and 1 in
        // 2, while an empty part leaves its component alone.
        const QStringList Parts = Text.split(QLatin1Char(':'));
        for (int c = 0; c < Parts.size(); ++c)
            if (!Parts.at(c).isEmpty())
                Field->SubClaimField(c)->SetAsString(Parts.at(c));
    }
}

template <class TSeg>
void Add(TANSIX12v5010GeneratorHelper &Gen, std::initializer_list<const char *> Values) {
    // The record is appended to the file behind Gen, so the order of the Add calls is the order of
    // the segments in the output.
    Set(Gen.AddRecord<TSeg>(), Values);
}

// The demo practice's Marco Alvarez as subscriber and patient of one claim, and as subscriber of
// a claim for Elena Alvarez as his dependent, both billed by Dr. Whitfield's practice.
void BuildDemo837(TANSIX12v5010_837 &File) {
    TANSIX12v5010GeneratorHelper Gen(&File);
    auto *ISA = Gen.AddRecord<TX12v5010ISA>();
    ISA->AuthorizationInformationQualifier()->SetAsString(QStringLiteral("00"));
    ISA->SecurityInformationQualifier()->SetAsString(QStringLiteral("00"));
    ISA->InterchangeIDQualifier1()->SetAsString(QStringLiteral("ZZ"));
    // X12 gives the ISA segment fixed widths, with 15 characters for each party's ID. KELVADEMO
    // has 9 letters and gets 6 trailing blanks, CLEARINGHOUSE has 13 and gets 2. The blanks are
    // set as raw bytes because they are part of the value.
    ISA->InterchangeSenderID()->SetRawValue(QByteArray("KELVADEMO").leftJustified(15));
    ISA->InterchangeIDQualifier2()->SetAsString(QStringLiteral("ZZ"));
    ISA->InterchangeReceiverID()->SetRawValue(QByteArray("CLEARINGHOUSE").leftJustified(15));
    ISA->InterchangeDate()->SetAsDateTime(EncodeDate(2025, 3, 4));
    ISA->InterchangeTime()->SetAsString(QStringLiteral("0930"));
    ISA->RepetitionSeparator()->SetAsString(QStringLiteral("^"));
    ISA->InterchangeControlNumber()->SetAsString(QStringLiteral("000000007"));
    ISA->AcknowledgmentRequested()->SetAsString(QStringLiteral("0"));
    ISA->TestIndicator()->SetAsString(QStringLiteral("T"));
    auto *GS = Gen.AddRecord<TX12v5010GS>();
    GS->Date()->SetAsDateTime(EncodeDate(2025, 3, 4));
    // The date was set just before, so the fourth value is left empty to keep it. The eighth
    // field, the guide's version, is not given here; the read-back test finds it filled in all the
    // same.
    Set(GS, {"HC", "KELVADEMO", "CLEARINGHOUSE", "", "0930", "7", "X"});
    Gen.GenST(QStringLiteral("837"), 7);
    Add<TX12v5010BHT>(Gen, {"0019", "00", "7", "20250304", "0930", "CH"});
    Add<TX12v5010NM1>(Gen, {"41", "2", "SPRINGFIELD FAMILY PRACTICE", "", "", "", "", "46", "KD1"});
    Add<TX12v5010PER>(Gen, {"IC", "BILLING OFFICE", "TE", "2175550100"});
    Add<TX12v5010NM1>(Gen, {"40", "2", "CLEARINGHOUSE", "", "", "", "", "46", "CH01"});
    // The HL numbers build a tree that the reader follows by parent: 1 is the billing provider, 2
    // and 3 are subscribers under 1, and 4 is a patient under 3. The first call has no parent to
    // pass. The last argument says whether a child level follows, so it is 1 for levels 1 and 3
    // and 0 for 2 and 4.
    Gen.GenHL(1, 20, 1);
    Add<TX12v5010PRV>(Gen, {"BI", "PXC", "207Q00000X"});
    Add<TX12v5010NM1>(Gen, {"85", "1", "WHITFIELD", "HELEN", "R", "", "MD", "XX", "1306849450"});
    Gen.GenN3(QStringLiteral("500 Clinic Road"), QStringLiteral("Suite 2"));
    Gen.GenN4(QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("627010500"));
    Add<TX12v5010REF>(Gen, {"EI", "371234567"});
    // The first claim: Marco is the patient.
    Gen.GenHL(2, 1, 22, 0);
    // The relationship 18 means that the subscriber is the patient, so the claim hangs directly on
    // this level and no patient level follows.
    Add<TX12v5010SBR>(Gen, {"P", "18", "STD-4410", "", "", "", "", "", "CI"});
    Add<TX12v5010NM1>(Gen,
                      {"IL", "1", "ALVAREZ", "MARCO", "ANTONIO", "", "", "MI", "PMH123456789"});
    Gen.GenN3(QStringLiteral("14 Maple Street"), QString());
    Gen.GenN4(QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("627040014"));
    Add<TX12v5010DMG>(Gen, {"D8", "19780314", "M"});
    Add<TX12v5010REF>(Gen, {"SY", "123456789"});
    Add<TX12v5010NM1>(Gen, {"PR", "2", "PRAIRIE MUTUAL HEALTH", "", "", "", "", "PI", "PMH01"});
    Add<TX12v5010CLM>(Gen, {"ALV001-1", "125", "", "", "11:B:1", "Y", "A", "Y", "Y"});
    // The first component is the code's qualifier and the second the diagnosis, written without
    // its dot as X12 wants it: J45.909 becomes J45909.
    Add<TX12v5010HI>(Gen, {"ABK:J45909"});
    Add<TX12v5010LX>(Gen, {"1"});
    // The two empty strings keep the places of unused fields, so that the final 1, the pointer to
    // the claim's first diagnosis, lands in the seventh.
    Add<TX12v5010SV1>(Gen, {"HC:99213", "125", "UN", "1", "", "", "1"});
    Add<TX12v5010DTP>(Gen, {"472", "D8", "20250228"});
    // The second claim: Elena as Marco's dependent.
    Gen.GenHL(3, 1, 22, 1);
    // The relationship stays empty here because the patient is someone else; it is given by the
    // PAT segment of the level below.
    Add<TX12v5010SBR>(Gen, {"P", "", "STD-4410", "", "", "", "", "", "CI"});
    Add<TX12v5010NM1>(Gen,
                      {"IL", "1", "ALVAREZ", "MARCO", "ANTONIO", "", "", "MI", "PMH123456789"});
    Add<TX12v5010NM1>(Gen, {"PR", "2", "PRAIRIE MUTUAL HEALTH", "", "", "", "", "PI", "PMH01"});
    Gen.GenHL(4, 3, 23, 0);
    Add<TX12v5010PAT>(Gen, {"01"});
    Add<TX12v5010NM1>(Gen, {"QC", "1", "ALVAREZ", "ELENA"});
    Gen.GenN3(QStringLiteral("902 Oak Avenue"), QStringLiteral("Apt 3"));
    Gen.GenN4(QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62702"));
    Add<TX12v5010DMG>(Gen, {"D8", "19800702", "F"});
    Add<TX12v5010REF>(Gen, {"Y4", "234567891"});
    // The name is left out but its place is kept. The scrubber must replace this number and yet
    // keep the one in the submitter's PER, so the two records are there to be told apart.
    Add<TX12v5010PER>(Gen, {"IC", "", "TE", "2175550142"});
    Add<TX12v5010CLM>(Gen, {"ALV002-1", "80", "", "", "11:B:1", "Y", "A", "Y", "Y"});
    Add<TX12v5010HI>(Gen, {"ABK:Z0000"});
    // Repeats the provider inside a claim, so that the scrubber is tried on a provider's name
    // outside the billing level too.
    Add<TX12v5010NM1>(Gen, {"82", "1", "WHITFIELD", "HELEN", "", "", "", "XX", "1306849450"});
    Add<TX12v5010LX>(Gen, {"1"});
    Add<TX12v5010SV1>(Gen, {"HC:99395", "80", "UN", "1", "", "", "1"});
    Add<TX12v5010DTP>(Gen, {"472", "D8", "20250301"});
    // The closing numbers must repeat the opening ones: 7 here for ST, 7 in GE for GS, and
    // 000000007 in IEA for ISA. Change one of a pair and the envelope no longer matches.
    Gen.GenSE(7);
    Add<TX12v5010GE>(Gen, {"1", "7"});
    Add<TX12v5010IEA>(Gen, {"1", "000000007"});
}

// What identifies the two people, as the demo practice holds it (the 837 upper-cases it).
const char *const DemoIdentifiers[] = {
    "ALVAREZ",         "MARCO",          "ANTONIO",    "ELENA",     "PMH123456789",
    "14 Maple Street", "902 Oak Avenue", "Apt 3",      "19780314",  "19800702",
    "123456789",       "234567891",      "2175550142", "627040014", "62702"};

// The file lives in the temporary folder, which is removed with Dir, so Dir has to outlive every
// use of the returned path.
QString WriteToTemp(TANSIX12v5010_837 &File, const QTemporaryDir &Dir, const char *Name) {
    const QString Path = Dir.filePath(QLatin1String(Name));
    File.WriteToFile(Path);
    return Path;
}

// Opened without the text flag, so no line ends are translated and the tests see the bytes as they
// are on disk.
QByteArray ReadAll(const QString &Path) {
    QFile F(Path);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

// Gives one string per record with the closing terminator cut off. This is the common form in
// which a built file, a file read back and the Perl parser's output are compared.
QStringList Segments(TZOLTFlatFile &File) {
    QStringList Result;
    for (int i = 0; i < File.RecordCount(); ++i) {
        QByteArray Text = File.ClaimRecord(i)->ClaimRecordData();
        Text.chop(1);
        Result << Windows1252ToString(Text);
    }
    return Result;
}

// Looks for perl first, so that nothing is started where it is missing. Then it loads the module
// and runs the trivial program "1"; the exit code is 0 only if the module could be loaded.
bool HaveX12Parser() {
    return !QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() &&
           QProcess::execute(QStringLiteral("perl"),
                             {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) == 0;
}

// Runs the helper script on the file and returns its output lines. Empty parts are skipped,
// because the line feed after the last segment would otherwise add an empty string and spoil the
// comparison.
QStringList PerlSegments(const QString &FileName) {
    QProcess Perl;
    Perl.start(QStringLiteral("perl"),
               {QStringLiteral(KV_SOURCE_DIR "/Tests/Shared/Main/EDI/x12-segments.pl"), FileName,
                QStringLiteral("/usr/share/perl5/X12/Parser/cf/837_004010X098.cf")});
    Perl.waitForFinished(30000);
    EXPECT_EQ(Perl.exitCode(), 0) << Perl.readAllStandardError().toStdString();
    return QString::fromLatin1(Perl.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ANSIX12v5010_837, ADemoClaimFileReadsBackSegmentForSegmentAsTheWriterBuiltIt) {
    TANSIX12v5010_837 Written;
    // The guide's version in ST and GS follows from this flag, so it is set before the demo is
    // built and not left to whatever the default is.
    Written.Dental = false;
    BuildDemo837(Written);
    QTemporaryDir Dir;
    const QString Path = WriteToTemp(Written, Dir, "demo.837");
    const QByteArray Bytes = ReadAll(Path);
    // The control number 7 is written as 0007, since X12 asks for at least four characters in
    // ST02.
    EXPECT_TRUE(Bytes.contains("ST*837*0007*005010X222A1~"));
    EXPECT_TRUE(Bytes.contains("*X*005010X222A1~")) << "GS08";
    EXPECT_TRUE(Bytes.contains("SV1*HC:99213*125*UN*1***1~"));

    // The flag is left alone on this object: the version checked below has to come from the file
    // that was read.
    TANSIX12v5010_837 Read;
    Read.ReadFromFile(Path);
    EXPECT_EQ(Segments(Read), Segments(Written));
    EXPECT_EQ(Read.NeedIndustryIdentifierVersion(), "005010X222A1");
    if (HaveX12Parser())
        EXPECT_EQ(PerlSegments(Path), Segments(Written));
}

TEST(ANSIX12v5010_837, TheGuideIsTheDentalOneInDentalModeOrWhenTheFilesGroupSaysSo) {
    TANSIX12v5010_837 Dental;
    Dental.Dental = true;
    EXPECT_EQ(Dental.NeedIndustryIdentifierVersion(), "005010X224A2");
    TANSIX12v5010GeneratorHelper Gen(&Dental);
    Gen.GenST(QStringLiteral("837"), 1);
    // Records count from 0 and fields from 1, so this is the third field of the ST segment, where
    // the guide's version stands.
    EXPECT_EQ(Dental.ClaimRecord(0)->ClaimField(3)->AsString(), "005010X224A2");

    // A file read is of its own guide, whatever the workstation's mode.
    TANSIX12v5010_837 Professional;
    Professional.Dental = false;
    BuildDemo837(Professional);
    QByteArray Text = Professional.AsBytes();
    // Replaces every occurrence, so the group header and the ST segment change together. Both
    // versions have twelve characters, and the rest of the text stays as it was.
    Text.replace("005010X222A1", "005010X224A2");
    TANSIX12v5010_837 Read;
    // The flag says professional while the text says dental, so the result shows which of the two
    // wins.
    Read.Dental = false;
    Read.ReadFromString(Windows1252ToString(Text));
    EXPECT_EQ(Read.NeedIndustryIdentifierVersion(), "005010X224A2");
    // With no group to ask, the answer falls back to the flag.
    TANSIX12v5010_837 Empty;
    Empty.Dental = false;
    EXPECT_EQ(Empty.NeedIndustryIdentifierVersion(), "005010X222A1");
}

TEST(ANSIX12v5010_837Scrubber, LeavesNoDemoNameIDStreetOrBirthDateAndStillParses) {
    TANSIX12v5010_837 File;
    File.Dental = false;
    BuildDemo837(File);
    // Both sides are put in upper case, so a match can't be missed for its case. Each identifier
    // must be found before scrubbing; otherwise its absence afterwards would prove nothing.
    const QByteArray Before = File.AsBytes().toUpper();
    for (const char *Identifier : DemoIdentifiers)
        ASSERT_TRUE(Before.contains(QByteArray(Identifier).toUpper())) << Identifier;

    auto Scrubber = TZOLTFlatFileScrubber::Create<TANSIX12v5010_837Scrubber>(&File);
    ASSERT_EQ(Scrubber->Params().Count(), 1);
    EXPECT_EQ(Scrubber->Params().Items(0)->ID, "ScrubProviderNames");
    EXPECT_EQ(Scrubber->Params().Items(0)->DisplayText, "Scrub Provider Names");
    EXPECT_EQ(Scrubber->Params().Items(0)->ParamType, TZOLTParamCollItemType::pctBoolean);
    EXPECT_TRUE(Scrubber->Params().Items(0)->AsBoolean());
    // Changes the records of File itself, which is why the same object is written and compared
    // below.
    Scrubber->Scrub();

    QTemporaryDir Dir;
    const QString Path = WriteToTemp(File, Dir, "scrubbed.837");
    const QByteArray After = ReadAll(Path).toUpper();
    for (const char *Identifier : DemoIdentifiers)
        EXPECT_FALSE(After.contains(QByteArray(Identifier).toUpper())) << Identifier;
    EXPECT_FALSE(After.contains("WHITFIELD")) << "the providers' names, by default";
    // Whole segments are compared, so these rows also fix what stays. The state, the sex and the
    // provider's number are kept, while names, street, city, ZIP and birth date get fixed values.
    // The middle initial M is written even where there was none: Elena has no middle name in the
    // demo, yet her segment ends in SOME*M.
    const char *const Expected[] = {
        "NM1*IL*1*PATIENT*SOME*M***MI*TEST000000",
        "NM1*QC*1*PATIENT*SOME*M",
        "NM1*85*1*PROVIDER*SOME*M**MD*XX*1306849450",
        "NM1*82*1*PROVIDER*SOME*M***XX*1306849450",
        "N3*123 ANYWHERE ST",
        "N4*ANYTOWN*IL*99999",
        "DMG*D8*19800102*M",
        "DMG*D8*19800102*F",
        "REF*SY*TEST",
        "REF*Y4*TEST",
        "PER*IC**TE*5555555555",
        // What identifies neither: the payer, the submitter's contact, the tax number.
        "NM1*PR*2*PRAIRIE MUTUAL HEALTH*****PI*PMH01",
        "PER*IC*BILLING OFFICE*TE*2175550100",
        "REF*EI*371234567",
        "NM1*41*2*SPRINGFIELD FAMILY PRACTICE*****46*KD1",
    };
    const QStringList Scrubbed = Segments(File);
    for (const char *Segment : Expected)
        EXPECT_TRUE(Scrubbed.contains(QLatin1String(Segment))) << Segment;

    TANSIX12v5010_837 Read;
    Read.ReadFromFile(Path);
    EXPECT_EQ(Segments(Read), Scrubbed);
    // Skips only the last comparison; the checks made up to this point have already counted.
    if (!HaveX12Parser())
        GTEST_SKIP() << "libx12-parser-perl is not installed (scripts/setup)";
    EXPECT_EQ(PerlSegments(Path), Scrubbed);
}

TEST(ANSIX12v5010_837Scrubber, KeepsTheProvidersNamesWhenAskedAndRefusesOtherSets) {
    TANSIX12v5010_837 File;
    File.Dental = false;
    BuildDemo837(File);
    auto Scrubber = TZOLTFlatFileScrubber::Create<TANSIX12v5010_837Scrubber>(&File);
    // The choice has to be made between Create and Scrub, since Scrub reads it as it runs.
    Scrubber->Params().ItemByID(QStringLiteral("ScrubProviderNames"))->SetAsBoolean(false);
    Scrubber->Scrub();
    const QStringList Scrubbed = Segments(File);
    EXPECT_TRUE(Scrubbed.contains("NM1*85*1*WHITFIELD*HELEN*R**MD*XX*1306849450"));
    EXPECT_TRUE(Scrubbed.contains("NM1*IL*1*PATIENT*SOME*M***MI*TEST000000"));

    TANSIX12v5010_271 Response;
    // Both bad inputs are refused while the scrubber is being created, so none ever exists for a
    // file of another class or for no file.
    EXPECT_THROW(TZOLTFlatFileScrubber::Create<TANSIX12v5010_837Scrubber>(&Response), EInvalidCast);
    EXPECT_THROW(TZOLTFlatFileScrubber::Create<TANSIX12v5010_837Scrubber>(nullptr),
                 EAssertionFailed);
}

TEST(ANSIX12v5010_837, KeepAlphaNumericsLeavesOnlyLettersAndDigits) {
    // The cases fix three rules: letter case is kept (" a B-9 " gives "aB9"), blanks and tabs go,
    // and only ASCII letters and digits stay. "Ñ1é" therefore shrinks to "1", although both
    // letters would count as letters in Unicode.
    const struct {
        const char *In;
        const char *Out;
    } Cases[] = {{"37-1234567", "371234567"}, {"J45.909", "J45909"}, {"", ""},   {" a B-9 ", "aB9"},
                 {"Z00.00\t", "Z0000"},       {"Ñ1é", "1"},          {"٣4", "4"}};
    for (const auto &C : Cases)
        EXPECT_EQ(KeepAlphaNumerics(QString::fromUtf8(C.In)), QString::fromUtf8(C.Out)) << C.In;
}

} // namespace
