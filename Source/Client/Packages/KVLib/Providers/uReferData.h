#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/Objects.h"

#include <QString>

#include <memory>

class TZOLTAbstractQuery;

// The unit's own record of a referring provider; the contract of the server has a TReferDoc of
// its own.
namespace uReferData {
// A referring provider as GetReferDoc reads it; the caller frees it.
class KVLIB_EXPORT TReferDoc : public TObject {
public:
    int ReferDocID = 0;
    int ReferLocID = 0;
    QString NamePrefix;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString NameSuffix;
    QString NameAlias;
    bool Inactive = false;
};

} // namespace uReferData

// The referral look-ups of every module: a referring provider, a referring location (with its
// directions and map apart), a patient referral source and a provider's referral number of one
// type. Each lookup keeps its query on the row it found and reads again only for another key.
class KVLIB_EXPORT TdatReferData : public TComponent {
    KV_CLASS(TdatReferData, TComponent)

public:
    explicit TdatReferData(TComponent *AOwner = nullptr);
    ~TdatReferData() override;

    bool LookupReferDoctor(int ReferDoctorID);
    bool LookupReferLocation(int ReferLocationID);
    bool LookupReferLocationMapDir(int ReferLocationID);
    bool LookupPatientReferralSource(const QString &PatientReferralSourceID);
    // The provider's trimmed number of the type and the type's identifier; both empty and false
    // when there is none.
    bool LookupReferralNumber(int ReferDoctorID, int ReferNumberTypeID, QString &ReferNumber,
                              QString &IdentifierType);

    // "Prefix First Middle Last Suffix" of the provider found last.
    QString qryReferDocFullName() const;
    // "Last, First Middle" of the provider found last.
    QString qryReferDocShortName() const;
    // City, state and zip code of the location found last, a nine-digit zip as 12345-6789.
    QString qryReferLocCSZ() const;

    // A new provider record the caller frees; EReferDocNotFound for an unknown key.
    std::unique_ptr<uReferData::TReferDoc> GetReferDoc(int ReferDoctorID);

    TZOLTAbstractQuery *qryReferDoctor = nullptr;
    TZOLTAbstractQuery *qryReferLocation = nullptr;
    TZOLTAbstractQuery *qryReferLocationMapDir = nullptr;
    TZOLTAbstractQuery *qryPatientReferralSource = nullptr;
    TZOLTAbstractQuery *qryReferralNumber = nullptr;
};
