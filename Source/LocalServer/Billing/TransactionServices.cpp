/*
 * Locks transactions, searches payments and keeps locked rows from being changed by SQL.
 * TTransactionService sets and clears the TransactionLocked flag in Trans and records the day up
 * to which all was locked. PrepareLockedTransactionSql enforces the flag with SQLite triggers on
 * Trans and the tables that hang off it; they ask the executor at each write whether the session
 * may edit locked rows. The triggers are TEMP, so they act only on the connection that created
 * them. One of them aborts every change of the flag, so the service's own updates need a
 * connection without it.
 */
#include "TransactionServices.h"

#include "DADataTableService.h"
#include "GroupPermissions.h"
#include "LibraryServices.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SearchBounds.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Each of these three permissions is asked for with ViewBit: the first to lock and unlock, the
// second to search payments, the third to change rows that are locked.
const QString LockPermission = QStringLiteral("LOCKTRANSACTIONS");
const QString TransactionsPermission = QStringLiteral("Transactions");
const QString EditLockedPermission = QStringLiteral("EDITLOCKEDTRANS");
// As the lock window and the editors ask both rights.
constexpr int ViewBit = 1;

// The payment manager's rows: every bound an argument. A patient-side type is listed when its
// flag is set; an insurance payment when "Insurance" and the flag of its InsurancePaymentType
// are (an empty one is a check); employer payments, which no criterion names, always.
TDAServerTable PaymentManagerTable() {
    using T = TDADataType;
    TDAServerTable table;
    table.Name = QStringLiteral("PaymentManager");
    // ShowAll = 1 makes the whole condition true, the user filter included. Otherwise each Has
    // flag at 0 switches its bound off. Amount bounds are strict, so "greater than 50" leaves out
    // exactly 50. Number matches from the start: "12" finds "1234" but not "512". A UserID of 0 or
    // less means any user; a positive one needs a 'P' row of that user in Trans.
    table.Source = QStringLiteral(
        "SELECT PaymentID AS PAYMENTID, PaymentDate AS PAYMENTDATE, PaymentType AS PAYMENTTYPE, "
        "PaymentAmount AS PAYMENTAMOUNT, UnappliedAmount AS UNAPPLIEDAMOUNT FROM Payments WHERE "
        ":ShowAll = 1 OR ((:HasStart = 0 OR PaymentDate >= :StartDay) AND (:HasEnd = 0 OR "
        "PaymentDate < :EndDay) AND (:Number = '' OR substr(COALESCE(PaymentNumber, ''), 1, "
        "length(:Number)) = :Number) AND (:HasAmountGreater = 0 OR PaymentAmount > "
        ":AmountGreater) AND (:HasAmountLess = 0 OR PaymentAmount < :AmountLess) AND "
        "(:HasUnappliedGreater = 0 OR UnappliedAmount > :UnappliedGreater) AND "
        "(:HasUnappliedLess = 0 OR UnappliedAmount < :UnappliedLess) AND ((PaymentType = 'S' "
        "AND :Cash = 1) OR (PaymentType = 'H' AND :Check = 1) OR (PaymentType = 'C' AND :Card = "
        "1) OR PaymentType = 'E' OR (PaymentType = 'I' AND :Insurance = 1 AND ((:InsuranceCheck "
        "= 1 AND COALESCE(InsurancePaymentType, '') IN ('', 'H')) OR (:InsuranceEFT = 1 AND "
        "InsurancePaymentType = 'E') OR (:InsuranceCard = 1 AND InsurancePaymentType = 'C')))) "
        "AND (:UserID <= 0 OR EXISTS (SELECT 1 FROM Trans WHERE Trans.TransactionType = 'P' AND "
        "Trans.DetailID = Payments.PaymentID AND Trans.UserID = :UserID))) ORDER BY PaymentDate "
        "DESC, PaymentID DESC");
    table.KeyFields = {QStringLiteral("PAYMENTID")};
    table.Fields = {ReadOnlyField("PAYMENTID", T::datInteger),
                    ReadOnlyField("PAYMENTDATE", T::datDateTime),
                    ReadOnlyField("PAYMENTTYPE", T::datString, 1),
                    ReadOnlyField("PAYMENTAMOUNT", T::datCurrency),
                    ReadOnlyField("UNAPPLIEDAMOUNT", T::datCurrency)};
    return table;
}

