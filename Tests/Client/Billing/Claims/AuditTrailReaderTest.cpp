// The audit-trail objects, the 277 file class, its scrubber and status codes, and the 277CA
// reader on fixture files (Tests/Fixtures/X12), headless.
#include "ANSI.X12.v5010.t277CA.Parser.h"
#include "RelayHealth.ClaimsSummary.FileFormat.h"
#include "RelayHealth.EDIViewer.Include.Billing.h"
#include "uANSIX12v5010_277.h"
#include "uAuditTrailPersistentObjects.h"
#include "uEDILoadFromFileLegacy.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTParamCollection.h"

#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// KV_SOURCE_DIR has to be a string-literal macro, because the path is joined to it at compile
// time. The fixtures are therefore found whatever the working directory is.
QString Fixture(const char *Name) {
    return QStringLiteral(KV_SOURCE_DIR "/Tests/Fixtures/X12/") + QLatin1String(Name);
}

// The wrapper owns the list that the parser fills, and Trails() only hands out a reference into
// it. A reference or a trail taken from here is valid no longer than the TRead itself.
struct TRead {
    TAuditTrailListWrapper Wrapper;
    TAuditTrailList &Trails() { return *Wrapper.Items(); }
};

// The second argument comes back as the trail's OriginalFilename and the 2 as its ClaimProfileID;
// the batch test below checks both. The parser appends to the list, so one TRead can collect
// several files.
void Read(TRead &Into, const char *Name) {
    TANSIX12v5010t277CAParser().ParseAuditTrailFile(Fixture(Name), QLatin1String(Name),
                                                    Into.Wrapper.Items(), 2);
}

// A null date becomes the word "null", so a missing date can stand in the expectation tables
// beside ISO dates such as 2024-02-12.
QString Day(const TZOLTPersistentDateTimeField &Field) {
    return Field.IsNull() ? QStringLiteral("null")
                          : DateTimeToQDate(Field.Value()).toString(Qt::ISODate);
}

} // namespace

TEST(AuditTrailObjects, NewObjectsAreEmptyAndCodeLinesNeedACode) {
    TAuditTrail Trail;
    EXPECT_TRUE(Trail.AuditTrailDate()->IsNull());
    EXPECT_TRUE(Trail.DateReceived()->IsNull());
    EXPECT_EQ(Trail.AcceptedClaims(), 0);
    EXPECT_EQ(Trail.RejectedAmount(), Currency());
    EXPECT_EQ(Trail.ClaimList()->Count(), 0);
    EXPECT_TRUE(TAuditTrailClaim().ServiceDateStart()->IsNull());

    // Three spaces count as a blank code and add nothing, even with a description. An empty
    // description still leaves the separator, giving "A7: ". The leading space of " 21" survives,
    // so the blank test must not trim the text that is stored.
    const struct {
        const char *Code, *Desc, *Expected;
    } Cases[] = {{"   ", "whatever", ""}, {"A7", "", "A7: "}, {" 21", "Text", " 21: Text"}};
    for (const auto &C : Cases) {
        TAuditTrailStringEx Message;
        Message.AddCodeDescIfNotBlank(QLatin1String(C.Code), QLatin1String(C.Desc));
        EXPECT_EQ(Message.Value(), QLatin1String(C.Expected)) << C.Code;
    }
}

