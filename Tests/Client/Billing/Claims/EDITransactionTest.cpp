// The EDI transaction run against KVLocalServer with the demo practice's electronic profile: the
// day character of a run's file, the counters, what is recorded for a sent, test, failed or
// unsent file, and how each fetched response is read (typed or not, cut, fetched twice, from an
// archive whose entry climbs out). A small claim writer stands in for the 837 so that each case
// sees exactly what was written; the scripts "send" by copying into a folder of the test.

#include "BillingSuite.h"
#include "RemitFixtures.h"

#include "uClaimData.h"
#include "uClaimsScriptEngine.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"
#include "uEDITransactionRun.h"

#include "ZOLT.TempFile.Lib.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace RemitFixtures;

constexpr char TestWriterID[] = "7E57C1A1B2C3D4E5F60718293A4B5C6D";

// What the stand-in writer is told to do, and what it was given.
struct TWriterScript {
    // A test sets this before Run. SetUp resets the whole struct, so one test's wish for an error
    // does not reach the next.
    bool Error = false;
    QString Params;
    // Counts the files written, so a test can tell by 0 that a run stopped before it reached the
    // writer.
    int Written = 0;
};
// The plug-in manager builds the writer through a factory, so a test holds no instance of it. This
// one static object carries the instructions in and the observations out.
TWriterScript &WriterScript() {
    static TWriterScript Script;
    return Script;
}

// Writes one line per claim in the run's folder under FILENAME; an error message when asked.
class TTestClaimWriter : public TZOLTInterfacedObject, public IEDIClaim {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIClaim)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override {
        RequestClaimFileParams(RetParams);
    }
    // Builds the path from the FILENAME it receives, writes the claims there and hands the full
    // path back under the same FILENAME key in RetParams. An error, when asked for, is reported
    // through EDIMsgs and not thrown, so it is up to the run to hold the file back.
    void PrepareClaimFile(const TStringList &RcvParams, TStringList &RetParams,
                          TdatClaimData *datClaims, const TZOLTStatusProc &Status,
                          IEDIMsgs *EDIMsgs) override {
        WriterScript().Params = RcvParams.Text();
        const QString Path = ClaimRunFilePath(ZOLTTempFileLib().DefaultTempPath(),
                                              RcvParams.Values(QStringLiteral("FILENAME")));
        RetParams.SetValues(QStringLiteral("FILENAME"), Path);
        QFile File(Path);
        File.open(QIODevice::WriteOnly);
        // One line per claim, for example "CLAIM 1103 SUBNUM 12". As SetUp leaves a single ready
        // claim, the tests compare the whole file with one such line.
        for (datClaims->cdsClaims->First(); !datClaims->cdsClaims->Eof();
             datClaims->cdsClaims->Next())
            File.write(
                QStringLiteral("CLAIM %1 SUBNUM %2\n")
                    .arg(datClaims->cdsClaims->FieldByName(QStringLiteral("DetailID"))->AsInteger())
                    .arg(RcvParams.Values(QStringLiteral("SUBNUM")))
                    .toLatin1());
        ++WriterScript().Written;
        bool Cancel = false;
        if (Status)
            Status(100, QStringLiteral("Claim file written"), Cancel);
        // Added after the file is complete and counted. The error case therefore has a finished
        // file on disk that still must not be uploaded.
        if (WriterScript().Error && EDIMsgs)
            EDIMsgs->AddMsg(7, TEDIMsgType::mtError, QStringLiteral("The patient has no policy"),
                            nullptr);
    }
};

// SetUp calls this for each test, but the writer is to be added to the plug-in list once per
// process. Done is set only after the list was found to exist, so a call made too early changes
// nothing and a later one can still register. The factory returns a new writer on every call.
void RegisterTestWriter() {
    static bool Done = false;
    if (Done || !EDIClaimPlugIns())
        return;
    Done = true;
    EDIClaimPlugIns()->Add(QLatin1String(TestWriterID), QStringLiteral("Test Claim Writer"), [] {
        return TInterfacePtr<IInterface>(NewInterfaced<TTestClaimWriter>());
    });
}

