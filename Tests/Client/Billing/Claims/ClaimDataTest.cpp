// The claim list against KVLocalServer: which profile each ready claim goes to, the billing
// doctor, a claim returned twice, a batch recorded (history rows, statuses, the stored file,
// message 46), a batch that fails part-way, the print confirmation and the deferred queue.

#include "BillingSuite.h"

#include "uClaimData.h"
#include "uEDIStoredFiles.h"

#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Notes message 46 as every open window gets it.
class TClaimStatesNoter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Each message 46 is noted with both parameters in order of arrival. A test can thus check how
    // often windows were told, not just that they were.
    void HandMessage(TObject *, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        if (Msg == 46)
            Noted << QStringLiteral("46:%1:%2").arg(Param1).arg(Param2);
    }
    QStringList Noted;
};

// The zero defaults are also what a map lookup gives for a claim that is not there, so the tests
// check contains() before they compare fields.
struct TChosen {
    int ClaimProfileID = 0;
    int ProviderNumberTypeID = 0;
    int DoctorID = 0;
    Currency Amount;
};

// The list's rows by claim transaction.
QMap<int, TChosen> ListedClaims(TdatClaimData &Data) {
    // Rows are keyed by transaction, so a claim listed twice would show up as one entry here.
    // Walking the dataset also moves its cursor and leaves it at the end.
    QMap<int, TChosen> Rows;
    TClientDataSet &Claims = *Data.cdsClaims;
    for (Claims.First(); !Claims.Eof(); Claims.Next())
        Rows[Claims.FieldByName(QStringLiteral("TransactionID"))->AsInteger()] = {
            Claims.FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger(),
            Claims.FieldByName(QStringLiteral("ProviderNumberTypeID"))->AsInteger(),
            Claims.FieldByName(QStringLiteral("DoctorID"))->AsInteger(),
            Claims.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency()};
    return Rows;
}

} // namespace

