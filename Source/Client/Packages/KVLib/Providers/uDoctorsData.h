#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The provider look-ups of every module: a provider by key and the names it goes by, and a
// provider's number of one number type at one location.
class KVLIB_EXPORT TdatDoctorsData : public TComponent {
    KV_CLASS(TdatDoctorsData, TComponent)

public:
    explicit TdatDoctorsData(TComponent *AOwner = nullptr);
    ~TdatDoctorsData() override;

    // Positions qryDoctors on the provider; reopens only when the ID changed, and leaves the
    // query closed when there is none.
    bool LookupDoctor(int DoctorID);
    // "Prefix First Middle Last Suffix" of the provider the query stands on, blank parts left
    // out; empty when it stands on none.
    QString qryDoctorsFullName() const;
    // "Last, First Middle" of the provider the query stands on; empty when it stands on none.
    QString qryDoctorsShortName() const;
    // The provider's number, group number and the type's identifier (trimmed) of the number
    // type at the location; false, with all three empty, when there is none.
    bool LookupProviderNumbers(int DoctorID, int ProviderNumberTypeID, int LocationID,
                               QString &ProviderNumber, QString &GroupNumber,
                               QString &IdentifierType);

    TZOLTAbstractQuery *qryDoctors = nullptr;
    TZOLTAbstractQuery *qryProvNum = nullptr;

private:
    QString Value(const char *FieldName) const;
};