// Doubles each single quote so that the text can stand inside an SQL string literal. The scripts
// are full of them: LOG.Information('No claim file') goes into the statement as
// LOG.Information(''No claim file'') and is stored with single ones again.
QString Quoted(const QString &Text) {
    return QString(Text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

class EDITransaction : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        ASSERT_TRUE(Dir.isValid());
        QDir().mkpath(Outbox());
        QDir().mkpath(Inbox());
        WriterScript() = {};
        // The demo claim 1103 waits for profile 2; the run's own tables start empty.
        Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 1103"));
        // The other ready claims wait meanwhile: the run sends that one alone.
        Held = Rows(QStringLiteral("SELECT PatientClaimID FROM PatClaim WHERE ClaimStatus = 'R' "
                                   "AND PatientClaimID <> 1103"));
        // With no other ready claim the list would be empty and "IN ()" would hold no ID, so the
        // update is skipped.
        if (!Held.isEmpty())
            Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'H' WHERE PatientClaimID IN "
                                "(%1)")
                     .arg(Held.join(u',')));
        // The tests count rows in Remits and ResponseFileHashes and expect exact numbers, so rows
        // of an earlier test would break them. They would also matter to a run itself, which skips
        // a response it has read before.
        for (const char *Table : {"ResponseFileHashes", "RemitsLR", "RemitsAdj", "REMITCR",
                                  "RemitsLI", "RemitsCL", "Remits"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
        // Batches() returns every history row of profile 2, so the rows of earlier tests have to
        // go.
        Exec(QStringLiteral("DELETE FROM BillHist WHERE ClaimProfileID = 2"));
        Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2"));
        Profile(QStringLiteral("FILENAME=CLM#.TXT"), SendScript(), false);
        // Number 7 of today is the common starting point: the first file sent is CLM7.TXT and the
        // counter then stands at 8.
        SetDay(QDate::currentDate(), 7, 1);
        LogInAsAdmin();
        RegisterTestWriter();
    }
    // Puts the held claims back to R while the base fixture is still up, as the demo data is
    // shared with the tests that follow.
    void TearDown() override {
        FreeReleased();
        if (!Held.isEmpty())
            Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID IN "
                                "(%1)")
                     .arg(Held.join(u',')));
        TBillingSuite::TearDown();
    }
    QStringList Held;

    QString Outbox() const { return Dir.filePath(QStringLiteral("outbox")); }
    QString Inbox() const { return Dir.filePath(QStringLiteral("inbox")); }
    QString Quarantine() const { return Dir.filePath(QStringLiteral("quarantine")); }

    // The electronic profile with the stand-in writer, the script and the tokens it reads.
    void Profile(const QString &Params, const QString &Script, bool Test,
                 const QString &Compression = QString()) {
        // All six values go through one call of arg, which fills the places in a single pass. A
        // percent sign with a digit inside a script or a parameter is therefore not taken for a
        // place of the statement. The token values become the names the script writes in braces:
        // {OUTBOX} and {INBOX} stand for the two folders of this test.
        Exec(QStringLiteral(
                 "UPDATE ClmProfl SET CLAIMFORMAT = '%1', CLAIMCOMPRESSION = '%2', "
                 "CLAIMPARAMS = '%3', CLAIMPROFILETEST = '%4', COMMSCRIPT = '%5', "
                 "COMMTOKENVALS = '%6', REMITFORMAT = '541AD1C5D51F4C9F8ABFD2658DCC5EEA', "
                 "REMITCOMPRESSION = '', AUDITTRAILCOMPRESSION = '' WHERE "
                 "CLAIMPROFILEID = 2")
                 .arg(QLatin1String(TestWriterID), Compression, Quoted(Params),
                      Test ? QStringLiteral("T") : QStringLiteral("F"), Quoted(Script),
                      Quoted(QStringLiteral("OUTBOX=%1\r\nINBOX=%2\r\nPWD=Sw0rdfish-9")
                                 .arg(Outbox(), Inbox()))));
    }
    // The day is stored as a count of days from 30 December 1899, so that date is 0 and 1 January
    // 1900 is 2. Number is the one the next file of that day gets; Seed is where a new day starts.
    static void SetDay(const QDate &Day, int Number, int Seed) {
        Exec(QStringLiteral("UPDATE ClmProfl SET SUBMISSIONDAYDATE = %1, DAYSUBMISSIONNUMBER = "
                            "%2, DAYSUBMISSIONSEED = %3 WHERE CLAIMPROFILEID = 2")
                 .arg(QDate(1899, 12, 30).daysTo(Day))
                 .arg(Number)
                 .arg(Seed));
    }
    // Gives the stored state as "number@day" so that one comparison checks both. The cast drops a
    // time of day, which leaves the same whole number that Counter builds.
    static QString DayCounter() {
        return Rows(QStringLiteral("SELECT DAYSUBMISSIONNUMBER || '@' || CAST(SUBMISSIONDAYDATE "
                                   "AS INTEGER) FROM ClmProfl WHERE CLAIMPROFILEID = 2"))
            .value(0);
    }
    // The expected value for DayCounter, built from the same base date as SetDay: number 8 on 1
    // January 1900 would be "8@2".
    static QString Counter(int Number, const QDate &Day) {
        return QStringLiteral("%1@%2").arg(Number).arg(QDate(1899, 12, 30).daysTo(Day));
    }
    static QString ClaimStatus() {
        return Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 1103"))
            .value(0);
    }
    // Each history row reads "type|status|submission number". A batch numbered 12 that was
    // accepted is "E|A|12", and an empty list means that no batch was recorded.
    static QStringList Batches() {
        return Rows(QStringLiteral("SELECT BillingHistoryType || '|' || BatchStatus || '|' || "
                                   "EDICount FROM BillHist WHERE ClaimProfileID = 2"));
    }
    // The last submission number given out, so the next batch gets this plus one. Without a
    // counter row the missing text converts to 0.
    static int EDICount() {
        return Rows(QStringLiteral("SELECT LastValue FROM AutonumberCounters WHERE "
                                   "FieldName = 'EDICOUNT' AND TableName = ''"))
            .value(0)
            .toInt();
    }

    // Sends the claim file into the outbox and reports it sent; Fetch adds the script lines
    // that collect what the inbox holds.
    static QString SendScript(const QString &Fetch = QString(), bool Sent = true) {
        // The fetch lines stand after the if, so responses are collected whether or not there is a
        // claim file. With Sent false the file is still copied and only the call to
        // SentSuccessfully is left out, which separates an upload from a reported success. The
        // line with {PWD} is there to show how the log treats a token value.
        return QStringLiteral(
                   "begin\n"
                   "  if CLAIMFILE.Available then begin\n"
                   "    CopyFile(CLAIMFILE.Filename, '{OUTBOX}/' + "
                   "ExtractFileName(CLAIMFILE.Filename), false);\n"
                   "    LOG.Information('Uploaded ' + ExtractFileName(CLAIMFILE.Filename));\n"
                   "%1"
                   "  end else\n"
                   "    LOG.Information('No claim file');\n"
                   "  LOG.Information('Logged in with {PWD}');\n"
                   "%2"
                   "end.")
            .arg(Sent ? QStringLiteral("    CLAIMFILE.SentSuccessfully;\n") : QString(), Fetch);
    }
    // Copies a file of the inbox into the run's folder and lists it.
    static QString Fetch(const QString &List, const QString &Name, const QString &Extra = {}) {
        // Extra goes right before the closing bracket, so it has to bring its own comma. For
        // REMITS.Add and era.835 the result copies the file to SYSTEM.TempPath and then calls
        // REMITS.Add(SYSTEM.TempPath + 'era.835'). The places are filled by name, list and extra,
        // in that order, not in the order of the parameters.
        return QStringLiteral("  CopyFile('{INBOX}/%1', SYSTEM.TempPath + '%1', false);\n"
                              "  %2(SYSTEM.TempPath + '%1'%3);\n")
            .arg(Name, List, Extra);
    }
    // Truncate makes a second call with the same name replace the file. A failed open ends only
    // this helper and marks the test as failed; the caller goes on.
    void Place(const QString &Name, const QString &Text) {
        QFile File(QDir(Inbox()).filePath(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text.toLatin1());
    }

    // The profile's claims as the workshop hands them.
    static std::unique_ptr<TdatClaimData> ProfileClaims() {
        TdatClaimData All;
        All.GetClaims();
        // The filter is switched on before CopyFrom, so that the copy is taken from the claims of
        // profile 2, and off again once the copy is made. The caller owns the copy.
        All.cdsClaims->SetFilter(QStringLiteral("ClaimProfileID = 2"));
        All.cdsClaims->SetFiltered(true);
        auto Claims = std::make_unique<TdatClaimData>();
        Claims->CopyFrom(All);
        All.cdsClaims->SetFiltered(false);
        return Claims;
    }

    // One run; the rows as "icon|text", the error it stopped with in Error.
    QStringList Run(bool Transmit = true, QDate Today = QDate::currentDate()) {
        // Each call builds a new run with freshly read claims, so a second Run in one test sees
        // the statuses and counters the first one left in the database.
        TEDITransactionRun Run(2, ProfileClaims(), &RAS);
        Run.TransmitClaims = Transmit;
        Run.QuarantinePath = Quarantine();
        Run.Today = [Today] { return QDateToDateTime(Today); };
        // Called when the engine is ready and the folder exists. It is the moment to note the path
        // and check the folder, since both are gone once Execute returns.
        Run.PrepareEngine = [this](TdatClaimsScriptEngine &Engine) {
            RunFolder = Engine.TempPath;
            EXPECT_TRUE(QFileInfo(RunFolder).isDir());
            // The mask covers the group bits (0x0070) and the bits for others (0x0007). A folder
            // readable by the group would leave 0x0040 and fail.
            EXPECT_EQ(QFileInfo(RunFolder).permissions() & 0x0077, QFileDevice::Permissions{})
                << "the run's folder is the user's alone";
        };
        // From here on this name hides the query function Rows, so the database cannot be queried
        // through it in the rest of this method.
        QStringList Rows;
        Run.OnMessage = [&Rows](int Icon, const QString &Text) {
            Rows << QStringLiteral("%1|%2").arg(Icon).arg(Text);
        };
        // Cleared for each run, because a test may call Run twice and must not see the message of
        // the first one.
        Error.clear();
        try {
            Run.Execute();
        } catch (const Exception &E) {
            Error = E.Message();
        }
        // Read after the catch, so it is filled for a stopped run too. Errors tells of a run that
        // finished with problems, Error of one that an exception ended; a test often has to check
        // both.
        Errors = Run.CompletedWithErrors();
        // Holds after an exception as well: the run has to give up its folder on every way out.
        // The path noted in PrepareEngine then serves to check the disk itself.
        EXPECT_TRUE(Run.RunFolder().isEmpty());
        // The path stays empty when the run stops before the engine is prepared, and then there is
        // no folder to look for.
        if (!RunFolder.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(RunFolder)) << "the run's folder is removed";
        return Rows;
    }
    static bool Has(const QStringList &Rows, const QString &Row) { return Rows.contains(Row); }

    QTemporaryDir Dir;
    // Handed to each run by address, so it has to outlive the run; as a member it does.
    TEDIRASManagement RAS;
    QString RunFolder;
    QString Error;
    bool Errors = false;
};

} // namespace

