/*
 * Patient lookups are answered by a set of prepared queries: a lookup opens one by key, returns
 * whether a row was found, and leaves that query standing on the row for the caller to read. The
 * constructor builds the queries with their fields, formats and masks before anything is opened.
 * KeyedLookup and FindPeriod go through OpenKeyed, which keeps an open result when the keys have
 * not changed, and both close the query when nothing matches. Insurance is a chain driven by
 * dataset events: a move in qryPatInsHi reloads qryPatInsLi, whose own events reload qryPatIns.
 * Since the queries are shared members, a later lookup on the same query replaces the row an
 * earlier one left.
 */
#include "uPatientData.h"

#include "uPatientInsuranceProcedures.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

KV_DEFINE_CLASS(TdatPatientData, TComponent)

namespace {

// The values index the Types table in MakeQuery, so the order here and the order there must change
// together.
enum class TKind { Int, Str, Date, Money };

// Name is only a pointer; the specs are built from string literals, which outlive every use.
struct TFieldSpec {
    const char *Name;
    TKind Kind;
};

constexpr char DateFormat[] = "mm/dd/yyyy";
// Two sections, the second for negative amounts: 1234.5 shows as $1,234.50 and -1234.5 as
// ($1,234.50).
constexpr char MoneyFormat[] = "$#,##0.00;($#,##0.00)";
// In these masks the 0 after the first semicolon keeps the literal characters out of the stored
// value, and the last part is the blank shown while typing. The digits 123456789 show as
// 123-45-6789 but are held without dashes.
constexpr char SocialSecurityMask[] = "999\\-99\\-9999;0;_";
// The area code is optional (9) and the other seven digits are required (0). The leading "!" puts
// missing optional digits at the left, so a seven-digit number leaves the area code blank instead
// of shifting into it.
constexpr char PhoneMask[] = "!\\(999\\) 000-0000;0;_";
// Five digits are required and four optional, so a short code still displays the dash;
// qryPatAddrCSZ removes it again.
constexpr char ZipMask[] = "00000\\-9999;0;_";

// Returns a query that is set up but not opened. The fields are declared here rather than on
// opening, which lets the constructor attach formats and masks to them straight away.
TZOLTAbstractQuery *MakeQuery(TComponent *Owner, const QString &Name, const QString &Sql,
                              std::initializer_list<TFieldSpec> Fields) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(Name);
    Query->SQL()->SetText(Sql);
    for (const TFieldSpec &Spec : Fields) {
        static constexpr TFieldType Types[] = {TFieldType::ftInteger, TFieldType::ftString,
                                               TFieldType::ftDate, TFieldType::ftCurrency};
        // Only strings carry a size; the other kinds have a fixed width and pass 0.
        Query->AddField(QString::fromLatin1(Spec.Name), Types[int(Spec.Kind)],
                        Spec.Kind == TKind::Str ? 255 : 0);
    }
    return Query;
}

// Dates and numbers have separate format properties, so the field's real class decides which one
// is set. A field of another class, such as a string, is left as it is without an error.
void SetDisplayFormat(TZOLTAbstractQuery *Query, const char *Field, const char *Format) {
    TField *F = Query->FieldByName(QString::fromLatin1(Field));
    if (auto *Date = dynamic_cast<TDateTimeField *>(F))
        Date->SetDisplayFormat(QString::fromLatin1(Format));
    else if (auto *Number = dynamic_cast<TNumericField *>(F))
        Number->SetDisplayFormat(QString::fromLatin1(Format));
}

void SetEditMask(TZOLTAbstractQuery *Query, const char *Field, const char *Mask) {
    Query->FieldByName(QString::fromLatin1(Field))->SetEditMask(QString::fromLatin1(Mask));
}

// Decides whether a parameter already holds the wanted key. Clear values are settled before the
// comparison: two clear ones match, while a clear one never matches a real key, so a parameter not
// yet set is not mistaken for key 0.
bool SameKey(const Variant &Held, const Variant &Wanted) {
    if (VarIsClear(Held) || VarIsClear(Wanted))
        return VarIsClear(Held) && VarIsClear(Wanted);
    return VarCompareValue(Held, Wanted) == TVariantRelationship::vrEqual;
}

} // namespace

