#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// The users' drop-down value lists: phrases a module offers beside a free-text field, one list
// per type ID the module chooses, each user keeping his or her own values.
namespace DropDownDataIncludeShared {

// "DROPDOWN": the data ID and permission of the values.
KVLIB_EXPORT QString DataID();
// "DROPDOWNTYPE": the data ID of a list type; no permission.
KVLIB_EXPORT QString TypeDataID();

// The name of a lookup's custom request data that names the list type ("TYPE=<type ID>").
struct TDropDownDataCustomDataIDs {
    static constexpr char DropDownTypeID[] = "TYPE";
};

struct TFields {
    QString DropDownID = QStringLiteral("DROPDOWNID");
    QString DropDownTypeID = QStringLiteral("DROPDOWNTYPEID");
    QString UserID = QStringLiteral("USERID");
    QString DropDownValue = QStringLiteral("DROPDOWNVALUE");
};
KVLIB_EXPORT const TFields &Fields();

} // namespace DropDownDataIncludeShared

// The record kind of the values: "DropDownSvc", editor table "DropDownEditor", manager table
// "DropDownManager" (read through the service's DropDownManager operation).
KVLIB_EXPORT const TKelvaRecordKind &DropDownRecordKind();