// The numbers 0 to 9 stand for themselves and 10 to 35 for A to Z, so 12 gives C and 35 gives Z.
// Only the first # is replaced, as "#X#.837" with 0 shows. A number outside the range is refused
// only when the name has a #: CLAIMS.TXT passes with 36. A null Expected marks a refusal.
TEST(EDIDayNumber, EachRunOfADayHasACharacterOfItsOwn) {
    const struct {
        int Day;
        const char *Name;
        const char *Expected;
    } Cases[] = {
        {7, "CLM#.TXT", "CLM7.TXT"},  {10, "CLM#.TXT", "CLMA.TXT"},
        {12, "CLM#.TXT", "CLMC.TXT"}, {35, "CLM#.TXT", "CLMZ.TXT"},
        {0, "#X#.837", "0X#.837"},    {36, "CLAIMS.TXT", "CLAIMS.TXT"},
        {36, "CLM#.TXT", nullptr},    {-1, "CLM#.TXT", nullptr},
    };
    for (const auto &Case : Cases) {
        QString Got;
        try {
            Got = EDISubstituteDayNumber(QLatin1String(Case.Name), Case.Day);
        } catch (const Exception &E) {
            // The same word stands in for a null Expected below, so one comparison covers both
            // outcomes and also catches a refusal that was not expected.
            Got = QStringLiteral("refused");
            EXPECT_TRUE(E.Message().contains(QLatin1String("36 files")))
                << E.Message().toStdString();
        }
        EXPECT_EQ(Got, Case.Expected ? QLatin1String(Case.Expected) : QLatin1String("refused"))
            << Case.Day << " " << Case.Name;
    }
}

