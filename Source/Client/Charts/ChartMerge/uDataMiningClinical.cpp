/*
 * Describes five clinical search criteria as data: the dialog's controls, a check of the input
 * where one is needed, the SQL, the restriction to one run's patients and the texts shown with the
 * result. A control's Criteria name is the key under which the Statement and DisplayText functions
 * read its value back, so the names must agree within a declaration. Those functions capture
 * nothing and work from their arguments alone. DcTypes builds the list once, and Register offers
 * each entry as a plug-in item whose factory is made from that entry.
 */
#include "uDataMiningClinical.h"

#include "uDrugManager.h"
#include "uPlugInIntfCharts.h"
#include "uReadDefinitionManager.h"

#include "uDataMiningCriteriaType.h"
#include "uDiagnosisManager.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTPlugInManager.h"

#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using K = TDMControlKind;

QString DcText(const char *Text) {
    return QCoreApplication::translate("uDataMiningClinical", Text);
}

// Ends each Restriction, after the patient column of that statement. The statements here do not
// bind :DataMiningID, so whoever adds the restriction must. As an object at namespace scope it is
// built during start-up, so Types() must not be called from another file's static initializer.
const QString DcRunRows =
    QStringLiteral("(SELECT PatientID FROM DatMinRS WHERE DataMiningID = :DataMiningID)");

// Spaces around the value are ignored but case is not: " T " is true, while "t", "F" and an empty
// text are false.
bool DcIsT(const TDMValues &V, const char *Name) {
    return V.Text(QLatin1String(Name)).trimmed() == QLatin1String("T");
}

// The field NAME of the first row the statement finds; empty when none.
QString DcLookup(const char *Sql, const Variant &ID) {
    // The callers' statements all name their column NAME and their parameter :ID, which is what
    // lets one function serve them. A new statement must do the same.
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->Add(QLatin1String(Sql));
    Query.ParamByName(QStringLiteral("ID"))->SetValue(ID);
    Query.Open();
    return Query.IsEmpty() ? QString() : Query.FieldByName(QStringLiteral("NAME"))->AsString();
}

// Select lets the user choose and passes the choice to the receiver; Name goes the other way, from
// a stored ID to the text to show. Medications and Allergies each get a pick of their own from
// here.
std::shared_ptr<TDMPick> DcDrugPick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DcText("< None Selected >");
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        uDrugManager::SelectDrug(Parent, Receiver);
    };
    Pick->Name = [](const QString &ID) {
        return DcLookup("SELECT TRADENAME AS NAME FROM CHDRUGS WHERE DRUGID = :ID", Variant(ID));
    };
    return Pick;
}

std::shared_ptr<TDMPick> DcDiagnosisPick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DcText("< None Selected >");
    // Diagnosis IDs are integers, unlike the drug and reading IDs, which are bound as text.
    Pick->IntegerID = true;
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        SelectDiagnosis(Parent, Receiver);
    };
    Pick->Name = [](const QString &ID) {
        bool Ok = false;
        // An ID that is no whole number is looked up as -1; when no such row exists the name comes
        // back empty.
        const int Code = ID.toInt(&Ok);
        // The code and the name are joined in the SQL: code "A1" with name "Flu" shows as "A1 -
        // Flu".
        return DcLookup(
            "SELECT DiagnosisCode || ' - ' || DiagnosisCodeName AS NAME FROM DiagCode WHERE "
            "DiagnosisCodeID = :ID",
            Variant(Ok ? Code : -1));
    };
    return Pick;
}

std::shared_ptr<TDMPick> DcLabReadingPick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DcText("< None Selected >");
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        uReadDefinitionManager::SelectLabReadDefinition(Parent, Receiver);
    };
    Pick->Name = [](const QString &ID) {
        return DcLookup("SELECT READNAME AS NAME FROM CHREADDF WHERE READDEFINITIONID = :ID",
                        Variant(ID));
    };
    return Pick;
}

// Fills the fields that the declarations have in common. The title and the caption are translated;
// the item ID and the class names are identifiers and go in as they are.
TDataMiningCriteriaDecl DcDecl(const char *ItemID, const char *Title, const char *Dialog,
                               const char *Wrapper, const char *Caption) {
    TDataMiningCriteriaDecl D;
    D.ItemID = ItemID;
    D.Title = DcText(Title);
    D.DialogClass = Dialog;
    D.WrapperClass = Wrapper;
    D.Caption = DcText(Caption);
    return D;
}