TdatPatientData::TdatPatientData(TComponent *AOwner)
    : TComponent(AOwner) {
    using K = TKind;
    // The SELECT names its columns instead of using *, and the field list below repeats them in
    // the same order. A new column has to be added to both.
    qryPatients = MakeQuery(
        this, QStringLiteral("qryPatients"),
        QStringLiteral(
            "SELECT PatientID, ResponsiblePatientID, ChartNumber, FirstName, MiddleName, "
            "LastName, PatientGeneration, GoByName, Sex, MailingAddressID, MainPhoneID, "
            "BirthDate, CreatedDate, SocialSecurity, DriversLicense, Deceased, MaritalStatus, "
            "DeceasedDate, DoctorID, PatientInactive, FeeScheduleID, EmergencyContactName, "
            "EmergencyContactPhone, EmergencyContactRelation FROM Patients\n"
            "WHERE PatientID = :PatientID"),
        {{"PatientID", K::Int},
         {"ResponsiblePatientID", K::Int},
         {"ChartNumber", K::Str},
         {"FirstName", K::Str},
         {"MiddleName", K::Str},
         {"LastName", K::Str},
         {"PatientGeneration", K::Str},
         {"GoByName", K::Str},
         {"Sex", K::Str},
         {"MailingAddressID", K::Int},
         {"MainPhoneID", K::Int},
         {"BirthDate", K::Date},
         {"CreatedDate", K::Date},
         {"SocialSecurity", K::Str},
         {"DriversLicense", K::Str},
         {"Deceased", K::Str},
         {"MaritalStatus", K::Str},
         {"DeceasedDate", K::Date},
         {"DoctorID", K::Int},
         {"PatientInactive", K::Str},
         {"FeeScheduleID", K::Int},
         {"EmergencyContactName", K::Str},
         {"EmergencyContactPhone", K::Str},
         {"EmergencyContactRelation", K::Str}});
    qryPatAddr = MakeQuery(this, QStringLiteral("qryPatAddr"),
                           QStringLiteral("SELECT * FROM PatAddr\n"
                                          "WHERE PatientAddressID = :PatientAddressID"),
                           {{"PatientAddressID", K::Int},
                            {"PatientID", K::Int},
                            {"Street", K::Str},
                            {"Street2", K::Str},
                            {"City", K::Str},
                            {"State", K::Str},
                            {"Zipcode", K::Str},
                            {"AddressType", K::Str}});
    // Both phone queries select whole PatFone rows, so they share one field list. The named list
    // keeps its elements alive until the constructor ends, which covers both calls.
    const std::initializer_list<TFieldSpec> PhoneFields{{"PatientPhoneNumberID", K::Int},
                                                        {"PatientID", K::Int},
                                                        {"PhoneNumber", K::Str},
                                                        {"PhoneType", K::Str}};
    qryPatFone = MakeQuery(this, QStringLiteral("qryPatFone"),
                           QStringLiteral("SELECT * FROM PatFone\n"
                                          "WHERE PatientPhoneNumberID = :PatientPhoneNumberID"),
                           PhoneFields);
    // Any phone type holding the word, in any letter case.
    qryPatWorkPhone =
        MakeQuery(this, QStringLiteral("qryPatWorkPhone"),
                  QStringLiteral("SELECT \n  * \nFROM \n  PatFone\n"
                                 "WHERE PatientID = :PATIENTID and UPPER(PHONETYPE) LIKE '%WORK%'"),
                  PhoneFields);
    // Loads all of the person's periods, in no stated order; FindPeriod then picks one by date.
    // EmployerID is a string key here, unlike the integer keys beside it, and an empty one means
    // no employer record is linked.
    qryPatEmpHi = MakeQuery(this, QStringLiteral("qryPatEmpHi"),
                            QStringLiteral("SELECT * FROM PatEmpHi\nWHERE PatientID = :PatientID"),
                            {{"EmploymentHistoryID", K::Int},
                             {"PatientID", K::Int},
                             {"StartDate", K::Date},
                             {"EndDate", K::Date},
                             {"EmploymentStatus", K::Str},
                             {"Employer", K::Str},
                             {"Occupation", K::Str},
                             {"EmployerID", K::Str}});
    qryEmployerInfo = MakeQuery(
        this, QStringLiteral("qryEmployerInfo"),
        QStringLiteral("SELECT EmployerName, PhoneNumber, PhoneExtension, FaxNumber, Street, "
                       "Street2, City, State, Zipcode FROM EMPLOYERS\n"
                       "WHERE EmployerID = :EmployerID"),
        {{"EmployerName", K::Str},
         {"PhoneNumber", K::Str},
         {"PhoneExtension", K::Str},
         {"FaxNumber", K::Str},
         {"Street", K::Str},
         {"Street2", K::Str},
         {"City", K::Str},
         {"State", K::Str},
         {"Zipcode", K::Str}});
    // Head of the insurance chain. It also loads every period of the person, and whichever row is
    // current decides what the two queries after it show.
    qryPatInsHi = MakeQuery(this, QStringLiteral("qryPatInsHi"),
                            QStringLiteral("SELECT * FROM PatInsHi\nWHERE PatientID = :PatientID"),
                            {{"PatientInsuranceHistoryID", K::Int},
                             {"PatientID", K::Int},
                             {"StartDate", K::Date},
                             {"EndDate", K::Date}});
    // The sort makes the link with the lowest OrderID the first one after opening, and so the one
    // whose PatIns row is loaded first.
    qryPatInsLi = MakeQuery(this, QStringLiteral("qryPatInsLi"),
                            QStringLiteral("SELECT * FROM PatInsLi\n"
                                           "WHERE PatientInsuranceHistoryID = "
                                           ":PatientInsuranceHistoryID\nORDER BY OrderID"),
                            {{"PatientInsuranceLinkID", K::Int},
                             {"PatientInsuranceHistoryID", K::Int},
                             {"PatientInsuranceID", K::Int},
                             {"OrderID", K::Int},
                             {"RelationshipToInsured", K::Str}});
    qryPatIns = MakeQuery(this, QStringLiteral("qryPatIns"),
                          QStringLiteral("SELECT PatientInsuranceID, PatientID, InsuranceID, "
                                         "IsPercent, Copay, GroupNumber, ClaimIDNumber, "
                                         "AcceptAssignment FROM PatIns\n"
                                         "WHERE PatientInsuranceID = :PatientInsuranceID"),
                          {{"PatientInsuranceID", K::Int},
                           {"PatientID", K::Int},
                           {"InsuranceID", K::Int},
                           {"IsPercent", K::Str},
                           {"Copay", K::Money},
                           {"GroupNumber", K::Str},
                           {"ClaimIDNumber", K::Str},
                           {"AcceptAssignment", K::Str}});
    // Takes the period without an end date and so needs no date from the caller, unlike the
    // qryPatInsHi chain. The inner joins mean that a link lacking its PatIns or INSCOMP row yields
    // no result at all.
    qryPatInsInfo = MakeQuery(
        this, QStringLiteral("qryPatInsInfo"),
        QStringLiteral(
            "SELECT patinsli.orderid, patinsli.relationshiptoinsured, patins.claimidnumber, "
            "patins.groupnumber, patins.copay, patins.patientid, inscomp.insurancename, "
            "inscomp.insurancemailingname, inscomp.claimaddressid, inscomp.mainphonenumberid "
            "from patinshi\n"
            "INNER JOIN patinsli on (patinsli.patientinsurancehistoryid = "
            "patinshi.patientinsurancehistoryid)\n"
            "INNER JOIN patins on (patins.patientinsuranceid = patinsli.patientinsuranceid)\n"
            "INNER JOIN inscomp on (inscomp.insuranceid = patins.insuranceid)\n"
            "WHERE patinshi.PatientID=:PatientID\n"
            "AND patinsli.orderid=:OrderID\n"
            "AND patinshi.enddate IS NULL"),
        {{"orderid", K::Int},
         {"relationshiptoinsured", K::Str},
         {"claimidnumber", K::Str},
         {"groupnumber", K::Str},
         {"copay", K::Money},
         {"patientid", K::Int},
         {"insurancename", K::Str},
         {"insurancemailingname", K::Str},
         {"claimaddressid", K::Int},
         {"mainphonenumberid", K::Int}});
    // The parameter is the key of the address itself; the InsuranceID among the fields is the
    // company it belongs to. qryInsFone is keyed the same way.
    qryInsAddr = MakeQuery(this, QStringLiteral("qryInsAddr"),
                           QStringLiteral("SELECT InsuranceID, Street, Street2, City, State, "
                                          "Zipcode, AddressType FROM INSADDR\n"
                                          "WHERE InsuranceAddressID = :id"),
                           {{"InsuranceID", K::Int},
                            {"Street", K::Str},
                            {"Street2", K::Str},
                            {"City", K::Str},
                            {"State", K::Str},
                            {"Zipcode", K::Str},
                            {"AddressType", K::Str}});
    qryInsFone =
        MakeQuery(this, QStringLiteral("qryInsFone"),
                  QStringLiteral("SELECT InsuranceID, PhoneNumber, PhoneType FROM INSFONE\n"
                                 "WHERE InsurancePhoneNumberID = :id"),
                  {{"InsuranceID", K::Int}, {"PhoneNumber", K::Str}, {"PhoneType", K::Str}});
    // A balance is identified by the pair of PatientID and BalanceType, so both must be set before
    // opening.
    qryBalance = MakeQuery(this, QStringLiteral("qryBalance"),
                           QStringLiteral("SELECT * FROM Balance\n"
                                          "WHERE PatientID = :PatientID AND BalanceType = "
                                          ":BalanceType"),
                           {{"PatientID", K::Int},
                            {"BalanceType", K::Str},
                            {"Balance", K::Money},
                            {"BalanceIns", K::Money},
                            {"EmployerBalance", K::Money},
                            {"LastVisitDate", K::Date}});
    qryPatClass =
        MakeQuery(this, QStringLiteral("qryPatClass"),
                  QStringLiteral("SELECT * FROM PATCLASS\nWHERE PATIENTCLASSID = :PATIENTCLASSID"),
                  {{"PATIENTCLASSID", K::Str}, {"PATIENTCLASSNAME", K::Str}});
    // Has neither text nor fields of its own: CountOf gives it new SQL on each call.
    qryPatOrNot = MakeQuery(this, QStringLiteral("qryPatOrNot"), QString(), {});

    SetDisplayFormat(qryPatInsInfo, "copay", MoneyFormat);
    for (const char *Field : {"BirthDate", "CreatedDate", "DeceasedDate"})
        SetDisplayFormat(qryPatients, Field, DateFormat);
    SetDisplayFormat(qryBalance, "LastVisitDate", DateFormat);
    SetEditMask(qryPatients, "SocialSecurity", SocialSecurityMask);
    SetEditMask(qryPatients, "EmergencyContactPhone", PhoneMask);
    for (TZOLTAbstractQuery *Query : {qryPatFone, qryPatWorkPhone, qryInsFone})
        SetEditMask(Query, "PhoneNumber", PhoneMask);
    SetEditMask(qryEmployerInfo, "PhoneNumber", PhoneMask);
    SetEditMask(qryEmployerInfo, "FaxNumber", PhoneMask);
    for (TZOLTAbstractQuery *Query : {qryPatAddr, qryInsAddr, qryEmployerInfo})
        SetEditMask(Query, "Zipcode", ZipMask);

    // Both events are needed: opening brings a first row and scrolling brings another. Should both
    // run for the same row, the handlers close their detail before reopening it, so the outcome is
    // the same.
    qryPatInsHi->AfterOpen = [this](TDataSet *) { HistoryRowChanged(); };
    qryPatInsHi->AfterScroll = [this](TDataSet *) { HistoryRowChanged(); };
    qryPatInsLi->AfterOpen = [this](TDataSet *) { LinkRowChanged(); };
    qryPatInsLi->AfterScroll = [this](TDataSet *) { LinkRowChanged(); };
}

