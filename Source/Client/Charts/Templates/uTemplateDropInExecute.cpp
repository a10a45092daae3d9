/*
 * Fills an encounter section from the patient's chart: allergies, problems, medications, vitals or
 * a current-health summary, chosen by the broker type. Add resets the counter and the two queues
 * and lets one Fill method read the chart and queue values and copies; WriteRows then stores the
 * section, its values and the copied history, in that order. Queuing first means the chart has
 * been read before Add opens a transaction of its own. OrdID runs through the Fill methods and
 * fixes the order of the lines. A message about the section follows, at once or through the
 * caller's AfterCommit list.
 */
#include "uTemplateDropInExecute.h"
#include "FamilyHealthHistory.Include.Shared.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"

#include "uEncounterData.h"
#include "uKelvaLookupQuery.h"
#include "uObjectManagerInclude.h"
#include "uUnitScriptEngine.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "Log/CodeSite.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <cmath>

KV_DEFINE_CLASS(TdatTemplateDropInExecute, TComponent)

using KelvaLookup::Again;
using KelvaLookup::NewQuery;

TdatTemplateDropInExecute::TdatTemplateDropInExecute(TComponent *AOwner)
    : TComponent(AOwner) {
    // FillAllergies reads this result by position, as field 0, so NKDA has to stay the first
    // column.
    qryNKDA = NewQuery(this, "qryNKDA",
                       QStringLiteral("SELECT NKDA FROM CHALRGUP WHERE PatientID = :PatientID"));
    // The OrderID order here becomes the order in which FillHealthSummary lays the copied sections
    // one after another.
    qryHistorySections =
        NewQuery(this, "qryHistorySections",
                 QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = :OwnerID AND PatientID = "
                                ":PatientID AND BridgeType = :BridgeType ORDER BY OrderID"));
    // Newest first by date, then time: FillVitals takes the first row only, so the sort is what
    // selects the day's latest group. Date1 is the excluded upper bound and Date2 the included
    // lower one.
    qryVitalGroups = NewQuery(
        this, "qryVitalGroups",
        QStringLiteral("SELECT READGROUPID FROM CHREADGP WHERE (CHREADGP.READGROUPDATE < :Date1 "
                       "AND CHREADGP.READGROUPDATE >= :Date2) AND CHREADGP.PATIENTID = "
                       ":PatientID AND CHREADGP.READGROUPTYPE = :ReadGroupType ORDER BY "
                       "CHREADGP.READGROUPDATE DESC, CHREADGP.READGROUPTIME DESC"));
    // The outer join keeps a reading that has no unit; its FORMATSCRIPT is then null and
    // FillVitals prints the stored value as it is.
    qryVitals = NewQuery(
        this, "qryVitals",
        QStringLiteral("SELECT CHREADDF.READNAME, CHREADDF.ORDERID, CHREADDF.UNITID, "
                       "CHREADVL.READVALUE, UNITS.FORMATSCRIPT FROM CHREADDF INNER JOIN CHREADVL "
                       "ON CHREADVL.READDEFINITIONID = CHREADDF.READDEFINITIONID LEFT OUTER JOIN "
                       "UNITS ON UNITS.UNITID = CHREADDF.UNITID WHERE CHREADVL.READGROUPID = "
                       ":ReadGroupID ORDER BY CHREADVL.ORDERID"));
    // Sorting by family member keeps the rows of one member together, which FillFamilyHistory
    // relies on: it starts a new heading whenever the member changes. The inner join drops an
    // entry whose diagnosis is not in DIAGCODE.
    qryFamilyHistory = NewQuery(
        this, "qryFamilyHistory",
        QStringLiteral("SELECT FAMILYHEALTHHISTORY.*, DIAGCODE.DIAGNOSISCODE, "
                       "DIAGCODE.DIAGNOSISCODENAME FROM FAMILYHEALTHHISTORY INNER JOIN DIAGCODE ON "
                       "DIAGCODE.DIAGNOSISCODEID = FAMILYHEALTHHISTORY.DIAGNOSISCODEID WHERE "
                       "FAMILYHEALTHHISTORY.PATIENTID = :PATIENTID ORDER BY "
                       "FAMILYHEALTHHISTORY.FAMILYMEMBER"));
    qryDrug = NewQuery(this, "qryDrug",
                       QStringLiteral("SELECT TRADENAME FROM ChDrugs WHERE DrugID = :DrugID"));
    qryDrugForm =
        NewQuery(this, "qryDrugForm",
                 QStringLiteral("SELECT DOSAGE FROM ChDrForm WHERE DrugFormID = :DrugFormID"));
    qryDrugInstructions = NewQuery(this, "qryDrugInstructions",
                                   QStringLiteral("SELECT DRUGINSTRUCTIONS FROM ChDrInst WHERE "
                                                  "DrugInstructionsID = :DrugInstructionsID"));
    qryDiagnosis = NewQuery(this, "qryDiagnosis",
                            QStringLiteral("SELECT DIAGNOSISCODE, DIAGNOSISCODENAME FROM DiagCode "
                                           "WHERE DiagnosisCodeID = :DiagnosisCodeID"));
}

