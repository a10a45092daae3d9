#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QString>

class IPatientEducationSvc;
class TZOLTAbstractQuery;

// The patient education library's lookups, read straight from its tables. Each lookup answers
// true and stays on its first row, else closes and answers false; it runs again only for a new
// key.
class TdatPatientEducationData : public TComponent {
    KV_CLASS(TdatPatientEducationData, TComponent)

public:
    explicit TdatPatientEducationData(TComponent *AOwner = nullptr);
    ~TdatPatientEducationData() override;

    // The education by ID: its name and language code.
    bool LookupPatientEducation(const QString &ID);
    QString PatientEducationName() const;
    QString PatientEducationLang() const;
    // The active educations linked with the link type (a code of TPatientEducationLinkType) to
    // the code, drug ID or lab test ID: PatientEducationID, PatientEducationName and
    // PatientEducationLang of each row.
    bool LookupPatientEducationByType(const QString &EduType, const QString &RefCode);

    TZOLTAbstractQuery *qryPatientEducation = nullptr;
    TZOLTAbstractQuery *qryPatientEducationByType = nullptr;
};

// The EMR server's patient education service for one call: made, used and freed by its caller.
class TPatientEducationSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPatientEducationSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPatientEducationSvcClient(TComponent *AOwner = nullptr);
    ~TPatientEducationSvcClient() override;

    TInterfacePtr<IPatientEducationSvc> Svc() const;
};