TdatPatientData::~TdatPatientData() {
    // The details first, so that closing a master opens nothing.
    for (TZOLTAbstractQuery *Query : {qryPatInsHi, qryPatInsLi}) {
        // The handlers call back into this object, and the base destructor runs only after this
        // body. With them cleared, a query closed during that teardown cannot reach members that
        // are already gone.
        Query->AfterOpen = nullptr;
        Query->AfterScroll = nullptr;
    }
}

// Loads the links of the period qryPatInsHi stands on. Opening them fires LinkRowChanged in turn,
// so one move of the period refreshes the whole chain.
void TdatPatientData::HistoryRowChanged() {
    qryPatInsLi->Close();
    // Past the last period (or none): no links to show.
    if (qryPatInsHi->Eof())
        return;
    // The name differs from the one in the SQL in letter case only, so this relies on ParamByName
    // ignoring case. LinkRowChanged does the same.
    qryPatInsLi->ParamByName(QStringLiteral("PATIENTINSURANCEHISTORYID"))
        ->SetAsInteger(
            qryPatInsHi->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->AsInteger());
    qryPatInsLi->Open();
}

// Loads the PatIns row of the current link. It runs as an event handler, but
// LookupPatientInsurance also calls it directly when the events have not opened qryPatIns.
void TdatPatientData::LinkRowChanged() {
    qryPatIns->Close();
    if (qryPatInsLi->Eof())
        return;
    qryPatIns->ParamByName(QStringLiteral("PATIENTINSURANCEID"))
        ->SetAsInteger(qryPatInsLi->FieldByName(QStringLiteral("PatientInsuranceID"))->AsInteger());
    qryPatIns->Open();
}