// An amount bound as typed: empty for none, else a decimal number, refused by its row's name.
void AddAmountBound(TSearchParams &params, const char *name, const QString &typed,
                    const char *rowName) {
    // Text of spaces only counts as no bound.
    const QString text = typed.trimmed();
    Currency amount;
    if (!text.isEmpty() && !Currency::TryFromString(text, amount)) {
        const QString message =
            QStringLiteral("%1 is not an amount: \"%2\".").arg(QLatin1String(rowName), text);
        throw EZOLTInvalidSearchCriteria(message, message);
    }
    // Both parameters are added even without a bound, because the query names both. " 25.50 " for
    // AmountGreater gives HasAmountGreater = 1 and AmountGreater = 25.50; an empty text gives a
    // flag of 0, and the amount is then ignored.
    params.emplace_back(QStringLiteral("Has") + QLatin1String(name),
                        Variant(text.isEmpty() ? 0 : 1));
    // Compared with a money column, the value goes as an amount.
    params.emplace_back(QLatin1String(name), Variant(amount));
}

// Supplies the values for the placeholders in PaymentManagerTable, so a name changed in one must
// change in the other.
TSearchParams PaymentManagerParams(const TPaymentManagerSearch &s) {
    const auto flag = [](bool on) { return Variant(on ? 1 : 0); };
    TSearchParams params{{QStringLiteral("ShowAll"), flag(s.ShowAll())},
                         {QStringLiteral("Number"), Variant(s.PaymentNumber().trimmed())},
                         {QStringLiteral("Cash"), flag(s.IncludeCash())},
                         {QStringLiteral("Check"), flag(s.IncludeCheck())},
                         {QStringLiteral("Card"), flag(s.IncludeCreditCard())},
                         {QStringLiteral("Insurance"), flag(s.IncludeInsurance())},
                         {QStringLiteral("InsuranceEFT"), flag(s.IncludeInsuranceEFT())},
                         {QStringLiteral("InsuranceCheck"), flag(s.IncludeInsuranceCheck())},
                         {QStringLiteral("InsuranceCard"), flag(s.IncludeInsuranceCreditCard())},
                         {QStringLiteral("UserID"), Variant(s.UserID())}};
    // With ShowAll the query ignores the bounds, so the typed amounts are dropped here. Otherwise
    // a leftover "abc" would refuse a search that never uses it.
    const bool all = s.ShowAll();
    AddAmountBound(params, "AmountGreater", all ? QString() : s.PaymentAmountGreater(),
                   "Payment Amount Greater Than");
    AddAmountBound(params, "AmountLess", all ? QString() : s.PaymentAmountLess(),
                   "Payment Amount Less Than");
    AddAmountBound(params, "UnappliedGreater", all ? QString() : s.UnappliedAmountGreater(),
                   "Unapplied Amount Greater Than");
    AddAmountBound(params, "UnappliedLess", all ? QString() : s.UnappliedAmountLess(),
                   "Unapplied Amount Less Than");
    // The query compares StartDay with >= and EndDay with <, so an end day is wholly included only
    // when EndDay holds the midnight after it.
    AddDayBound(params, "HasStart", "StartDay", s.StartDate(), 0);
    AddDayBound(params, "HasEnd", "EndDay", s.EndDate(), 1);
    return params;
}