// Four names go in over two calls. The repeated one and the empty one are dropped, which leaves
// two entries counted 1/2 and 2/2 in the order they were added.
TEST(EDIRASManagement, EveryEntryOnceInOrderAndEachSaysItCannotHangUpHere) {
    TEDIRASManagement RAS;
    RAS.Add({QStringLiteral("Clearinghouse"), QStringLiteral("Payer BBS")});
    RAS.Add({QStringLiteral("Clearinghouse"), QString()});
    QStringList Steps;
    RAS.HangUpAll([&](const QString &Entry, int Index, int Count, const QString &Result) {
        Steps << QStringLiteral("%1 %2/%3 %4").arg(Entry).arg(Index).arg(Count).arg(Result);
    });
    EXPECT_EQ(Steps,
              (QStringList{QStringLiteral("Clearinghouse 1/2 Dial-up networking is not supported "
                                          "on this system."),
                           QStringLiteral("Payer BBS 2/2 Dial-up networking is not supported on "
                                          "this system.")}));
}

TEST_F(EDITransaction, ASentFileIsRecordedAndItsResponsesRead) {
    // Has to be read before the run, which takes the next number; the acknowledgement must name
    // that number to find its batch.
    const int Before = EDICount();
    // The acknowledgement answers the batch this run sends: its control number is the next one.
    Place(QStringLiteral("ack.999"),
          Ack999(Before + 1, {QStringLiteral("A")}, QStringLiteral("A")));
    Place(QStringLiteral("era.835"), Demo835());
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(Fetch(QStringLiteral("FUNCACKS.Add"), QStringLiteral("ack.999")) +
                       Fetch(QStringLiteral("REMITS.Add"), QStringLiteral("era.835"))),
            false);
    const QStringList Shown = Run();
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString() << Shown.join(u'\n').toStdString();
    EXPECT_FALSE(Errors) << Shown.join(u'\n').toStdString();
    EXPECT_EQ(EDICount(), Before + 1);
    // Day 7 of today: the file is CLM7.TXT, what the writer wrote.
    QFile Sent(QDir(Outbox()).filePath(QStringLiteral("CLM7.TXT")));
    ASSERT_TRUE(Sent.open(QIODevice::ReadOnly)) << Shown.join(u'\n').toStdString();
    // The submission number the writer received is the same Before + 1 that the counter and the
    // batch row show.
    EXPECT_EQ(Sent.readAll(), QStringLiteral("CLAIM 1103 SUBNUM %1\n").arg(Before + 1).toLatin1());
    EXPECT_TRUE(WriterScript().Params.contains(QStringLiteral("SUBDAYNUM=7")));
    EXPECT_EQ(DayCounter(), Counter(8, QDate::currentDate()));
    EXPECT_EQ(ClaimStatus(), QStringLiteral("S"));
    // One row and not two: the acknowledgement changes the status of the batch already recorded,
    // here to A.
    EXPECT_EQ(Batches(), QStringList{QStringLiteral("E|A|%1").arg(Before + 1)})
        << "the batch, then its acknowledgement";
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME || '|' || REMITSTATUS FROM Remits")),
              QStringList{QStringLiteral("era.835|U")})
        << "the remittance is stored, not posted";
    // One hash for each response file read, the acknowledgement and the remittance.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ResponseFileHashes")).value(0),
              QStringLiteral("2"));
    EXPECT_TRUE(Has(Shown, QStringLiteral("0|The claim file was sent.")));
    EXPECT_TRUE(Has(Shown, QStringLiteral("0|Logged in with ****")))
        << "a clear token value is never shown";
    EXPECT_EQ(Shown.last(), QStringLiteral("0|EDI transaction complete."));
    EXPECT_TRUE(QDir(Inbox()).exists(QStringLiteral("ack.999"))) << "the remote files stay";
}