// Opens the query for the given keys unless it already shows their first row. Two LookupPatient(7)
// calls in a row read the database once, so a change saved between them is not seen unless
// qryPatients is closed first.
void TdatPatientData::OpenKeyed(TZOLTAbstractQuery &Query, TKeys Keys) {
    Query.Prepare();
    // An empty result stands at its end and is therefore asked for again each time. A result that
    // was scrolled, say to row 3, is reopened too, so the caller begins at the first row.
    bool Reuse = Query.Active() && !Query.Eof() && Query.RecNo() <= 1;
    // Every key has to match; one difference is enough to force a reopen.
    for (const auto &[Name, Value] : Keys)
        Reuse = Reuse && SameKey(Query.ParamByName(QString::fromLatin1(Name))->Value(), Value);
    if (Reuse)
        return;
    Query.Close();
    for (const auto &[Name, Value] : Keys)
        Query.ParamByName(QString::fromLatin1(Name))->SetValue(Value);
    Query.Open();
}

// On true the query stays open on the row so that the caller can read it; on false it is closed,
// so no former row can be taken for the answer.
bool TdatPatientData::KeyedLookup(TZOLTAbstractQuery &Query, TKeys Keys) {
    OpenKeyed(Query, Keys);
    if (Query.Eof()) {
        Query.Close();
        return false;
    }
    return true;
}

