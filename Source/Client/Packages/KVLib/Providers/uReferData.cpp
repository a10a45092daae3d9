/*
 * Finds referral rows by key and turns the row found into display text or a provider record. The
 * constructor prepares one query per kind of row; each Lookup method binds its key and leaves its
 * query on the row. The name and address helpers and GetReferDoc then read from that same query,
 * so they describe whatever was looked up last and need the matching Lookup to run first.
 * Directions and map have a query of their own, so a plain location lookup does not fetch them.
 */
#include "uReferData.h"

#include "uKelvaLookupQuery.h"
#include "uPatientProcedures.h"
#include "uReferDataIncludeShared.h"
#include "uReferInclude.h"
#include "uZOLTLib.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TdatReferData, TComponent)

namespace {

// Gives an empty string when the query is closed, has no row or lacks the column, so the text
// helpers can be called before any lookup has succeeded.
QString FieldText(TZOLTAbstractQuery *Query, const char *FieldName) {
    if (!Query->Active() || Query->Eof())
        return QString();
    TField *F = Query->FindField(QLatin1String(FieldName));
    return F ? F->AsString() : QString();
}

// Each name in Keys must be a placeholder in SQL, because the parameter is used directly to set
// its type. The types are fixed here, before any lookup supplies a value.
TZOLTAbstractQuery *NewKeyedQuery(TComponent *Owner, const char *Name, const QString &SQL,
                                  std::initializer_list<std::pair<const char *, TFieldType>> Keys) {
    TZOLTAbstractQuery *Query = KelvaLookup::NewQuery(Owner, Name, SQL);
    for (const auto &[Param, Type] : Keys)
        Query->ParamByName(QLatin1String(Param))->SetDataType(Type);
    return Query;
}

} // namespace

TdatReferData::TdatReferData(TComponent *AOwner)
    : TComponent(AOwner) {
    using F = TFieldType;
    qryReferDoctor = NewKeyedQuery(
        this, "qryReferDoctor",
        QStringLiteral("SELECT * FROM ReferDoc\nWHERE ReferDoctorID = :ReferDoctorID"),
        {{"ReferDoctorID", F::ftInteger}});
    qryReferLocation = NewKeyedQuery(
        this, "qryReferLocation",
        QStringLiteral("SELECT ReferLocationID, ReferLocationName, ReferLocationInactive, "
                       "PhoneNumber, FaxNumber, Street, Street2, City, State, Zipcode\nFROM "
                       "ReferLoc\nWHERE ReferLocationID = :ReferLocationID"),
        {{"ReferLocationID", F::ftInteger}});
    qryReferLocationMapDir = NewKeyedQuery(
        this, "qryReferLocationMapDir",
        QStringLiteral("SELECT OFFICEDIRECTIONS, OFFICEMAP FROM ReferLoc\nWHERE ReferLocationID = "
                       ":ReferLocationID"),
        {{"ReferLocationID", F::ftInteger}});
    // The key is text here, while the other queries take integers, so LookupPatientReferralSource
    // passes a QString.
    qryPatientReferralSource = NewKeyedQuery(
        this, "qryPatientReferralSource",
        QStringLiteral("SELECT * FROM PATREFSRC\nWHERE PATIENTREFERRALSOURCEID = "
                       ":PatientReferralSourceID"),
        {{"PatientReferralSourceID", F::ftString}});
    // The inner join drops a number whose type has no row in RefrNumT, so such a number counts as
    // not found.
    qryReferralNumber = NewKeyedQuery(
        this, "qryReferralNumber",
        QStringLiteral("SELECT RefrNum.*, RefrNumT.IdentifierType FROM RefrNum\nINNER JOIN "
                       "RefrNumT ON RefrNumT.ReferNumberTypeID = RefrNum.ReferNumberTypeID\nWHERE "
                       "RefrNum.ReferDoctorID = :ReferDoctorID AND RefrNum.ReferNumberTypeID = "
                       ":ReferNumberTypeID"),
        {{"ReferDoctorID", F::ftInteger}, {"ReferNumberTypeID", F::ftInteger}});
}

TdatReferData::~TdatReferData() = default;

bool TdatReferData::LookupReferDoctor(int ReferDoctorID) {
    return KelvaLookup::Cached(qryReferDoctor, QStringLiteral("ReferDoctorID"),
                               Variant(ReferDoctorID));
}

bool TdatReferData::LookupReferLocation(int ReferLocationID) {
    return KelvaLookup::Cached(qryReferLocation, QStringLiteral("ReferLocationID"),
                               Variant(ReferLocationID));
}