TEST_F(EDITransaction, ANewDayStartsAtTheSeedAndTheNextRunCountsOn) {
    // The stored day is yesterday, so the 9 no longer counts: the run starts at the seed 1, sends
    // CLM1.TXT and stores 2 with today's date. The second run finds today's date and takes the 2.
    SetDay(QDate::currentDate().addDays(-1), 9, 1);
    Run();
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_TRUE(QDir(Outbox()).exists(QStringLiteral("CLM1.TXT")));
    EXPECT_EQ(DayCounter(), Counter(2, QDate::currentDate()));
    // The first run set the claim to S. Without this there would be no ready claim for the second
    // file.
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 1103"));
    Run();
    EXPECT_TRUE(QDir(Outbox()).exists(QStringLiteral("CLM2.TXT")));
    EXPECT_EQ(DayCounter(), Counter(3, QDate::currentDate()));
}

TEST_F(EDITransaction, TheThirtySeventhRunOfADayIsRefusedBeforeAnythingIsWritten) {
    // The counter holds the next number, and 36 is the first one past Z. The refusal has to come
    // before the writer and before the submission number, and it leaves the counter at 36.
    SetDay(QDate::currentDate(), 36, 1);
    const int Before = EDICount();
    Run();
    EXPECT_TRUE(Error.contains(QLatin1String("36 files"))) << Error.toStdString();
    EXPECT_EQ(WriterScript().Written, 0);
    EXPECT_EQ(EDICount(), Before) << "no submission number is spent";
    EXPECT_EQ(DayCounter(), Counter(36, QDate::currentDate()));
    EXPECT_EQ(ClaimStatus(), QStringLiteral("R"));
}

