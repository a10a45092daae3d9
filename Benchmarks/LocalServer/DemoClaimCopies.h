#pragma once

// Copies of the demo practice's claims for the paper form benchmarks.

#include "BenchSql.h"

#include <QSqlDatabase>
#include <QString>

// The claim row, the visit's and the claim's transactions and their lines, every ID moved by
// Off. The demo numbers a visit, its transaction and its claim row alike (Visit); Claim is the
// claim's transaction. The visit and its lines are the caller's to copy.
inline void CopyDemoClaimTransactions(QSqlDatabase &Db, int Visit, int Claim, int Off) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID) "
                                   "VALUES (%1, 1)")
                        .arg(Visit + Off));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                   "TransactionDate, LinkedTransactionID, DetailID, "
                                   "TransactionAmount, DoctorID, LocationID, PostStatus) SELECT "
                                   "TransactionID + %1, TransactionType, PatientID, "
                                   "TransactionDate, CASE WHEN LinkedTransactionID > 0 THEN "
                                   "LinkedTransactionID + %1 ELSE 0 END, DetailID + %1, "
                                   "TransactionAmount, DoctorID, LocationID, PostStatus FROM Trans "
                                   "WHERE TransactionID IN (%2, %3)")
                        .arg(Off)
                        .arg(Visit)
                        .arg(Claim));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                   "TransactionType, DetailID, LinkedSubTransactionID, "
                                   "SubTransactionAmount) SELECT SubTransactionID + %1, "
                                   "TransactionID + %1, TransactionType, CASE WHEN DetailID > 0 "
                                   "THEN DetailID + %1 ELSE 0 END, CASE WHEN "
                                   "LinkedSubTransactionID > 0 THEN LinkedSubTransactionID + %1 "
                                   "ELSE 0 END, SubTransactionAmount FROM SubTrans WHERE "
                                   "TransactionID IN (%2, %3)")
                        .arg(Off)
                        .arg(Visit)
                        .arg(Claim));
}
