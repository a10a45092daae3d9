// A KVLocalServer for a whole suite, the client's session on it as the administrator, and the
// accounting rows a test needs written straight into the server's database file.

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCore_Intf.h"
#include "uLegacyData.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <stdexcept>

// Gives a suite one server, one logged-in client session and one direct SQLite connection to the
// server's database file, all created once and kept in static members. Before each test the
// accounting tables are emptied, and the test then adds its own rows through the helpers. Those
// helpers do not open or commit a transaction themselves: a caller groups them between Begin and
// Commit, and without that SQLite commits each statement alone. Amounts are stored as the raw
// integer of a Currency and dates as the double of a TDateTime, and balances are read back the
// same way.
inline Currency Money(const char *Text) {
    return Currency::FromString(QLatin1String(Text));
}

// The static members belong to this base class, so each suite derived from it shares them.
// SetUpTestSuite creates the objects behind the raw pointers and TearDownTestSuite deletes them.
class AccountingBalancesSuite : public ::testing::Test {
public:
    static inline LocalServerFixture *Server = nullptr;
    // Only the server's key counter, which the claim transactions need.
    static inline TServerKeyGlobals<> *Globals = nullptr;
    // Only the connection's name is kept. Qt complains when a connection is removed while a
    // QSqlDatabase copy of it is still alive, so Db() fetches a short-lived one each time.
    static inline QString Connection;

protected:
    static void SetUpTestSuite() {
        // Set before the server is created, so that local time in this process is UTC wherever the
        // tests run. tzset makes the C library read the variable again.
        qputenv("TZ", "UTC");
        tzset();
        Server = new LocalServerFixture;
        Globals = new TServerKeyGlobals<>;
        Globals->Message = Server->CreateMessage();
        Globals->Channel = Server->CreateChannel();
        if (!LocalServerLogin::LogInAsAdministrator(
                *CoLoginSvc::Create(Globals->Message, Globals->Channel), *Server))
            throw std::runtime_error("no login");
        ZOLTServiceList()->SetCurrent(Globals->Message, Globals->Channel);
        SetZOLTGlobals(Globals);
        // A unique name keeps this connection from replacing one of the same name, which
        // addDatabase would do.
        Connection = QUuid::createUuid().toString();
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(Server->DatabaseFile());
        // SQLite lets one connection write at a time. With the timeout a statement waits up to ten
        // seconds for the server's lock instead of failing at once.
        Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!Db.open())
            throw std::runtime_error("no database");
    }
    // Undoes the setup from the outside in: the global references to Globals and its channel are
    // cleared before Globals is deleted, and the server goes last. The pointers are nulled so the
    // next suite does not find stale ones.
    static void TearDownTestSuite() {
        QSqlDatabase::removeDatabase(Connection);
        SetZOLTGlobals(nullptr);
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
        delete Globals;
        Globals = nullptr;
        delete Server;
        Server = nullptr;
    }

    void SetUp() override {
        // A write transaction left open on the client session would hold the lock that the deletes
        // below need.
        LegacyDataSvcClient().Rollback();
        Begin();
        // Table names cannot be bound as parameters, so they are put into the text from this fixed
        // list. A test that fills another table has to clear it itself.
        for (const char *Table : {"Balance", "TranPaid", "SubTPaid", "SubTrans", "Trans",
                                  "Payments", "Visits", "Treatmnt", "PatClaim", "Adjstmnt",
                                  "WriteOff", "PatInsLi", "PatInsHi", "PatIns", "Patients"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
        // A trigger is stored in the database file and would outlast the test that made it. IF
        // EXISTS covers tests that made none.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TestRefuse"));
        Commit();
    }
    void TearDown() override { LegacyDataSvcClient().Rollback(); }

    static QSqlDatabase Db() { return QSqlDatabase::database(Connection); }
    static void Begin() { Db().transaction(); }
    static void Commit() { Db().commit(); }

    // Binds the parameters to the question marks in order. A failed prepare or exec throws with
    // the database's message, so a broken statement ends the test where it happens. The returned
    // query stands before its first row, so next() comes before any value.
    static QSqlQuery Exec(const QString &Sql, const QVariantList &Params = {}) {
        QSqlQuery Query(Db());
        if (!Query.prepare(Sql))
            throw std::runtime_error(Query.lastError().text().toStdString());
        for (const QVariant &Value : Params)
            Query.addBindValue(Value);
        if (!Query.exec())
            throw std::runtime_error(
                (Sql + QStringLiteral(": ") + Query.lastError().text()).toStdString());
        return Query;
    }
    // Money and dates as the server stores them.
    static qint64 Raw(Currency Value) { return Value.Raw(); }
    static double Day(TDateTime Value) { return Value.Value(); }

    // Responsible 0: the patient is his own.
    static void AddPatient(int ID, int Responsible, const QString &Last = QStringLiteral("Doe"),
                           const QString &First = QStringLiteral("Pat")) {
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                            "ResponsiblePatientID) VALUES (?, ?, ?, ?)"),
             {ID, First, Last, Responsible});
    }
    // A charge ('V' or 'B') with its owed totals as stored.
    static void AddCharge(int ID, int Patient, const QString &Type, TDateTime When, Currency Amount,
                          Currency P, Currency I, Currency E,
                          const QString &PostStatus = QStringLiteral("P"), int DoctorID = 0) {
        // DetailID repeats the transaction's ID, but no visit row or line is written; AddLine adds
        // lines.
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, TransactionAmount, PostStatus, DetailID, DoctorID) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {ID, Type, Patient, Day(When), Raw(Amount), PostStatus, ID, DoctorID});
        // The three owed parts are stored as given and not compared with the amount, so the caller
        // must pick figures that fit together.
        Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, "
                            "EmployerOwes) VALUES (?, ?, ?, ?)"),
             {ID, Raw(P), Raw(I), Raw(E)});
    }
    // A line of a visit with its owed amounts.
    static void AddLine(int ID, int Transaction, TDateTime When, Currency Amount, Currency P,
                        Currency I, Currency E, TDateTime AgingDate) {
        // The type is fixed to 'V', so lines made here belong to visits.
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, SubTransactionAmount, SubTransactionDate) VALUES "
                            "(?, ?, 'V', ?, ?)"),
             {ID, Transaction, Raw(Amount), Day(When)});
        Exec(QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                            "EmployerOwes, AgingDate) VALUES (?, ?, ?, ?, ?)"),
             {ID, Raw(P), Raw(I), Raw(E), Day(AgingDate)});
    }
    // A payment of the patient's own (PaymentType 'S') or insurance's ('I'), linked to a
    // charge or (Linked 0) unapplied.
    static void AddPayment(int ID, int Patient, TDateTime When, Currency Amount, int Linked,
                           const QString &PaymentType = QStringLiteral("S")) {
        // The two tables carry opposite signs: an Amount of -5 is stored as 5 in Payments and as
        // -5 in Trans.
        Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                            "PaymentAmount) VALUES (?, ?, ?, ?)"),
             {ID, Day(When), PaymentType, Raw(-Amount)});
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID) "
                            "VALUES (?, 'P', ?, ?, ?, ?, ?)"),
             {ID, Patient, Day(When), Raw(Amount), Linked, ID});
    }

    // Found tells a missing row from one whose balances are zero. The dates stay QVariant so that
    // NULL can be told from a stored number.
    struct TStoredBalance {
        bool Found = false;
        Currency Balance, BalanceIns, EmployerBalance;
        QVariant LastVisitDate, LastPatientPaymentDate;
    };
    static TStoredBalance Stored(int Patient, const QString &Type) {
        QSqlQuery Query = Exec(QStringLiteral("SELECT Balance, BalanceIns, EmployerBalance, "
                                              "LastVisitDate, LastPatientPaymentDate FROM Balance "
                                              "WHERE PatientID = ? AND BalanceType = ?"),
                               {Patient, Type});
        TStoredBalance Row;
        if (!Query.next())
            return Row;
        Row.Found = true;
        // The column numbers follow the order of the SELECT above and must change with it.
        Row.Balance = Currency::FromRaw(Query.value(0).toLongLong());
        Row.BalanceIns = Currency::FromRaw(Query.value(1).toLongLong());
        Row.EmployerBalance = Currency::FromRaw(Query.value(2).toLongLong());
        Row.LastVisitDate = Query.value(3);
        Row.LastPatientPaymentDate = Query.value(4);
        return Row;
    }
};