TEST_F(EDITransaction, WithoutTransmittingOnlyResponsesAreRead) {
    Place(QStringLiteral("era.835"), Demo835());
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(Fetch(QStringLiteral("REMITS.Add"), QStringLiteral("era.835"))), false);
    const int Before = EDICount();
    // The script still runs, but CLAIMFILE.Available is false and it takes the else branch.
    // Nothing on the sending side moves: the day counter stays at 7 and the claim at R, while the
    // remittance is stored.
    const QStringList Shown = Run(false);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_TRUE(Has(Shown, QStringLiteral("0|No claim file")));
    EXPECT_EQ(WriterScript().Written, 0);
    EXPECT_EQ(EDICount(), Before);
    EXPECT_EQ(DayCounter(), Counter(7, QDate::currentDate()));
    EXPECT_EQ(ClaimStatus(), QStringLiteral("R"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Remits")).value(0), QStringLiteral("1"));
}

// In all three cases no batch is recorded and the claim stays ready. The day counter tells them
// apart: it moves to 8 once a file went to the script, even if no success was reported, and stays
// at 7 when the writer's error stops the run first. A null Row marks that last case, where Run
// ends with an exception.
TEST_F(EDITransaction, WhatIsSentButNotRecorded) {
    const struct {
        const char *Case;
        bool Test;
        bool WriterError;
        bool Sent;
        const char *Row;
        const char *Counter;
        bool Uploaded;
    } Cases[] = {
        {"a test profile", true, false, true, "0|The claim file was sent.", "8", true},
        {"a writer error", false, true, true, nullptr, "7", false},
        {"no SentSuccessfully", false, false, false, "1|The claim file could not be sent.", "8",
         true},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // The cases share one fixture, and the run before may have moved the counter to 8.
        SetDay(QDate::currentDate(), 7, 1);
        // Removes the CLM7.TXT of the case before. Otherwise the writer error case, which expects
        // no upload, would find the file of the test profile.
        QDir(Outbox()).removeRecursively();
        QDir().mkpath(Outbox());
        WriterScript().Error = Case.WriterError;
        Profile(QStringLiteral("FILENAME=CLM#.TXT"), SendScript(QString(), Case.Sent), Case.Test);
        const QStringList Shown = Run();
        if (Case.Row) {
            EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
            EXPECT_TRUE(Has(Shown, QLatin1String(Case.Row))) << Shown.join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(Error.contains(QLatin1String("error(s) and was not sent")))
                << Error.toStdString();
            EXPECT_TRUE(Has(Shown, QStringLiteral("2|The patient has no policy")));
        }
        EXPECT_EQ(QDir(Outbox()).exists(QStringLiteral("CLM7.TXT")), Case.Uploaded);
        EXPECT_TRUE(Batches().isEmpty());
        EXPECT_EQ(ClaimStatus(), QStringLiteral("R"));
        EXPECT_EQ(DayCounter(), Counter(QByteArray(Case.Counter).toInt(), QDate::currentDate()));
    }
}

TEST_F(EDITransaction, AnUntypedAcknowledgementIsReadAsA999AndAFileOfTheUserStays) {
    // This run transmits nothing, so the batch the acknowledgement answers is put in by hand. Both
    // carry 8801, and the status goes from P to R.
    Exec(QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryType, BatchStatus, "
                        "EDICount, ClaimProfileID) VALUES ('ET8801', 'E', 'P', 8801, 2)"));
    Place(QStringLiteral("ack.txt"), Ack999(8801, {QStringLiteral("R")}, QStringLiteral("R")));
    // Listed where it lies, outside the run's folder.
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(QStringLiteral("  FUNCACKS.Add('{INBOX}/ack.txt');\n")), false);
    const QStringList Shown = Run(false);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_FALSE(Errors) << Shown.join(u'\n').toStdString();
    EXPECT_EQ(Batches(), QStringList{QStringLiteral("E|R|8801")});
    EXPECT_TRUE(QDir(Inbox()).exists(QStringLiteral("ack.txt"))) << "read, never deleted";
}