// The round trip covers one value of each awkward kind: a large amount, a set and an unset date,
// non-ASCII text, a message of several lines and lists nested two deep.
TEST(AuditTrailObjects, TheBinaryStreamReadsBackWhole) {
    TAuditTrailListWrapper Sent;
    TAuditTrail *Trail = Sent.Items()->Add();
    // With four decimals this amount is the scaled integer 922337203685477. That is far beyond 32
    // bits, and a reader that dropped a decimal or narrowed the value would show up in the
    // comparison.
    Trail->SetAcceptedAmount(Currency::FromString(QStringLiteral("92233720368.5477")));
    Trail->AuditTrailDate()->SetValue(EncodeDate(2024, 2, 14));
    // The letter Ä lies outside ASCII, so a writer and reader that disagree on the text encoding
    // would not give the same name back.
    Trail->SetOriginalFilename(QStringLiteral("Befund-Ärztin.277"));
    TAuditTrailClaim *Claim = Trail->ClaimList()->Add();
    Claim->SetPatientID(5);
    // The two AddLine calls are expected back as one value joined by CR LF, "A7: x\r\n21: y", with
    // no line break after the last line.
    Claim->ClaimMessage()->AddLine(QStringLiteral("A7: x"));
    Claim->ClaimMessage()->AddLine(QStringLiteral("21: y"));
    Claim->LineItemList()->Add()->SetProcedureCode(QStringLiteral("99213"));
    TMemoryStream Stream;
    TZOLTPersistentWriterBinary().WriteObjectToStream(&Sent, Stream, true);
    TAuditTrailListWrapper Got;
    // Nothing rewinds the stream between the write and this read, so the writer and reader classes
    // settle the position between them.
    TZOLTPersistentReaderBinary().ReadObjectFromStream(Stream, &Got);
    // Ending exactly at the stream's size proves that the reader consumed all that was written. A
    // property that one side handles and the other skips would leave the position short or derail
    // the values checked below.
    EXPECT_EQ(Stream.Position(), Stream.Size());
    ASSERT_EQ(Got.Items()->Count(), 1);
    const TAuditTrail *Back = Got.Items()->Items(0);
    EXPECT_EQ(Back->AcceptedAmount(), Trail->AcceptedAmount());
    EXPECT_EQ(Day(*Back->AuditTrailDate()), QStringLiteral("2024-02-14"));
    // DateReceived was not set on the sent trail. It has to arrive as null and not as a zero date,
    // which would read as a real day.
    EXPECT_TRUE(Back->DateReceived()->IsNull());
    EXPECT_EQ(Back->OriginalFilename(), QStringLiteral("Befund-Ärztin.277"));
    ASSERT_EQ(Back->ClaimList()->Count(), 1);
    EXPECT_EQ(Back->ClaimList()->Items(0)->ClaimMessage()->Value(),
              QStringLiteral("A7: x\r\n21: y"));
    EXPECT_EQ(Back->ClaimList()->Items(0)->LineItemList()->Items(0)->ProcedureCode(),
              QStringLiteral("99213"));
}

TEST(AuditTrailObjects, ThePaperBasedPickListOffersElectronicThenPaper) {
    TStringList Values, Captions;
    // The entry put in beforehand must be gone afterwards: the fill replaces the contents of the
    // list instead of appending. The two lists run in parallel, so F belongs to Electronic and T
    // to Paper.
    Values.Add(QStringLiteral("old"));
    FillPaperBasedPickList(Values, Captions);
    EXPECT_EQ(Values.CommaText(), QStringLiteral("F,T"));
    EXPECT_EQ(Captions.CommaText(), QStringLiteral("Electronic,Paper"));
}

TEST(ClaimStatusCodes, KnownCodesReadTheirTextAndOthersAreNamed) {
    TANSIX12v5010_277ClaimStatusCodes Codes;
    EXPECT_EQ(Codes.Items(20), QStringLiteral("Accepted for processing."));
    EXPECT_TRUE(Codes.Items(761).startsWith(QStringLiteral("Entity's referral number.")));
    // The two lookups differ on an unknown code: Items throws, while TextOf returns a sentence
    // that names the code. A reader that must get through a file with a new code needs the second
    // one, as the 9999 in the batch fixture shows.
    EXPECT_THROW(Codes.Items(9999), Exception);
    EXPECT_EQ(Codes.TextOf(9999), QStringLiteral("Unknown status code 9999"));
    EXPECT_EQ(TANSIX12v5010t277CAParser::CategoryDescription(QStringLiteral("A8")),
              QStringLiteral("Rejected for relational field in error."));
    // An unknown category gives the bare word "Unknown" without the code, unlike the status text
    // above.
    EXPECT_EQ(TANSIX12v5010t277CAParser::CategoryDescription(QStringLiteral("A9")),
              QStringLiteral("Unknown"));
}