class ClaimData : public TBillingSuite {
protected:
    // Insurers: paper profile 1 with number type 3 for all; the electronic profile 2 with type 2.
    static void Insurer(int ID, int EMCProfile, bool PrimaryOnly, bool TakesCorrected) {
        // An EMCProfile of 0 stands for an insurer without an electronic profile. The first arg()
        // fills both places of %1, the key and the payer name.
        Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, PAPERCLAIMPROFILEID, "
                            "PAPERPROVIDERNUMBERTYPEID, EMCCLAIMPROFILEID, "
                            "EMCPROVIDERNUMBERTYPEID, EMCPRIMARYCLAIMSONLY, EMCCORRECTEDCLAIMS) "
                            "VALUES (%1, 'Payer %1', 1, 3, %2, 2, '%3', '%4')")
                 .arg(ID)
                 .arg(EMCProfile)
                 .arg(PrimaryOnly ? QLatin1String("T") : QLatin1String("F"))
                 .arg(TakesCorrected ? QLatin1String("T") : QLatin1String("F")));
    }
    // A patient covered from 2020 on by the insurers in billing order; Periods open periods.
    static void Patient(int ID, const QList<int> &InsurersByOrder, int Periods = 1) {
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName, FirstName) VALUES (%1, "
                            "'Claimant', 'Ünal')")
                 .arg(ID));
        // The key is the patient number with the billing order appended. With insurers {4705,
        // 4702}, patient 4702 gets row 47021 for 4705 as primary and row 47022 for 4702 as
        // secondary.
        for (int Order = 1; Order <= InsurersByOrder.size(); ++Order)
            Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) "
                                "VALUES (%1, %2, %3)")
                     .arg(ID * 10 + Order)
                     .arg(ID)
                     .arg(InsurersByOrder[Order - 1]));
        // All periods have a NULL end and start one day apart in January 2020. With two of them,
        // both cover a visit in May 2024, which is how a claim comes to be returned twice. The
        // start date has room for a single digit, so Periods must stay below 10.
        for (int Period = 0; Period < Periods; ++Period) {
            const int History = ID * 10 + Period;
            // Subtracting 2415018.5 turns SQLite's Julian day into days since 1899-12-30, the day
            // count of a Delphi date. The date checks further down use the same number.
            Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                                "StartDate, EndDate) VALUES (%1, %2, julianday('2020-01-0%3') - "
                                "2415018.5, NULL)")
                     .arg(History)
                     .arg(ID)
                     .arg(Period + 1));
            // Every period links the same insurers in the same order, so the periods differ only
            // in their key and start date.
            for (int Order = 1; Order <= InsurersByOrder.size(); ++Order)
                Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                                    "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) "
                                    "VALUES (%1, %2, %3, %4)")
                         .arg(History * 10 + Order)
                         .arg(History)
                         .arg(ID * 10 + Order)
                         .arg(Order));
        }
    }
    // The patient's visit (transaction Patient * 10) with its charge lines; BillingDoctor NULL,
    // 0 or a doctor.
    static void Visit(int PatientID, int Lines, const QString &BillingDoctor) {
        const int ID = PatientID * 10;
        // BillingDoctor goes into the statement as it is, without quotes, which lets the caller
        // pass the SQL word NULL as well as a number.
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                            "BILLINGDOCTORID) VALUES (%1, %2, julianday('2024-05-02') - "
                            "2415018.5, %3)")
                 .arg(ID)
                 .arg(PatientID)
                 .arg(BillingDoctor));
        // Amounts are stored in ten-thousandths, so 1000000 is 100. The row names doctor 2, and
        // the visit links to no other transaction.
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus) VALUES (%1, 'V', %2, "
                            "julianday('2024-05-02') - 2415018.5, 0, %1, 1000000, 2, 1, 'P')")
                 .arg(ID)
                 .arg(PatientID));
        // Line numbers are appended to the visit's transaction number: visit 47100 gives 471001,
        // 471002 and 471003. The history checks expect these keys.
        for (int Line = 1; Line <= Lines; ++Line)
            Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                "TransactionType, DetailID, SubTransactionAmount) VALUES (%1, "
                                "%2, 'V', 0, 100000)")
                     .arg(ID * 10 + Line)
                     .arg(ID));
    }
    // The visit's claim for the billing order: transaction and claim Patient * 10 + Order.
    static int Claim(int PatientID, int Order, bool Corrected = false) {
        // One number serves as the key of both the claim and its transaction. The transaction
        // points to the claim through DetailID and to the visit through LinkedTransactionID, so
        // the visit has to be seeded under the patient's number as well. Status R makes the claim
        // ready.
        const int ID = PatientID * 10 + Order;
        Exec(QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, "
                            "CorrectedClaim) VALUES (%1, %2, 'R', '%3')")
                 .arg(ID)
                 .arg(Order)
                 .arg(Corrected ? QLatin1String("T") : QLatin1String("F")));
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus) VALUES (%1, 'I', %2, "
                            "julianday('2024-05-03') - 2415018.5, %3, %1, -900000, 2, 1, 'P')")
                 .arg(ID)
                 .arg(PatientID)
                 .arg(PatientID * 10));
        return ID;
    }
    // A visit with one claim of each billing order its patient has.
    static QList<int> ClaimsOfOneVisit(int PatientID, const QList<int> &Insurers, int Lines = 1) {
        // The IDs come back in billing order, so the first is the primary insurer's claim.
        Patient(PatientID, Insurers);
        Visit(PatientID, Lines, QStringLiteral("NULL"));
        QList<int> IDs;
        for (int Order = 1; Order <= Insurers.size(); ++Order)
            IDs << Claim(PatientID, Order);
        return IDs;
    }

    // This static function hides the one in the base class, so it has to call that one itself, and
    // do so before the first insert. The four insurers are paper only (4701), electronic for
    // primary claims only (4702), electronic including corrected claims (4704) and electronic
    // without them (4705).
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        Insurer(4701, 0, false, false);
        Insurer(4702, 2, true, false);
        Insurer(4704, 2, false, true);
        Insurer(4705, 2, false, false);
    }
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
    }

    // The ready claims of these patients, copied out of the whole list as the workshop does.
    static std::unique_ptr<TdatClaimData> ClaimsOf(int FirstPatient, int LastPatient) {
        // All is destroyed when the function returns, so the result must hold its own copy of the
        // rows. The filter has to be active before CopyFrom, as it is what narrows the copy to the
        // wanted patients.
        TdatClaimData All;
        All.GetClaims();
        All.cdsClaims->SetFilter(QStringLiteral("PatientID >= %1 AND PatientID <= %2")
                                     .arg(FirstPatient)
                                     .arg(LastPatient));
        All.cdsClaims->SetFiltered(true);
        auto Some = std::make_unique<TdatClaimData>();
        Some->CopyFrom(All);
        return Some;
    }
    // A query without rows gives an empty string here and so counts as 0.
    static int Count(const QString &Sql) { return Rows(Sql).value(0).toInt(); }
    // The letters come in order of claim number, not in the order of the list passed in. "RS"
    // means that the lower-numbered claim is still ready and the higher one is sent.
    static QString Statuses(const QList<int> &Claims) {
        QStringList IDs;
        for (int ID : Claims)
            IDs << QString::number(ID);
        return Rows(QStringLiteral("SELECT group_concat(ClaimStatus, '') FROM (SELECT ClaimStatus "
                                   "FROM PatClaim WHERE PatientClaimID IN (%1) ORDER BY "
                                   "PatientClaimID)")
                        .arg(IDs.join(u',')))
            .value(0);
    }
    // The object's type number is put before its bytes, so one comparison covers both. A missing
    // object gives "none".
    static QByteArray StoredObject(const QString &ObjManID) {
        QByteArray Bytes;
        int Type = 0;
        if (!ReadStoredEDIFile(ObjManID, Bytes, &Type))
            return "none";
        return QByteArray::number(Type) + ' ' + Bytes;
    }
};

