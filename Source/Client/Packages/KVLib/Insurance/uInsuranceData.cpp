/*
 * Looks up single insurance companies, addresses, phone numbers, claim profiles, groups and
 * reasons through parameterised SELECTs. The constructor builds the query objects, with their SQL
 * text, typed field lists and two edit masks, and reads nothing from the database. The lookups by
 * integer key go through KeyedLookup, which leaves the query open on the row it found, so the
 * caller reads the fields from the public query object. GetPayorID instead copies its one value
 * out and closes its query. Since callers of one module share these objects, a lookup with another
 * key replaces the row an earlier caller was reading.
 */
#include "uInsuranceData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <initializer_list>
#include <utility>

KV_DEFINE_CLASS(TdatInsuranceData, TComponent)

namespace {

// The first part asks for five digits and allows four more; the 0 in the second part keeps the
// dash out of the stored value. The nine stored digits 123456789 show as 12345-6789.
const QString ZipcodeMask = QStringLiteral("00000\\-9999;0;_");
// The area code digits are optional and the seven after them required. Brackets, blank and dash
// are display only: the stored 5551234567 shows as (555) 123-4567.
const QString InsurancePhoneMask = QStringLiteral("!\\(999\\) 000-0000;0;_");

using TFieldList = std::initializer_list<std::pair<const char *, TFieldType>>;

// Builds a query that is ready to be prepared but not opened. The SQL arrives as separate lines,
// and Owner takes ownership of the query, so the pointer returned must not be deleted by its
// holder.
TZOLTAbstractQuery *MakeInsuranceQuery(TComponent *Owner, const char *Name,
                              std::initializer_list<const char *> Lines, TFieldList Fields) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    for (const char *Line : Lines)
        Query->SQL()->Add(QLatin1String(Line));
    // Declaring the fields up front makes FieldByName work on a query that has not been opened
    // yet; the constructor depends on this when it sets the masks.
    for (const auto &[FieldName, Type] : Fields)
        Query->AddField(QLatin1String(FieldName), Type);
    return Query;
}

// A query keeps its rows while it stands on the key asked for; otherwise it is read again.
bool KeyedLookup(TZOLTAbstractQuery &Query, const QString &ParamName, const Variant &Key) {
    // Prepared at the first lookup and kept from then on; later lookups change just the parameter
    // value.
    if (!Query.Prepared())
        Query.Prepare();
    TParam *Param = Query.ParamByName(ParamName);
    // A closed query has no row to reuse, and an unbound or null parameter has no key to compare.
    // Keys are compared as text. Looking up 12, 12 and then 15 reads the database for the first
    // and the third call; the second finds "12" equal to "12" and keeps the row.
    const bool Same = Query.Active() && Param->Bound() && !Param->IsNull() &&
                      VarToStr(Param->Value()) == VarToStr(Key);
    if (!Same) {
        // Closing first drops the old key's row, so that Open runs the SELECT with the new value.
        Query.Close();
        Param->SetValue(Key);
        Query.Open();
    }
    // This tests the cursor, also when the row was kept from an earlier call. Callers should
    // therefore read the fields without moving the query on.
    if (!Query.Eof())
        return true;
    // A closed query fails the Active test above, so a key that was not found is asked for again
    // next time and a row added meanwhile is seen.
    Query.Close();
    return false;
}

constexpr TFieldType S = TFieldType::ftString;
constexpr TFieldType I = TFieldType::ftInteger;

} // namespace