TdatTemplateDropInExecute::~TdatTemplateDropInExecute() = default;

bool TdatTemplateDropInExecute::LookupNKDA(int PatientID) {
    return Again(qryNKDA, QStringLiteral("PatientID"), Variant(PatientID));
}

// Again takes the last parameter, so the other two must be set before that call. The result stays
// open on its first row for FillHealthSummary to walk, and the next history kind replaces it.
bool TdatTemplateDropInExecute::LookupHistorySections(int PatientID, const QString &BridgeType) {
    qryHistorySections->Close();
    qryHistorySections->ParamByName(QStringLiteral("OwnerID"))->SetAsString(QString());
    qryHistorySections->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    return Again(qryHistorySections, QStringLiteral("BridgeType"), Variant(BridgeType));
}

// DayStart must be a whole day number, as the range is that day from midnight up to, but not
// including, the next midnight. With 45000 it takes in 45000.0 to just below 45001.0.
bool TdatTemplateDropInExecute::LookupVitalGroups(int PatientID, double DayStart) {
    qryVitalGroups->Close();
    qryVitalGroups->ParamByName(QStringLiteral("Date1"))->SetAsDateTime(TDateTime(DayStart + 1));
    qryVitalGroups->ParamByName(QStringLiteral("Date2"))->SetAsDateTime(TDateTime(DayStart));
    qryVitalGroups->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    return Again(qryVitalGroups, QStringLiteral("ReadGroupType"), Variant(QStringLiteral("V")));
}

bool TdatTemplateDropInExecute::LookupVitals(const QString &ReadGroupID) {
    return Again(qryVitals, QStringLiteral("ReadGroupID"), Variant(ReadGroupID));
}

bool TdatTemplateDropInExecute::LookupFamilyHistory(int PatientID) {
    return Again(qryFamilyHistory, QStringLiteral("PATIENTID"), Variant(PatientID));
}

bool TdatTemplateDropInExecute::LookupDrug(const QString &DrugID) {
    return Again(qryDrug, QStringLiteral("DrugID"), Variant(DrugID));
}

bool TdatTemplateDropInExecute::LookupDrugForm(const QString &DrugFormID) {
    return Again(qryDrugForm, QStringLiteral("DrugFormID"), Variant(DrugFormID));
}

bool TdatTemplateDropInExecute::LookupDrugInstructions(const QString &DrugInstructionsID) {
    return Again(qryDrugInstructions, QStringLiteral("DrugInstructionsID"),
                 Variant(DrugInstructionsID));
}

bool TdatTemplateDropInExecute::LookupDiagnosis(int DiagnosisCodeID) {
    return Again(qryDiagnosis, QStringLiteral("DiagnosisCodeID"), Variant(DiagnosisCodeID));
}

// -- the worker