class TTransactionService final : public TRecordKindService<TTransactionSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Locks rows in bulk and moves the recorded day in the same transaction. A ThroughDate of
    // 45000.75 becomes day 45000, and the update takes dates below 45001, so the whole day is
    // covered.
    void LockTransactionsThrough(TDateTime ThroughDate) override {
        RequireLockRight();
        // Every moment of the day counts, whatever time the caller's date carries.
        const double day = std::floor(ThroughDate.Value());
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // The rows the editors write; claim transactions are their charge's, kept by the
        // recalculation. Only posted rows lock: an estimate is on no daysheet and becomes a
        // visit later.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE Trans SET TransactionLocked = 'T' WHERE "
                                   "TransactionLocked = 'F' AND TransactionDate < ? AND "
                                   "PostStatus = 'P' AND TransactionType IN ('V', 'P', 'A', 'W', "
                                   "'B')"),
                    {day + 1});
        // Has to be read before the delete below, which removes the only record of the earlier
        // day.
        const std::unique_ptr<TZOLTDateNullable> before = GetLockedThroughDate();
        LocalSqlRun(db, QStringLiteral("DELETE FROM TransLockedThrough WHERE LockID = 1"));
        // The recorded day never moves back: with 45000 stored, a call for 44990 keeps 45000. User
        // and time are those of the latest call even then.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO TransLockedThrough (LockID, LockedThroughDate, "
                                   "UserID, LockedAt) VALUES (1, ?, ?, ?)"),
                    {before->IsNull() ? day : std::max(day, before->Value().Value()),
                     SessionUserID(), Now().Value()});
        transaction.Commit();
    }

    // The result is never a null pointer; "nothing locked yet" is told through IsNull.
    // LockTransactionsThrough relies on this when it reads the earlier day.
    std::unique_ptr<TZOLTDateNullable> GetLockedThroughDate() override {
        auto result = std::make_unique<TZOLTDateNullable>();
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT LockedThroughDate FROM TransLockedThrough WHERE LockID = 1"));
        // A missing row and a NULL date count the same.
        const bool found = row.next() && !row.value(0).isNull();
        result->SetIsNull(!found);
        if (found)
            result->SetValue(TDateTime(row.value(0).toDouble()));
        return result;
    }

    // Both directions need the same right and fail alike on an unknown ID.
    void LockTransactionByID(qint32 ID) override { SetLocked(ID, true); }
    void UnlockTransactionByID(qint32 ID) override { SetLocked(ID, false); }

    // An unknown ID raises instead of answering false, so false means that the row exists and its
    // flag is not "T". No permission is asked here.
    bool IsTransactionLocked(qint32 TransactionID) override {
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT TransactionLocked FROM Trans WHERE TransactionID = ?"),
            {TransactionID});
        if (!row.next())
            throw EROException(
                QStringLiteral("The transaction %1 does not exist.").arg(TransactionID));
        return row.value(0).toString() == u"T";
    }

    // A null Search is allowed and stands for a search object with its default values.
    std::unique_ptr<TROBinaryMemoryStream> PaymentManager(TPaymentManagerSearch *Search) override {
        if (!GroupPermissions::SessionHolds(Server(), Session(), TransactionsPermission, ViewBit))
            throw EZOLTPermissionDenied(
                QStringLiteral("You do not have permission to view transactions."));
        const TPaymentManagerSearch empty;
        // The name must match the one set in PaymentManagerTable, which RegisterTransactionSvc
        // hands to the library.
        return ReadTable(QStringLiteral("PaymentManager"),
                         PaymentManagerParams(Search ? *Search : empty));
    }

private:
    // Called first by each method that changes a lock, before a transaction is opened. A refusal
    // is logged with the user's name, or "-" when the session yields none, and then raised.
    void RequireLockRight() const {
        if (GroupPermissions::SessionHolds(Server(), Session(), LockPermission, ViewBit))
            return;
        const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
        Server().Log(QStringLiteral("transaction lock refused for user %1: no \"%2\"")
                         .arg(user ? user->UserName : QStringLiteral("-"), LockPermission));
        throw EZOLTPermissionDenied(
            QStringLiteral("You do not have permission to do this task. Locking and unlocking "
                           "transactions needs the permission \"Lock Transactions\"."));
    }

    // Works on the one row whatever its type, date or post status, unlike the bulk lock. The
    // recorded locked-through day stays as it is, so a row unlocked here can lie before that day.
    void SetLocked(qint32 ID, bool locked) {
        RequireLockRight();
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery updated =
            LocalSqlRun(db,
                        QStringLiteral("UPDATE Trans SET TransactionLocked = ? WHERE "
                                       "TransactionID = ?"),
                        {locked ? QStringLiteral("T") : QStringLiteral("F"), ID});
        // SQLite counts the rows matched, not those whose value differs, so locking a locked row
        // again still gives 1 and succeeds. With 0 no such row exists, and the exception leaves
        // before the commit.
        if (updated.numRowsAffected() != 1)
            throw EROException(QStringLiteral("The transaction %1 does not exist.").arg(ID));
        // The query object lives on to the end of the method, so its statement is ended by hand to
        // leave none open at the commit.
        updated.finish();
        transaction.Commit();
    }
};