// GetPatient and qryPatientsFullName read the row this leaves in qryPatients.
bool TdatPatientData::LookupPatient(std::int32_t PatientID) {
    return KeyedLookup(*qryPatients, {{"PatientID", Variant(PatientID)}});
}

// Takes the key of the address, not of the person. A successful call must come before
// qryPatAddrCSZ.
bool TdatPatientData::LookupPatientAddress(std::int32_t PatientAddressID) {
    return KeyedLookup(*qryPatAddr, {{"PatientAddressID", Variant(PatientAddressID)}});
}

bool TdatPatientData::LookupPatientPhoneNumber(std::int32_t PatientPhoneNumberID) {
    return KeyedLookup(*qryPatFone, {{"PatientPhoneNumberID", Variant(PatientPhoneNumberID)}});
}

// Searches by person, so several numbers may match. The query has no ORDER BY, so which of them
// becomes current is up to the database.
bool TdatPatientData::LookupPatientWorkPhoneNumber(std::int32_t PatientID) {
    return KeyedLookup(*qryPatWorkPhone, {{"PATIENTID", Variant(PatientID)}});
}

bool TdatPatientData::LookupInsCompAddress(std::int32_t InsCompAddressID) {
    return KeyedLookup(*qryInsAddr, {{"id", Variant(InsCompAddressID)}});
}

bool TdatPatientData::LookupInsCompPhoneNumber(std::int32_t InsCompPhoneNumberID) {
    return KeyedLookup(*qryInsFone, {{"id", Variant(InsCompPhoneNumberID)}});
}

bool TdatPatientData::LookupPatientClass(const QString &PatientClassID) {
    return KeyedLookup(*qryPatClass, {{"PATIENTCLASSID", Variant(PatientClassID)}});
}

// The type is part of the key, so LookupPatientBalance(12) followed by LookupFamilyBalance(12)
// reopens the query although the number is the same. Both use qryBalance: read the first balance
// before asking for the second.
bool TdatPatientData::LookupBalance(std::int32_t PatientID, const QString &BalanceType) {
    return KeyedLookup(*qryBalance,
                       {{"PatientID", Variant(PatientID)}, {"BalanceType", Variant(BalanceType)}});
}

bool TdatPatientData::LookupPatientBalance(std::int32_t PatientID) {
    return LookupBalance(PatientID, QStringLiteral("P"));
}