namespace {

// Reads from the row the query stands on now, so a text needed after Next or another lookup has to
// be kept by the caller.
QString DropInText(TZOLTAbstractQuery *Query, const char *Name) {
    return Query->FieldByName(QLatin1String(Name))->AsString();
}

// TEMPLATEITEMID and PARENTID are constants in the statement, since these lines come from the
// chart and not from a template item; AddValue therefore takes neither.
const char *const DropInValueInsertSQL =
    "INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, TEMPLATEITEMID, PARENTID, ITEMTYPE, ITEMVALUE, "
    "GRAMMATICTEXT, ORDERID, NEWLINEBEFORE, NEWLINEAFTER, RENDERINPARENT) VALUES (:VALUEITEMID, "
    ":BRIDGEID, '', '-1', :ITEMTYPE, :ITEMVALUE, :GRAMMATICTEXT, :ORDERID, :NEWLINEBEFORE, "
    ":NEWLINEAFTER, :RENDERINPARENT)";

// A history section's values under the new section in one statement, each with a key of its
// own (32 upper-case hexadecimal digits, as the client makes them) and its order moved on.
const char *const DropInValueCopySQL =
    "INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ORDERID, TEMPLATEITEMID, PARENTID, "
    "NEWLINEAFTER, GRAMMATICTEXT, NEWLINEBEFORE, NEGTEXT, POSTEXT, ITEMTYPE, ITEMVALUE, "
    "ITEMMEMOVALUE, RENDERINPARENT) SELECT upper(hex(randomblob(16))), :NewBridgeID, ORDERID + "
    ":Offset, TEMPLATEITEMID, PARENTID, NEWLINEAFTER, GRAMMATICTEXT, NEWLINEBEFORE, NEGTEXT, "
    "POSTEXT, ITEMTYPE, ITEMVALUE, ITEMMEMOVALUE, RENDERINPARENT FROM ChTmpVal WHERE BridgeID = "
    ":SourceBridgeID";

// The history kinds of the current-health summary, in its order.
const char *const DropInHistoryKinds[] = {"FH", "SOH", "SUH"};

} // namespace

// Both data modules are created without an owner, so the smart pointers alone delete them. Giving
// them an owner as well would delete them twice.
TTemplateBrokerDropInExecute::TTemplateBrokerDropInExecute()
    : datDropIn(std::make_unique<TdatTemplateDropInExecute>())
    , datEnc(std::make_unique<TdatEncounterData>()) {}

TTemplateBrokerDropInExecute::~TTemplateBrokerDropInExecute() = default;

// Optional: without it FillHealthSummary asks ZOLTGlobals for an object manager when it meets its
// first free text.
void TTemplateBrokerDropInExecute::SetObjMan(const TInterfacePtr<IZOLTObjMan> &AObjMan) {
    ObjMan = AObjMan;
}

// Hands out the current number and then advances, so after a call OrdID is one more than the
// number returned. The numbered lists depend on this.
int TTemplateBrokerDropInExecute::TakeNumber() {
    return OrdID++;
}

// Only queues the value; WriteRows stores it later. An empty ValueItemID gets a new key, and a
// caller passes its own when something else must be filed under the same key, as the free text in
// FillHealthSummary is.
void TTemplateBrokerDropInExecute::AddValue(const char *ItemType, const QString &ItemValue,
                                            const QString &GrammaticText,
                                            const QString &NewLineBefore,
                                            const QString &NewLineAfter,
                                            const QString &RenderInParent, int OrderID,
                                            const QString &ValueItemID) {
    TDropInValue Value;
    Value.ValueItemID = ValueItemID.isEmpty() ? ZOLTEditorNewStringID() : ValueItemID;
    Value.ItemType = QLatin1String(ItemType);
    Value.ItemValue = ItemValue;
    Value.GrammaticText = GrammaticText;
    Value.NewLineBefore = NewLineBefore;
    Value.NewLineAfter = NewLineAfter;
    Value.RenderInParent = RenderInParent;
    Value.OrderID = OrderID;
    FValues.push_back(std::move(Value));
}