// Both settings of the provider option run against a freshly read file, since scrubbing changes
// the file object itself and a second pass over the same object would start from replaced names.
TEST(Scrubber277, ProviderNamesStayWhenAskedAndPatientsNeverDo) {
    for (const bool ScrubProviders : {false, true}) {
        TANSIX12v5010_277 File;
        File.ReadFromFile(Fixture("277ca-batch.x12"));
        // The scrubber works on File through the pointer it is given, so File has to outlive it.
        // The result is read from File afterwards, not from the scrubber.
        auto Scrubber = TZOLTFlatFileScrubber::Create<TANSIX12v5010_277Scrubber>(&File);
        // The option has to be set before Scrub() runs, as it decides what that call replaces.
        Scrubber->Params()
            .ItemByID(QStringLiteral("ScrubProviderNames"))
            ->SetAsBoolean(ScrubProviders);
        Scrubber->Scrub();
        const QString Text = QString::fromLatin1(File.AsBytes());
        // These patient names and identifiers must be absent from the whole text in both passes,
        // whatever the provider option says.
        for (const char *Gone :
             {"ALVAREZ", "BRENNAN", "MARCO", "1EG4TE5MK72", "3HN7KA2PQ19", "24045000002"})
            EXPECT_FALSE(Text.contains(QLatin1String(Gone))) << Gone;
        EXPECT_TRUE(Text.contains(QStringLiteral("NM1*QC*1*PATIENT*SOME*M***MI*TEST000000")));
        // The two checks mirror each other. With the option off the practice name is still there
        // and the placeholder is not; with it on, the placeholder NM1*85 segment has taken its
        // place.
        EXPECT_EQ(Text.contains(QStringLiteral("KELVARO FAMILY PRACTICE")), !ScrubProviders);
        EXPECT_EQ(Text.contains(QStringLiteral("NM1*85*2*PROVIDER*SOME*M")), ScrubProviders);
        // The scrubbed copy still reads as a 277CA.
        QTemporaryDir Dir;
        // The parser takes a path and not bytes, so the scrubbed text goes through a temporary
        // file. QTemporaryDir deletes it at the end of the pass.
        File.WriteToFile(Dir.filePath(QStringLiteral("s.x12")));
        TRead Again;
        TANSIX12v5010t277CAParser().ParseAuditTrailFile(Dir.filePath(QStringLiteral("s.x12")),
                                                        QStringLiteral("s.x12"),
                                                        Again.Wrapper.Items(), 2);
        // Four is also the claim count of the unscrubbed fixture. Scrubbing may change element
        // values but must not remove a claim or break the segment structure the parser depends on.
        EXPECT_EQ(Again.Trails()[0]->ClaimList()->Count(), 4);
    }
}