bool TdatReferData::LookupReferLocationMapDir(int ReferLocationID) {
    return KelvaLookup::Cached(qryReferLocationMapDir, QStringLiteral("ReferLocationID"),
                               Variant(ReferLocationID));
}

bool TdatReferData::LookupPatientReferralSource(const QString &PatientReferralSourceID) {
    return KelvaLookup::Cached(qryPatientReferralSource, QStringLiteral("PatientReferralSourceID"),
                               Variant(PatientReferralSourceID));
}

// Does its own caching because the key has two parts. Asking for provider 12 and type 3 twice
// opens the query once; asking for provider 12 and type 4 next opens it again.
bool TdatReferData::LookupReferralNumber(int ReferDoctorID, int ReferNumberTypeID,
                                         QString &ReferNumber, QString &IdentifierType) {
    TParam *Doctor = qryReferralNumber->ParamByName(QStringLiteral("ReferDoctorID"));
    TParam *Type = qryReferralNumber->ParamByName(QStringLiteral("ReferNumberTypeID"));
    // The null tests come before the comparisons so that a parameter never set cannot pass for a
    // key of 0.
    if (!qryReferralNumber->Active() || Doctor->IsNull() || Type->IsNull() ||
        Doctor->AsInteger() != ReferDoctorID || Type->AsInteger() != ReferNumberTypeID) {
        // The query is closed before its parameters change, so that Open runs it with the new
        // pair.
        qryReferralNumber->Close();
        Doctor->SetAsInteger(ReferDoctorID);
        Type->SetAsInteger(ReferNumberTypeID);
        qryReferralNumber->Open();
    }
    // Cleared before the early return, so a caller that reuses its strings does not keep the
    // number of an earlier provider.
    ReferNumber.clear();
    IdentifierType.clear();
    if (!KelvaLookup::Found(qryReferralNumber))
        return false;
    ReferNumber = FieldText(qryReferralNumber, "ReferNumber").trimmed();
    IdentifierType = FieldText(qryReferralNumber, "IdentifierType").trimmed();
    return true;
}

QString TdatReferData::qryReferDocFullName() const {
    const auto V = [this](const char *Name) { return FieldText(qryReferDoctor, Name); };
    return ZOLTLib::BuildPrettyName(V("NamePrefix"), V("FirstName"), V("MiddleName"),
                                     V("LastName"), V("NameSuffix"));
}

// Prefix and suffix are left out on purpose: the prefix is not read and the suffix goes in as an
// empty string.
QString TdatReferData::qryReferDocShortName() const {
    const auto V = [this](const char *Name) { return FieldText(qryReferDoctor, Name); };
    return BuildPatientName(V("FirstName"), V("MiddleName"), V("LastName"), QString());
}

// The zip is formatted before the parts are joined, so 123456789 enters the line as 12345-6789 and
// 12345 unchanged.
QString TdatReferData::qryReferLocCSZ() const {
    const auto V = [this](const char *Name) { return FieldText(qryReferLocation, Name); };
    return ZOLTLib::BuildCSZ(V("City"), V("State"),
                             ReferDataIncludeShared::ZipcodeText(V("Zipcode")));
}

// Throws where the lookup returns false. It also moves qryReferDoctor, so the name helpers
// describe this provider afterwards, while the record returned keeps its own values through later
// lookups.
std::unique_ptr<uReferData::TReferDoc> TdatReferData::GetReferDoc(int ReferDoctorID) {
    if (!LookupReferDoctor(ReferDoctorID))
        throw EReferDocNotFound(QStringLiteral("Refer doctor not found"), ReferDoctorID);
    const auto V = [this](const char *Name) { return FieldText(qryReferDoctor, Name); };
    auto Doc = std::make_unique<uReferData::TReferDoc>();
    // toInt gives 0 for empty text, so a missing number reads as 0 and raises no error.
    Doc->ReferDocID = V("ReferDoctorID").toInt();
    Doc->ReferLocID = V("ReferLocationID").toInt();
    Doc->NamePrefix = V("NamePrefix");
    Doc->FirstName = V("FirstName");
    Doc->MiddleName = V("MiddleName");
    Doc->LastName = V("LastName");
    Doc->NameSuffix = V("NameSuffix");
    Doc->NameAlias = V("NameAlias");
    // Only an exact "T" means inactive; "F", "t" and empty text all give an active provider.
    Doc->Inactive = V("ReferDoctorInactive") == QLatin1String("T");
    return Doc;
}