// The text goes into GrammaticText, with ItemValue left empty, and a line break follows it. The
// order is a parameter because numbered lines take their number before the text is built.
void TTemplateBrokerDropInExecute::AddTextLine(const QString &Line, int OrderID) {
    AddValue("T", QString(), Line, QString(), QStringLiteral("T"), QString(), OrderID);
}

void TTemplateBrokerDropInExecute::AddBlankLine() {
    AddValue("B", QStringLiteral("T"), QString(), QStringLiteral("F"), QStringLiteral("T"),
             QStringLiteral("F"), TakeNumber());
}

// The NKDA line and the allergy list are independent: either, both or neither may be written.
// Unlike problems and medications, an empty list adds no line saying so.
void TTemplateBrokerDropInExecute::FillAllergies(int PatientID) {
    if (datDropIn->LookupNKDA(PatientID) && datDropIn->qryNKDA->Fields()[0]->AsString() == "T")
        AddTextLine(QStringLiteral("Patient has NKDA"), TakeNumber());
    if (!datEnc->LookupAllergies(PatientID))
        return;
    TZOLTAbstractQuery *Allergies = datEnc->qryAllergies;
    for (; !Allergies->Eof(); Allergies->Next()) {
        // Taken before the text is built, because the printed number is OrdID after the step: a
        // row of order 0 reads "1) ".
        const int Order = TakeNumber();
        // The first name that is not empty wins: the trade name, then the plural category
        // description, then the allergy's own name.
        QString Name = DropInText(Allergies, "TRADENAME");
        if (Name.isEmpty())
            Name = DropInText(Allergies, "CATEGORYDESCRIPTIONPLURAL");
        if (Name.isEmpty())
            Name = DropInText(Allergies, "ALLERGYNAME");
        QString Line = QString::number(OrdID) + QStringLiteral(") ") + Name;
        if (const QString Reaction = DropInText(Allergies, "ALLERGYREACTION"); !Reaction.isEmpty())
            Line += QStringLiteral(" - Reaction: ") + Reaction;
        AddTextLine(Line, Order);
    }
}

void TTemplateBrokerDropInExecute::FillProblems(int PatientID, const QString &EncounterID) {
    if (!datEnc->LookupProblemsByActive(PatientID, EncounterID)) {
        // The only line of the section in this case, so its order is a fixed 1 and the counter is
        // not used.
        AddTextLine(QStringLiteral("No current problems."), 1);
        return;
    }
    OrdID = 0;
    TZOLTAbstractQuery *Problems = datEnc->qryProblemsByActive;
    for (; !Problems->Eof(); Problems->Next()) {
        // A problem whose diagnosis code is not found is passed over before a number is taken, so
        // the list has no gap: of three problems with the second unknown, the others read "1)" and
        // "2)". The lookup uses a query of its own and leaves the walk over the problems
        // undisturbed.
        if (!datDropIn->LookupDiagnosis(
                Problems->FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger()))
            continue;
        const int Order = TakeNumber();
        AddTextLine(QString::number(OrdID) + QStringLiteral(") ") +
                        DropInText(datDropIn->qryDiagnosis, "DIAGNOSISCODE") +
                        QStringLiteral(" - ") +
                        DropInText(datDropIn->qryDiagnosis, "DIAGNOSISCODENAME"),
                    Order);
    }
}

