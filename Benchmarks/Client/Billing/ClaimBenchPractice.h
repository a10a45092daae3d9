/*
 * Numbers a whole practice by one rule, so that no step has to read an ID back: patient p is also
 * address, insurance period, visit and transaction p, and line k of the claim is p * 10 + k. SQL
 * fills the tables by that rule, and FillClaimBenchList repeats it in memory to build the claim
 * list. RunClaimBenchWriter then runs the 837 writer over the list and returns the text, time and
 * messages, and ClaimBenchClean skips the run if there were messages. The database has to be
 * filled first, for at least as many claims as the list names.
 */
#pragma once

// The practice the 837 benchmarks write claims for, filled straight into KVLocalServer's new
// database: one billing doctor at its main office, the payer Lakeside Health Plan (payor ID
// LHP01 in the profile's group BENCHGROUP), procedures 99211 to 99215, and Count patients from
// First, each with visit and transaction p of Lines lines p * 10 + 1 to p * 10 + Lines at the
// office itself on 02/28/2025. Their policies and line charges are each benchmark's own.

#include "BenchSession.h"

#include "uANSIX12v5010.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <benchmark/benchmark.h>

#include <exception>
#include <optional>

// Prefixes that put an INSERT ... SELECT over the patients or lines just filled. They are returned
// so that a benchmark can add its own policies and charges for exactly the same IDs.
struct TClaimBenchRows {
    // "WITH RECURSIVE n(p) ..." over the patients and ", l(k) ..." over their lines.
    QString Numbers;
    // Begins with Numbers itself, so a statement takes one prefix or the other, not both. FROM n,
    // l has no join condition and gives every pair: 2 patients of 5 lines make 10 rows.
    QString Lines;
};

// The visit day as the server stores dates.
inline const char *ClaimBenchVisitDay = "45716";