TEST_F(ClaimData, EachClaimGoesToThePaperOrElectronicProfileAsItsInsurerTakesIt) {
    // Claim | Profile (paper 1 with type 3, electronic 2 with type 2)
    Patient(4701, {4701});
    Visit(4701, 1, QStringLiteral("NULL"));
    const int NoElectronicProfile = Claim(4701, 1);
    // The insurer under test, 4702, is second in billing order, and only the order 2 claim is
    // created. Patient 4703 has the same insurer first, so the two cases differ in billing order
    // and not in the insurer's settings.
    Patient(4702, {4705, 4702});
    Visit(4702, 1, QStringLiteral("0"));
    const int SecondaryAtPrimaryOnly = Claim(4702, 2);
    Patient(4703, {4702});
    Visit(4703, 1, QStringLiteral("1"));
    const int PrimaryAtPrimaryOnly = Claim(4703, 1);
    Patient(4704, {4704});
    Visit(4704, 1, QStringLiteral("NULL"));
    const int CorrectedTaken = Claim(4704, 1, true);
    Patient(4705, {4705});
    Visit(4705, 1, QStringLiteral("NULL"));
    const int CorrectedNotTaken = Claim(4705, 1, true);

    TdatClaimData Data;
    Data.GetClaims();
    const QMap<int, TChosen> Listed = ListedClaims(Data);
    // The visits name NULL, 0 or doctor 1. Both NULL and 0 fall back to doctor 2 of the claim's
    // transaction row, and only the 1 is taken from the visit.
    const struct {
        const char *Case;
        int Claim;
        int Profile;
        int NumberType;
        int Doctor;
    } Cases[] = {
        {"no electronic profile", NoElectronicProfile, 1, 3, 2},
        {"secondary, primary-only insurer", SecondaryAtPrimaryOnly, 1, 3, 2},
        {"primary at the same insurer", PrimaryAtPrimaryOnly, 2, 2, 1},
        {"corrected, insurer takes corrected claims", CorrectedTaken, 2, 2, 2},
        {"corrected, insurer does not", CorrectedNotTaken, 1, 3, 2},
        // The demo practice: Adam's claim at Medicaid, which has no electronic profile (its
        // paper number type 3); Thomas's at Medicare, which has one. Neither visit names a
        // billing doctor.
        {"demo: Adam's claim", 4632, 1, 3, 2},
        {"demo: Thomas's primary claim", 1108, 2, 0, 2},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // Reading a missing key from the map would return a TChosen full of zeros, and the
        // comparisons below would then fail without saying that the claim was not listed.
        ASSERT_TRUE(Listed.contains(Case.Claim));
        EXPECT_EQ(Listed[Case.Claim].ClaimProfileID, Case.Profile);
        EXPECT_EQ(Listed[Case.Claim].ProviderNumberTypeID, Case.NumberType);
        EXPECT_EQ(Listed[Case.Claim].DoctorID, Case.Doctor)
            << "the visit's billing doctor when it is 1 or more, else the claim row's";
    }
    EXPECT_EQ(Listed[NoElectronicProfile].Amount, Currency::FromString(QStringLiteral("-90")))
        << "the claim amount as stored";
    EXPECT_EQ(Data.cdsClaims->ChangeCount(), 0) << "the list carries no pending edits";
    EXPECT_TRUE(Data.ClaimsReturnedTwice().isEmpty());
    EXPECT_FALSE(Listed.contains(4)) << "a sent claim is not ready";
    EXPECT_FALSE(Listed.contains(1109)) << "a claim on hold is not ready";
}

