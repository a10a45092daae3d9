/*
 * Reads patient education records through two parameterised queries, one by ID and one by linked
 * code, and gives access to the server's education service. The queries are created with the data
 * module and run through KelvaLookup::Cached. A lookup leaves its query on the row that the caller
 * then reads.
 */
#include "uPatientEducationData.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TdatPatientEducationData, TComponent)
KV_DEFINE_CLASS(TPatientEducationSvcClient, TZOLTROSvcClientDataModule)

TdatPatientEducationData::TdatPatientEducationData(TComponent *AOwner)
    : TComponent(AOwner) {
    // No filter on the inactive flag here, unlike the query by type: a record that was retired can
    // still be found by its ID.
    qryPatientEducation = KelvaLookup::NewQuery(
        this, "qryPatientEducation",
        QStringLiteral("SELECT PatientEducationName, PatientEducationLang FROM ChPatEdu\n"
                       "WHERE PatientEducationID = :PatientEducationID"));
    qryPatientEducationByType = KelvaLookup::NewQuery(
        this, "qryPatientEducationByType",
        QStringLiteral("SELECT PatientEducationID, PatientEducationName, PatientEducationLang FROM "
                       "ChPatEdu\n"
                       "INNER JOIN CrossRef ON CrossRef.LINKID1 = ChPatEdu.PatientEducationID\n"
                       "WHERE CrossRef.CROSSREFERENCETYPE = :CrossReferenceType \n"
                       "AND CrossRef.LINKTYPE = :LinkType\n"
                       "AND CrossRef.LinkID2 = :RefCode\n"
                       "AND ChPatEdu.PatientEducationInactive = 'F'"));
}

TdatPatientEducationData::~TdatPatientEducationData() = default;

bool TdatPatientEducationData::LookupPatientEducation(const QString &ID) {
    return KelvaLookup::Cached(qryPatientEducation, QStringLiteral("PatientEducationID"),
                               Variant(ID));
}

// Reads the row left by LookupPatientEducation, so that call must come first. With the query
// closed, as after a failed lookup, the answer is an empty string.
QString TdatPatientEducationData::PatientEducationName() const {
    return qryPatientEducation->Active()
               ? qryPatientEducation->FieldByName(QStringLiteral("PatientEducationName"))
                     ->AsString()
               : QString();
}

QString TdatPatientEducationData::PatientEducationLang() const {
    return qryPatientEducation->Active()
               ? qryPatientEducation->FieldByName(QStringLiteral("PatientEducationLang"))
                     ->AsString()
               : QString();
}

bool TdatPatientEducationData::LookupPatientEducationByType(const QString &EduType,
                                                            const QString &RefCode) {
    TZOLTAbstractQuery *Query = qryPatientEducationByType;
    // Cached is given only RefCode as its key, so a changed link type has to be noticed here. The
    // comparison must come before SetAsString, which overwrites the type of the previous run.
    TParam *Type = Query->ParamByName(QStringLiteral("LinkType"));
    // Another link type is another question, even for the same code.
    if (Query->Active() && !(Type->Value() == Variant(EduType)))
        Query->Close();
    Type->SetAsString(EduType);
    // The same P that the editor writes to CROSSREFERENCETYPE in each new link. It is constant, so
    // it needs no check against the previous run.
    Query->ParamByName(QStringLiteral("CrossReferenceType"))->SetAsString(QStringLiteral("P"));
    return KelvaLookup::Cached(Query, QStringLiteral("RefCode"), Variant(RefCode));
}

TPatientEducationSvcClient::TPatientEducationSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PatientEducationSvc")) {}

TPatientEducationSvcClient::~TPatientEducationSvcClient() = default;

TInterfacePtr<IPatientEducationSvc> TPatientEducationSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IPatientEducationSvc>();
}