TEST(Reader277CA, ABatchGivesEveryClaimLineAndMessage) {
    TRead R;
    Read(R, "277ca-batch.x12");
    ASSERT_EQ(R.Trails().Count(), 1);
    const TAuditTrail &Trail = *R.Trails()[0];
    EXPECT_TRUE(Trail.BatchAccepted());
    EXPECT_EQ(Day(*Trail.AuditTrailDate()), QStringLiteral("2024-02-14"));
    // The totals agree with the claim table below: 200 + 150 = 350 for the two accepted claims and
    // 150 + 150 = 300 for the two rejected ones.
    EXPECT_EQ(Trail.AcceptedClaims(), 2);
    EXPECT_EQ(Trail.RejectedClaims(), 2);
    EXPECT_EQ(Trail.AcceptedAmount(), Currency(350));
    EXPECT_EQ(Trail.RejectedAmount(), Currency(300));
    EXPECT_EQ(Trail.ClaimProfileID(), 2);
    EXPECT_EQ(Trail.OriginalFilename(), QStringLiteral("277ca-batch.x12"));
    EXPECT_TRUE(Trail.RawFileData().startsWith(QStringLiteral("ISA*00*")));
    ASSERT_EQ(Trail.ClaimList()->Count(), 4);

    // One row per claim in file order. Where a claim has several statuses, each adds two lines to
    // its message, first the category with its description and then the status code with its text.
    // An empty message belongs to an accepted claim, and "null" dates to a claim without service
    // dates.
    const struct {
        int PatientID;
        bool Accepted;
        int Amount;
        const char *Start, *End;
        int Lines;
        const char *Message;
    } Claims[] = {
        {1, true, 200, "2024-02-12", "2024-02-12", 0, ""},
        // Two statuses, both read; the unknown code is named, not a failed file.
        {5, false, 150, "2024-02-10", "2024-02-12", 2,
         "A7: Rejected for Invalid Information - The claim/encounter has invalid information as "
         "specified in the Status details and has been rejected.\r\n21: Missing or invalid "
         "information. Note: At least one other status code is required to identify the missing "
         "or invalid information.\r\nA6: Rejected for Missing Information - The claim/encounter "
         "is missing the information specified in the Status details and has been "
         "rejected.\r\n9999: Unknown status code 9999"},
        {3, true, 150, "2024-02-13", "2024-02-13", 2, ""},
        {4, false, 150, "null", "null", 0,
         "A7: Rejected for Invalid Information - The claim/encounter has invalid information as "
         "specified in the Status details and has been rejected.\r\n21: Missing or invalid "
         "information. Note: At least one other status code is required to identify the missing "
         "or invalid information."},
    };
    // The fixed bound relies on the ASSERT_EQ of four claims above, which ends the test before a
    // shorter list could be indexed past its end.
    for (int i = 0; i < 4; ++i) {
        const TAuditTrailClaim &Got = *Trail.ClaimList()->Items(i);
        const auto &Want = Claims[i];
        EXPECT_EQ(Got.PatientID(), Want.PatientID) << i;
        EXPECT_EQ(Got.ClaimAccepted(), Want.Accepted) << i;
        EXPECT_EQ(Got.ClaimAmount(), Currency(Want.Amount)) << i;
        EXPECT_EQ(Day(*Got.ServiceDateStart()), QLatin1String(Want.Start)) << i;
        EXPECT_EQ(Day(*Got.ServiceDateEnd()), QLatin1String(Want.End)) << i;
        EXPECT_EQ(Got.LineItemList()->Count(), Want.Lines) << i;
        EXPECT_EQ(Got.ClaimMessage()->Value(), QString::fromUtf8(Want.Message)) << i;
    }
    // Index 1 is the claim of patient 5, the one with the date range and two statuses. Both of its
    // lines have a status message.
    const TAuditTrailLineItemList &Lines = *Trail.ClaimList()->Items(1)->LineItemList();
    EXPECT_EQ(Lines[0]->ProcedureCode(), QStringLiteral("99213"));
    EXPECT_EQ(Lines[0]->LineItemAmount(), Currency(100));
    EXPECT_EQ(Day(*Lines[0]->ServiceDateStart()), QStringLiteral("2024-02-10"));
    // A line's message holds the bare status text, without the "21: " prefix that the claim's
    // message puts before the same text.
    EXPECT_TRUE(Lines[0]->LineItemMessage()->Value().startsWith(QStringLiteral("Missing or")));
    EXPECT_EQ(Lines[1]->ProcedureCode(), QStringLiteral("90658"));
    EXPECT_EQ(Lines[1]->LineItemMessage()->Value(), QStringLiteral("Unknown status code 9999"));
    // Lines keep their own dates: the first is on the 10th and the second runs from the 11th to
    // the 12th, inside the claim's range of the 10th to the 12th.
    EXPECT_EQ(Day(*Lines[1]->ServiceDateStart()), QStringLiteral("2024-02-11"));
    EXPECT_EQ(Day(*Lines[1]->ServiceDateEnd()), QStringLiteral("2024-02-12"));
    // Accepted lines carry no message.
    EXPECT_EQ(Trail.ClaimList()->Items(2)->LineItemList()->Items(1)->LineItemMessage()->Value(),
              QString());
}

TEST(Reader277CA, TwoInterchangesGiveTwoAuditTrailsOfOneFile) {
    TRead R;
    Read(R, "277ca-two-interchanges.x12");
    ASSERT_EQ(R.Trails().Count(), 2);
    // Each trail carries the raw text of the whole file, not just of its own interchange. The two
    // are told apart by their claims and not by this field.
    EXPECT_EQ(R.Trails()[0]->RawFileData(), R.Trails()[1]->RawFileData());
    EXPECT_EQ(R.Trails()[0]->ClaimList()->Count(), 1);
    EXPECT_EQ(R.Trails()[1]->ClaimList()->Items(0)->PatientID(), 4);
}