inline TClaimBenchRows FillClaimBenchPractice(QSqlDatabase &Db, int First, int Count, int Lines) {
    BenchSqlRun(Db, "INSERT INTO Office (OfficeID, OfficeName) SELECT 1, 'Bench' WHERE NOT "
                    "EXISTS (SELECT 1 FROM Office)");
    // Has no WHERE, so the office gets this address whether it was there already or was added just
    // above.
    BenchSqlRun(Db, "UPDATE Office SET Street = '100 Main Street', Street2 = NULL, City = "
                    "'Springfield', State = 'IL', Zipcode = '62701-0400', PHYSICALSTREET = NULL");
    BenchSqlRun(Db, "INSERT INTO Locations (LOCATIONID, LOCATIONNAME, STREET, CITY, STATE, "
                    "ZIPCODE) VALUES (9001, 'Main Office', '100 Main Street', 'Springfield', "
                    "'IL', '627010400')");
    // JsonDump in ClaimFile837Bench.cpp repeats the doctor, office, payer and diagnosis values as
    // literals, the tax number there without its hyphen. Change both together, or the two outputs
    // no longer match.
    BenchSqlRun(Db, "INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, "
                    "NPINUMBER, TAXNUMBER, ISSOCIALSECURITY, TAXONOMYCODE) VALUES (9001, "
                    "'Nadia', 'J', 'Brennan', 'MD', '1588667638', '37-1234567', 'F', "
                    "'207Q00000X')");
    BenchSqlRun(Db, "INSERT INTO POSColl (POSCODECOLLECTIONID, POSCODECOLLECTIONNAME) VALUES "
                    "(9001, 'Bench')");
    BenchSqlRun(Db, "INSERT INTO POSCodes (POSCODEID, POSCODECOLLECTIONID, POSCODE, "
                    "POSCODENAME) VALUES (9011, 9001, '11', 'Office')");
    // CLAIMADDRESSID points to the InsAddr row inserted next, EMCPOSCODECOLLECTIONID to the
    // POSColl row above. The claim list carries the same 2 as its ProviderNumberTypeID.
    BenchSqlRun(Db, "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
                    "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES "
                    "(9001, 'Lakeside Health Plan', 'F', 9001, 2, 9001)");
    BenchSqlRun(Db, "INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID, STREET, CITY, STATE, "
                    "ZIPCODE) VALUES (9001, 9001, 'PO Box 4000', 'Peoria', 'IL', '616014000')");
    BenchSqlRun(Db, "INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) VALUES "
                    "(9001, 'BENCHGROUP', 'LHP01')");
    BenchSqlRun(Db, "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, "
                    "CodeType) VALUES (9001, 'J45.909', 'Asthma', '10')");
    // IDs and codes count up together: L = 3 gives ID 9003 and code 99213. The treatment lines
    // below refer to 9000 + k, so each k up to Lines needs its row here.
    for (int L = 1; L <= Lines; ++L)
        BenchSqlRun(Db,
                    "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) "
                    "VALUES (?, ?, 'Office visit')",
                    {9000 + L, QString::number(99210 + L)});
    TClaimBenchRows Rows;
    // The recursion adds p + 1 while p is below the limit, so the limit is the last patient
    // itself: First 100000 and Count 3 stop at 100002.
    Rows.Numbers = QStringLiteral("WITH RECURSIVE n(p) AS (SELECT %1 UNION ALL SELECT p + 1 FROM "
                                  "n WHERE p < %2) ")
                       .arg(First)
                       .arg(First + Count - 1);
    // The leading comma continues the WITH clause of Numbers. arg applies to the new literal
    // alone, as Numbers has its values already.
    Rows.Lines = Rows.Numbers + QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM "
                                               "l WHERE k < %1) ")
                                    .arg(Lines);
    const QString Visit = QLatin1String(ClaimBenchVisitDay);
    // Birthdays in the 1970s.
    BenchSqlRun(Db, Rows.Numbers + "INSERT INTO PatAddr (PatientAddressID, PatientID, Street, "
                                   "City, State, Zipcode) SELECT p, p, (p % 900 + 1) || ' Maple "
                                   "Street', 'Springfield', 'IL', '62704' || printf('%04d', p % "
                                   "10000) FROM n");
    // For p = 100000, p % 26 is 4 and gives BenchE, p / 26 % 26 is 24 and gives PatY, the even ID
    // gives F, and the birth date is 25000 + 1000 = 26000, or 03/08/1971. The names repeat after
    // 676 patients, so they do not identify one.
    BenchSqlRun(Db, Rows.Numbers + "INSERT INTO Patients (PatientID, LastName, FirstName, Sex, "
                                   "BirthDate, MailingAddressID) SELECT p, 'Bench' || char(65 + "
                                   "p % 26), 'Pat' || char(65 + p / 26 % 26), CASE p % 2 WHEN 0 "
                                   "THEN 'F' ELSE 'M' END, 25000 + p % 3000, p FROM n");
    BenchSqlRun(Db, Rows.Numbers + "INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                                   "StartDate) SELECT p, p, 43831 FROM n");
    BenchSqlRun(Db, Rows.Numbers + QStringLiteral("INSERT INTO Visits (VisitID, PatientID, "
                                                  "VisitStartDate, VisitType, DiagnosisCodeID1) "
                                                  "SELECT p, p, %1, 'M', 9001 FROM n")
                                       .arg(Visit));
    // DetailID p is the visit's ID. The amount stays 0 here; the charges are SubTrans rows, one
    // for each line, which the caller adds.
    BenchSqlRun(Db, Rows.Numbers +
                        QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                       "PatientID, TransactionDate, LinkedTransactionID, "
                                       "DetailID, TransactionAmount, DoctorID, LocationID, "
                                       "PostStatus) SELECT p, 'V', p, %1, 0, p, 0, 9001, 9001, "
                                       "'P' FROM n")
                            .arg(Visit));
    // arg replaces every %1, so StartDate and EndDate both take the visit day. With UseDefaultPOS
    // 'F', each line has its own TreatPOS row, inserted next under the same p * 10 + k.
    BenchSqlRun(Db, Rows.Lines + QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, "
                                                "ProcedureCodeID, Quantity, StartDate, EndDate, "
                                                "Claim, UseDefaultPOS, Diagnosis1) SELECT p * 10 "
                                                "+ k, p, 9000 + k, 1, %1, %1, 'T', 'F', 1 FROM n, "
                                                "l")
                                     .arg(Visit));
    BenchSqlRun(Db, Rows.Lines + "INSERT INTO TreatPOS (TreatmentID, POSCodeCollectionID, "
                                 "POSCodeID) SELECT p * 10 + k, 9001, 9011 FROM n, l");
    return Rows;
}

// The primary practice of the 837 and transmission benchmarks: Claims patients from 100,000 of
// five lines, each insured by Lakeside under their own policy, the lines charged 50.00 to 98.99
// in whole cents, some with none.
constexpr int ClaimBenchFirstPatient = 100000;
constexpr int ClaimBenchLinesEach = 5;

// Lets the four-argument overload fill the practice, then uses the prefixes it returns for the
// policies, links and charges.
inline void FillClaimBenchPractice(QSqlDatabase &Db, int Claims) {
    const TClaimBenchRows Rows =
        FillClaimBenchPractice(Db, ClaimBenchFirstPatient, Claims, ClaimBenchLinesEach);
    BenchSqlRun(Db, Rows.Numbers + "INSERT INTO PatIns (PatientInsuranceID, PatientID, "
                                   "InsuranceID, ClaimIDNumber, AcceptAssignment) SELECT p, p, "
                                   "9001, 'LHP' || p, 'T' FROM n");
    BenchSqlRun(Db, Rows.Numbers + "INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                                   "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                                   "RelationshipToInsured) SELECT p, p, p, 1, 'S' FROM n");
    BenchSqlRun(Db, Rows.Lines + "INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                 "TransactionType, DetailID, SubTransactionAmount) SELECT p * 10 "
                                 "+ k, p, 'V', p * 10 + k, (5000 + (p * 7 + k * 13) % 4900) * 100 "
                                 "FROM n, l");
}