// A medication needs its drug record to be listed, while form and instructions are added only when
// found. With all three, a line reads like "1) Name(5 mg), once daily"; with the drug alone, "1)
// Name".
void TTemplateBrokerDropInExecute::FillMedications(int PatientID, const QString &EncounterID) {
    if (!datEnc->LookupMedsByActive(PatientID, EncounterID)) {
        AddTextLine(QStringLiteral("No current medications."), 1);
        return;
    }
    OrdID = 0;
    TZOLTAbstractQuery *Meds = datEnc->qryMedsByActive;
    for (; !Meds->Eof(); Meds->Next()) {
        if (!datDropIn->LookupDrug(DropInText(Meds, "DRUGID")))
            continue;
        const int Order = TakeNumber();
        QString Line = QString::number(OrdID) + QStringLiteral(") ") +
                       DropInText(datDropIn->qryDrug, "TRADENAME");
        if (datDropIn->LookupDrugForm(DropInText(Meds, "DRUGFORMID")))
            Line +=
                QLatin1Char('(') + DropInText(datDropIn->qryDrugForm, "DOSAGE") + QLatin1Char(')');
        if (datDropIn->LookupDrugInstructions(DropInText(Meds, "DRUGINSTRUCTIONSID")))
            Line += QStringLiteral(", ") +
                    DropInText(datDropIn->qryDrugInstructions, "DRUGINSTRUCTIONS");
        AddTextLine(Line, Order);
    }
}

void TTemplateBrokerDropInExecute::FillVitals(int PatientID, TDateTime EncounterDate) {
    // The whole part of the encounter's date is its midnight, so every group of that calendar day
    // counts, also one later than the encounter: 45000.75 searches from 45000.
    if (!datDropIn->LookupVitalGroups(PatientID, std::floor(EncounterDate.Value()))) {
        AddTextLine(QStringLiteral("No vitals recorded"), TakeNumber());
        return;
    }
    // The latest group of the day: the one a clinician would chart last.
    if (!datDropIn->LookupVitals(DropInText(datDropIn->qryVitalGroups, "READGROUPID")))
        return;
    TZOLTAbstractQuery *Vitals = datDropIn->qryVitals;
    QStringList Readings;
    TUnitFormatCache Formats;
    for (; !Vitals->Eof(); Vitals->Next()) {
        QString Value = DropInText(Vitals, "READVALUE");
        // A unit with a script has its value formatted by it. When formatting fails the value
        // becomes empty rather than raw, and the reading shows its name and colon only.
        if (TField *Script = Vitals->FieldByName(QStringLiteral("FORMATSCRIPT"));
            !Script->IsNull()) {
            QString Formatted;
            Value = Formats.Format(DropInText(Vitals, "UNITID"), Value.toDouble(), Formatted,
                                   Script->AsString())
                        ? Formatted
                        : QString();
        }
        Readings << DropInText(Vitals, "READNAME") + QStringLiteral(": ") + Value;
    }
    // All readings share one text line and so one order number, in the order the query gave them.
    AddTextLine(Readings.join(QStringLiteral(",  ")), TakeNumber());
}

void TTemplateBrokerDropInExecute::FillFamilyHistory(int PatientID) {
    if (!datDropIn->LookupFamilyHistory(PatientID))
        return;
    TZOLTAbstractQuery *Family = datDropIn->qryFamilyHistory;
    const TZOLTConstItemList &Members = *FamilyHealthHistoryConsts::Instance()->FamilyMembers;
    QString Previous;
    // Previous starts out empty, so comparing members alone would give no heading to a first row
    // whose member is empty; this flag makes the first row start a group in any case.
    bool First = true;
    for (; !Family->Eof(); Family->Next()) {
        const QString Member = DropInText(Family, "FAMILYMEMBER");
        if (First || Member != Previous) {
            if (!First) {
                AddBlankLine();
                // Leaves one number unused after the blank line. A first member with two diagnoses
                // takes 0 for the heading and 1 and 2 for the entries; the blank line is 3, 4 is
                // skipped and the next heading is 5.
                TakeNumber();
            }
            AddTextLine(QStringLiteral("Family History - ") + Members.GetItemName(Member) +
                            QLatin1Char(':'),
                        TakeNumber());
            Previous = Member;
            First = false;
        }
        AddTextLine(DropInText(Family, "DIAGNOSISCODENAME"), TakeNumber());
    }
}

