#pragma once

#include "KVLibGlobal.h"

#include "KVServerSharedLib_Intf.h"

#include "RTL/Components.h"

#include <QString>

#include <memory>

class TZOLTAbstractQuery;

// The addresses are the shared contract's TAddress (street, second line, city, state, zip
// code), as peers exchange them; callers own what they are given.

// The practice's office record (read once, when the module is made) and its locations by key.
// Mailing labels, statements and claims take the return address from here.
class KVLIB_EXPORT TdatOfficeData : public TComponent {
    KV_CLASS(TdatOfficeData, TComponent)

public:
    explicit TdatOfficeData(TComponent *AOwner = nullptr);
    ~TdatOfficeData() override;

    // Positions qryLocation on the location; reopens only when the key changed; false, with
    // the query closed, when there is none.
    bool LookupLocation(int LocationID);

    QString GetOfficeName() const;
    std::unique_ptr<TAddress> GetOfficeBillingAddress() const;
    // The physical address when it has a street, else the billing address.
    std::unique_ptr<TAddress> GetOfficePhysicalAddress() const;
    // nullptr when there is no such location.
    std::unique_ptr<TAddress> GetLocationAddress(int LocationID);

    // "City, ST 12345-6789" of the billing and the physical address; a zip code of more than
    // five characters shows as five digits, a dash and the rest.
    QString OfficeCSZ() const;
    QString OfficePhysicalCSZ() const;

    // "12345-6789" for nine characters; shorter codes as they are.
    static QString FormatZipcode(const QString &Zipcode);

    TZOLTAbstractQuery *qryOffice = nullptr;
    TZOLTAbstractQuery *qryLocation = nullptr;

private:
    QString OfficeValue(const QString &FieldName) const;
    std::unique_ptr<TAddress> OfficeAddress(const QString &Prefix) const;
};