TEST_F(EDITransaction, ACutRemitIsKeptAsideAndTheRestIsRead) {
    const QString Demo = Demo835();
    // Cuts the text just before the segment found, so the file begins well and lacks its end. The
    // segment has to occur in the demo text: if it did not, indexOf would give -1 and left would
    // return the whole text uncut.
    Place(QStringLiteral("cut.835"), Demo.left(Demo.indexOf(QStringLiteral("CLP*5"))));
    Place(QStringLiteral("era.835"), Demo);
    Place(QStringLiteral("report.xyz"), QStringLiteral("text"));
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(Fetch(QStringLiteral("REMITS.Add"), QStringLiteral("cut.835")) +
                       Fetch(QStringLiteral("AUDITTRAILS.AddWithType"),
                             QStringLiteral("report.xyz"), QStringLiteral(", 'NOSUCHTYPE', ''")) +
                       Fetch(QStringLiteral("REMITS.Add"), QStringLiteral("era.835"))),
            false);
    const QStringList Shown = Run();
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_TRUE(Errors);
    EXPECT_EQ(Shown.last(), QStringLiteral("2|EDI transaction completed with errors."));
    // Rows with icon 2 are the errors. Three are expected: one for each of the two unreadable
    // files and the closing line.
    QStringList Problems = Shown.filter(QRegularExpression(QStringLiteral("^2\\|")));
    ASSERT_EQ(Problems.size(), 3) << Shown.join(u'\n').toStdString();
    // The audit trail comes first although the script listed cut.835 before it, so the order of
    // the messages follows the kind of response and not the order in the script.
    EXPECT_TRUE(Problems[0].startsWith(QLatin1String("2|report.xyz could not be read")))
        << Problems[0].toStdString();
    EXPECT_TRUE(Problems[1].startsWith(QLatin1String("2|cut.835 could not be read")))
        << Problems[1].toStdString();
    // Both unreadable files are kept, while era.835, listed last, is still stored: one bad file
    // does not stop the others.
    const QStringList Kept = QDir(Quarantine()).entryList(QDir::Files);
    EXPECT_EQ(Kept.size(), 2) << Kept.join(u' ').toStdString();
    EXPECT_EQ(QFileInfo(Quarantine()).permissions() & 0x0077, QFileDevice::Permissions{});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME FROM Remits")),
              QStringList{QStringLiteral("era.835")});
    EXPECT_EQ(ClaimStatus(), QStringLiteral("S")) << "the batch went out before the responses";
    EXPECT_EQ(DayCounter(), Counter(8, QDate::currentDate()));
}

TEST_F(EDITransaction, TheSameRemitFetchedAgainPostsOnce) {
    Place(QStringLiteral("era.835"), Demo835());
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(Fetch(QStringLiteral("REMITS.Add"), QStringLiteral("era.835"))), false);
    Run(false);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    // The file still lies in the inbox, so the script fetches it again. The run knows it, says so
    // in one row and does not count this as an error.
    const QStringList Shown = Run(false);
    EXPECT_FALSE(Errors);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Remits")).value(0), QStringLiteral("1"));
    const QStringList Skipped = Shown.filter(QStringLiteral("was already read on"));
    EXPECT_EQ(Skipped.size(), 1) << Shown.join(u'\n').toStdString();
}

TEST_F(EDITransaction, AnArchiveEntryIsWrittenByItsNameInsideTheRun) {
    // An entry that climbs out of its folder, as another program can write one.
    const QString Archive = QDir(Inbox()).filePath(QStringLiteral("era.zip"));
    const QString Era = QDir(Inbox()).filePath(QStringLiteral("era.835"));
    Place(QStringLiteral("era.835"), Demo835());
    // Python's zipfile takes the entry name as given, so the archive really holds "../x". The test
    // needs python3 on the path; an exit code other than 0 ends it here.
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],"
                                                "'w')\nz.write(sys.argv[2],'../x')\nz.close()"),
                                 Archive, Era}),
              0);
    // Leaves the archive as the only source of the remittance, so the row found below must have
    // come from it.
    QFile::remove(Era);
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            SendScript(Fetch(QStringLiteral("REMITS.AddWithType"), QStringLiteral("era.zip"),
                             QStringLiteral(", '541AD1C5D51F4C9F8ABFD2658DCC5EEA', 'Z'"))),
            false);
    const QStringList Shown = Run(false);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_FALSE(Errors) << Shown.join(u'\n').toStdString();
    // The remittance is recorded under the name of the archive, not under that of its entry.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME FROM Remits")),
              QStringList{QStringLiteral("era.zip")});
    // Taken literally, "../x" in the run's folder would be x in its parent. The parent outlives
    // the run, so a stray file would still be there to find.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(RunFolder).dir().filePath(QStringLiteral("x"))))
        << "nothing is written beside the run's folder";
}