TEST(Reader277CA, TheSetsOfOneInterchangeMakeOneAuditTrail) {
    TRead R;
    Read(R, "277ca-two-sets.x12");
    ASSERT_EQ(R.Trails().Count(), 1);
    const TAuditTrail &Trail = *R.Trails()[0];
    ASSERT_EQ(Trail.ClaimList()->Count(), 2);
    EXPECT_EQ(Trail.ClaimList()->Items(0)->PatientID(), 1);
    EXPECT_EQ(Trail.ClaimList()->Items(1)->PatientID(), 4);
    // Only two claims are listed, yet four are counted as accepted. The totals therefore come from
    // what the sets themselves report, added up over the sets, and are not counted from the claim
    // list.
    EXPECT_EQ(Trail.AcceptedClaims(), 4);
    EXPECT_EQ(Trail.RejectedAmount(), Currency(600));
}

TEST(Reader277CA, ABrokenFileAddsNothingAndSaysWhy) {
    QTemporaryDir Dir;
    QFile Batch(Fixture("277ca-batch.x12"));
    ASSERT_TRUE(Batch.open(QIODevice::ReadOnly));
    // The untouched fixture is the base of the altered cases. Each one copies it first, because
    // QByteArray::replace changes the array it is called on.
    const QByteArray Good = Batch.readAll();
    // Each case but the first spoils one spot of the good batch. If a search text stopped
    // matching, the file would stay good, be read, and reach the ADD_FAILURE below. An empty Text
    // selects the truncated fixture instead.
    const struct {
        const char *Name;
        QByteArray Text;
        const char *Message;
    } Cases[] = {
        {"cut", QByteArray(), "ClaimRecord is nil: unexpected end of file.  Expecting record: STC"},
        {"claim DTP",
         QByteArray(Good).replace("DTP*472*RD8*20240210-20240212", "DTP*472*RD6*20240210"),
         "Invalid DTP format qualifier: RD6"},
        {"trace type", QByteArray(Good).replace("TRN*2*5~", "TRN*1*5~"),
         "TRN Trace Type Code is not 2"},
        {"provider level", QByteArray(Good).replace("HL*3*2*19*1", "HL*3*2*PT*1"),
         "HL Parent ID is not Provider Level"},
    };
    for (const auto &C : Cases) {
        QString Path = Fixture("277ca-truncated.x12");
        if (!C.Text.isEmpty()) {
            Path = Dir.filePath(QLatin1String(C.Name));
            // The file lives in this inner block so that its destructor flushes and closes it
            // before the parser opens the same path.
            QFile Out(Path);
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(C.Text);
        }
        TRead R;
        // One trail is already in the list before the failed read. A count of 1 afterwards shows
        // both that nothing of the broken file was added and that earlier trails were left alone.
        R.Trails().Add();
        try {
            TANSIX12v5010t277CAParser().ParseAuditTrailFile(Path, QStringLiteral("x"),
                                                            R.Wrapper.Items(), 2);
            // Reached only if the parser did not throw. ADD_FAILURE records the failure and goes
            // on, so the remaining cases still run.
            ADD_FAILURE() << C.Name << " was read";
        } catch (const Exception &E) {
            // Only the start of the message is compared, which leaves room for details the parser
            // may append.
            EXPECT_TRUE(E.Message().startsWith(QLatin1String(C.Message)))
                << C.Name << ": " << E.Message().toStdString();
        }
        EXPECT_EQ(R.Trails().Count(), 1) << C.Name;
    }
}