TEST_F(ClaimData, AClaimTwoInsurancePeriodsReturnTwiceIsListedAndLeftOutTheOthersGoOn) {
    // The third argument opens a second insurance period. Patient 4707 is seeded with one and
    // shows that the list is still built for the others.
    Patient(4706, {4701}, 2);
    Visit(4706, 1, QStringLiteral("NULL"));
    const int Twice = Claim(4706, 1);
    const QList<int> Others = ClaimsOfOneVisit(4707, {4701});

    TdatClaimData Data;
    Data.GetClaims();
    const QMap<int, TChosen> Listed = ListedClaims(Data);
    // The map would merge two rows into one entry, so its absence means that both copies were
    // taken out, not merely the second.
    EXPECT_FALSE(Listed.contains(Twice));
    EXPECT_TRUE(Listed.contains(Others.first()));
    ASSERT_EQ(Data.ClaimsReturnedTwice().size(), 1);
    EXPECT_EQ(Data.ClaimsReturnedTwice().first().PatientID, 4706);
    EXPECT_EQ(Data.ClaimsReturnedTwice().first().PatientName, QStringLiteral("Claimant, Ünal"));
    EXPECT_EQ(Data.ClaimsReturnedTwice().first().Message,
              QStringLiteral("Claim returned twice - patient insurance is likely no correctly "
                             "configured: Patient ID 4706, Claim ID: %1")
                  .arg(Twice));

    // 47061 is the second of patient 4706's two periods, 4706 * 10 + 1. Removing it leaves a
    // single period covering the visit.
    Exec(QStringLiteral("DELETE FROM PatInsHi WHERE PatientID = 4706 AND "
                        "PatientInsuranceHistoryID = 47061"));
    // Reloading with the same object must also reset the list of doubled claims, or the old entry
    // would be reported again.
    Data.GetClaims();
    EXPECT_TRUE(ListedClaims(Data).contains(Twice)) << "with one period the claim is listed";
    EXPECT_TRUE(Data.ClaimsReturnedTwice().isEmpty());
}

TEST_F(ClaimData, ASentBatchRecordsTheHistoryTheStatusesAndTheFileThenTellsTheWindows) {
    // The insurer happens to share its number with the patient, but the two are keys of different
    // tables.
    Insurer(4710, 2, false, false);
    const QList<int> Claims = ClaimsOfOneVisit(4710, {4710, 4701}, 3);
    // The window has to exist before the batch is recorded in order to receive its message.
    TClaimStatesNoter Noter(nullptr);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("claims.837"));
    {
        // The inner block closes the file, so all its bytes are on disk when UpdateClaimStatus
        // stores it.
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("ISA*00*          *00*~GS*HC~ST*837*0001~");
    }
    const int Before = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));

    std::unique_ptr<TdatClaimData> Data = ClaimsOf(4710, 4710);
    ASSERT_EQ(Data->cdsClaims->RecordCount(), 2);
    QStringList Progress;
    // The count of 17 is not tied to the two claims in the list. It is passed through to the
    // history row and serves below to find this batch.
    Data->UpdateClaimStatus(File, QStringLiteral("E"), 2, 17,
                            [&](int Position, const QString &Message, bool &) {
                                Progress << QStringLiteral("%1 %2").arg(Position).arg(Message);
                            });

    // The position is a percentage of the claims handled: 1 of 2 gives 50 and 2 of 2 gives 100.
    EXPECT_EQ(Progress, (QStringList{"50 Updating status of claim 1 of 2",
                                     "100 Updating status of claim 2 of 2"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), Before + 1);
    // The columns are joined by spaces into one string. In SQL a NULL in any of them would make
    // the whole string NULL, so a missing value cannot pass unnoticed. The last part is 1 when the
    // stored date equals today's local date.
    const QStringList Batch =
        Rows(QStringLiteral("SELECT BillingHistoryID || ' ' || BillingHistoryType || ' ' || "
                            "BatchStatus || ' ' || EDICount || ' ' || ClaimProfileID || ' ' || "
                            "ObjManID || ' ' || (BillingHistoryDate = CAST(julianday('now', "
                            "'localtime', 'start of day') - 2415018.5 AS INTEGER)) FROM BillHist "
                            "WHERE EDICount = 17"));
    ASSERT_EQ(Batch.size(), 1);
    const QStringList Columns = Batch.first().split(u' ');
    // The size is asserted before the parts are read by index.
    ASSERT_EQ(Columns.size(), 7);
    EXPECT_EQ(Columns[0].size(), 32);
    EXPECT_EQ(Columns.mid(1, 4), (QStringList{"E", "P", "17", "2"}));
    EXPECT_EQ(Columns[5].size(), 32);
    EXPECT_EQ(Columns[6], QStringLiteral("1")) << "dated today";
    EXPECT_EQ(Statuses(Claims), QStringLiteral("SS"));
    // Two claims with three charge lines give six rows. The transaction in them is the visit's
    // 47100 and not the claim's own number, while the claim number tells the two sets apart.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientClaimID || ':' || TransactionID || ':' || "
                                  "SubTransactionID || ':' || PatientID FROM BillHDt WHERE "
                                  "BillingHistoryID = '%1' ORDER BY PatientClaimID, "
                                  "SubTransactionID")
                       .arg(Columns[0])),
              (QStringList{"47101:47100:471001:4710", "47101:47100:471002:4710",
                           "47101:47100:471003:4710", "47102:47100:471001:4710",
                           "47102:47100:471002:4710", "47102:47100:471003:4710"}))
        << "each charge line of the visit for each of its claims, against the visit transaction";
    EXPECT_EQ(StoredObject(Columns[5]), QByteArray("12 ISA*00*          *00*~GS*HC~ST*837*0001~"))
        << "the file as plain text";
    // Two claims changed, but one message with zero parameters is expected for the whole batch.
    EXPECT_EQ(Noter.Noted, QStringList{"46:0:0"});
}

