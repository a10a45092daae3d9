/*
 * Supplies the identifiers, zip format and record description that the referring location screens
 * share. The ID functions are the one source of the two identifier strings, used by the record
 * description, the registration below and the location editor's own registration.
 * ReferLocationRecordKind builds its description on the first call and hands out that same object
 * from then on. A file-level object registers both IDs with their permissions when the library
 * loads and takes them back when it unloads.
 */
#include "uReferDataIncludeShared.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"

#include "RTL/MaskUtils.h"

#include <QCoreApplication>

namespace {
QString RefSharedText(const char *Source) {
    return QCoreApplication::translate("uReferDataIncludeShared", Source);
}
} // namespace

// Not translated, unlike the display names, because it serves as a key in the data ID and
// permission lists.
QString ReferDataIncludeShared::DoctorsDataID() {
    return QStringLiteral("Referral Doctors");
}

QString ReferDataIncludeShared::LocationsDataID() {
    return QStringLiteral("REFERRALLOCATION");
}

QString ReferDataIncludeShared::ZipcodeText(const QString &Zipcode) {
    // Five characters or fewer, empty text included, come back unchanged, so "12345" gets no
    // trailing dash.
    if (Zipcode.size() < 6)
        return Zipcode;
    // The escaped dash is a literal, and the 0 after the first semicolon says that the value
    // carries no literals of its own: "123456789" becomes "12345-6789".
    return FormatMaskText(QStringLiteral("00000\\-9999;0;_"), Zipcode);
}

const TKelvaRecordKind &ReferLocationRecordKind() {
    // The static is initialised once, on the first call, even with several threads. The captions
    // are translated at that moment and keep that language for the rest of the run.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = ReferDataIncludeShared::LocationsDataID();
        K.DisplayName = RefSharedText("Referring Location");
        K.ServiceName = QStringLiteral("ReferLocationSvc");
        K.KeyField = QStringLiteral("REFERLOCATIONID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = RefSharedText("Refer Location Editor");
        K.EditorTable = QStringLiteral("ReferLocationEditor");
        K.DatabaseTable = QStringLiteral("REFERLOC");
        // The location editor fetches entries by name and dereferences the result, so renaming or
        // removing one breaks its constructor. Sizes count bare characters: 9 for a zip without
        // its dash, 10 for a phone number without punctuation. Entries with no caption are those
        // the editor does not show as labelled edits.
        K.EditorFields = {
            {QStringLiteral("REFERLOCATIONID"), F::ftInteger, 0, {}},
            {QStringLiteral("REFERLOCATIONNAME"), F::ftString, 100, RefSharedText("Location &Name")},
            {QStringLiteral("REFERLOCATIONINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("STREET"), F::ftString, 40, RefSharedText("Street Address (Line &1)")},
            {QStringLiteral("STREET2"), F::ftString, 25, RefSharedText("Street Address (Line &2)")},
            {QStringLiteral("ZIPCODE"), F::ftString, 9, RefSharedText("&Zipcode")},
            {QStringLiteral("CITY"), F::ftString, 25, RefSharedText("Cit&y")},
            {QStringLiteral("STATE"), F::ftString, 2, RefSharedText("St&ate")},
            {QStringLiteral("PHONENUMBER"), F::ftString, 10, RefSharedText("&Phone Number")},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, RefSharedText("&Fax Number")},
            {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, RefSharedText("E&xt.")},
            {QStringLiteral("DIRECTADDRESS"), F::ftString, 100, RefSharedText("DIRECT Address")},
            {QStringLiteral("OFFICEDIRECTIONS"), F::ftMemo, 0, {}},
            {QStringLiteral("OFFICEMAP"), F::ftBlob, 0, {}},
            {QStringLiteral("REFERLOCATIONCOMMENTS"), F::ftMemo, 0, {}}};
        K.ManagerCaption = RefSharedText("Referring Location Manager");
        K.ManagerTable = QStringLiteral("ReferLocationManager");
        // Caption and Check have defaults, so a column given only a name, type and size has no
        // caption and is not a check column.
        const auto Field = [](const char *Name, F Type, int Size, QString Caption = {},
                              bool Check = false) {
            return TKelvaRecordKindField{QLatin1String(Name), Type, Size, std::move(Caption),
                                         false, Check};
        };
        // Location and provider columns stand side by side because a row is one pairing. A
        // location with three providers gives three rows with the same REFERLOCATIONID, so that
        // column alone does not identify a row.
        K.ManagerFields = {Field("REFERLOCATIONID", F::ftInteger, 0),
                           Field("REFERLOCATIONNAME", F::ftString, 100, RefSharedText("Location Name")),
                           Field("LASTNAME", F::ftString, 20, RefSharedText("Last")),
                           Field("FIRSTNAME", F::ftString, 15, RefSharedText("First")),
                           Field("REFERFIELD", F::ftString, 35, RefSharedText("Field")),
                           Field("REFERDOCTORINACTIVE", F::ftString, 1,
                                 RefSharedText("Doc Inactive"), true),
                           Field("REFERLOCATIONINACTIVE", F::ftString, 1,
                                 RefSharedText("Loc Inactive"), true),
                           Field("PHONENUMBER", F::ftString, 10),
                           Field("FAXNUMBER", F::ftString, 10),
                           Field("STREET", F::ftString, 40),
                           Field("STREET2", F::ftString, 25),
                           Field("CITY", F::ftString, 25),
                           Field("STATE", F::ftString, 2),
                           Field("ZIPCODE", F::ftString, 9),
                           Field("REFERDOCTORID", F::ftInteger, 0),
                           Field("NAMEPREFIX", F::ftString, 10),
                           Field("MIDDLENAME", F::ftString, 15),
                           Field("NAMESUFFIX", F::ftString, 10),
                           Field("NAMEALIAS", F::ftString, 15),
                           Field("FULLNAME", F::ftString, 80)};
        // The field has the opposite sense to the member's name: "T" in it means that the location
        // is not active.
        K.ActiveField = QStringLiteral("REFERLOCATIONINACTIVE");
        return K;
    }();
    return Kind;
}

namespace {
// Both kinds under the names the permission lists show.
struct TReferRegistrar {
    // Runs during static initialisation. The IDs come from functions and not from global strings,
    // so they do not depend on the order in which other globals are built.
    TReferRegistrar() {
        ZOLTDataIDsAdd(ReferDataIncludeShared::DoctorsDataID(), RefSharedText("Referral Doctor"));
        ZOLTPermissionsMasterList()->AddPermissionModify(ReferDataIncludeShared::DoctorsDataID(),
                                                         RefSharedText("Refer To/From Providers"));
        ZOLTDataIDsAdd(ReferDataIncludeShared::LocationsDataID(),
                       RefSharedText("Referral Location"));
        ZOLTPermissionsMasterList()->AddPermissionModify(
            ReferDataIncludeShared::LocationsDataID(), RefSharedText("Refer To/From Locations"));
    }
    // Undoes the constructor in reverse: locations before providers, and for each one the
    // permission before the data ID.
    ~TReferRegistrar() {
        for (const QString &ID :
             {ReferDataIncludeShared::LocationsDataID(), ReferDataIncludeShared::DoctorsDataID()}) {
            ZOLTPermissionsMasterList()->RemovePermission(ID);
            ZOLTDataIDsRemove(ID);
        }
    }
} ReferRegistrar;
} // namespace
