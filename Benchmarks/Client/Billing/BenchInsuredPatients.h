#pragma once

// Insurance companies and patients each insured by one of them under one primary policy, for
// the billing benchmarks' fills: a patient's policy, insurance period and link take its ID.

#include "BenchSql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class TBenchInsuredPatients {
public:
    explicit TBenchInsuredPatients(QSqlDatabase &Db)
        : FCompany(Db)
        , FPatient(Db)
        , FPeriod(Db)
        , FPolicy(Db)
        , FLink(Db) {
        FCompany.prepare(
            "INSERT OR IGNORE INTO InsComp (InsuranceID, InsuranceName) VALUES (?, ?)");
        FPatient.prepare("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (?, ?, "
                         "'Bench')");
        FPeriod.prepare("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate) "
                        "VALUES (?, ?, ?)");
        FPolicy.prepare("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) VALUES "
                        "(?, ?, ?)");
        FLink.prepare("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                      "PatientInsuranceID, OrderID) VALUES (?, ?, ?, 1)");
    }

    void AddCompany(int InsuranceID, const QString &Name) {
        BenchSqlExec(FCompany, {InsuranceID, Name});
    }
    // The patient "FirstName Bench", insured by InsuranceID from the day Start on.
    void AddPatient(int PatientID, const QString &FirstName, double Start, int InsuranceID) {
        BenchSqlExec(FPatient, {PatientID, FirstName});
        BenchSqlExec(FPeriod, {PatientID, PatientID, Start});
        BenchSqlExec(FPolicy, {PatientID, PatientID, InsuranceID});
        BenchSqlExec(FLink, {PatientID, PatientID, PatientID});
    }

private:
    QSqlQuery FCompany, FPatient, FPeriod, FPolicy, FLink;
};