TEST_F(ClaimData, AnEmptyListStillRecordsItsBatchWithoutDetailsOrFile) {
    // The query describes the row an empty paper run should leave: accepted at once and with an
    // empty object key, since no file name is passed. Counting before and after allows for such
    // rows already being there.
    const QString Paper = QStringLiteral("SELECT COUNT(*) FROM BillHist WHERE BillingHistoryType = "
                                         "'P' AND BatchStatus = 'A' AND ClaimProfileID = 1 AND "
                                         "ObjManID = ''");
    const int Batches = Count(Paper);
    const int Details = Count(QStringLiteral("SELECT COUNT(*) FROM BillHDt"));
    TdatClaimData Data;
    Data.UpdateClaimStatus(QString(), QStringLiteral("P"), 1, 0, nullptr);
    EXPECT_EQ(Count(Paper), Batches + 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHDt")), Details);
}

TEST_F(ClaimData, AClaimWhoseTransactionWentAwayIsSkippedWithoutAMessage) {
    const QList<int> Claims = ClaimsOfOneVisit(4717, {4701, 4705}, 2);
    std::unique_ptr<TdatClaimData> Data = ClaimsOf(4717, 4717);
    ASSERT_EQ(Data->cdsClaims->RecordCount(), 2);
    // The row goes after the list was loaded, so the list still names a claim that the database no
    // longer has a transaction for.
    Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID = %1").arg(Claims[0]));
    // AnsweredBoxes runs the call and returns the texts of the boxes it raised. The empty list
    // below therefore shows that the skip is silent.
    QStringList Boxes = AnsweredBoxes(
        [&] { Data->UpdateClaimStatus(QString(), QStringLiteral("P"), 1, 0, nullptr); });
    EXPECT_TRUE(Boxes.isEmpty());
    // The first claim stays ready and the second is sent, so one skipped claim does not stop the
    // batch.
    EXPECT_EQ(Statuses(Claims), QStringLiteral("RS"));
    // The visit has two charge lines, so the remaining claim appears twice. A single arg() fills
    // both places of %1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT group_concat(PatientClaimID) FROM BillHDt WHERE "
                                  "PatientID = 4717")),
              QStringList{QStringLiteral("%1,%1").arg(Claims[1])});
}