// A decimal text as the readings keep their values: four decimals.
bool DcDecimal(const QString &Text, Currency &Value) {
    // Reports a bad number by its result, which lets a dialog check the text before a statement
    // converts it with StrToCurr.
    return TryStrToCurr(Text.trimmed(), Value);
}

TDataMiningCriteriaDecl DcMedications() {
    TDataMiningCriteriaDecl D =
        DcDecl(DataMiningClinical::MedicationsItemID, "Medications", "TfrmDataMiningMedications",
               "TDataMiningMedicationsWrapper", "Criteria: Medications");
    // The months box depends on the check box before it and is marked to be cleared with it, so
    // that an unticked filter leaves no number behind. The box and the closing label are marked
    // SameRow so that the line reads as one sentence.
    D.Controls = {
        {.Kind = K::dckPick,
         .Name = "bedMedication",
         .Caption = DcText("Medication"),
         .Criteria = QStringLiteral("DRUGID"),
         .Required = DcText("Medication is required.  Please choose a value for it."),
         .Pick = DcDrugPick()},
        {.Kind = K::dckCheck,
         .Name = "chkFilterMonths",
         .Caption = DcText("Patient has not received this drug in X months."),
         .Criteria = QStringLiteral("FILTERMONTHS"),
         .Value = QStringLiteral("T")},
        {.Kind = K::dckEdit,
         .Name = "edtMonths",
         .Criteria = QStringLiteral("MONTHS"),
         .EnabledBy = "chkFilterMonths",
         .ClearWhenDisabled = true,
         .SameRow = true,
         .IntegerOnly = true},
        {.Kind = K::dckLabel, .Name = "lblMonths", .Caption = DcText("months."), .SameRow = true},
    };
    // Returns the name of the control at fault, with Problem filled in, or null when the input
    // will do. Months matter just while the filter is ticked. Then "6" and "0" pass, while "-1",
    // "1.5" and an empty box do not.
    D.Validate = [](TfrmDataMiningCriteria &Dialog, QString &Problem) -> const char * {
        if (!Dialog.Checked("chkFilterMonths"))
            return nullptr;
        auto *Months = qobject_cast<QLineEdit *>(Dialog.Control("edtMonths"));
        bool Ok = false;
        // Ok stays false when the control is not a line edit, so that case is refused as well.
        const int Value = Months ? Months->text().trimmed().toInt(&Ok) : 0;
        if (Ok && Value >= 0)
            return nullptr;
        Problem = DcText("The number of months must be a whole number.");
        return "edtMonths";
    };
    // Not received in the months: a start on or before the cutoff and none after it.
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        // The left join keeps medications that have no drug form; an inner join would drop them
        // from the result.
        S.Line(QStringLiteral("SELECT CHMED.PATIENTID, CHDRFORM.DOSAGE, CHDRUGS.TRADENAME FROM "
                              "CHMED INNER JOIN CHDRUGS ON CHDRUGS.DRUGID = CHMED.DRUGID LEFT "
                              "JOIN CHDRFORM ON CHDRFORM.DRUGFORMID = CHMED.DRUGFORMID"));
        S.Where(QStringLiteral("CHMED.DRUGID = :DRUGID"));
        S.Param(QStringLiteral("DRUGID"), Variant(V.Text(QStringLiteral("DRUGID"))));
        // -1 stands for no usable number. The date conditions are then left out even if the filter
        // is ticked, whereas 0 is valid and puts the cutoff at today.
        const int Months = V.Int(QStringLiteral("MONTHS"), -1);
        if (DcIsT(V, "FILTERMONTHS") && Months >= 0) {
            S.Where(QStringLiteral("CHMED.STARTDATE <= :STARTDATE"));
            // The subquery reads the same table as the outer statement, so it needs the alias
            // LATER to tell the two rows apart. With 6 months on August 15 the cutoff is February
            // 15: a start on January 10 counts unless the same patient has the same drug with a
            // start after February 15. A medication without a start date fails the first condition
            // and is left out.
            S.Where(QStringLiteral("NOT EXISTS (SELECT 1 FROM CHMED LATER WHERE LATER.PATIENTID = "
                                   "CHMED.PATIENTID AND LATER.DRUGID = CHMED.DRUGID AND "
                                   "LATER.STARTDATE > :STARTDATE)"));
            // Both conditions use this one parameter, so they cannot drift apart. addMonths falls
            // back to the last day of a shorter month: six months before August 31 is the last day
            // of February.
            S.DateParam(QStringLiteral("STARTDATE"), DataMiningToday().addMonths(-Months));
        }
    };
    D.Restriction = QStringLiteral("CHMED.PATIENTID IN ") + DcRunRows;
    // Names the column as this SELECT spells it. Problems and Lab Results select PatientID and
    // leave this field at its default.
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.ColumnCaption = DcText("Medication");
    D.ColumnField = QStringLiteral("TRADENAME");
    // Shown turns a criterion's key into the text the user saw, so the drug appears by name and
    // not by ID. With 6 months the result is "Medication: Amoxicillin, not received in the past 6
    // months."
    D.DisplayText = [](const TDMValues &V, const auto &Shown) {
        QString Text = DcText("Medication: ") + Shown(QStringLiteral("DRUGID"));
        if (DcIsT(V, "FILTERMONTHS"))
            Text += DcText(", not received in the past ") + V.Text(QStringLiteral("MONTHS")) +
                    DcText(" months.");
        return Text;
    };
    return D;
}

