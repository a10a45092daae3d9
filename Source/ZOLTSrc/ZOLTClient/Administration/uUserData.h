#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// Small lookups of user rows on the main connection. Each lookup leaves its row open in its own
// query for the caller to read (UserName, GroupID, FirstName, MiddleName, LastName, NameSuffix,
// UserType, DetailID; the lookups by name and e-mail address also UserID). A query is read
// again only when it is closed or asked for another value; a lookup that finds nothing closes
// it.
class KVLIB_EXPORT TdatUserData : public TComponent {
    KV_CLASS(TdatUserData, TComponent)

public:
    explicit TdatUserData(TComponent *AOwner = nullptr);
    ~TdatUserData() override;

    bool LookupUser(int UserID);
    bool LookupUserByUserName(const QString &UserName);
    // The address of the user's e-mail set.
    bool LookupUserByEmail(const QString &Email);

    TZOLTAbstractQuery *qryUser = nullptr;
    TZOLTAbstractQuery *qryUserByUserName = nullptr;
    TZOLTAbstractQuery *qryUserByEmail = nullptr;
};

// The user linked to the doctor record, else -1.
KVLIB_EXPORT int LookupUserIDByDetailID(int DetailID);
// The doctor record the user is linked to, else -1.
KVLIB_EXPORT int LookupDetailIDByUserID(int UserID);