// Family balances are filed under the responsible person, whose ID goes into the same PatientID
// column with type F.
bool TdatPatientData::LookupFamilyBalance(std::int32_t ResponsiblePatientID) {
    return LookupBalance(ResponsiblePatientID, QStringLiteral("F"));
}

// Looks only in the period without an end date and puts no lower limit on InsOrderID: a number
// that no link has simply gives false.
bool TdatPatientData::LookupPatientInsuranceData(std::int32_t PatientID, std::int32_t InsOrderID) {
    return KeyedLookup(*qryPatInsInfo,
                       {{"PatientID", Variant(PatientID)}, {"OrderID", Variant(InsOrderID)}});
}

// Loads the person's periods and lets FindInHistory choose the one for ADate; the callers then
// rely on the query standing on that period. If the match was, say, the third row, the next search
// for the same person reloads the list, because OpenKeyed reuses only a result at its first row.
bool TdatPatientData::FindPeriod(TZOLTAbstractQuery &Query, std::int32_t PatientID,
                                 TDateTime ADate) {
    OpenKeyed(Query, {{"PatientID", Variant(PatientID)}});
    if (!FindInHistory(ADate, Query)) {
        Query.Close();
        return false;
    }
    return true;
}

// The result tells whether a period was found; it stays true when the period names no employer or
// the employer's row does not exist.
bool TdatPatientData::LookupPatientEmployment(std::int32_t PatientID, TDateTime ADate) {
    if (!FindPeriod(*qryPatEmpHi, PatientID, ADate))
        return false;
    const QString EmployerID = qryPatEmpHi->FieldByName(QStringLiteral("EmployerID"))->AsString();
    // qryEmployerInfo is touched only when the period has an EmployerID, so its fields describe
    // this period only in that case. Check EmployerID before reading them.
    if (!EmployerID.isEmpty()) {
        qryEmployerInfo->Close();
        qryEmployerInfo->ParamByName(QStringLiteral("EmployerID"))->SetAsString(EmployerID);
        qryEmployerInfo->Open();
    }
    return true;
}

bool TdatPatientData::LookupPatientInsuranceHistory(std::int32_t PatientID, TDateTime ADate) {
    // The details are closed before the search, the innermost first, to drop the rows of the
    // former period. Moves of qryPatInsHi then fill them again through its events.
    qryPatIns->Close();
    qryPatInsLi->Close();
    return FindPeriod(*qryPatInsHi, PatientID, ADate);
}

// Walks the whole chain: the period for the date, the link with the wanted order number, then its
// PatIns row. On success all three queries stand on matching rows.
bool TdatPatientData::LookupPatientInsurance(std::int32_t PatientID, TDateTime ADate,
                                             std::int32_t InsuranceOrderID) {
    qryPatIns->Prepare();
    qryPatInsLi->Prepare();
    if (!LookupPatientInsuranceHistory(PatientID, ADate))
        return false;
    // Tested only once a period is found: with 0 a person without a period gets false, and one
    // with a period gets the exception.
    if (InsuranceOrderID < 1)
        throw Exception(ClassName() + QStringLiteral(": LookupPatientInsurance - InsuranceOrderID "
                                                     "must be greater than zero!"));
    // The period is current already: only its links are walked.
    if (!FindInsuranceLink(InsuranceOrderID, *qryPatInsLi))
        return false;
    // Moving to the link normally loads qryPatIns through AfterScroll; this covers the case where
    // no event has opened it.
    if (!qryPatIns->Active())
        LinkRowChanged();
    // A link whose PatIns row does not exist counts as not found.
    return !qryPatIns->Eof();
}

// Copies the row into an object the caller owns, which later lookups on qryPatients cannot change.
// Returns null when there is no such person.
std::unique_ptr<uPatientData::TPatient> TdatPatientData::GetPatient(std::int32_t PatientID) {
    if (!LookupPatient(PatientID))
        return nullptr;
    auto Field = [this](const char *Name) {
        return qryPatients->FieldByName(QString::fromLatin1(Name));
    };
    auto Patient = std::make_unique<uPatientData::TPatient>();
    Patient->PatientID = Field("PatientID")->AsInteger();
    Patient->ResponsiblePatientID = Field("ResponsiblePatientID")->AsInteger();
    Patient->ChartNumber = Field("ChartNumber")->AsString();
    Patient->FirstName = Field("FirstName")->AsString();
    Patient->MiddleName = Field("MiddleName")->AsString();
    Patient->LastName = Field("LastName")->AsString();
    Patient->GoByName = Field("GoByName")->AsString();
    Patient->Sex = Field("Sex")->AsString();
    // A missing birth date stays Null, since AsDateTime alone would turn it into a value that
    // looks like a date.
    Patient->BirthDate =
        Field("BirthDate")->IsNull() ? Variant(Null) : Variant(Field("BirthDate")->AsDateTime());
    Patient->DoctorID = Field("DoctorID")->AsInteger();
    // Only a capital T counts as inactive; an empty flag or any other text means active.
    Patient->Inactive = Field("PatientInactive")->AsString() == QLatin1String("T");
    return Patient;
}