TDataMiningCriteriaDecl DcProblems() {
    TDataMiningCriteriaDecl D =
        DcDecl(DataMiningClinical::ProblemsItemID, "Problems", "TfrmDataMiningProblems",
               "TDataMiningProblemsWrapper", "Criteria: Problems");
    D.Controls = {{.Kind = K::dckPick,
                   .Name = "bedDiagnosis",
                   .Caption = DcText("Diagnosis"),
                   .Criteria = QStringLiteral("DIAGCODEID"),
                   .Required = DcText("Diagnosis is required.  Please choose a value for it."),
                   .Pick = DcDiagnosisPick()}};
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PatientID, DIAGNOSISCODE, DIAGNOSISCODENAME FROM CHPROB "
                              "INNER JOIN DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = "
                              "CHPROB.DIAGNOSISCODEID"));
        // Both joined tables have a DIAGNOSISCODEID, so the column must carry its table name or
        // the SQL is ambiguous.
        S.Where(QStringLiteral("CHPROB.DIAGNOSISCODEID = :DIAGCODEID"));
        // Bound as an integer to match the pick's IntegerID. A missing value becomes -1 and the
        // condition stays, so the search does not widen to all problems.
        S.Param(QStringLiteral("DIAGCODEID"), Variant(V.Int(QStringLiteral("DIAGCODEID"), -1)));
    };
    D.Restriction = QStringLiteral("PatientID IN ") + DcRunRows;
    D.ColumnCaption = DcText("Problem");
    D.ColumnField = QStringLiteral("DIAGNOSISCODENAME");
    D.DisplayText = [](const TDMValues &, const auto &Shown) {
        return DcText("Problem: ") + Shown(QStringLiteral("DIAGCODEID"));
    };
    return D;
}