void TTemplateBrokerDropInExecute::FillHealthSummary(int PatientID) {
    bool FirstCopied = true;
    for (const char *Kind : DropInHistoryKinds) {
        // Comes before the section lookup, so the family history is listed even when the patient
        // has no stored section of that kind.
        if (qstrcmp(Kind, "FH") == 0)
            FillFamilyHistory(PatientID);
        if (!datDropIn->LookupHistorySections(PatientID, QLatin1String(Kind)))
            continue;
        TZOLTAbstractQuery *Sections = datDropIn->qryHistorySections;
        for (; !Sections->Eof(); Sections->Next()) {
            const QString Type = DropInText(Sections, "TEMPLATEBROKERTYPE");
            // The family history itself was already written from its table by FillFamilyHistory,
            // so this section is not copied as well.
            if (Type == QLatin1String("FHX") &&
                DropInText(Sections, "TEMPLATEBROKERCLASS") == QLatin1String("FH"))
                continue;
            // Gives each section a range of its own, because copied values keep their stored order
            // plus an offset. Starting from 0, the first heading is 100000 and its copies begin at
            // 100001; the next section's blank line is 200001. Stored orders from 0 to 99999 thus
            // stay ahead of the following section.
            OrdID += 100000;
            if (!FirstCopied)
                AddBlankLine();
            FirstCopied = false;
            AddValue("B", QStringLiteral("T"), DropInText(Sections, "TEMPLATEBROKERLABEL"),
                     QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("F"), TakeNumber());
            const QString Source = DropInText(Sections, "BRIDGEID");
            if (Type != QLatin1String("TXT")) {
                // Stored values are not read here, only noted with the offset that follows the
                // heading; WriteRows copies them inside the database. With offset 100001 a value
                // of order 5 lands at 100006.
                FCopies.push_back({Source, OrdID});
                continue;
            }
            // Made here because the value row and the copied text object must carry the same key;
            // that is how the row finds its text.
            const QString CopyID = ZOLTEditorNewStringID();
            AddValue("M", QString(), QString(), QStringLiteral("F"), QStringLiteral("F"),
                     QStringLiteral("F"), TakeNumber(), CopyID);
            // A text that cannot be copied fails the section rather than leaving it out.
            if (!ObjMan)
                ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
            // The exception leaves Add before WriteRows is reached, so neither the section row nor
            // any queued value is inserted.
            if (!ObjMan || !ObjMan->CopyObject(Source, CopyID))
                throw Exception(
                    QStringLiteral("The free text of the history section \"%1\" could not be "
                                   "copied.")
                        .arg(DropInText(Sections, "TEMPLATEBROKERLABEL")));
        }
    }
}

// Opens no transaction itself; Add or its caller provides one. Row.BridgeID ties everything
// together: the section is inserted with it, and each value and copy is stored under it.
void TTemplateBrokerDropInExecute::WriteRows(const TEncounterSectionRow &Row) {
    InsertEncounterSection(Row);
    for (const TDropInValue &Value : FValues) {
        TZOLTAbstractQuery Insert;
        Insert.SQL()->SetText(QLatin1String(DropInValueInsertSQL));
        const auto Set = [&Insert](const char *Name, const QString &Text) {
            Insert.ParamByName(QLatin1String(Name))->SetAsString(Text);
        };
        Set("VALUEITEMID", Value.ValueItemID);
        Set("BRIDGEID", Row.BridgeID);
        Set("ITEMTYPE", Value.ItemType);
        Set("ITEMVALUE", Value.ItemValue);
        Set("GRAMMATICTEXT", Value.GrammaticText);
        Insert.ParamByName(QStringLiteral("ORDERID"))->SetAsInteger(Value.OrderID);
        Set("NEWLINEBEFORE", Value.NewLineBefore);
        Set("NEWLINEAFTER", Value.NewLineAfter);
        Set("RENDERINPARENT", Value.RenderInParent);
        Insert.ExecSQL();
    }
    for (const TDropInCopy &Source : FCopies) {
        TZOLTAbstractQuery Copy;
        Copy.SQL()->SetText(QLatin1String(DropInValueCopySQL));
        Copy.ParamByName(QStringLiteral("NewBridgeID"))->SetAsString(Row.BridgeID);
        Copy.ParamByName(QStringLiteral("Offset"))->SetAsInteger(Source.Offset);
        Copy.ParamByName(QStringLiteral("SourceBridgeID"))->SetAsString(Source.SourceBridgeID);
        Copy.ExecSQL();
    }
}

