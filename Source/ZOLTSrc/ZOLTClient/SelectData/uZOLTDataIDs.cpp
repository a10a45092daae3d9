/*
 * Keeps one process-wide list of data IDs and their display names, with a count of registrations
 * for each. Static registrar objects add their pairs when constructed and take them back when
 * destroyed, so an entry lasts as long as its last registrar. The shared table below registers
 * itself in the same way. Adds and removes go through the counted methods, which keep FCounts and
 * the list's items in step.
 */
#include "uZOLTDataIDs.h"

#include "uZOLTConstHelper.h"

#include "RTL/SysUtils.h"

#include <QHash>

namespace {

// A constant list whose items can go again, with a count per data ID.
class TZOLTDataIDsList final : public TZOLTConstListStr {
public:
    // A second add of the same pair only raises its count; the same ID under another name throws
    // before anything changes.
    void AddCounted(const QString &DataID, const QString &DisplayName) {
        if (TZOLTConstItemStr *Known = GetItemByID(DataID)) {
            if (Known->Name != DisplayName)
                throw Exception(QStringLiteral("Data ID %1 is registered as \"%2\", not \"%3\"")
                                    .arg(DataID, Known->Name, DisplayName));
            ++FCounts[DataID];
            return;
        }
        // The item goes in before its count, so if AddItem throws, no count is left behind for an
        // entry that does not exist.
        AddItem(DataID, DisplayName);
        FCounts[DataID] = 1;
    }

    // Unknown IDs are ignored. Example: after two adds, the first remove lowers the count from 2
    // to 1 and keeps the item; the second reaches 0 and drops both count and item.
    void RemoveCounted(const QString &DataID) {
        const auto It = FCounts.find(DataID);
        if (It == FCounts.end())
            return;
        if (--It.value() > 0)
            return;
        FCounts.erase(It);
        const int Index = GetItemIndexByID(DataID);
        if (Index >= 0)
            Items.erase(Items.begin() + Index);
    }

private:
    QHash<QString, int> FCounts;
};

// Built on first call, so registrars in other source files can use it whatever order statics are
// initialised in. A static registrar that calls it while being constructed is destroyed before the
// list, so its removal still finds the list alive.
TZOLTDataIDsList &List() {
    static TZOLTDataIDsList Instance;
    return Instance;
}

// The data IDs of the shared library, with the display name of one record. Units that own one
// of these types may register the same pair again. The drop-down values, diagnosis and
// procedure codes are registered by the units that hold their data records.
struct TSharedDataID {
    const char *ID;
    const char *Name;
};
constexpr TSharedDataID SharedDataIDs[] = {
    {"Providers", "Provider"},
    {"DROPDOWNTYPE", "Dropdown Type"},
    {"Configure - EDI Clients", "EDI Client"},
    {"EDIPROFILES", "EDI Profile"},
    {"Locations", "Location"},
    {"Procedure Types", "Procedure Type"},
    {"Insurance Companies", "Insurance Company"},
    {"Insurance Groups", "Insurance Group"},
    {"PROVIDERNUMBERTYPES", "Provider Number Type"},
    {"PROVIDERNUMBER", "Provider Number"},
    {"POS Codes", "POS Code Collection"},
    {"TOS Codes", "TOS Code Collection"},
    {"Claim Profiles", "Claim Profile"},
    {"Zipcodes", "Zipcodes"},
    {"FEESCHEDULES", "Fee Schedules"},
    {"PATIENTCLASS", "Patient Classes"},
    {"PATIENTREFERRALSOURCE", "Patient Referral Source"},
    {"LANGUAGE", "Language"},
    {"Superbills - Add/Edit", "Superbill"},
    {"EMPLOYERS", "Employer"},
    {"Units of Measure", "Unit of Measure"},
    {"Facilites", "Facility"},
    {"Referral Doctors", "Referral Doctor"},
    {"REFERRALLOCATION", "Referral Location"},
    {"Pharmacies", "Pharmacy"},
    {"PHARMACYMASTER", "Master Pharmacy"},
    {"Contacts", "Contact"},
    {"Mail Merge Templates", "Mail Merge Template"},
    {"PAYORIDGROUP", "Payor ID Group"},
    {"ELIGREQ", "Eligibility Request"},
    {"Patient Alerts", "Patient Alert"},
    {"EDI Files", "EDI File"},
    {"WEBCONNECTOR", "Web Connector"},
    {"ZOLTWORKFLOWITEM", "Workflow"},
    {"PATIENT", "Patient"},
    {"USER", "User"},
    {"WEBPATIENT", "Web Patient"},
    {"Task", "Task"},
    {"PatientPharmacy", "Patient Pharmacy"},
    {"PATIENTMESSAGE", "Patient Message"},
    {"GROUPS", "Groups"},
};

class TSharedDataIDsRegistrar {
public:
    TSharedDataIDsRegistrar() {
        for (const TSharedDataID &Item : SharedDataIDs)
            ZOLTDataIDsAdd(QLatin1String(Item.ID), QLatin1String(Item.Name));
    }
    ~TSharedDataIDsRegistrar() {
        for (const TSharedDataID &Item : SharedDataIDs)
            ZOLTDataIDsRemove(QLatin1String(Item.ID));
    }
};

// An exception thrown while this object is constructed cannot be caught by the program's own code,
// so a name in the table must match the one any other unit registers for that ID.
const TSharedDataIDsRegistrar SharedDataIDsRegistrar;

} // namespace

// Callers should treat the list as read-only: items added or erased directly would bypass the
// counts.
TZOLTConstListStr &ZOLTDataIDsMasterList() {
    return List();
}

void ZOLTDataIDsAdd(const QString &DataID, const QString &DisplayName) {
    List().AddCounted(DataID, DisplayName);
}

void ZOLTDataIDsRemove(const QString &DataID) {
    List().RemoveCounted(DataID);
}

// FDataID is kept for the matching removal. If the add throws, the destructor never runs, so
// another unit's registration is not taken back by mistake.
TZOLTDataIDRegistrar::TZOLTDataIDRegistrar(const QString &DataID, const QString &DisplayName)
    : FDataID(DataID) {
    ZOLTDataIDsAdd(DataID, DisplayName);
}

TZOLTDataIDRegistrar::~TZOLTDataIDRegistrar() {
    ZOLTDataIDsRemove(FDataID);
}
