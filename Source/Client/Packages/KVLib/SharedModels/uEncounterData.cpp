/*
 * Reads and adds rows of an encounter's chart, such as problems, medications, orders and
 * referrals. The constructor gives each lookup its own query with fixed SQL; a lookup binds its
 * key and leaves the result in that public member for the caller to read. The checks and adds go
 * another way, through ChartFirstKey and ChartExecute, whose queries last for one call, so an add
 * does not itself refresh a list already open. AddOrder and AddOrderToProblemLink meet in
 * InsertLink, which writes the link rows.
 */
#include "uEncounterData.h"

#include "uKelvaLookupQuery.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatEncounterData, TComponent)

namespace {

// What an empty encounter key is replaced by: no encounter has it, so none is left out. A row
// recorded outside any encounter (NULL) belongs to none, so it is never the one left out.
const QString NoEncounterKey = QStringLiteral("XTESTX");

// Shows the listed date fields as "mm/dd/yyyy" and time fields as "hh:mm AM/PM" once open.
void ShowChartDates(TZOLTAbstractQuery *Query, std::initializer_list<const char *> Dates,
                    std::initializer_list<const char *> Times = {}) {
    // The names are copied into string lists because the handler runs at a later open, when the
    // arrays behind the initializer lists are gone.
    const QStringList DateNames = [&] {
        QStringList L;
        for (const char *N : Dates)
            L << QLatin1String(N);
        return L;
    }();
    const QStringList TimeNames = [&] {
        QStringList L;
        for (const char *N : Times)
            L << QLatin1String(N);
        return L;
    }();
    // Both lists are captured by value, so nothing refers to this call's locals. The assignment
    // replaces a handler set before, so a query's date and time fields have to be named in one
    // call.
    Query->AfterOpen = [DateNames, TimeNames](TDataSet *Data) {
        auto Format = [Data](const QString &Name, const QString &Pattern) {
            // A name that finds no field, or one that is not a TDateTimeField, is passed over
            // without an error.
            if (auto *F = dynamic_cast<TDateTimeField *>(Data->FindField(Name)))
                F->SetDisplayFormat(Pattern);
        };
        for (const QString &N : DateNames)
            Format(N, QStringLiteral("mm/dd/yyyy"));
        for (const QString &N : TimeNames)
            Format(N, QStringLiteral("hh:mm AM/PM"));
    };
}

// Returns the first column of the first row, so the order of the SELECT list matters to callers.
// Each name in Params has to match a :Name in the SQL. No row gives an empty string, which the
// callers take as "not there".
QString ChartFirstKey(const QString &SQL,
                      std::initializer_list<std::pair<const char *, Variant>> Params) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(SQL);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.Open();
    return Query.Eof() ? QString() : Query.Fields()[0]->AsString();
}

// Runs a statement that returns no rows, binding its values by name as ChartFirstKey does. The
// number of rows affected is not reported back.
void ChartExecute(const QString &SQL,
                  std::initializer_list<std::pair<const char *, Variant>> Params) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(SQL);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.ExecSQL();
}

const char *const EncounterOrdersSQL = "SELECT * FROM ChOrder WHERE EncounterID = :EncounterID\n"
                                       "ORDER BY ORDERID";

} // namespace

TAddProblem::~TAddProblem() = default;

// The list is created with the order, so callers can fill it through LinkToProblemIDs at once and
// AddOrder can dereference it without a null test.
TAddOrder::TAddOrder()
    : FLinkToProblemIDs(std::make_unique<TStringList>()) {}

// Defined here because the header only forward-declares TStringList, and unique_ptr needs the
// complete type to delete it.
TAddOrder::~TAddOrder() = default;

TAddOrderToProblemLink::~TAddOrderToProblemLink() = default;