TdatInsuranceData::TdatInsuranceData(TComponent *AOwner)
    : TComponent(AOwner) {
    // The parameter in the WHERE line and the name passed by the matching lookup method have to
    // agree. The lookups look at the first row alone, which suffices because the WHERE names the
    // ID column.
    qryInsComp =
        MakeInsuranceQuery(this, "qryInsComp", {"SELECT * FROM InsComp", "WHERE InsuranceID = :InsuranceID"},
                  {{"InsuranceID", I},
                   {"InsuranceName", S},
                   {"InsuranceMailingName", S},
                   {"InsuranceType", S},
                   {"AcceptAssignment", S},
                   {"IsPercent", S},
                   // An amount or a percentage: exact either way.
                   {"DefaultCopay", TFieldType::ftCurrency},
                   {"ClaimAddressID", I},
                   {"MainPhoneNumberID", I},
                   {"InsuranceGroupID", I},
                   {"SignaturesPatient", S},
                   {"SignaturesDoctor", S},
                   {"UseFourDigitYears", S},
                   {"PrintProviderNumberIn24k", S},
                   {"PayorID", S},
                   {"PayorClaimOfficeNumber", S},
                   {"PaperClaimProfileID", I},
                   {"PaperProviderNumberTypeID", I},
                   {"PaperPOSCodeCollectionID", I},
                   {"PaperTOSCodeCollectionID", I},
                   {"EMCClaimProfileID", I},
                   {"EMCProviderNumberTypeID", I},
                   {"EMCPOSCodeCollectionID", I},
                   {"EMCTOSCodeCollectionID", I},
                   {"EMCPrimaryClaimsOnly", S},
                   {"LabProceduresReqReferral", S},
                   {"InsuranceInactive", S},
                   {"INSURANCECOMMENTS", TFieldType::ftMemo},
                   {"MEDIGAPNUMBER", S},
                   {"EMCREFERNUMBERTYPEID", I},
                   {"PAPERREFERNUMBERTYPEID", I},
                   {"InsuranceTypeCode", S},
                   {"InsuranceTypeCodeMSP", S},
                   {"EMCCorrectedClaims", S}});
    qryInsAddr =
        MakeInsuranceQuery(this, "qryInsAddr",
                  {"SELECT * FROM InsAddr", "WHERE InsuranceAddressID = :InsuranceAddressID"},
                  {{"InsuranceAddressID", I},
                   {"InsuranceID", I},
                   {"Street", S},
                   {"Street2", S},
                   {"City", S},
                   {"State", S},
                   {"Zipcode", S},
                   {"AddressType", S}});
    qryInsFone = MakeInsuranceQuery(
        this, "qryInsFone",
        {"SELECT * FROM InsFone", "WHERE InsurancePhoneNumberID = :InsurancePhoneNumberID"},
        {{"InsurancePhoneNumberID", I}, {"InsuranceID", I}, {"PhoneNumber", S}, {"PhoneType", S}});
    qryClmProfl = MakeInsuranceQuery(this, "qryClmProfl",
                            {"SELECT * FROM ClmProfl", "WHERE ClaimProfileID = :ClaimProfileID"},
                            {{"CLAIMPROFILEID", I},
                             {"CLAIMPROFILENAME", S},
                             {"FORMATTYPE", S},
                             {"CLAIMPROFILETRANSMIT", S},
                             {"CLAIMFORMAT", S},
                             {"CLAIMCOMPRESSION", S},
                             {"CLAIMPROFILEINTERFACE", S},
                             {"CLAIMPARAMS", TFieldType::ftMemo},
                             {"CLAIMPROFILECAPABILITIES", TFieldType::ftMemo},
                             {"CLAIMPROFILETEST", S},
                             {"PAPERBASED", S},
                             {"PROVIDERNUMBERTYPEID", I},
                             {"NUMBEROFTESTCLAIMS", I},
                             {"CLAIMPROFILEINACTIVE", S},
                             {"DAYSUBMISSIONNUMBER", I},
                             {"SUBMISSIONDAYDATE", TFieldType::ftDateTime},
                             {"COMMTYPE", S},
                             {"COMMPARAMS", S},
                             {"RETRIEVEAUDITTRAILS", S},
                             {"AUDITTRAILFORMAT", S},
                             {"AUDITTRAILPARAMS", S},
                             {"RETRIEVEREMITS", S},
                             {"REMITFORMAT", S},
                             {"REMITPARAMS", S},
                             {"ELIGIBILITYPARAMS", S},
                             {"DAYSUBMISSIONSEED", I},
                             {"AUDITTRAILCOMPRESSION", S},
                             {"REMITCOMPRESSION", S},
                             {"COMMSCRIPT", S},
                             {"COMMTOKENVALS", S},
                             {"INSURANCEPAYORID", S}});
    qryInsGroup =
        MakeInsuranceQuery(this, "qryInsGroup",
                  {"SELECT * FROM InsGroup", "WHERE InsuranceGroupID = :InsuranceGroupID"},
                  {{"InsuranceGroupID", I}, {"InsuranceGroupName", S}});
    qryIReasons = MakeInsuranceQuery(
        this, "qryIReasons", {"SELECT * FROM IReasons", "WHERE InsReasonID = :InsReasonID"},
        {{"INSREASONID", I}, {"INSREASONNAME", S}, {"SHOWONREPORTS", S}, {"INSREASONINACTIVE", S}});
    // A payor ID belongs to a pair of company and payor ID group, so this query has two parameters
    // and cannot go through KeyedLookup, which handles one.
    qryGetPayorID =
        MakeInsuranceQuery(this, "qryGetPayorID",
                  {"SELECT", "  INSPAYORIDSLINK.PAYORID", "FROM", "  INSPAYORIDSLINK", "WHERE",
                   "  INSPAYORIDSLINK.INSURANCEPAYORID = :InsurancePayorID AND",
                   "  INSPAYORIDSLINK.INSURANCEID = :InsuranceID"},
                  {{"PAYORID", S}});

    // The masks sit on the fields, so this has to follow the creation of both queries. They affect
    // how values are shown and typed, not the rows read.
    qryInsAddr->FieldByName(QStringLiteral("Zipcode"))->SetEditMask(ZipcodeMask);
    qryInsFone->FieldByName(QStringLiteral("PhoneNumber"))->SetEditMask(InsurancePhoneMask);
}