// The claim statuses (STC03) of a fixture as our reader reads them.
QStringList OwnStatuses(const char *Name) {
    QFile Raw(Fixture(Name));
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(Raw.open(QIODevice::ReadOnly));
    QStringList Statuses;
    // One interchange a file: the envelope reader takes one.
    for (const QByteArray &Interchange :
         Raw.readAll().replace("\nISA*", "\n\x01ISA*").split('\x01')) {
        // The split puts a 01 byte before each ISA that follows a line break and cuts there. A
        // file with two interchanges gives two pieces, each starting with ISA, and the ISA at the
        // very start of the file makes no empty piece.
        TANSIX12v5010_277 File;
        File.ReadFromBytes(Interchange);
        // The file's records share a base type, and the cast picks out the STC records at whatever
        // level they stand. The outside parsers are likewise compared over the whole file, so the
        // order must be file order.
        for (int i = 0; i < File.RecordCount(); ++i)
            if (auto *STC = dynamic_cast<TX12v5010STC *>(File.ClaimRecord(i)))
                Statuses << STC->ActionCode()->AsString();
    }
    return Statuses;
}

// The exit code and output mean something only once the process has ended, so the wait of up to 30
// seconds comes first. Empty lines are dropped, which keeps the final line break from adding an
// entry to the list.
QStringList OutputLines(QProcess &Process) {
    EXPECT_TRUE(Process.waitForFinished(30000));
    EXPECT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
    return QString::fromLatin1(Process.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Both cross-checks below run over this list. A fixture added here must be one that all three
// readers accept.
const char *const StatusFixtures[] = {"277ca-batch.x12", "277ca-two-interchanges.x12",
                                      "277ca-two-sets.x12"};

// The same claim statuses as the Debian X12 parser reads them.
TEST(Reader277CA, FixturesReadTheSameInTheDebianX12Parser) {
    // The order matters: perl has to exist before it can be asked to load the module. The one-word
    // program -e1 does nothing, so a non-zero exit means that X12::Parser could not be loaded, and
    // the test is skipped instead of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() ||
        QProcess::execute(QStringLiteral("perl"),
                          {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) != 0)
        GTEST_SKIP() << "libx12-parser-perl is not installed (scripts/setup)";
    for (const char *Name : StatusFixtures) {
        QProcess Perl;
        Perl.start(QStringLiteral("perl"),
                   {QStringLiteral(KV_SOURCE_DIR "/Tests/Shared/Main/EDI/x12-segments.pl"),
                    Fixture(Name), Fixture("277ca.cf")});
        // Section 0 of a segment split at the stars is its name, so section 3 is the third
        // element, STC03. A segment that ends before it gives an empty string and still counts as
        // an entry.
        QStringList PerlStatuses;
        for (const QString &Segment : OutputLines(Perl))
            if (Segment.startsWith(QLatin1String("STC*")))
                PerlStatuses << Segment.section(QLatin1Char('*'), 3, 3);
        EXPECT_EQ(PerlStatuses, OwnStatuses(Name)) << Name;
        // Two empty lists would compare equal. This check makes sure that there was something to
        // compare.
        EXPECT_FALSE(PerlStatuses.isEmpty());
    }
}

// And as node-x12 reads them in strict mode (scripts/setup installs it outside the tree).
TEST(Reader277CA, FixturesReadTheSameInNodeX12) {
    // KV_NODE_X12 overrides the default folder when it is set. The same folder serves the
    // installation check and, as NODE_PATH, the script's own module lookup.
    const QString Modules =
        qEnvironmentVariable("KV_NODE_X12", QStringLiteral("/opt/kelva-node")) +
        QStringLiteral("/node_modules");
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        !QFile::exists(Modules + QStringLiteral("/node-x12")))
        GTEST_SKIP() << "node-x12 is not installed (scripts/setup)";
    for (const char *Name : StatusFixtures) {
        QProcess Node;
        // setProcessEnvironment replaces the child's whole environment, so the copy starts from
        // the system's and only adds NODE_PATH. It has to be in place before start().
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("NODE_PATH"), Modules);
        Node.setProcessEnvironment(Env);
        Node.start(QStringLiteral("node"),
                   {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-statuses.js"),
                    Fixture(Name)});
        const QStringList NodeStatuses = OutputLines(Node);
        EXPECT_EQ(NodeStatuses, OwnStatuses(Name)) << Name;
        EXPECT_FALSE(NodeStatuses.isEmpty());
    }
}