TdatEncounterData::TdatEncounterData(TComponent *AOwner)
    : TComponent(AOwner) {
    using KelvaLookup::NewQuery;
    // The left joins keep an allergy that has no matching drug or category; its TRADENAME or
    // CATEGORYDESCRIPTIONPLURAL is then NULL. Inner joins would drop such allergies from the list.
    qryAllergies = NewQuery(
        this, "qryAllergies",
        QStringLiteral("SELECT CHALRG.ALLERGYID, CHALRG.ALLERGYDATE, CHALRG.ALLERGYNAME, "
                       "CHALRG.ALLERGYSEVERITY, CHALRG.ALLERGYTYPE, CHALRG.ALLERGYREACTION, "
                       "CHDRUGS.TRADENAME, CHALRCATEGORY.CATEGORYDESCRIPTIONPLURAL FROM CHALRG "
                       "LEFT JOIN CHDRUGS ON CHDRUGS.DRUGID = CHALRG.DRUGID LEFT JOIN "
                       "CHALRCATEGORY ON CHALRCATEGORY.EXT_ALR_CATEGORY_ID = "
                       "CHALRG.EXT_ALR_CATEGORY_ID WHERE CHALRG.PATIENTID = :PATIENTID AND "
                       "CHALRG.ALLERGYINACTIVE = 'F'"));
    // The parameter name in each SQL text is repeated as a string in the matching Lookup method,
    // so the two have to be renamed together.
    qryEncounter = NewQuery(this, "qryEncounter",
                            QStringLiteral("SELECT * FROM ChEncntr WHERE EncounterID = "
                                           ":EncounterID"));
    ShowChartDates(qryEncounter, {"ENCOUNTERDATE"}, {"ENCOUNTERTIME"});
    qryFollowUp = NewQuery(this, "qryFollowUp",
                           QStringLiteral("SELECT * FROM ChOrdFol WHERE FollowUpID = :FollowUpID"));
    qryProblemsByEncounter = NewQuery(this, "qryProblemsByEncounter",
                                      QStringLiteral("SELECT * FROM ChProb\nWHERE EncounterID = "
                                                     ":EncounterID\nORDER BY ORDERID"));
    qryReferral = NewQuery(this, "qryReferral",
                           QStringLiteral("SELECT * FROM ChOrdRef WHERE ReferralID = :ReferralID"));
    ShowChartDates(qryReferral, {"APPOINTMENTDATE"}, {"APPOINTMENTTIME"});
    qryMed = NewQuery(this, "qryMed",
                      QStringLiteral("SELECT * FROM ChMed WHERE MedicationID = :MedicationID"));
    qryMedsByEncounter = NewQuery(this, "qryMedsByEncounter",
                                  QStringLiteral("SELECT * FROM ChMed WHERE REMOVEDFROMENCOUNTER "
                                                 "<> 'T' AND EncounterID = :EncounterID"));
    qryOrdersByEncounter =
        NewQuery(this, "qryOrdersByEncounter", QLatin1String(EncounterOrdersSQL));
    // The IS NULL arm is needed because in SQL a comparison of NULL with <> is unknown, not true;
    // without it, problems recorded outside an encounter would vanish from the list. The
    // medication query below does the same.
    qryProblemsByActive = NewQuery(
        this, "qryProblemsByActive",
        QStringLiteral("SELECT ProblemID, PatientID, DiagnosisCodeID, OnsetDate, UpdateDate FROM "
                       "ChProb WHERE PatientID = :PatientID AND ProblemCourse = :ProblemCourse "
                       "AND ProblemInactive = 'F' AND (EncounterID IS NULL OR EncounterID <> "
                       ":EncounterID)"));
    qryMedsByActive =
        NewQuery(this, "qryMedsByActive",
                 QStringLiteral(
                     "SELECT * FROM ChMed WHERE PatientID = :PatientID AND (EncounterID IS NULL OR "
                     "EncounterID <> :EncounterID) AND CHRONICMEDICATION = 'T' AND "
                     "MedicationInactive = 'F'"));
    // All three queries select every ChMed column, so one list of date fields serves them.
    for (TZOLTAbstractQuery *Q : {qryMed, qryMedsByEncounter, qryMedsByActive})
        ShowChartDates(Q, {"REMOVEDATE", "STARTDATE", "ENDDATE", "REFILLDATE"});
}

TdatEncounterData::~TdatEncounterData() = default;

bool TdatEncounterData::LookupAllergies(int PatientID) {
    return KelvaLookup::Cached(qryAllergies, QStringLiteral("PATIENTID"), Variant(PatientID));
}

bool TdatEncounterData::LookupEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryEncounter, QStringLiteral("EncounterID"), Variant(EncounterID));
}

bool TdatEncounterData::LookupFollowUp(const QString &FollowUpID) {
    return KelvaLookup::Cached(qryFollowUp, QStringLiteral("FollowUpID"), Variant(FollowUpID));
}