TDataMiningCriteriaDecl DcLabResults() {
    TDataMiningCriteriaDecl D =
        DcDecl(DataMiningClinical::LabResultsItemID, "Lab Results", "TfrmDataMiningLabResults",
               "TDataMiningLabResultsWrapper", "Criteria: Lab Results");
    // The two options share the criterion EQUAL, stored as "T" or "F", so one value tells which
    // mode was chosen. Each mode's controls name their option in EnabledBy and are hidden with it.
    // "or less" and "or greater" exclude each other by name in both directions; with neither
    // ticked the value must match exactly.
    D.Controls = {
        {.Kind = K::dckPick,
         .Name = "bedLabResult",
         .Caption = DcText("Lab Result Value"),
         .Criteria = QStringLiteral("READDEFINITIONID"),
         .Required = DcText("Lab result value is required.  Please choose a value for it."),
         .Pick = DcLabReadingPick()},
        {.Kind = K::dckOption,
         .Name = "rdoEqual",
         .Caption = DcText("is equal to..."),
         .Criteria = QStringLiteral("EQUAL"),
         .Value = QStringLiteral("T"),
         .Default = true},
        {.Kind = K::dckEdit,
         .Name = "edtEqualTo",
         .Criteria = QStringLiteral("EQUALTOVALUE"),
         .Value = QStringLiteral("0"),
         .EnabledBy = "rdoEqual",
         .HideWhenDisabled = true},
        {.Kind = K::dckCheck,
         .Name = "chkLessThan",
         .Caption = DcText("or less."),
         .Criteria = QStringLiteral("LESSTHAN"),
         .Value = QStringLiteral("T"),
         .EnabledBy = "rdoEqual",
         .Excludes = "chkGreaterThan",
         .SameRow = true,
         .HideWhenDisabled = true},
        {.Kind = K::dckCheck,
         .Name = "chkGreaterThan",
         .Caption = DcText("or greater."),
         .Criteria = QStringLiteral("GREATERTHAN"),
         .Value = QStringLiteral("T"),
         .EnabledBy = "rdoEqual",
         .Excludes = "chkLessThan",
         .SameRow = true,
         .HideWhenDisabled = true},
        {.Kind = K::dckOption,
         .Name = "rdoBetween",
         .Caption = DcText("is between..."),
         .Criteria = QStringLiteral("EQUAL"),
         .Value = QStringLiteral("F")},
        {.Kind = K::dckEdit,
         .Name = "edtBetweenLow",
         .Criteria = QStringLiteral("BETWEENLOWVALUE"),
         .Value = QStringLiteral("0"),
         .EnabledBy = "rdoBetween",
         .HideWhenDisabled = true},
        {.Kind = K::dckLabel,
         .Name = "lblAnd",
         .Caption = DcText("and"),
         .EnabledBy = "rdoBetween",
         .SameRow = true,
         .HideWhenDisabled = true},
        {.Kind = K::dckEdit,
         .Name = "edtBetweenHigh",
         .Criteria = QStringLiteral("BETWEENHIGHVALUE"),
         .Value = QStringLiteral("0"),
         .EnabledBy = "rdoBetween",
         .SameRow = true,
         .HideWhenDisabled = true},
    };
    // A value that is no decimal is said at its box, not raised by the search.
    D.Validate = [](TfrmDataMiningCriteria &Dialog, QString &Problem) -> const char * {
        // Just the boxes of the chosen mode are checked. The other mode's boxes are hidden, and
        // Statement does not read them either.
        const bool Equal = Dialog.Checked("rdoEqual");
        for (const char *Name :
             Equal ? std::initializer_list<const char *>{"edtEqualTo"}
                   : std::initializer_list<const char *>{"edtBetweenLow", "edtBetweenHigh"}) {
            auto *Edit = qobject_cast<QLineEdit *>(Dialog.Control(Name));
            Currency Value;
            // The first bad box ends the check, so the low value is reported before the high one.
            if (Edit && !DcDecimal(Edit->text(), Value)) {
                Problem = DcText("The lab result value must be a number.");
                return Name;
            }
        }
        return nullptr;
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        // The patient is found through the reading group, as the value row itself is joined to it
        // by READGROUPID.
        S.Line(QStringLiteral("SELECT CHREADGP.PatientID, CHREADVL.READVALUENUM, CHREADDF.READNAME "
                              "FROM CHREADVL INNER JOIN CHREADDF ON CHREADDF.READDEFINITIONID = "
                              "CHREADVL.READDEFINITIONID INNER JOIN CHREADGP ON "
                              "(CHREADVL.READGROUPID = CHREADGP.READGROUPID)"));
        // Leaves out reading groups whose patient ID is negative.
        S.Where(QStringLiteral("CHREADGP.PATIENTID > -1"));
        S.Where(QStringLiteral("CHREADVL.READDEFINITIONID = :READDEFINITIONID"));
        S.Param(QStringLiteral("READDEFINITIONID"),
                Variant(V.Text(QStringLiteral("READDEFINITIONID"))));
        S.Where(QStringLiteral("(CHREADVL.READVALUENUM IS NOT NULL)"));
        if (DcIsT(V, "EQUAL")) {
            // The operator cannot be a bound parameter, so it is put into the text, but from these
            // three fixed strings alone. With LESSTHAN set and a value of 5, the condition uses <=
            // and 5 is still bound.
            const QString Op = DcIsT(V, "LESSTHAN")      ? QStringLiteral("<=")
                               : DcIsT(V, "GREATERTHAN") ? QStringLiteral(">=")
                                                         : QStringLiteral("=");
            S.Where(QStringLiteral("(CHREADVL.READVALUENUM %1 :READVALUENUM)").arg(Op));
            // Relies on Validate having accepted this text, trimmed in the same way.
            S.Param(QStringLiteral("READVALUENUM"),
                    Variant(StrToCurr(V.Text(QStringLiteral("EQUALTOVALUE")).trimmed())));
        } else {
            Currency Low = StrToCurr(V.Text(QStringLiteral("BETWEENLOWVALUE")).trimmed());
            Currency High = StrToCurr(V.Text(QStringLiteral("BETWEENHIGHVALUE")).trimmed());
            // The bounds may be typed in either order: 10 and 5 search from 5 to 10, both
            // included. Without the swap no value could satisfy both conditions. DisplayText still
            // shows them as they were typed.
            if (High < Low)
                std::swap(Low, High);
            S.Where(QStringLiteral("(CHREADVL.READVALUENUM >= :LOWVALUE) AND "
                                   "(CHREADVL.READVALUENUM <= :HIGHVALUE)"));
            S.Param(QStringLiteral("LOWVALUE"), Variant(Low));
            S.Param(QStringLiteral("HIGHVALUE"), Variant(High));
        }
    };
    D.Restriction = QStringLiteral("CHREADGP.PatientID IN ") + DcRunRows;
    D.ColumnField = QStringLiteral("READVALUENUM");
    // The caption depends on the reading that was chosen, so it is taken from the rows. Any row
    // will do, since the statement admits a single reading definition; with no rows the caption is
    // empty. It is cut to 50 characters.
    D.ColumnCaptionOf = [](TDataSet &Rows) {
        return Rows.IsEmpty() ? QString()
                              : Rows.FieldByName(QStringLiteral("READNAME"))->AsString().left(50);
    };
    // The text follows the same EQUAL switch as the statement, for example "Lab Result: Glucose;
    // value = 100 or greater."
    D.DisplayText = [](const TDMValues &V, const auto &Shown) {
        QString Text = DcText("Lab Result: ") + Shown(QStringLiteral("READDEFINITIONID"));
        if (DcIsT(V, "EQUAL")) {
            Text += DcText("; value = ") + V.Text(QStringLiteral("EQUALTOVALUE"));
            if (DcIsT(V, "GREATERTHAN"))
                Text += DcText(" or greater.");
            else if (DcIsT(V, "LESSTHAN"))
                Text += DcText(" or less.");
        } else {
            Text += DcText("; value between ") + V.Text(QStringLiteral("BETWEENLOWVALUE")) +
                    DcText(" and ") + V.Text(QStringLiteral("BETWEENHIGHVALUE"));
        }
        return Text;
    };
    return D;
}