// Runs a counting statement, which must name its result TOTALCOUNT. No row counts as 0, and the
// query is closed again afterwards, so callers keep nothing open.
int TdatPatientData::CountOf(const QString &Sql, TKeys Params) {
    qryPatOrNot->Close();
    // The text comes before the values because the parameters belong to the statement; setting
    // them first would address those of the previous one.
    qryPatOrNot->SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        qryPatOrNot->ParamByName(QString::fromLatin1(Name))->SetValue(Value);
    qryPatOrNot->Open();
    const int Count = qryPatOrNot->Eof()
                          ? 0
                          : qryPatOrNot->FieldByName(QStringLiteral("TOTALCOUNT"))->AsInteger();
    qryPatOrNot->Close();
    return Count;
}

// Counts the person's own row under the condition, so an ID that is not in Patients gives false
// just like a person without any of the records.
bool TdatPatientData::IsPatientOrNon(std::int32_t PatientID) {
    return CountOf(QStringLiteral("SELECT Count(PatientID) AS TOTALCOUNT FROM Patients\n"
                                  "WHERE Patients.PatientID = :PatientID AND ") +
                       PatientOrNonCondition(QStringLiteral("Patients.PatientID")),
                   {{"PatientID", Variant(PatientID)}}) > 0;
}

// Returns a piece of SQL for use in a WHERE clause; the outer parentheses keep its ORs together
// after an AND. The column goes in as plain text at all three %1 places and must carry its table
// name, as Patients.PatientID does. A bare PatientID would bind to Trans or ChEncntr inside the
// subqueries, comparing the column with itself and matching nearly any row.
QString TdatPatientData::PatientOrNonCondition(const QString &PatientIDColumn) {
    // A visit transaction, an encounter, or a document filed in a patient folder (type 2).
    return QStringLiteral(
               "(EXISTS (SELECT 1 FROM Trans WHERE Trans.TransactionType = 'V' AND "
               "Trans.PatientID = %1) OR EXISTS (SELECT 1 FROM ChEncntr WHERE ChEncntr.PatientID "
               "= %1) OR EXISTS (SELECT 1 FROM Obj INNER JOIN ObjFld ON ObjFld.ObjectFolderID = "
               "Obj.ObjectFolderID WHERE Obj.DetailID = %1 AND ObjFld.ObjectFolderType = 2))")
        .arg(PatientIDColumn);
}

// Reads the current row of qryPatAddr, so LookupPatientAddress must have succeeded first.
QString TdatPatientData::qryPatAddrCSZ() const {
    auto Field = [this](const char *Name) {
        return qryPatAddr->FieldByName(QString::fromLatin1(Name));
    };
    // A five-digit zip code shows without the dash and blanks of the missing four.
    QString Zip = Field("Zipcode")->DisplayText().trimmed();
    // The stored 12345 displays as "12345-" plus blanks; trimming leaves "12345-" and the chop
    // "12345". A full 12345-6789 ends in a digit and is kept.
    if (Zip.endsWith(QLatin1Char('-')))
        Zip.chop(1);
    return ZOLTLib::BuildCSZ(Field("City")->AsString(), Field("State")->AsString(), Zip);
}

// Reads the current row of qryPatients, so LookupPatient or GetPatient must have succeeded first,
// and the name is that of whichever person was looked up last.
QString TdatPatientData::qryPatientsFullName() const {
    auto Field = [this](const char *Name) {
        return qryPatients->FieldByName(QString::fromLatin1(Name))->AsString();
    };
    return ZOLTLib::BuildName(Field("FirstName"), Field("MiddleName"), Field("LastName"),
                              Field("GoByName"));
}
