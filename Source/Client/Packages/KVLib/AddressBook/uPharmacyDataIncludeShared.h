#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>

class QWidget;
struct TKelvaRecordKind;

// The practice's pharmacies ("Pharmacies", served by "PharmacySvc"), the network's master
// directory ("PHARMACYMASTER", read-only) and each patient's ordered favourites
// ("PatientPharmacy").
namespace PharmacyDataIncludeShared {
KVLIB_EXPORT QString DataID();
KVLIB_EXPORT QString MasterDataID();
KVLIB_EXPORT QString PatientDataID();
} // namespace PharmacyDataIncludeShared

KVLIB_EXPORT const TKelvaRecordKind &PharmacyRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &PharmacyMasterRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &PatientPharmacyRecordKind();

// A list of fax recipients that hands the chosen name and fax number to its caller.
class KVLIB_EXPORT IFaxRecipientPlugInIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{47A5C09A-F576-4359-B0D5-9DE42730E533}")
    using TFaxRecipientCallback =
        std::function<void(const QString &RecipientName, const QString &FaxNumber)>;
    virtual void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) = 0;
};