QString TTemplateBrokerDropInExecute::Add(const QString &TemplateBrokerID,
                                          const QString &EncounterID, bool OwnTransaction,
                                          int OrderID, const QString &BrokerLabel,
                                          const QString &BrokerClass, const QString &BrokerType,
                                          const QString &BridgeType, std::int32_t PatientID,
                                          TDateTime EncounterDate,
                                          std::vector<std::function<void()>> *AfterCommit) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AddTemplate"));
    // The counter and queues are members, so they are cleared for each section; leftovers would be
    // written again under the new BridgeID.
    OrdID = 0;
    FValues.clear();
    FCopies.clear();
    TEncounterSectionRow Row;
    Row.BridgeID = ZOLTEditorNewStringID();
    Row.EncounterID = EncounterID;
    Row.PatientID = PatientID;
    // The section's date is the encounter's, as for the sections laid out from the template.
    Row.BridgeDate = EncounterDate;
    Row.OrderID = OrderID;
    Row.BrokerID = TemplateBrokerID;
    Row.BrokerLabel = BrokerLabel;
    Row.BrokerType = BrokerType;
    Row.BrokerClass = BrokerClass;
    // The last branch takes whatever drop-in type the four comparisons leave over. A type newly
    // accepted by IsDropInBrokerType needs its own branch here, or it is filled as a health
    // summary.
    if (IsDropInBrokerType(BrokerType)) {
        if (BrokerType == QLatin1String("AGY"))
            FillAllergies(PatientID);
        else if (BrokerType == QLatin1String("PRO"))
            FillProblems(PatientID, EncounterID);
        else if (BrokerType == QLatin1String("MED"))
            FillMedications(PatientID, EncounterID);
        else if (BrokerType == QLatin1String("VIT"))
            FillVitals(PatientID, EncounterDate);
        else
            FillHealthSummary(PatientID);
        // With a transaction of its own, only the inserts run inside it; otherwise they join the
        // one the caller has open and are committed or rolled back with it.
        if (OwnTransaction)
            ZOLTAdminInTransaction([&] { WriteRows(Row); });
        else
            WriteRows(Row);
    }
    const QString BridgeID = Row.BridgeID;
    // Captures copies, not references: the call may run after Add has returned and the worker is
    // gone. Modified lives only for the duration of the call, so a receiver must not keep its
    // address.
    const auto Announce = [EncounterID, BridgeID, BridgeType, PatientID] {
        TEncounterModified Modified;
        Modified.EncounterID = EncounterID;
        Modified.BridgeID = BridgeID;
        Modified.BridgeType = BridgeType;
        AppMessage(nullptr, QString(), EncounterMessages::SectionModified,
                   reinterpret_cast<TZOLTMessageParam>(&Modified), PatientID);
    };
    // While the caller's transaction is open the message waits in its list, so that receivers do
    // not look for a section not yet committed. With an own transaction the rows are already
    // committed, and without a list there is nowhere to defer to, so it goes out at once.
    if (AfterCommit && !OwnTransaction)
        AfterCommit->push_back(Announce);
    else
        Announce();
    return BridgeID;
}

QString TTemplateBrokerDropInExecute::AddDropInTemplate(
    const QString &TemplateBrokerID, const QString &EncounterID, bool OwnTransaction, QWidget *,
    int OrderID, const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
    const QString &BridgeType, std::int32_t PatientID, TDateTime EncounterDate,
    std::vector<std::function<void()>> *AfterCommit) {
    // A fresh worker for each call keeps counter, queues and open queries apart from those of any
    // other section being added.
    TTemplateBrokerDropInExecute Worker;
    return Worker.Add(TemplateBrokerID, EncounterID, OwnTransaction, OrderID, BrokerLabel,
                      BrokerClass, BrokerType, BridgeType, PatientID, EncounterDate, AfterCommit);
}