TDataMiningCriteriaDecl DcAllergies() {
    TDataMiningCriteriaDecl D =
        DcDecl(DataMiningClinical::AllergiesItemID, "Allergies", "TfrmDataMiningAllergies",
               "TDataMiningAllergiesWrapper", "Criteria: Allergy");
    D.Controls = {{.Kind = K::dckPick,
                   .Name = "bedDrug",
                   .Caption = DcText("Drug"),
                   .Criteria = QStringLiteral("DRUGID"),
                   .Required = DcText("Drug is required.  Please choose a value for it."),
                   .Pick = DcDrugPick()}};
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT CHALRG.PATIENTID, CHDRUGS.TRADENAME FROM CHALRG INNER JOIN "
                              "CHDRUGS ON CHDRUGS.DRUGID = CHALRG.DRUGID"));
        // Inactive allergies are left out. So is a row where the flag is NULL, because in SQL that
        // comparison is not true.
        S.Where(QStringLiteral("CHALRG.ALLERGYINACTIVE <> 'T'"));
        S.Where(QStringLiteral("CHALRG.DRUGID = :DrugID"));
        // The parameter carries the placeholder's name, while the value is read under the
        // control's Criteria name; the two differ in case here.
        S.Param(QStringLiteral("DrugID"), Variant(V.Text(QStringLiteral("DRUGID"))));
    };
    D.Restriction = QStringLiteral("CHALRG.PATIENTID IN ") + DcRunRows;
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.ColumnCaption = DcText("Drug Allergy");
    D.ColumnField = QStringLiteral("TRADENAME");
    D.DisplayText = [](const TDMValues &, const auto &Shown) {
        return DcText("Drug Allergy: ") + Shown(QStringLiteral("DRUGID"));
    };
    return D;
}