bool TdatEncounterData::LookupProblemsByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryProblemsByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}

bool TdatEncounterData::LookupReferral(const QString &ReferralID) {
    return KelvaLookup::Cached(qryReferral, QStringLiteral("ReferralID"), Variant(ReferralID));
}

bool TdatEncounterData::LookupMed(const QString &MedicationID) {
    return KelvaLookup::Cached(qryMed, QStringLiteral("MedicationID"), Variant(MedicationID));
}

bool TdatEncounterData::LookupMedsByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryMedsByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}

bool TdatEncounterData::LookupOrdersByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryOrdersByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}

bool TdatEncounterData::LookupProblemsByActive(int PatientID, const QString &EncounterID) {
    // The patient and course are bound here because the helper below is handed only the encounter
    // key.
    qryProblemsByActive->Close();
    qryProblemsByActive->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    qryProblemsByActive->ParamByName(QStringLiteral("ProblemCourse"))
        ->SetAsString(QStringLiteral("C"));
    // Runs afresh on each call, as the encounter key alone does not identify the result. Patients
    // 7 and 8, both asked for with an empty encounter, would pass the same substitute key, and a
    // cache on that key would show patient 7's problems for patient 8.
    return KelvaLookup::Again(qryProblemsByActive, QStringLiteral("EncounterID"),
                              Variant(EncounterID.isEmpty() ? NoEncounterKey : EncounterID));
}

bool TdatEncounterData::LookupMedsByActive(int PatientID, const QString &EncounterID) {
    // As with the problems, the result depends on the patient as well as the encounter, so it is
    // read again each time.
    qryMedsByActive->Close();
    qryMedsByActive->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    return KelvaLookup::Again(qryMedsByActive, QStringLiteral("EncounterID"),
                              Variant(EncounterID.isEmpty() ? NoEncounterKey : EncounterID));
}

// Matches on encounter and diagnosis only, so the same diagnosis in another encounter does not
// count. With several matches the database decides which key comes back, as the SQL has no ORDER
// BY.
QString TdatEncounterData::CheckForExistingProblem(const QString &EncounterID,
                                                   int DiagnosisCodeID) {
    return ChartFirstKey(
        QStringLiteral("SELECT ProblemID FROM ChProb WHERE ENCOUNTERID = :ENCOUNTERID "
                       "AND DIAGNOSISCODEID = :DIAGNOSISCODEID"),
        {{"ENCOUNTERID", Variant(EncounterID)}, {"DIAGNOSISCODEID", Variant(DiagnosisCodeID)}});
}

QString TdatEncounterData::CheckForExistingOrder(const QString &EncounterID, int ProcedureCodeID) {
    return ChartFirstKey(
        QStringLiteral("SELECT EncOrderID FROM ChOrder WHERE ENCOUNTERID = "
                       ":ENCOUNTERID AND PROCEDURECODEID = :PROCEDURECODEID"),
        {{"ENCOUNTERID", Variant(EncounterID)}, {"PROCEDURECODEID", Variant(ProcedureCodeID)}});
}

bool TdatEncounterData::OrderToProblemLinkExists(const QString &EncOrderID,
                                                 const QString &ProblemID) {
    const QString Count = ChartFirstKey(
        QStringLiteral("SELECT Count(*) as Count FROM ChOrd2Pr WHERE ENCORDERID = :ENCORDERID AND "
                       "PROBLEMID = :PROBLEMID"),
        {{"ENCORDERID", Variant(EncOrderID)}, {"PROBLEMID", Variant(ProblemID)}});
    // Count(*) comes back as text: "0" gives false and "2" gives true. An empty string converts to
    // 0 and so also means no link.
    return Count.toInt() > 0;
}