// A table whose rows hang off one Trans row: how a row of it finds its owner.
struct TLockedOwner {
    // A bare table name: it is looked up in the schema, follows "main." in the trigger text and
    // begins the names of the table's three triggers.
    const char *Table;
    // The owner's condition on the row, "%1" standing for NEW or OLD.
    const char *Owner;
};

// Used for the tables whose Owner is null; each of them must have a VisitID column.
const QString LockedOwnerOfVisit =
    QStringLiteral("TransactionType = 'V' AND DetailID = %1.VisitID");

// Builds the test for a locked owner. Columns without a prefix belong to the Trans row inside the
// subquery, while those with NEW or OLD belong to the row being written, so the condition must
// keep that prefix.
QString Locked(const QString &ownerCondition) {
    return QStringLiteral("EXISTS (SELECT 1 FROM main.Trans WHERE TransactionLocked = 'T' AND ") +
           ownerCondition + u')';
}

// NEW.c IS NOT OLD.c for every column of the table but the excluded one.
QString AnyColumnChanged(const TLocalTable &table, const QString &excluded = {}) {
    // IS NOT treats NULL as a value: NULL to 5 is a change, NULL to NULL is none. The outer
    // brackets let callers add AND after the OR chain without changing its meaning.
    QStringList changed;
    for (const TLocalColumn &c : table.Columns)
        if (c.Name.compare(excluded, Qt::CaseInsensitive) != 0)
            changed << QStringLiteral("NEW.\"%1\" IS NOT OLD.\"%1\"").arg(c.Name);
    return u'(' + changed.join(QStringLiteral(" OR ")) + u')';
}

} // namespace

void RegisterTransactionSvc(TLibraryServices &library) {
    // LockTransactionsThrough is what writes this table, so the recorded day stays in step with
    // the flags it sets.
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("TransLockedThrough"));
    library.Data<TTransactionService>("TransactionSvc", {PaymentManagerTable()});
}

// Gives code outside this unit the key, which is otherwise local to it.
QString EditLockedTransactionsKey() {
    return EditLockedPermission;
}

bool SessionMayEditLockedTransactions(TLocalServer &server, const TROServerSession &session) {
    return GroupPermissions::SessionHolds(server, session, EditLockedPermission, ViewBit);
}