TDataMiningCriteriaDecl DcEncounterDate() {
    TDataMiningCriteriaDecl D = DcDecl(
        DataMiningClinical::EncounterDateItemID, "Encounter Date", "TfrmDataMiningEncounterDate",
        "TDataMiningEncounterDateWrapper", "Criteria: Encounter Date");
    // Both options write to ALL, so the stored "T" or "F" tells them apart. The range is the
    // default although it is listed second, and both date boxes depend on it.
    D.Controls = {
        {.Kind = K::dckOption,
         .Name = "rdoAll",
         .Caption = DcText("All dates"),
         .Criteria = QStringLiteral("ALL"),
         .Value = QStringLiteral("T")},
        {.Kind = K::dckOption,
         .Name = "rdoRange",
         .Caption = DcText("Between"),
         .Criteria = QStringLiteral("ALL"),
         .Value = QStringLiteral("F"),
         .Default = true},
        {.Kind = K::dckDate,
         .Name = "dtpStart",
         .Criteria = QStringLiteral("STARTDATE"),
         .EnabledBy = "rdoRange",
         .SameRow = true},
        {.Kind = K::dckDate,
         .Name = "dtpEnd",
         .Caption = DcText("and"),
         .Criteria = QStringLiteral("ENDDATE"),
         .EnabledBy = "rdoRange",
         .SameRow = true},
    };
    // All dates asks for no date at all.
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PATIENTID, ENCOUNTERDATE FROM CHENCNTR"));
        if (!DcIsT(V, "ALL")) {
            // BETWEEN includes both end values.
            S.Where(QStringLiteral("ENCOUNTERDATE BETWEEN :STARTDATE AND :ENDDATE"));
            S.DateParam(QStringLiteral("STARTDATE"), V.Date(QStringLiteral("STARTDATE")));
            S.DateParam(QStringLiteral("ENDDATE"), V.Date(QStringLiteral("ENDDATE")));
        }
        // Newest first puts a patient's latest encounter ahead of the older ones, which is what
        // the column "Most Recent Encounter" needs.
        S.Order = QStringLiteral("ORDER BY ENCOUNTERDATE DESC");
    };
    D.Restriction = QStringLiteral("PATIENTID IN ") + DcRunRows;
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.ColumnCaption = DcText("Most Recent Encounter");
    D.ColumnField = QStringLiteral("ENCOUNTERDATE");
    D.DisplayText = [](const TDMValues &V, const auto &) {
        // The dates are left out of the text just as they are left out of the statement.
        if (DcIsT(V, "ALL"))
            return DcText("Encounter Date: All");
        return DcText("Encounter Date: Between ") +
               V.Date(QStringLiteral("STARTDATE")).toString(QStringLiteral("MM/dd/yyyy")) +
               DcText(" and ") +
               V.Date(QStringLiteral("ENDDATE")).toString(QStringLiteral("MM/dd/yyyy"));
    };
    return D;
}

const std::vector<TDataMiningCriteriaDecl> &DcTypes() {
    // Built at the first call and kept until the program ends, so references to the entries stay
    // valid. The captions are translated at that moment, and a translator installed later does not
    // change them. The order here is the order in which Register adds the items.
    static const std::vector<TDataMiningCriteriaDecl> Types{
        DcMedications(), DcProblems(), DcLabResults(), DcAllergies(), DcEncounterDate()};
    return Types;
}

} // namespace

const std::vector<TDataMiningCriteriaDecl> &DataMiningClinical::Types() {
    return DcTypes();
}

void DataMiningClinical::Register() {
    // The group goes in before its items, which refer to it by the same GroupID.
    auto Group = std::make_unique<TZOLTPlugInGroup>();
    Group->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::DataMiningCriteria);
    Group->GroupIndex = QLatin1String(GroupID);
    Group->GroupTitle = DcText("Clinical");
    Group->OrderID = 20;
    ChartsPlugIn()->AddPlugInGroup(std::move(Group));
    for (const TDataMiningCriteriaDecl &Decl : DcTypes()) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::DataMiningCriteria);
        Item->Index = QLatin1String(Decl.ItemID);
        Item->GroupIndex = QLatin1String(GroupID);
        Item->Title = Decl.Title;
        // The items share one OrderID, so this number does not rank them among themselves.
        Item->OrderID = 0;
        // The item is moved away here, so it must be complete by now. Decl belongs to the static
        // list and outlives the factory made from it.
        ChartsPlugIn()->AddPlugInItem(std::move(Item), DataMiningCriteriaFactory(Decl));
    }
}