TEST_F(EDITransaction, AScriptThatDoesNotCompileStopsTheRunAndLeavesNothing) {
    // The script lacks a semicolon and calls an unknown name. It also carries a token, so that a
    // compiler message quoting the source would give the value away if the run did not keep it
    // out.
    Profile(QStringLiteral("FILENAME=CLM#.TXT"),
            QStringLiteral("begin\n  LOG.Information('{PWD}')\n  NoSuchThing;\nend."), false);
    const int Before = EDICount();
    Run();
    EXPECT_TRUE(Error.contains(QLatin1String("Compilation Error"))) << Error.toStdString();
    EXPECT_FALSE(Error.contains(QLatin1String("Sw0rdfish"))) << Error.toStdString();
    EXPECT_EQ(ClaimStatus(), QStringLiteral("R"));
    // The writer and the numbering come before the script is compiled. The submission number and
    // the day number are therefore used up, although nothing was sent and the claim stays ready.
    EXPECT_EQ(EDICount(), Before + 1);
    // The file was prepared: its name is spent.
    EXPECT_EQ(DayCounter(), Counter(8, QDate::currentDate()));
}

TEST_F(EDITransaction, RecordingABatchNeedsTheTransmitRightOnTheServer) {
    LogOut();
    Grant(QStringLiteral("Transmit / Print Claims"), 0);
    Grant(QStringLiteral("Transactions"), 15);
    LogInAsFrontDesk();
    // A client that skips the window's check.
    std::unique_ptr<TdatClaimData> Claims = ProfileClaims();
    // Without a claim in the set a missing refusal could simply mean there was nothing to record.
    ASSERT_GT(Claims->cdsClaims->RecordCount(), 0);
    QString Refused;
    try {
        // Calls the recording step directly, with no run around it. The refusal has to come from
        // below, and its message must name the missing right.
        Claims->UpdateClaimStatus(QString(), QStringLiteral("E"), 2, 0, {});
    } catch (const Exception &E) {
        Refused = E.Message();
    }
    EXPECT_TRUE(Refused.contains(QLatin1String("Transmit / Print Claims")))
        << Refused.toStdString();
    EXPECT_TRUE(Batches().isEmpty());
    EXPECT_EQ(ClaimStatus(), QStringLiteral("R"));
}

TEST_F(EDITransaction, TheTransmitRightStoresTheDayCounterButEditsNoProfile) {
    LogOut();
    SetRight(QStringLiteral("Transmit / Print Claims"), 17);
    SetRight(QStringLiteral("Claim Profiles"), 1);
    Grant(QStringLiteral("Transactions"), 15);
    LogInAsFrontDesk();
    // The user cannot edit profiles, yet the run has to store the next day number in the profile
    // table. Both the counter and the claim status show that it got through.
    const QStringList Shown = Run();
    EXPECT_TRUE(Error.isEmpty()) << Error.toStdString() << Shown.join(u'\n').toStdString();
    EXPECT_EQ(DayCounter(), Counter(8, QDate::currentDate()));
    EXPECT_EQ(ClaimStatus(), QStringLiteral("S"));
    // Nothing else of the profile.
    TZOLTAbstractQuery Rename;
    // Pairs a name change with the counter column that the run may store. The whole statement has
    // to be refused; the counter in it must not open the way for the name.
    Rename.SQL()->SetText(QStringLiteral(
        "UPDATE ClmProfl SET ClaimProfileName = 'Mine', DaySubmissionNumber = 1 WHERE "
        "ClaimProfileID = 2"));
    EXPECT_THROW(Rename.ExecSQL(), Exception);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT CLAIMPROFILENAME FROM ClmProfl WHERE CLAIMPROFILEID = 2")),
        QStringList{QStringLiteral("Electronic Claims")});
    SetRight(QStringLiteral("Transmit / Print Claims"), 17);
    Grant(QStringLiteral("Claim Profiles"), 0);
}