namespace {
// A claims-summary line: the leading fields given, the rest numbered "fNN" so each is known.
QString SummaryLine(const QString &Submitter, const QString &LastName, const QString &Flag) {
    QStringList Fields;
    // The list counts from 0 and the names from 1, so Fields[31] holds "f32". The reject-triple
    // checks below rely on this to tell which column a value came from.
    for (int i = 1; i <= 91; ++i)
        Fields << QStringLiteral("f%1").arg(i);
    Fields[0] = QStringLiteral("123456");
    Fields[1] = QStringLiteral("654321");
    Fields[2] = Submitter;
    Fields[3] = QStringLiteral("20240214");
    Fields[4] = QStringLiteral("20240215");
    Fields[5] = QStringLiteral("120000");
    Fields[20] = LastName;
    Fields[30] = Flag;
    return Fields.join(QLatin1Char('|'));
}
} // namespace

TEST(ClaimsSummaryFile, FormatFlagsAndRejectTriples) {
    TStringList Lines;
    Lines.Add(SummaryLine(QStringLiteral("KELVARO FAMILY PRACTICE"), QStringLiteral("BRENNAN"),
                          QStringLiteral("Y")));
    Lines.Add(SummaryLine(QStringLiteral("KELVARO FAMILY PRACTICE"), QStringLiteral("ALVAREZ"),
                          QString()));
    EXPECT_TRUE(TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(Lines));
    // A first line of 114 characters is not the format, whatever it holds.
    TStringList Short;
    // The first 64 characters cover the six leading fields with their separators and one letter of
    // the seventh. The beginning is thus genuine, and only the length of 114 can be the reason for
    // refusing the line.
    const QString Start = Lines.Get(0).left(64);
    Short.Add(Start + QString(114 - Start.size(), QLatin1Char('x')));
    EXPECT_FALSE(TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(Short));
    TStringList Long;
    // One more character makes 115, the shortest length that passes. The pair fixes the limit from
    // both sides.
    Long.Add(Short.Get(0) + QLatin1Char('x'));
    EXPECT_TRUE(TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(Long));
    // An empty list has no first line to measure and must give false.
    EXPECT_FALSE(TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(TStringList()));

    TRelayHealthClaimSummaryFileFormat File;
    File.Parse(Lines);
    ASSERT_EQ(File.RecordCount(), 2);
    EXPECT_EQ(File.Record(0)->ClaimRecordName, QStringLiteral("Record"));
    // Record 0 has "Y" in its flag field and is shown with "(!)"; record 1 has an empty flag and
    // gets no mark.
    EXPECT_EQ(TRelayHealthClaimSummaryEDIViewerFormat::DisplayText(File, 0),
              QStringLiteral("KELVARO FAMILY PRACTICE - BRENNAN (!)"));
    EXPECT_EQ(TRelayHealthClaimSummaryEDIViewerFormat::DisplayText(File, 1),
              QStringLiteral("KELVARO FAMILY PRACTICE - ALVAREZ"));
    // Triple n starts at field 32 + 3n. Index 19 therefore takes 32 + 57 = 89, then 90 and 91, the
    // last field of the line. The index counts from 0 while the field name counts from 1, hence
    // "Reject Error Code 20".
    const RejectError Last = File.Record(0)->RejectError(19);
    EXPECT_EQ(Last.Code->AsString(), QStringLiteral("f89"));
    EXPECT_EQ(Last.Msg->AsString(), QStringLiteral("f90"));
    EXPECT_EQ(Last.Data->AsString(), QStringLiteral("f91"));
    EXPECT_EQ(Last.Code->ClaimFieldName, QStringLiteral("Reject Error Code 20"));
    EXPECT_EQ(File.Record(0)->RejectError(0).Code->AsString(), QStringLiteral("f32"));
    // Valid indexes run from 0 to 19, and both neighbours throw instead of reading another column.
    EXPECT_THROW(File.Record(0)->RejectError(20), Exception);
    EXPECT_THROW(File.Record(0)->RejectError(-1), Exception);
    EXPECT_EQ(TRelayHealthClaimSummaryEDIViewerFormat().FormatName(),
              QStringLiteral("RelayHealth Claims Summary (CF File)"));
}
