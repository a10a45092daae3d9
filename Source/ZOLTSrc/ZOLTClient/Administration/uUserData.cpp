/*
 * Reads single user rows by ID, user name or e-mail address, and translates between user numbers
 * and doctor record numbers. The three lookups of the class go through one helper and keep the row
 * they find open in a query of their own, so repeating a request costs no new read. The two free
 * functions instead run a temporary query that lives only for the call and hand back a plain
 * number.
 */
#include "uUserData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <memory>

KV_DEFINE_CLASS(TdatUserData, TComponent)

namespace {

// Shared by the three queries of the class so that their rows offer the same columns; each
// statement must therefore give the Users table the alias U.
const QString UserColumns = QStringLiteral(
    "U.UserName, U.GroupID, U.FirstName, U.MiddleName, U.LastName, U.NameSuffix, U.UserType, "
    "U.DetailID");

TZOLTAbstractQuery *NewUserQuery(TComponent *Owner, const QString &Name, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(Name);
    TStringList Lines;
    Lines.SetText(SQL);
    Query->SetSQL(Lines);
    return Query;
}

// Opens the query for the value unless it already shows that value's row.
bool Lookup(TZOLTAbstractQuery *Query, const QString &Param, const Variant &Value) {
    TParam *P = Query->ParamByName(Param);
    // Asking twice in a row for user 7 reads the server once; a change made there in between shows
    // only after the query has been closed.
    if (!Query->Active() || !(P->Value() == Value)) {
        Query->Close();
        P->SetValue(Value);
        Query->Open();
    }
    // An empty result is not left open, so the next call for the same value queries again and can
    // find a row added since.
    if (Query->IsEmpty()) {
        Query->Close();
        return false;
    }
    return true;
}

// The single integer the statement answers for the value, else -1.
int LookupInteger(const QString &SQL, const QString &Param, int Value) {
    // Created without an owner, so the unique_ptr is what frees the query, also when Open throws.
    auto Query = std::unique_ptr<TZOLTAbstractQuery>(NewUserQuery(nullptr, QString(), SQL));
    Query->ParamByName(Param)->SetAsInteger(Value);
    Query->Open();
    const int Result = Query->IsEmpty() || Query->Fields().Fields(0)->IsNull()
                           ? -1
                           : Query->Fields().Fields(0)->AsInteger();
    Query->Close();
    return Result;
}

} // namespace

TdatUserData::TdatUserData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryUser = NewUserQuery(
        this, QStringLiteral("qryUser"),
        QStringLiteral("SELECT %1 FROM Users U WHERE U.UserID = :UserID").arg(UserColumns));
    qryUserByUserName =
        NewUserQuery(this, QStringLiteral("qryUserByUserName"),
                 QStringLiteral("SELECT U.UserID, %1 FROM Users U WHERE U.UserName = :UserName")
                     .arg(UserColumns));
    qryUserByEmail = NewUserQuery(this, QStringLiteral("qryUserByEmail"),
                              QStringLiteral("SELECT U.UserID, %1 FROM Users U JOIN EmailSet E ON "
                                             "E.EmailSetID = U.EmailSetID WHERE E.EmailAddress = "
                                             ":EmailAddress")
                                  .arg(UserColumns));
}

TdatUserData::~TdatUserData() = default;

bool TdatUserData::LookupUser(int UserID) {
    return Lookup(qryUser, QStringLiteral("UserID"), Variant(UserID));
}

bool TdatUserData::LookupUserByUserName(const QString &UserName) {
    return Lookup(qryUserByUserName, QStringLiteral("UserName"), Variant(UserName));
}

bool TdatUserData::LookupUserByEmail(const QString &Email) {
    return Lookup(qryUserByEmail, QStringLiteral("EmailAddress"), Variant(Email));
}

int LookupUserIDByDetailID(int DetailID) {
    // Users linked to no doctor hold 0: that is no doctor's user.
    if (DetailID <= 0)
        return -1;
    // If users 12 and 30 are linked to the same record, the order makes 12 the answer each time,
    // as only the first row is read.
    return LookupInteger(
        QStringLiteral("SELECT UserID FROM Users WHERE DetailID = :DetailID ORDER BY UserID"),
        QStringLiteral("DetailID"), DetailID);
}

int LookupDetailIDByUserID(int UserID) {
    return LookupInteger(QStringLiteral("SELECT DetailID FROM Users WHERE UserID = :UserID"),
                         QStringLiteral("UserID"), UserID);
}