// Meant to run once on a connection: the triggers are created without IF NOT EXISTS, so a second
// run would fail on the first name.
void PrepareLockedTransactionSql(TSqlExecutor &executor) {
    // SQLite calls this function whenever a trigger's condition needs it, so the answer is the one
    // that holds at the write, not at the setup. The executor is captured by reference and must
    // outlive the function.
    executor.AddFunction(QStringLiteral("KVSESSIONMAYEDITLOCKED"), 0,
                         [&executor](const QList<Variant> &) {
                             return Variant(executor.SessionMayEditLocked() ? 1 : 0);
                         });
    // Starts with AND, so it can only follow a finished WHEN condition, and any OR in that
    // condition needs brackets.
    const QString refused = QStringLiteral(
        " AND NOT KVSESSIONMAYEDITLOCKED() BEGIN SELECT RAISE(ABORT, 'This transaction is "
        "locked: changing it needs the permission \"Edit Locked Transactions\".'); END");
    // Carries no exception for the edit right: a session that may edit locked rows still cannot
    // set or clear the flag by SQL.
    const QString byService = QStringLiteral(
        " BEGIN SELECT RAISE(ABORT, 'Transactions are locked and unlocked through the "
        "transaction service.'); END");
    // Without a Trans table there is nothing to guard, and the triggers below would name a missing
    // table. The function above is registered even so.
    const TLocalTable *trans = executor.Schema().FindTable(QStringLiteral("Trans"));
    if (!trans)
        return;
    // Writing the flag back with its old value passes, so an update that lists all columns is not
    // refused for naming it.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TransLockedByService BEFORE UPDATE OF "
                                       "TransactionLocked ON main.Trans WHEN "
                                       "NEW.TransactionLocked IS NOT OLD.TransactionLocked") +
                        byService);
    // Stops a new row from arriving already locked, which the update trigger above would not see.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TransInsertedLocked BEFORE INSERT ON "
                                       "main.Trans WHEN NEW.TransactionLocked = 'T'") +
                        byService);
    // The flag is left out because TransLockedByService judges it with its own message. An update
    // that changes no value is let through even on a locked row.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TransLockedNoUpdate BEFORE UPDATE ON "
                                       "main.Trans WHEN OLD.TransactionLocked = 'T' AND ") +
                        AnyColumnChanged(*trans, QStringLiteral("TransactionLocked")) + refused);
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TransLockedNoDelete BEFORE DELETE ON "
                                       "main.Trans WHEN OLD.TransactionLocked = 'T'") +
                        refused);

    // Later tables of a visit join this list; one not in the file yet is skipped.
    static const TLockedOwner owners[] = {
        {"SubTrans", "TransactionID = %1.TransactionID"},
        {"Visits", nullptr},
        {"Treatmnt", nullptr},
        {"TreatmntNotes", nullptr},
        {"VISITVALCODES", nullptr},
        {"VISITCONDCODES", nullptr},
        {"VISITCONDITIONS", nullptr},
        {"Adjstmnt", "TransactionType = 'A' AND DetailID = %1.AdjustmentID"},
        {"WriteOff", "TransactionType = 'W' AND DetailID = %1.WriteOffID"},
        {"MiscChrg", "TransactionType = 'B' AND DetailID = %1.MiscChargeID"},
    };
    // Each table gets three triggers, so a row below a locked transaction cannot be added, changed
    // or removed without the edit right.
    for (const TLockedOwner &owner : owners) {
        const TLocalTable *table = executor.Schema().FindTable(QLatin1String(owner.Table));
        // Views are skipped too, since SQLite allows BEFORE triggers on tables only.
        if (!table || table->IsView)
            continue;
        const QString condition = owner.Owner ? QLatin1String(owner.Owner) : LockedOwnerOfVisit;
        const QString name = QLatin1String(owner.Table);
        // The same condition is filled in twice. For SubTrans it becomes TransactionID =
        // NEW.TransactionID here and TransactionID = OLD.TransactionID below.
        const QString ofNew = Locked(condition.arg(QStringLiteral("NEW")));
        const QString ofOld = Locked(condition.arg(QStringLiteral("OLD")));
        // An insert has no OLD row, so only the new owner is tested. The name fills both places,
        // giving SubTransLockedNoInsert on main.SubTrans.
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1LockedNoInsert BEFORE INSERT ON main.%1 WHEN ")
                .arg(name) +
            ofNew + refused);
        // Both owners are tested, so a row can be moved neither out of a locked transaction nor
        // into one. The brackets round the OR keep the change test and the edit right applying to
        // both sides.
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1LockedNoUpdate BEFORE UPDATE ON main.%1 WHEN ")
                .arg(name) +
            AnyColumnChanged(*table) + QStringLiteral(" AND (") + ofOld + QStringLiteral(" OR ") +
            ofNew + u')' + refused);
        // A delete has only the OLD row, so the owner it had decides.
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1LockedNoDelete BEFORE DELETE ON main.%1 WHEN ")
                .arg(name) +
            ofOld + refused);
    }
}