// The claim list as the selection leaves it: one row per claim of that practice, for the
// profile and insurance order given.
inline void FillClaimBenchList(TdatClaimData &Data, int Claims, int ClaimProfileID,
                               int InsuranceOrderID = 1) {
    TClientDataSet &C = *Data.cdsClaims;
    for (int p = ClaimBenchFirstPatient; p < ClaimBenchFirstPatient + Claims; ++p) {
        C.Append();
        const auto Set = [&](const char *Name, int Value) {
            C.FieldByName(QLatin1String(Name))->SetAsInteger(Value);
        };
        Set("TransactionID", p);
        Set("DoctorID", 9001);
        Set("PatientID", p);
        Set("LinkedTransactionID", p);
        // Corresponds to PatInsLi.OrderID. The practice above links order 1 only; a list for order
        // 2 needs a database filled with a second policy.
        Set("InsuranceOrderID", InsuranceOrderID);
        Set("LocationID", 9001);
        Set("ProviderNumberTypeID", 2);
        Set("ClaimProfileID", ClaimProfileID);
        C.FieldByName(QStringLiteral("CorrectedClaim"))->SetAsBoolean(false);
        C.FieldByName(QStringLiteral("VoidedClaim"))->SetAsBoolean(false);
        C.Post();
    }
}

// The writer's messages: how many, and the first.
class TClaimBenchMsgs : public TZOLTInterfacedObject, public IEDIMsgs {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIMsgs)
public:
    void AddMsg(int MsgID, TEDIMsgType, const QString &Msg, TStringList *) override {
        // A kept message starts with its number and so is not empty, which makes this test true
        // for the first message only. The count takes messages of every type.
        if (First.isEmpty())
            First = QString::number(MsgID) + u' ' + Msg;
        ++Count;
    }
    int Count = 0;
    QString First;
};

struct TClaimBenchRun {
    QByteArray Text;
    // Time of the last iteration alone, assigned and not summed, so it belongs to one writing of
    // the file.
    double Seconds = 0;
    int Msgs = 0;
    QString FirstMsg;
};

// The 837 writer over Data with Params, each iteration timed; the file it wrote at Path, or
// nothing once the run is skipped because no file was written.
inline std::optional<TClaimBenchRun> RunClaimBenchWriter(benchmark::State &State,
                                                         const TStringList &Params,
                                                         TdatClaimData &Data, const QString &Path) {
    QString Failure;
    TClaimBenchMsgs *Msgs = NewInterfaced<TClaimBenchMsgs>();
    // Holds a reference for the whole function, so that Msgs can still be read after the writers
    // of the loop are gone.
    TInterfacePtr<IEDIMsgs> Keep(Msgs);
    TClaimBenchRun Run;
    for (auto _ : State) {
        // A new writer for each iteration, made before the clock starts, so Seconds covers
        // PrepareClaimFile alone.
        TInterfacePtr<TIANSI8375010> Writer(NewInterfaced<TIANSI8375010>());
        Writer->ShowFailure = [&Failure](const QString &Text) { Failure = Text; };
        TStringList Ret;
        QElapsedTimer Clock;
        Clock.start();
        try {
            Writer->PrepareClaimFile(Params, Ret, &Data, {}, Msgs);
        } catch (const std::exception &E) {
            // Appended, so that a text already given to ShowFailure is kept in front of the
            // exception's. The loop goes on, and the failure is dealt with after it.
            Failure += QString::fromUtf8(E.what());
        }
        Run.Seconds = double(Clock.nsecsElapsed()) / 1e9;
    }
    QFile File(Path);
    // A reported failure rejects the run even if a file can be opened. Reading the file comes
    // after the loop and is not timed.
    if (!Failure.isEmpty() || !File.open(QIODevice::ReadOnly)) {
        State.SkipWithError(("the file was not written: " + Failure).toStdString().c_str());
        return std::nullopt;
    }
    Run.Text = File.readAll();
    Run.Msgs = Msgs->Count;
    Run.FirstMsg = Msgs->First;
    return Run;
}

// Skips the run when the writer reported anything: the benchmark's claims are all clean.
inline bool ClaimBenchClean(benchmark::State &State, const TClaimBenchRun &Run) {
    if (Run.Msgs == 0)
        return true;
    State.SkipWithError(("the claims are not clean: " + Run.FirstMsg).toStdString().c_str());
    return false;
}
