#pragma once

// The practice of the claim benchmarks: Claims professional claims of five lines each, billed to
// one payer by one doctor, as the 837 writer reads them from KVLocalServer.

#include "BenchSession.h"

#include "uClaimData.h"

#include "DB/DBClient.h"

#include <QSqlDatabase>
#include <QString>

constexpr int LinesEach = 5;
constexpr int FirstPatient = 100000;

// One billing doctor and payer; patient p (from 100,000) insured by it under their own policy,
// with visit and transaction p of five lines p * 10 + 1 to p * 10 + 5 (procedures 99211 to
// 99215), each at the office itself.
inline void FillClaimBenchPractice(QSqlDatabase &Db, int Claims) {
    BenchSqlRun(Db, "INSERT INTO Office (OfficeID, OfficeName) SELECT 1, 'Bench' WHERE NOT "
                    "EXISTS (SELECT 1 FROM Office)");
    BenchSqlRun(Db, "UPDATE Office SET Street = '100 Main Street', Street2 = NULL, City = "
                    "'Springfield', State = 'IL', Zipcode = '62701-0400', PHYSICALSTREET = NULL");
    BenchSqlRun(Db, "INSERT INTO Locations (LOCATIONID, LOCATIONNAME, STREET, CITY, STATE, "
                    "ZIPCODE) VALUES (9001, 'Main Office', '100 Main Street', 'Springfield', "
                    "'IL', '627010400')");
    BenchSqlRun(Db, "INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, "
                    "NPINUMBER, TAXNUMBER, ISSOCIALSECURITY, TAXONOMYCODE) VALUES (9001, "
                    "'Nadia', 'J', 'Brennan', 'MD', '1588667638', '37-1234567', 'F', "
                    "'207Q00000X')");
    BenchSqlRun(Db, "INSERT INTO POSColl (POSCODECOLLECTIONID, POSCODECOLLECTIONNAME) VALUES "
                    "(9001, 'Bench')");
    BenchSqlRun(Db, "INSERT INTO POSCodes (POSCODEID, POSCODECOLLECTIONID, POSCODE, "
                    "POSCODENAME) VALUES (9011, 9001, '11', 'Office')");
    BenchSqlRun(Db, "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
                    "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES "
                    "(9001, 'Lakeside Health Plan', 'F', 9001, 2, 9001)");
    BenchSqlRun(Db, "INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID, STREET, CITY, STATE, "
                    "ZIPCODE) VALUES (9001, 9001, 'PO Box 4000', 'Peoria', 'IL', '616014000')");
    BenchSqlRun(Db, "INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) VALUES "
                    "(9001, 'BENCHGROUP', 'LHP01')");
    BenchSqlRun(Db, "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, "
                    "CodeType) VALUES (9001, 'J45.909', 'Asthma', '10')");
    for (int L = 1; L <= LinesEach; ++L)
        BenchSqlRun(Db,
                    "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) "
                    "VALUES (?, ?, 'Office visit')",
                    {9000 + L, QString::number(99210 + L)});
    const QString Numbers =
        QStringLiteral("WITH RECURSIVE n(p) AS (SELECT %1 UNION ALL SELECT p + 1 FROM n WHERE p "
                       "< %2) ")
            .arg(FirstPatient)
            .arg(FirstPatient + Claims - 1);
    const QString Lines =
        Numbers + QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < "
                                 "%1) ")
                      .arg(LinesEach);
    // 2025-02-28 and birthdays in the 1970s, as the server stores dates.
    const char *Visit = "45716";
    BenchSqlRun(Db, Numbers + "INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, "
                              "State, Zipcode) SELECT p, p, (p % 900 + 1) || ' Maple Street', "
                              "'Springfield', 'IL', '62704' || printf('%04d', p % 10000) FROM n");
    BenchSqlRun(Db, Numbers + "INSERT INTO Patients (PatientID, LastName, FirstName, Sex, "
                              "BirthDate, MailingAddressID) SELECT p, 'Bench' || char(65 + p % "
                              "26), 'Pat' || char(65 + p / 26 % 26), CASE p % 2 WHEN 0 THEN 'F' "
                              "ELSE 'M' END, 25000 + p % "
                              "3000, p FROM n");
    BenchSqlRun(Db, Numbers + "INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                              "ClaimIDNumber, AcceptAssignment) SELECT p, p, 9001, 'LHP' || p, "
                              "'T' FROM n");
    BenchSqlRun(Db, Numbers + "INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                              "StartDate) SELECT p, p, 43831 FROM n");
    BenchSqlRun(Db, Numbers + "INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                              "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                              "RelationshipToInsured) SELECT p, p, p, 1, 'S' FROM n");
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO Visits (VisitID, PatientID, "
                                             "VisitStartDate, VisitType, DiagnosisCodeID1) "
                                             "SELECT p, p, %1, 'M', 9001 FROM n")
                                  .arg(QLatin1String(Visit)));
    BenchSqlRun(Db, Numbers + QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                             "PatientID, TransactionDate, LinkedTransactionID, "
                                             "DetailID, TransactionAmount, DoctorID, LocationID, "
                                             "PostStatus) SELECT p, 'V', p, %1, 0, p, 0, 9001, "
                                             "9001, 'P' FROM n")
                                  .arg(QLatin1String(Visit)));
    BenchSqlRun(Db, Lines + QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, "
                                           "ProcedureCodeID, Quantity, StartDate, EndDate, "
                                           "Claim, UseDefaultPOS, Diagnosis1) SELECT p * 10 + k, "
                                           "p, 9000 + k, 1, %1, %1, 'T', 'F', 1 FROM n, l")
                                .arg(QLatin1String(Visit)));
    BenchSqlRun(Db, Lines + "INSERT INTO TreatPOS (TreatmentID, POSCodeCollectionID, POSCodeID) "
                            "SELECT p * 10 + k, 9001, 9011 FROM n, l");
    // Amounts in whole cents, some with none: 50.00 to 98.99.
    BenchSqlRun(Db, Lines + "INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, DetailID, SubTransactionAmount) SELECT p * 10 + k, "
                            "p, 'V', p * 10 + k, (5000 + (p * 7 + k * 13) % 4900) * 100 FROM n, l");
}

// The claim list as the selection leaves it: one row per claim, for the profile given.
inline void FillClaimBenchList(TdatClaimData &Data, int Claims, int ClaimProfileID) {
    TClientDataSet &C = *Data.cdsClaims;
    for (int p = FirstPatient; p < FirstPatient + Claims; ++p) {
        C.Append();
        const auto Set = [&](const char *Name, int Value) {
            C.FieldByName(QLatin1String(Name))->SetAsInteger(Value);
        };
        Set("TransactionID", p);
        Set("DoctorID", 9001);
        Set("PatientID", p);
        Set("LinkedTransactionID", p);
        Set("InsuranceOrderID", 1);
        Set("LocationID", 9001);
        Set("ProviderNumberTypeID", 2);
        Set("ClaimProfileID", ClaimProfileID);
        C.FieldByName(QStringLiteral("CorrectedClaim"))->SetAsBoolean(false);
        C.FieldByName(QStringLiteral("VoidedClaim"))->SetAsBoolean(false);
        C.Post();
    }
}