TdatInsuranceData::~TdatInsuranceData() = default;

bool TdatInsuranceData::LookupInsurance(int InsuranceID) {
    return KeyedLookup(*qryInsComp, QStringLiteral("InsuranceID"), Variant(InsuranceID));
}

bool TdatInsuranceData::LookupInsuranceAddress(int InsuranceAddressID) {
    return KeyedLookup(*qryInsAddr, QStringLiteral("InsuranceAddressID"),
                       Variant(InsuranceAddressID));
}

bool TdatInsuranceData::LookupInsurancePhoneNumber(int InsurancePhoneNumberID) {
    return KeyedLookup(*qryInsFone, QStringLiteral("InsurancePhoneNumberID"),
                       Variant(InsurancePhoneNumberID));
}

bool TdatInsuranceData::LookupClaimProfile(int ClaimProfileID) {
    return KeyedLookup(*qryClmProfl, QStringLiteral("ClaimProfileID"), Variant(ClaimProfileID));
}

bool TdatInsuranceData::LookupInsuranceGroup(int InsuranceGroupID) {
    return KeyedLookup(*qryInsGroup, QStringLiteral("InsuranceGroupID"), Variant(InsuranceGroupID));
}

bool TdatInsuranceData::LookupInsuranceReason(int InsReasonID) {
    return KeyedLookup(*qryIReasons, QStringLiteral("InsReasonID"), Variant(InsReasonID));
}

QString TdatInsuranceData::GetPayorID(int InsuranceID, const QString &InsurancePayorID) {
    // Closed before the parameters change, so that Open below runs the SELECT again even if an
    // earlier call was cut short by an exception.
    qryGetPayorID->Close();
    qryGetPayorID->ParamByName(QStringLiteral("InsurancePayorID"))->SetAsString(InsurancePayorID);
    qryGetPayorID->ParamByName(QStringLiteral("InsuranceID"))->SetAsInteger(InsuranceID);
    qryGetPayorID->Open();
    // The text is copied before the query closes, as the field has no row to read from afterwards.
    // If several rows matched, the first would be used.
    const QString Result = qryGetPayorID->Eof()
                               ? QString()
                               : qryGetPayorID->FieldByName(QStringLiteral("PAYORID"))->AsString();
    qryGetPayorID->Close();
    return Result;
}