TEST_F(ClaimData, ABatchThatFailsOnItsThirdClaimLeavesNoRowStatusOrStoredFile) {
    const QList<int> Claims = ClaimsOfOneVisit(4711, {4705}) + ClaimsOfOneVisit(4712, {4705}) +
                              ClaimsOfOneVisit(4713, {4705});
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("claims.837"));
    {
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("ISA~");
    }
    // The two cases fail on different sides: one throws in the progress callback, the other lets
    // the server abort the status update by a trigger. The trigger case stands last because its
    // trigger remains in the database until the loop is over. Claim 47131 is that of patient 4713,
    // the third in the list.
    const struct {
        const char *Case;
        const char *Trigger;
        bool RaiseInProgress;
    } Cases[] = {
        {"the client fails while it reads the third claim", nullptr, true},
        {"the server refuses the third claim's status",
         "CREATE TRIGGER FailThirdClaim BEFORE UPDATE OF ClaimStatus ON PatClaim WHEN "
         "OLD.PatientClaimID = 47131 BEGIN SELECT RAISE(ABORT, 'injected failure'); END",
         false},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        if (Case.Trigger)
            Exec(QLatin1String(Case.Trigger));
        const int Batches = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
        const int Details = Count(QStringLiteral("SELECT COUNT(*) FROM BillHDt"));
        const int Objects = Count(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects"));
        // The list is loaded anew for each case. Finding three ready claims in the second pass
        // already shows that the first failure left their statuses alone.
        std::unique_ptr<TdatClaimData> Data = ClaimsOf(4711, 4713);
        ASSERT_EQ(Data->cdsClaims->RecordCount(), 3);
        // The callback receives the same texts as in the successful batch, so the prefix matches
        // "Updating status of claim 3 of 3", after two claims have been processed.
        const auto Fail = [&](int, const QString &Message, bool &) {
            if (Case.RaiseInProgress && Message.startsWith(u"Updating status of claim 3"))
                throw Exception(QStringLiteral("injected failure"));
        };
        try {
            Data->UpdateClaimStatus(File, QStringLiteral("E"), 2, 31, Fail);
            ADD_FAILURE() << "the batch was recorded";
        } catch (const Exception &E) {
            EXPECT_TRUE(E.Message().contains(u"injected failure")) << E.Message().toStdString();
        }
        // The counts cover whole tables, so a stray row would show whatever key it was given. The
        // statuses must be unchanged for the first two claims as well, which had been reached
        // before the failure.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), Batches);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHDt")), Details);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")), Objects)
            << "the stored file is taken out again";
        EXPECT_EQ(Statuses(Claims), QStringLiteral("RRR"));
    }
    // Left in place, the trigger would refuse any later status change of this claim.
    Exec(QStringLiteral("DROP TRIGGER FailThirdClaim"));
}

TEST_F(ClaimData, APrintRunIsRecordedOnlyWhenTheUserSaysAllFormsPrinted) {
    const QList<int> Claims = ClaimsOfOneVisit(4715, {4701});
    const int Batches = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    std::unique_ptr<TdatClaimData> Data = ClaimsOf(4715, 4715);
    ASSERT_EQ(Data->cdsClaims->RecordCount(), 1);

    // No: nothing changes. The box is grabbed as it asks.
    QStringList Boxes = AnsweredBoxes(
        [&] {
            // The box blocks the call that opens it, so the timer is set beforehand and fires
            // inside the box's own event loop, where the box is the active modal widget.
            QTimer::singleShot(0, [] {
                if (QWidget *Box = QApplication::activeModalWidget())
                    Box->grab().save(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/ConfirmInsuranceFormsPrinted.png"));
            });
            Data->UpdatePaperPrintCallback(3, 1, true);
        },
        {TAnswer::No});
    // The text shows where the first argument goes: it is the number of pages the user is asked to
    // compare with.
    EXPECT_EQ(Boxes, QStringList{"Did all insurance forms print correctly?\nNumber of expected "
                                 "pages: 3"});
    EXPECT_EQ(Statuses(Claims), QStringLiteral("R"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), Batches);

    // The same list is used again without reloading. Answering No left it usable, and now the
    // batch is recorded.
    Boxes = AnsweredBoxes([&] { Data->UpdatePaperPrintCallback(3, 1, true); }, {TAnswer::Yes});
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Statuses(Claims), QStringLiteral("S"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), Batches + 1);
    // The batch's key is not known here, so the row is found through a detail line that names the
    // claim.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist h WHERE BillingHistoryType = "
                                   "'P' AND BatchStatus = 'A' AND ObjManID = '' AND EXISTS "
                                   "(SELECT 1 FROM BillHDt d WHERE d.BillingHistoryID = "
                                   "h.BillingHistoryID AND d.PatientClaimID = %1)")
                        .arg(Claims.first())),
              1);

    // Without confirming, nothing is asked.
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = %1")
             .arg(Claims.first()));
    // A false last argument leaves out the question but not the recording: no box appears and the
    // claim is sent again.
    Boxes = AnsweredBoxes([&] { Data->UpdatePaperPrintCallback(3, 1, false); });
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(Statuses(Claims), QStringLiteral("S"));
}