void TdatEncounterData::AddProblem(const TAddProblem &Problem) {
    // When the problem is already there, nothing is written and the caller is not told.
    // Problem.ProblemID is then not stored by this call, so a caller about to link an order can
    // get the key in use from CheckForExistingProblem.
    if (Problem.CheckForExisting &&
        !CheckForExistingProblem(Problem.EncounterID, Problem.DiagnosisCodeID).isEmpty())
        return;
    // The row is written with course 'A', while LookupProblemsByActive asks for 'C', so a problem
    // added here is not in that list unless its course is changed.
    ChartExecute(
        QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                       "DIAGNOSISCODEID, ONSETDATE, PROBLEMINACTIVE, USERID, "
                       "PROBLEMCONDITION, PROBLEMSEVERITY, PROBLEMCOURSE) VALUES "
                       "(:PROBLEMID, :PATIENTID, :ENCOUNTERID, :DIAGNOSISCODEID, :ONSETDATE, "
                       ":PROBLEMINACTIVE, :USERID, :PROBLEMCONDITION, :PROBLEMSEVERITY, "
                       ":PROBLEMCOURSE)"),
        {{"PROBLEMID", Variant(Problem.ProblemID)},
         {"PATIENTID", Variant(Problem.PatientID)},
         {"ENCOUNTERID", Variant(Problem.EncounterID)},
         {"DIAGNOSISCODEID", Variant(Problem.DiagnosisCodeID)},
         {"ONSETDATE", Variant(Problem.OnsetDate)},
         {"PROBLEMINACTIVE", Variant(QStringLiteral("F"))},
         {"USERID", Variant(Problem.UserID)},
         {"PROBLEMCONDITION", Variant(QStringLiteral("U"))},
         {"PROBLEMSEVERITY", Variant(QStringLiteral("U"))},
         {"PROBLEMCOURSE", Variant(QStringLiteral("A"))}});
}

// Inserts without looking for an existing link; a caller that wants none repeated asks
// OrderToProblemLinkExists first. That test compares order and problem only, while EncounterID is
// just stored with the row.
void TdatEncounterData::InsertLink(const QString &EncOrderID, const QString &ProblemID,
                                   const QString &EncounterID) {
    ChartExecute(QStringLiteral("INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                                "(:ENCORDERID, :PROBLEMID, :ENCOUNTERID)"),
                 {{"ENCORDERID", Variant(EncOrderID)},
                  {"PROBLEMID", Variant(ProblemID)},
                  {"ENCOUNTERID", Variant(EncounterID)}});
}

void TdatEncounterData::AddOrder(const TAddOrder &Order) {
    const TStringList &Problems = *Order.LinkToProblemIDs();
    if (Order.CheckForExisting) {
        const QString Existing = CheckForExistingOrder(Order.EncounterID, Order.ProcedureCodeID);
        if (!Existing.isEmpty()) {
            // The links go to the order found, not to Order.OrderID, which is left unused here, as
            // are Quantity and UserID. If the found order is linked to P1 and the list holds P1
            // and P2, only P2 is inserted.
            for (int I = 0; I < Problems.Count(); ++I)
                if (!OrderToProblemLinkExists(Existing, Problems.Strings(I)))
                    InsertLink(Existing, Problems.Strings(I), Order.EncounterID);
            return;
        }
    }
    ChartExecute(QStringLiteral("INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, "
                                "PROCEDURECODEID, QUANTITY, INHOUSE, USERID) VALUES (:ENCORDERID, "
                                ":ENCOUNTERID, :PATIENTID, :PROCEDURECODEID, :QUANTITY, :INHOUSE, "
                                ":USERID)"),
                 {{"ENCORDERID", Variant(Order.OrderID)},
                  {"ENCOUNTERID", Variant(Order.EncounterID)},
                  {"PATIENTID", Variant(Order.PatientID)},
                  {"PROCEDURECODEID", Variant(Order.ProcedureCodeID)},
                  {"QUANTITY", Variant(Order.Quantity)},
                  {"INHOUSE", Variant(QStringLiteral("T"))},
                  {"USERID", Variant(Order.UserID)}});
    // The links follow the order row they refer to. They are not checked here, so an ID listed
    // twice is inserted twice; an empty list adds the order alone.
    for (int I = 0; I < Problems.Count(); ++I)
        InsertLink(Order.OrderID, Problems.Strings(I), Order.EncounterID);
}

void TdatEncounterData::AddOrderToProblemLink(const TAddOrderToProblemLink &Link) {
    // Without CheckForExisting the test is skipped and the insert is always tried.
    if (Link.CheckForExisting && OrderToProblemLinkExists(Link.EncOrderID, Link.ProblemID))
        return;
    InsertLink(Link.EncOrderID, Link.ProblemID, Link.EncounterID);
}