TEST_F(ClaimData, TheQueueIsWrittenAsAcceptedBatchesInOneTransactionThenCleared) {
    const QList<int> Claims = ClaimsOfOneVisit(4716, {4701}, 2);
    TdatClaimData Data;
    // The key is made before anything is queued, because the detail rows have to name the batch
    // they belong to.
    const QString Batch = NewBillingHistoryID();
    Data.BillHistUpdateAdd(Batch, EncodeDate(2024, 5, 6), EncodeTime(14, 30, 0, 0),
                           QStringLiteral("P"), 1);
    Data.BillHistUpdateAddDetail(NewBillingHistoryID(), Batch, 4716, 47160, 471601, Claims[0]);
    // The claim number is left out here. It has to be stored as NULL, which IFNULL shows as "-" in
    // the check below; an empty string would not turn into the dash.
    Data.BillHistUpdateAddDetail(NewBillingHistoryID(), Batch, 4716, 47160, 471602);
    Data.BillHistUpdateAddClmSts(Claims[0], QStringLiteral("S"));
    Data.BillHistUpdateCommit();
    // The expected text reads as type P, status A, count 0, profile 1, an empty object key between
    // the brackets, and the date. Adding 2415018.5 turns the stored day count back into a Julian
    // day for date().
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillingHistoryType || BatchStatus || EDICount || "
                                  "ClaimProfileID || '[' || ObjManID || ']' || "
                                  "date(BillingHistoryDate + 2415018.5) FROM BillHist WHERE "
                                  "BillingHistoryID = '%1'")
                       .arg(Batch)),
              QStringList{"PA01[]2024-05-06"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT SubTransactionID || ':' || IFNULL(PatientClaimID, '-') "
                                  "FROM BillHDt WHERE BillingHistoryID = '%1' ORDER BY 1")
                       .arg(Batch)),
              (QStringList{"471601:47161", "471602:-"}));
    EXPECT_EQ(Statuses(Claims), QStringLiteral("S"));

    // Committed once: a second commit writes nothing more.
    Data.BillHistUpdateCommit();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHDt WHERE BillingHistoryID = '%1'")
                        .arg(Batch)),
              2);

    // A batch the database refuses (its key taken) stores none of the queue's rows.
    Data.BillHistUpdateAdd(Batch, Date(), Time(), QStringLiteral("P"));
    Data.BillHistUpdateAddClmSts(Claims[0], QStringLiteral("C"));
    EXPECT_THROW(Data.BillHistUpdateCommit(), Exception);
    EXPECT_EQ(Statuses(Claims), QStringLiteral("S"));
}

TEST(ClaimRunFile, ANameWithAFolderOrParentStepIsRefused) {
    EXPECT_EQ(ClaimRunFilePath(QStringLiteral("/tmp/run"), QStringLiteral("CLAIMS01.837")),
              QStringLiteral("/tmp/run/CLAIMS01.837"));
    // Spaces around the name are trimmed, and the non-ASCII letter is kept.
    EXPECT_EQ(ClaimRunFilePath(QStringLiteral("/tmp/run"), QStringLiteral(" Ärzte.txt ")),
              QStringLiteral("/tmp/run/Ärzte.txt"));
    // Two dots are refused anywhere in the name, even inside "a..b" where they are no parent step.
    // Backslashes and drive letters are refused too, though this folder is a Unix path.
    for (const char *Name : {"../CLAIMS.837", "sub/CLAIMS.837", "..", "C:\\out\\CLAIMS.837",
                             "/etc/CLAIMS.837", "a..b"}) {
        SCOPED_TRACE(Name);
        EXPECT_THROW(ClaimRunFilePath(QStringLiteral("/tmp/run"), QLatin1String(Name)), Exception);
    }
}
