// The chart's merge fields against KVLocalServer with the demo practice: the seven value
// collections as the merge types offer them, their values for Linda (7) over her readings,
// vaccinations, allergies, medications, problems, histories and encounter, and the errors
// without the merge's parameters.
#include "ChartsSuite.h"

#include "uEncounterMMCriteriaInclude.h"
#include "uEncounterNoteFrame.h"
#include "uMailMergeCharts.h"
#include "uMailMergeChartsOptions.h"
#include "uMailMergeCriteriaEncounter.h"
#include "ManualTimerPool.h"

#include "uMailMergeKVLib.h"
#include "uZOLTMailMergeInclude.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/RichViewEdit.h"

#include "KelButton.h"

#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

constexpr int Linda = 7;
constexpr int Thomas = 5;
// The last statement of ListRows sets the date of this encounter, and the encounter tests expect
// it as 02/03/2014.
const QString LindasVisit = QStringLiteral("C0000000000000000000000000000002");

// Thomas's lists, replaced by rows that show what is left out: an inactive allergy, a
// medication that is not chronic, one that is inactive, one whose drug is gone and one without
// an encounter; problems of another course, inactive, and with a diagnosis that is gone.
const char *const ListRows[] = {
    "DELETE FROM CHALRG WHERE PATIENTID = 5",
    "INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYSEVERITY, ALLERGYTYPE, "
    "ALLERGYINACTIVE) VALUES ('AA000000000000000000000000000001', 5, 'Peanuts', 'M', 'F', 'F'), "
    "('AA000000000000000000000000000002', 5, 'Latex', '', 'O', 'F'), "
    "('AA000000000000000000000000000003', 5, 'Dust', 'S', 'O', 'T'), "
    "('AA000000000000000000000000000004', 5, 'Bee stings', 'S', 'O', 'F')",
    "DELETE FROM ChMed WHERE PATIENTID = 5",
    "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, DRUGID, DRUGFORMID, "
    "CHRONICMEDICATION, MEDICATIONINACTIVE, REMOVEDFROMENCOUNTER) VALUES "
    "('AB000000000000000000000000000001', 5, 'C0000000000000000000000000000003', 'Amoxicillin', "
    "'D1000000000000000000000000000001', 'F1000000000000000000000000000001', 'T', 'F', 'F'), "
    "('AB000000000000000000000000000002', 5, NULL, 'Lisinopril', "
    "'D1000000000000000000000000000002', 'F1000000000000000000000000000002', 'T', 'F', 'F'), "
    "('AB000000000000000000000000000003', 5, NULL, 'Gone', 'D9999999999999999999999999999999', "
    "NULL, 'T', 'F', 'F'), "
    "('AB000000000000000000000000000004', 5, NULL, 'Ibuprofen', "
    "'D1000000000000000000000000000003', NULL, 'F', 'F', 'F'), "
    "('AB000000000000000000000000000005', 5, NULL, 'Ibuprofen', "
    "'D1000000000000000000000000000003', NULL, 'T', 'T', 'F')",
    "DELETE FROM ChProb WHERE PATIENTID = 5",
    "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, PROBLEMCOURSE, "
    "PROBLEMINACTIVE) VALUES ('AC000000000000000000000000000001', 5, NULL, 1, 'C', 'F'), "
    "('AC000000000000000000000000000002', 5, NULL, 999999, 'C', 'F'), "
    "('AC000000000000000000000000000003', 5, NULL, 2, 'A', 'F'), "
    "('AC000000000000000000000000000004', 5, NULL, 2, 'C', 'T'), "
    "('AC000000000000000000000000000005', 5, 'C0000000000000000000000000000003', 2, 'C', 'F')",
    // A vaccine of the practice's own, without a standard code.
    "INSERT INTO CHVACCINES (VACCINEID, VACCINENAME) VALUES ('AF000000000000000000000000000001', "
    "'Travel vaccine'), ('AF000000000000000000000000000002', 'Rabies, clinic stock')",
    // Pulse gets a unit whose format script does not compile.
    "INSERT INTO Units (UNITID, UNITNAME, UNITNAMESHORT, UNITINACTIVE, FORMATSCRIPT) VALUES "
    "('AD000000000000000000000000000001', 'Beats', 'bpm', 'F', 'begin this is no script')",
    "UPDATE CHREADDF SET UNITID = 'AD000000000000000000000000000001' WHERE READDEFINITIONID = "
    "'5D000000000000000000000000000006'",
    "UPDATE ChEncntr SET ENCOUNTERDATE = julianday('2014-02-03') - 2415018.5 WHERE ENCOUNTERID = "
    "'C0000000000000000000000000000002'",
};

// A test fills Values with Insert and Params with ForPatient, then Merge writes the results into
// the same value objects. GoogleTest builds a new fixture object for each test, so both lists
// start empty, while the database rows are set up once and shared by the suite.
class MailMergeCharts : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
        // The array order matters: a patient's old rows are deleted before the new ones go in, and
        // the unit exists before the reading definition points to it.
        for (const char *Sql : ListRows)
            Exec(QString::fromUtf8(Sql));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        UseAdminSession({});
    }

    // A reference to the shared constants, so tests may keep pointers to collections and fields
    // without owning them.
    const TMailMergeChartsValColls &Colls() const { return *MailMergeChartsConsts().ValColls; }

    // One inserted item of the field with its options (name=value), unique IDs counted up.
    TZOLTMailMergeValue *Insert(const TMailMergeField &Field,
                                const std::map<QString, QString> &Options = {}) {
        // The list takes the pointer and the caller keeps it to read StrValue or Stream after the
        // merge. After Values.Clear() such a pointer must no longer be used.
        auto *Value = new TZOLTMailMergeValue;
        Value->MailMergeItemID = Field.ID;
        // Counted from the list's length: the first item gets 1, the second 2, and after a Clear()
        // the count starts at 1 again.
        Value->UniqueID = Values.Count() + 1;
        for (const auto &[Name, Text] : Options)
            Value->Options->SetValues(Name, Text);
        Values.Add(Value);
        return Value;
    }
    // Adds and does not replace. A test that changes patients calls Params.Clear() first, or both
    // patients would be in the list.
    void ForPatient(int PatientID) {
        auto *Patient = new TMailMergeParamSinglePatient;
        Patient->PatientID = PatientID;
        Params.Add(Patient);
    }
    // The collection's values as its plug-in item's factory makes it.
    void Merge(const TZOLTConstItemStr &Coll) {
        // Going through the plug-in manager checks the registration along with the values. An
        // exception from GetValValues passes on to the caller, which is how the tests read its
        // message.
        TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
            ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollection, Coll.ID);
        // A failed ASSERT leaves Merge but not the test that called it, so the test's own checks
        // still run, on values that were not filled.
        ASSERT_TRUE(Item);
        TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf> ValColl;
        ASSERT_TRUE(Supports(Item.get(), ValColl));
        ValColl->GetValValues(Values, Params);
    }
    // The collections of the merge type's plug-in item, in its order.
    static QStringList CollsOf(const TZOLTConstItemStr &MergeType) {
        // ASSERT needs a function returning void, hence EXPECT here and the check of Type before
        // its use. If the plug-in is not found, the list comes back empty.
        TInterfacePtr<IZOLTPlugInItemMailMergeTypeIntf> Type;
        EXPECT_TRUE(Supports(ZOLTGlobals()->PlugInManager->CreateInstance(
                                 ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType, MergeType.ID),
                             Type));
        TStringList Ids;
        if (Type)
            Type->GetValColls(Ids);
        return Ids.ToStringList();
    }

    TZOLTMailMergeValueList Values;
    TZOLTMailMergeParamList Params;
};

TEST_F(MailMergeCharts, MergeTypesOfferTheSevenCollectionsAndOnlyTheSinglePatientOneTheEncounter) {
    const TMailMergeChartsValColls &C = Colls();
    // The order is part of the expectation. Encounter stands first so that mid(1) below can drop
    // just that one for the merge of several patients.
    const QStringList Chart = {C.Encounter->ID, C.Vaccinations->ID, C.Vitals->ID,
                               C.Allergies->ID, C.ActiveMeds->ID,   C.ActiveProblems->ID,
                               C.Histories->ID};
    const TMailMergeSharedTypes &Types = *MailMergeSharedConsts().Types;
    const QStringList Single = CollsOf(*Types.Patient);
    const QStringList Multi = CollsOf(*Types.MultiplePatient);
    // The merge types may offer collections from elsewhere too. This keeps the seven charted here
    // in the order offered, and a collection offered twice would show up twice and fail the
    // comparison.
    const auto Ours = [&](const QStringList &Ids) {
        QStringList Kept;
        for (const QString &Id : Ids)
            if (Chart.contains(Id))
                Kept << Id;
        return Kept;
    };
    EXPECT_EQ(Ours(Single), Chart);
    EXPECT_EQ(Ours(Multi), Chart.mid(1));
    // The Supports text goes with the lists above: Encounter, offered for a single patient alone,
    // has "1", and Histories, offered for both, has "1,2".
    EXPECT_EQ(C.Encounter->Supports, QStringLiteral("1"));
    EXPECT_EQ(C.Histories->Supports, QStringLiteral("1,2"));
    // The fields as the template editor lists them, with their two-level groups.
    TZOLTMailMergeItemList Items;
    C.Vitals->Fields().FillMailMergeItemList(Items);
    // ASSERT and not EXPECT, because Items[1] is read next and would be out of range in a shorter
    // list.
    ASSERT_EQ(Items.Count(), 2);
    EXPECT_EQ(Items[1]->MailMergeItemName, QStringLiteral("Vital Value"));
    // The line break separates the two levels: the group "Patient" with "Vitals" below it.
    EXPECT_EQ(Items[1]->GroupName, QStringLiteral("Patient\r\nVitals"));
    EXPECT_EQ(Items[1]->MailMergeItemOptionsUIID, C.Vitals->Options.EditorUIID);
}

TEST_F(MailMergeCharts, EveryCollectionUsedWithoutThePatientParameterSaysSo) {
    const TMailMergeChartsValColls &C = Colls();
    // Each collection comes with a field of its own, because one whose fields are not used does
    // not ask for the patient at all, as the end of this test shows.
    const std::vector<std::pair<const TZOLTConstItemStr *, const TMailMergeField *>> Cases = {
        {C.Encounter, C.Encounter->Fields().EncounterDate},
        {C.Vaccinations, C.Vaccinations->Fields().VaccineName},
        {C.Vitals, C.Vitals->Fields().VitalValue},
        {C.Allergies, C.Allergies->Fields().AllergyList},
        {C.ActiveMeds, C.ActiveMeds->Fields().ActiveMedications},
        {C.ActiveProblems, C.ActiveProblems->Fields().ActiveProblemsList},
        {C.Histories, C.Histories->Fields().MedicalHistory}};
    for (const auto &[Coll, Field] : Cases) {
        Values.Clear();
        // The vaccine list is there for the vaccination case, so that its field has a vaccine to
        // look for. The other cases carry it along under a name that is not among their own
        // options.
        Insert(*Field, {{C.Vaccinations->Options.VaccineIDList, QStringLiteral("MMR")}});
        // Raised gives the exception's class and message as one text, or "no exception" when the
        // call returns normally.
        EXPECT_EQ(LocalServerLogin::Raised([&] { Merge(*Coll); }),
                  QStringLiteral("Exception: Could not find patient param"))
            << Coll->Name.toStdString();
    }
    // A template without the collection's fields costs nothing, not even the parameter.
    Values.Clear();
    // Params is still empty here. The one value belongs to Encounter, so Vitals finds nothing of
    // its own and must return before it looks for the patient.
    Insert(*C.Encounter->Fields().EncounterDate);
    EXPECT_EQ(LocalServerLogin::Raised([&] { Merge(*C.Vitals); }), QStringLiteral("no exception"));
    // The encounter's own parameter is asked for too.
    ForPatient(Linda);
    // With the patient supplied, the same merge gets one step further and stops at the missing
    // encounter.
    EXPECT_EQ(LocalServerLogin::Raised([&] { Merge(*C.Encounter); }),
              QStringLiteral("Exception: Could not find encounter param"));
}

TEST_F(MailMergeCharts, VitalsCountBackFromTheNewestReadingAndFormatThroughTheUnit) {
    const TMailMergeChartsValCollVitals &V = *Colls().Vitals;
    const auto &F = V.Fields();
    // Custom decides how ReadDef is read: as a definition's ID when it is "T", as a standard code
    // such as BPSYST when it is "F".
    const auto Opt = [&](const char *ReadDef, const char *Offset, bool Custom = false) {
        return std::map<QString, QString>{
            {V.Options.ReadDefID, QLatin1String(ReadDef)},
            {V.Options.VitalOrderID, QLatin1String(Offset)},
            {V.Options.IsCustomReadDef, Custom ? QStringLiteral("T") : QStringLiteral("F")}};
    };
    ForPatient(Linda);
    struct TCase {
        const TMailMergeField *Field;
        std::map<QString, QString> Options;
        QString Expected;
    };
    // Offset 0 is the newest reading, and 1 and -1 both mean the one before it, 118 after 122.
    // Offset 2 goes past the oldest systolic reading and gives an empty text, not an error. Weight
    // shows its unit through the format script, which is why the broken script of Pulse empties
    // the value while its name still appears.
    const std::vector<TCase> Cases = {
        {F.VitalValue, Opt("BPSYST", "0"), QStringLiteral("122")},
        {F.VitalValue, Opt("BPSYST", "1"), QStringLiteral("118")},
        {F.VitalValue, Opt("BPSYST", "-1"), QStringLiteral("118")},
        {F.VitalName, Opt("BPSYST", "0"), QStringLiteral("BP Systolic")},
        {F.VitalValue, Opt("BPSYST", "2"), QString()},
        {F.VitalValue, Opt("WEIGHT", "0"), QStringLiteral("148 lb")},
        // Pulse by its definition's ID; its unit's script does not compile.
        {F.VitalName, Opt("5D000000000000000000000000000006", "1", true), QStringLiteral("Pulse")},
        {F.VitalValue, Opt("5D000000000000000000000000000006", "0", true), QString()},
        // A custom ID read as a standard code matches nothing.
        {F.VitalValue, Opt("5D000000000000000000000000000006", "0"), QString()},
    };
    for (const TCase &Case : Cases)
        Insert(*Case.Field, Case.Options);
    // One merge serves the nine cases together, so the empty ones also show that they do not
    // disturb their neighbours.
    Merge(*Colls().Vitals);
    for (int I = 0; I < int(Cases.size()); ++I)
        EXPECT_EQ(Values[I]->StrValue, Cases[size_t(I)].Expected) << "case " << I;
}

TEST_F(MailMergeCharts, VaccinationsPickTheNewestOfTheListedVaccines) {
    const TMailMergeChartsValCollVaccinations &V = *Colls().Vaccinations;
    const auto &F = V.Fields();
    // The expected names come from the database, newest first, so the test does not depend on
    // fixed demo dates. The code after the bar is there for the failure message.
    const QStringList Shots =
        Rows(QStringLiteral("SELECT v.VACCINENAME || '|' || v.MAPVALUE FROM CHVACCINATIONS c JOIN "
                            "CHVACCINES v ON v.VACCINEID = c.VACCINEID WHERE c.PATIENTID = 7 AND "
                            "v.MAPVALUE IN ('MMR', 'HPB') ORDER BY c.ADMINISTRATIONDATE DESC"));
    // Two shots are needed because Shots[1] is the answer for offset -1.
    ASSERT_GE(Shots.size(), 2) << Shots.join(u';').toStdString();
    ForPatient(Linda);
    const auto Opt = [&](const char *Ids, const char *Offset) {
        return std::map<QString, QString>{{V.Options.VaccineIDList, QLatin1String(Ids)},
                                          {V.Options.Offset, QLatin1String(Offset)},
                                          {V.Options.CustomVaccineList, QStringLiteral("F")}};
    };
    TZOLTMailMergeValue *Newest = Insert(*F.VaccineName, Opt("MMR,HPB", "0"));
    // The codes are in the other order than in the item above: the administration date decides
    // which shot counts, not the place in the list.
    TZOLTMailMergeValue *Before = Insert(*F.VaccineName, Opt("HPB,MMR", "-1"));
    // An empty list means no vaccine, not every vaccine.
    TZOLTMailMergeValue *Empty = Insert(*F.VaccineName, Opt("", "0"));
    // The whole text, quotes included, is one code that no vaccine has. If its quote ended the SQL
    // text, the OR would match rows and the field would be filled.
    TZOLTMailMergeValue *Quoted = Insert(*F.VaccineName, Opt("MMR' OR '1'='1", "0"));
    TZOLTMailMergeValue *Date = Insert(*F.AdministrationDate, Opt("MMR,HPB", "0"));
    Merge(V);
    EXPECT_EQ(Newest->StrValue, Shots[0].section(u'|', 0, 0));
    EXPECT_EQ(Before->StrValue, Shots[1].section(u'|', 0, 0));
    EXPECT_EQ(Empty->StrValue, QString());
    EXPECT_EQ(Quoted->StrValue, QString());
    EXPECT_FALSE(Date->StrValue.isEmpty());

    // Thomas has none: every vaccination field stays as it was.
    Values.Clear();
    // Linda's parameter has to go, or Thomas would be the second patient in the list.
    Params.Clear();
    ForPatient(Thomas);
    TZOLTMailMergeValue *None = Insert(*F.VaccineName, Opt("MMR,HPB,FLU", "0"));
    Merge(V);
    EXPECT_EQ(None->StrValue, QString());
}

TEST_F(MailMergeCharts, ListsJoinTheActiveChronicRowsWithTheirOptions) {
    const TMailMergeChartsValColls &C = Colls();
    // The three list collections share this options type, so one helper serves them. Format "0"
    // joins with commas and "1" with line breaks; Show "T" adds the detail, which is the severity,
    // the drug's strength and form, or the diagnosis code.
    const auto Opt = [](const TMailMergeChartsItemOptionsListOptions &O, const char *Format,
                        const char *Show) {
        return std::map<QString, QString>{{O.DisplayFormat, QLatin1String(Format)},
                                          {O.ShowFlag, QLatin1String(Show)}};
    };
    ForPatient(Thomas);
    const auto &A = *C.Allergies;
    const auto &M = *C.ActiveMeds;
    const auto &P = *C.ActiveProblems;
    TZOLTMailMergeValue *Allergies = Insert(*A.Fields().AllergyList, Opt(A.Options, "1", "T"));
    TZOLTMailMergeValue *AllergyNames = Insert(*A.Fields().AllergyList, Opt(A.Options, "7", "F"));
    TZOLTMailMergeValue *Meds = Insert(*M.Fields().ActiveMedications, Opt(M.Options, "0", "T"));
    TZOLTMailMergeValue *Problems =
        Insert(*P.Fields().ActiveProblemsList, Opt(P.Options, "1", "T"));
    TZOLTMailMergeValue *ProblemNames =
        Insert(*P.Fields().ActiveProblemsList, Opt(P.Options, "0", "F"));
    // The casts give the braces one common element type, without which the loop's list could not
    // be deduced. The five values stay in Values through the three merges, so each collection must
    // fill its own fields and leave the others alone.
    for (const TZOLTConstItemStr *Coll : {static_cast<const TZOLTConstItemStr *>(C.Allergies),
                                          static_cast<const TZOLTConstItemStr *>(C.ActiveMeds),
                                          static_cast<const TZOLTConstItemStr *>(C.ActiveProblems)})
        Merge(*Coll);
    // Severity M reads as Moderate, S as Severe and an empty one as Unknown. "Dust" is inactive
    // and missing, and the rest keep the order of their rows, not an alphabetical one.
    EXPECT_EQ(Allergies->StrValue,
              QStringLiteral("Peanuts (Moderate)\r\nLatex (Unknown)\r\nBee stings (Severe)"));
    // An unknown display format reads as comma-separated.
    EXPECT_EQ(AllergyNames->StrValue, QStringLiteral("Peanuts, Latex, Bee stings"));
    // The one without an encounter is listed; the one whose drug is gone is left out.
    EXPECT_EQ(Meds->StrValue,
              QStringLiteral("Amoxicillin (500 mg capsule), Lisinopril (10 mg tablet)"));
    // Of the five problem rows two remain, the first and the last: the second has no diagnosis to
    // its ID, the third has course A and the fourth is inactive. The last one belongs to an
    // encounter, which does not keep it out.
    const QString Diabetes = QStringLiteral("Type 2 diabetes mellitus without complications");
    const QString Hyperglycemia = QStringLiteral("Type 2 diabetes mellitus with hyperglycemia");
    EXPECT_EQ(Problems->StrValue, QStringLiteral("E11.9 - ") + Diabetes +
                                      QStringLiteral("\r\nE11.65 - ") + Hyperglycemia);
    EXPECT_EQ(ProblemNames->StrValue, Diabetes + QStringLiteral(", ") + Hyperglycemia);
}

TEST_F(MailMergeCharts, HistoriesReadTheirOwnBridgeType) {
    const auto &F = Colls().Histories->Fields();
    ForPatient(Linda);
    // Both fields are filled by one merge, so a mix-up of the two history types would put "Mother"
    // into the medical text.
    TZOLTMailMergeValue *Medical = Insert(*F.MedicalHistory);
    TZOLTMailMergeValue *Family = Insert(*F.FamilyHistory);
    Merge(*Colls().Histories);
    EXPECT_TRUE(Medical->StrValue.contains(QStringLiteral("Appendectomy")))
        << Medical->StrValue.toStdString();
    EXPECT_FALSE(Medical->StrValue.contains(QStringLiteral("Mother")));
    EXPECT_TRUE(Family->StrValue.contains(QStringLiteral("type 2 diabetes")))
        << Family->StrValue.toStdString();
    // The text must not begin or end with blanks or line breaks, which would show up in the merged
    // document.
    EXPECT_EQ(Medical->StrValue, Medical->StrValue.trimmed());

    Values.Clear();
    Params.Clear();
    ForPatient(Thomas);
    TZOLTMailMergeValue *None = Insert(*F.MedicalHistory);
    Merge(*Colls().Histories);
    EXPECT_EQ(None->StrValue, QString());
}

TEST_F(MailMergeCharts, EncounterDateAndTheNoteOfTheChosenSections) {
    const auto &F = Colls().Encounter->Fields();
    ForPatient(Linda);
    // The new parameter already lists the encounter's sections in ExtraInfo. Params holds this
    // same object, so the changes made through the pointer below reach the merge.
    TMailMergeParamEncounter *Encounter = NewMailMergeParamEncounter(LindasVisit, Linda);
    Params.Add(Encounter);
    EXPECT_EQ(Encounter->ParamID, MailMergeChartsConsts().Params.EncounterID);
    // A copy taken before ExtraInfo is cut down, needed again for the whole note further below.
    const QStringList All = Encounter->ExtraInfo;
    // At least three, so that the first two are a real part of the note and the comparison with
    // the whole one can differ.
    ASSERT_GE(All.size(), 3) << All.join(u',').toStdString();
    Encounter->ExtraInfo = All.mid(0, 2);
    TZOLTMailMergeValue *Date = Insert(*F.EncounterDate);
    // An old text shows that the merge overwrites the date and does not merely fill an empty one.
    Date->StrValue = QStringLiteral("stale");
    TZOLTMailMergeValue *Note = Insert(*F.Encounter);
    Merge(*Colls().Encounter);
    // ListRows stores the date as a day number: julianday('2014-02-03') - 2415018.5 is 41673,
    // which comes out as this text.
    EXPECT_EQ(Date->StrValue, QStringLiteral("02/03/2014"));

    // The stream is the note frame's own for those two sections, and not the whole note.
    TfraEncounterNoteFrame Two(nullptr);
    // The frame is the yardstick: it gets the same two sections as the parameter, and its saved
    // bytes must equal those of the stream.
    Two.GenerateNote(LindasVisit, Linda, nullptr, &Encounter->ExtraInfo);
    TfraEncounterNoteFrame Whole(nullptr);
    Whole.GenerateNote(LindasVisit, Linda, nullptr, &All);
    // The stream is left at its start, so whoever reads it next gets the whole note without
    // rewinding.
    EXPECT_EQ(Note->Stream->Position(), 0);
    EXPECT_EQ(Note->Stream->Bytes(), Two.rveMain->SaveRVF());
    EXPECT_NE(Note->Stream->Bytes(), Whole.rveMain->SaveRVF());

    // No encounter chosen: the date is emptied, the note left as it was.
    Encounter->EncounterID.clear();
    // Emptied by hand, so that a size of 0 after the merge proves that no note was written.
    Note->Stream->Clear();
    Merge(*Colls().Encounter);
    EXPECT_EQ(Date->StrValue, QString());
    EXPECT_EQ(Note->Stream->Size(), 0);
}

// -- the option dialogs

// The dialogs hold the callback: every one still open is freed before the callback goes.
struct TDialogs {
    // Tests declare the callback before the TDialogs. Locals are destroyed in reverse order, so
    // the forms go first and never see a dead callback.
    ~TDialogs() {
        // Forms that asked for a deferred delete are freed now. Their QPointers turn null, and
        // deleting null in the loop below does nothing, so no form is freed twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &Form : Forms)
            delete Form.data();
    }
    // Returns the form with its own type, so a test can create, register and keep it in one
    // expression.
    template <class T> T *Add(T *Form) {
        Forms << QPointer<QWidget>(Form);
        return Form;
    }
    QList<QPointer<QWidget>> Forms;
};

// Stands in for the template editor and counts how often a dialog reports a change. It lives on
// the test's stack, so nothing may delete it through the interface.
class TCountingCallback : public TZOLTInterfacedObjectNoRef, public IZOLTMailMergeEditorIntf {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMailMergeEditorIntf)
public:
    void OptionsModified(TObject *) override { ++Calls; }
    int GetNextID() override { return 0; }
    int Calls = 0;
};

TEST_F(MailMergeCharts, EveryOptionEditorIsRegisteredAndRefusesAnEmptyList) {
    const TMailMergeChartsValColls &C = Colls();
    // The second text opens the error message and is compared letter by letter. One of the five
    // begins with a T, so the names cannot be derived from a common pattern.
    const std::vector<std::pair<QString, QString>> Editors = {
        {C.Vaccinations->Options.EditorUIID, QStringLiteral("MailMergeVaccinationOptionsWrapper")},
        {C.Vitals->Options.EditorUIID, QStringLiteral("MailMergeVitalOptionsWrapper")},
        {C.Allergies->Options.EditorUIID, QStringLiteral("MailMergeAllergyOptionsWrapper")},
        {C.ActiveMeds->Options.EditorUIID, QStringLiteral("TMailMergeActiveMedsOptionsWrapper")},
        {C.ActiveProblems->Options.EditorUIID,
         QStringLiteral("MailMergeActiveProblemsOptionsWrapper")}};
    for (const auto &[ID, Wrapper] : Editors) {
        TInterfacePtr<IZOLTPlugInItemMailMergeOptionsUIIntf> UI;
        ASSERT_TRUE(Supports(ZOLTGlobals()->PlugInManager->CreateInstance(
                                 ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI, ID),
                             UI))
            << Wrapper.toStdString();
        // The list check has to come before the other two arguments are used, since both are null
        // here.
        EXPECT_EQ(LocalServerLogin::Raised([&] { UI->EditOptions({}, nullptr, nullptr); }),
                  QStringLiteral("Exception: ") + Wrapper +
                      QStringLiteral(":  OptionList not properly passed in or initialized!"));
    }
}

TEST_F(MailMergeCharts, VaccinationOptionsWriteOnlyChangedListsAndAskBeforeSwitchingType) {
    const auto &Names = Colls().Vaccinations->Options;
    TCountingCallback Callback;
    TDialogs Dialogs;
    TStringList A, B;
    // Two equal lists, then B's offset is changed. The first dialog gets A alone, the second gets
    // both, like a user who edits one item and then two at once.
    for (TStringList *L : {&A, &B}) {
        L->SetValues(Names.CustomVaccineList, QStringLiteral("F"));
        L->SetValues(Names.VaccineIDList, QStringLiteral("HPB,MMR"));
        L->SetValues(Names.Offset, QStringLiteral("0"));
    }
    B.SetValues(Names.Offset, QStringLiteral("-2"));
    auto *Form = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeVaccinationDateOptions>(nullptr));
    // Prepare takes pointers to the lists, and OK writes the result back through them, so the
    // lists must still exist when OK is clicked.
    Form->Prepare({&A}, &Callback);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Vaccination Options"));
    // The stored order, names from the standard list, and those two no longer offered.
    EXPECT_EQ(Form->SelectedValues(), (QStringList{QStringLiteral("HPB"), QStringLiteral("MMR")}));
    // The list stores the code HPB and the grid shows the name HepB.
    EXPECT_EQ(Form->grdSelected->item(0, 0)->text(), QStringLiteral("HepB"));
    // findData gives -1 when the code is not among the entries, so a chosen vaccine cannot be
    // added a second time.
    EXPECT_EQ(Form->cboAvailable->findData(QStringLiteral("MMR")), -1);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Callback.Calls, 0);

    // Only the offset changed: all three options go into the list that differs.
    Form = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeVaccinationDateOptions>(nullptr));
    A.SetValues(Names.Offset, QStringLiteral("-1"));
    Form->Prepare({&A, &B}, &Callback);
    Form->speOffset->setFocus();
    // One step down from A's -1 gives -2, so the spin box takes negative offsets. Going back to -1
    // below leaves A as it was, and B, still at -2, is the one that differs.
    QTest::keyClick(Form->speOffset, Qt::Key_Down);
    EXPECT_EQ(Form->speOffset->value(), -2);
    Form->speOffset->setValue(-1);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    // One OK is one notice, however many lists were given to the dialog.
    EXPECT_EQ(Callback.Calls, 1);
    EXPECT_EQ(B.Values(Names.Offset), QStringLiteral("-1"));
    EXPECT_EQ(B.Values(Names.VaccineIDList), QStringLiteral("HPB,MMR"));
    EXPECT_EQ(B.Values(Names.CustomVaccineList), QStringLiteral("F"));

    // Declining the switch keeps both vaccines and the standard kind; confirming empties them.
    Form = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeVaccinationDateOptions>(nullptr));
    Form->Prepare({&A}, &Callback);
    Form->show();
    // The answer is No, so the radio button just clicked has to jump back to the standard kind,
    // with the question asked once.
    const QStringList Asked =
        AnsweredBoxes([&] { QTest::mouseClick(Form->rdoCustom, Qt::LeftButton); }, false);
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Form->rdoStandard->isChecked());
    EXPECT_EQ(Form->SelectedValues().size(), 2);
    AnsweredBoxes([&] { QTest::mouseClick(Form->rdoCustom, Qt::LeftButton); }, true);
    EXPECT_TRUE(Form->rdoCustom->isChecked());
    EXPECT_EQ(Form->grdSelected->rowCount(), 0);
    // An empty selection is not valid, so OK could not store a vaccination item without a vaccine.
    EXPECT_FALSE(Form->CheckValidity());
    // The custom library: vaccines without a standard code, one picked by the keyboard.
    ASSERT_GT(Form->cboAvailable->count(), 0);
    Form->cboAvailable->setCurrentIndex(0);
    QTest::mouseClick(Form->btnAdd, Qt::LeftButton);
    EXPECT_EQ(Form->grdSelected->rowCount(), 1);
    // The row just added is not clicked first, so adding must also have made it the current one
    // for Remove.
    QTest::mouseClick(Form->btnRemove, Qt::LeftButton);
    EXPECT_EQ(Form->grdSelected->rowCount(), 0);
}

TEST_F(MailMergeCharts, VaccinationOptionsReopenCustomVaccinesInTheirOrderAndKeepARemovedOne) {
    const auto &Names = Colls().Vaccinations->Options;
    // A vaccine is custom when its standard code is null or empty. ifnull covers the null, which a
    // plain comparison with '' would miss.
    const QStringList Custom =
        Rows(QStringLiteral("SELECT VACCINEID FROM CHVACCINES WHERE ifnull(MAPVALUE, '') = ''"));
    ASSERT_GE(Custom.size(), 2);
    const QString Gone = QStringLiteral("AF999999999999999999999999999999");
    TCountingCallback Callback;
    TDialogs Dialogs;
    TStringList Stored;
    Stored.SetValues(Names.CustomVaccineList, QStringLiteral("T"));
    Stored.SetValues(Names.Offset, QStringLiteral("0"));
    // With X and Y as the library's order, the stored list is Y, the unknown ID, X. Neither a
    // sorted list nor one that drops the unknown ID would pass the comparison below.
    Stored.SetValues(Names.VaccineIDList, Custom.at(1) + u',' + Gone + u',' + Custom.at(0));
    auto *Form = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeVaccinationDateOptions>(nullptr));
    Form->Prepare({&Stored}, &Callback);
    EXPECT_TRUE(Form->rdoCustom->isChecked());
    EXPECT_EQ(Form->SelectedValues(), (QStringList{Custom.at(1), Gone, Custom.at(0)}));
    EXPECT_EQ(Form->grdSelected->item(1, 0)->text(), QStringLiteral("(removed)"));
    // Two less than the library and not three: the unknown ID was never on offer, so choosing it
    // takes nothing away.
    EXPECT_EQ(Form->cboAvailable->count(), Custom.size() - 2);
    EXPECT_EQ(Form->cboAvailable->findData(Custom.at(0)), -1);
    // Kept as stored until the user removes it.
    const QString Before = Stored.Values(Names.VaccineIDList);
    Form->bbnOk->Click();
    // The unknown vaccine alone does not count as a change. Opening the dialog and confirming must
    // leave the item as it was.
    EXPECT_EQ(Callback.Calls, 0);
    EXPECT_EQ(Stored.Values(Names.VaccineIDList), Before);
}

TEST_F(MailMergeCharts, VitalOptionsNeedAReadingAndListsStoreTheirFormatIndex) {
    const auto &Names = Colls().Vitals->Options;
    TCountingCallback Callback;
    TDialogs Dialogs;
    TStringList Vital;
    auto *Form = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeVitalOptions>(nullptr));
    Form->Prepare({&Vital}, &Callback);
    Form->show();
    // The list has no reading stored, and the dialog must not pick the first one on its own, or
    // the check for a missing reading would never apply.
    EXPECT_EQ(Form->cboReading->currentIndex(), -1);
    // The custom readings are the definitions without a standard code.
    QTest::mouseClick(Form->rdoCustom, Qt::LeftButton);
    const int Pulse = Form->cboReading->findText(QStringLiteral("Pulse"));
    ASSERT_GE(Pulse, 0);
    // Weight has a standard code, so it belongs to the other kind and is not found here.
    EXPECT_EQ(Form->cboReading->findText(QStringLiteral("Weight")), -1);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    // The refused OK shows this text, writes nothing, sends no notice and leaves the dialog open
    // for another try.
    EXPECT_EQ(Balloon(Form), QStringLiteral("You have not selected a vital reading to use when "
                                            "attempting to display the value of this item.  "
                                            "Please select a vital reading."));
    EXPECT_EQ(Callback.Calls, 0);
    EXPECT_TRUE(Form->isVisible());
    Form->cboReading->setCurrentIndex(Pulse);
    Form->speOffset->setValue(1);
    Form->bbnOk->Click();
    EXPECT_EQ(Callback.Calls, 1);
    // For a custom reading the definition's ID is stored and not the name shown. The merge needs
    // the flag "T" beside it to read it as an ID.
    EXPECT_EQ(Vital.Values(Names.ReadDefID), QStringLiteral("5D000000000000000000000000000006"));
    EXPECT_EQ(Vital.Values(Names.IsCustomReadDef), QStringLiteral("T"));
    EXPECT_EQ(Vital.Values(Names.VitalOrderID), QStringLiteral("1"));

    const auto &List = Colls().Allergies->Options;
    TStringList Allergy;
    // 9 is no entry of the format box. The dialog falls back to index 0, as the merge reads an
    // unknown format as comma-separated.
    Allergy.SetValues(List.DisplayFormat, QStringLiteral("9"));
    auto *Lists = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeAllergyOptions>(nullptr));
    EXPECT_EQ(Lists->Caption(), QStringLiteral("Allergy Item Options"));
    // No callback is given, and the OK below must work without one.
    Lists->Prepare({&Allergy}, nullptr);
    EXPECT_EQ(Lists->cboDisplayFormat->currentIndex(), 0);
    Lists->cboDisplayFormat->setCurrentIndex(1);
    // The show flag was not stored, so the box starts unticked and one click turns it to "T".
    QTest::mouseClick(Lists->chkShow, Qt::LeftButton);
    QTest::mouseClick(Lists->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Allergy.Values(List.DisplayFormat), QStringLiteral("1"));
    EXPECT_EQ(Allergy.Values(List.ShowFlag), QStringLiteral("T"));
}

// -- the encounter criteria panel, in a stand-in wizard

class TWizard : public TZOLTInterfacedObjectNoRef, public IZOLTMailMergeExecuteFormIntf {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMailMergeExecuteFormIntf)
public:
    void ParamChanged(TZOLTMailMergeParam *Param) override { Changed << Param->ParamID; }
    void RegisterParam(TZOLTMailMergeParam *Param) override { Params.Add(Param); }
    // Param is set in both cases, and is null when the ID is not found.
    bool DoesParamExist(const QString &ParamID, TZOLTMailMergeParam *&Param) override {
        Param = Params.FindByID(ParamID);
        return Param != nullptr;
    }
    void ExpandChanged() override {}
    void CloseExecuteForm() override {}
    void RenderMerge() override {}
    bool IsMultiMailMerge() override { return false; }
    TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> MultiIterator() override { return {}; }
    bool PrintMailMerge(bool) override { return false; }
    void GetTiff(TMemoryStream &) override {}
    void GetAllInfo(TMemoryStream &, TMemoryStream &, int &, int &) override {}
    TZOLTMailMergeParamList Params;
    QStringList Changed;
};

TEST_F(MailMergeCharts, EncounterPanelPresetsTheEncounterItsSectionsAndItsDoctors) {
    // Two referrals of the visit to other providers.
    const QStringList Doctors = Rows(QStringLiteral("SELECT REFERDOCTORID FROM REFERDOC ORDER BY "
                                                    "REFERDOCTORID LIMIT 2"));
    ASSERT_EQ(Doctors.size(), 2);
    // The visit's own referrals go first, so that exactly the two inserted below can turn up among
    // the quick choices.
    Exec(QStringLiteral("DELETE FROM ChOrdRef WHERE EncounterID = '%1'").arg(LindasVisit));
    for (int I = 0; I < 2; ++I)
        Exec(QStringLiteral("INSERT INTO ChOrdRef (ReferralID, EncounterID, PatientID, ReferID, "
                            "ReferType) VALUES ('AE00000000000000000000000000000%1', '%2', 7, %3, "
                            "'P')")
                 .arg(I)
                 .arg(LindasVisit, Doctors.at(I)));
    TWizard Wizard;
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = Linda;
    Wizard.Params.Add(Patient);
    // Patient and encounter are in the wizard before the panel is set up. The encounter found
    // there is what makes this a preset.
    Wizard.Params.Add(NewMailMergeParamEncounter(LindasVisit, Linda));
    auto *Panel = TfrmZOLTForm::Create<TfrmMailMergeCriteriaEncounter>(nullptr);
    Panel->Init(&Wizard, Main);
    // This call chooses the preset encounter and leaves the parameters for the referred doctor and
    // the location in the wizard, where they are looked up below.
    Panel->RegisterParams();
    EXPECT_EQ(Panel->EncounterID(), LindasVisit);
    EXPECT_TRUE(Panel->fraSections->isVisibleTo(Panel));
    EXPECT_TRUE(Panel->Title().startsWith(QStringLiteral("Encounter: 02/03/2014 - ")))
        << Panel->Title().toStdString();
    // Starts as false, so the panel itself has to set it to true. The test of the missing preset
    // starts from true for the same reason.
    bool Valid = false;
    Panel->CheckValidity(true, Valid);
    EXPECT_TRUE(Valid);
    auto *ReferTo = dynamic_cast<TMailMergeParamReferToDoc *>(
        Wizard.Params.FindByID(MailMergeSharedConsts().Params.ReferToID));
    ASSERT_TRUE(ReferTo);
    EXPECT_EQ(ReferTo->QuickIDs.size(), 2);
    // Two doctors are possible, so neither is chosen and the ID stays at -1 while both are offered
    // in QuickIDs.
    EXPECT_EQ(ReferTo->ReferToDocID, -1);
    auto *Location = dynamic_cast<TMailMergeParamLocation *>(
        Wizard.Params.FindByID(MailMergeSharedConsts().Params.LocationID));
    ASSERT_TRUE(Location);
    EXPECT_EQ(QString::number(Location->LocationID),
              Rows(QStringLiteral("SELECT LOCATIONID FROM ChEncntr WHERE ENCOUNTERID = '%1'")
                       .arg(LindasVisit))
                  .value(0));
    EXPECT_TRUE(Wizard.Changed.isEmpty()) << "a preset is chosen silently";

    // Five quick ticks: one notice, when the 750 ms timer fires.
    auto *Pool = new TManualTimerPool;
    ZOLTGlobals()->TimerPool.reset(Pool);
    // Each call starts the wait anew instead of adding a timer, so one is pending after five calls
    // and the wizard hears of it once.
    for (int I = 0; I < 5; ++I)
        Panel->EncounterSelectBrokersModified();
    EXPECT_EQ(Pool->Pending(), 1);
    EXPECT_EQ(Pool->Intervals.back(), 750);
    EXPECT_TRUE(Wizard.Changed.isEmpty());
    Pool->FireAll();
    EXPECT_EQ(Wizard.Changed, QStringList{MailMergeChartsConsts().Params.EncounterID});
    // The panel goes before the pool that runs its timer, and the normal pool is put back for the
    // tests that follow.
    delete Panel;
    ZOLTGlobals()->TimerPool.reset(new TZOLTTimerPool);
}

TEST_F(MailMergeCharts, EncounterPanelWithoutAPresetIsInvalidUntilPickedAndKnowsNoDeletedOnes) {
    TWizard Wizard;
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = Linda;
    Wizard.Params.Add(Patient);
    auto *Panel = TfrmZOLTForm::Create<TfrmMailMergeCriteriaEncounter>(nullptr);
    Panel->Init(&Wizard, Main);
    Panel->RegisterParams();
    bool Valid = true;
    Panel->CheckValidity(true, Valid);
    EXPECT_FALSE(Valid);
    // ifnull keeps encounters without a status in the count: in SQL, null <> 'D' is not true and
    // would drop them.
    const QStringList Live = Rows(QStringLiteral("SELECT count(*) FROM ChEncntr WHERE PATIENTID = "
                                                 "7 AND ifnull(ENCOUNTERSTATUS, '') <> 'D'"));
    EXPECT_EQ(QString::number(Panel->EncounterCount()), Live.value(0));
    EXPECT_EQ(Panel->grdEncounters->headerItem()->text(2), QStringLiteral("Description"));
    // Picked in the drop-down with Enter.
    Panel->ShowDropDown();
    Panel->grdEncounters->setCurrentItem(Panel->grdEncounters->topLevelItem(0));
    // Return on the current row picks it. The wizard is told at once and one time, without the
    // timer that delays the section ticks.
    QTest::keyClick(Panel->grdEncounters, Qt::Key_Return);
    EXPECT_FALSE(Panel->EncounterID().isEmpty());
    EXPECT_EQ(Wizard.Changed, QStringList{MailMergeChartsConsts().Params.EncounterID});
    // An ID that no encounter has is an error and not an empty choice.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  Panel->ChooseEncounter(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), true);
              }),
              QStringLiteral("Exception: Encounter not found!"));
    delete Panel;
}

} // namespace

namespace {

// The dialogs and the panel at their default sizes, as pictures to look at.
TEST_F(MailMergeCharts, WindowsGrabAtTheirDefaultSize) {
    // The test checks that the pictures can be saved, not how they look. Files of an earlier run
    // in this folder are replaced.
    const QString Folder = QDir::temp().filePath(QStringLiteral("MailMergeChartsWindows"));
    QDir().mkpath(Folder);
    TCountingCallback Callback;
    TDialogs Dialogs;
    TStringList Vaccines;
    Vaccines.SetValues(Colls().Vaccinations->Options.VaccineIDList, QStringLiteral("MMR,FLU"));
    TStringList Vitals;
    Vitals.SetValues(Colls().Vitals->Options.ReadDefID, QStringLiteral("WEIGHT"));
    TStringList Lists;
    // Takes the common base type, so one helper serves the five dialogs. The form is shown before
    // the grab, and OK is never clicked, so the three list dialogs can share one options list.
    const auto Grab = [&](TfrmMailMergeChartsOptions *Form, TStringList &Options,
                          const char *Name) {
        Dialogs.Add(Form);
        Form->Prepare({&Options}, &Callback);
        Form->show();
        EXPECT_TRUE(Form->grab().save(Folder + QLatin1Char('/') + QLatin1String(Name)));
    };
    Grab(TfrmZOLTForm::Create<TfrmMailMergeVaccinationDateOptions>(nullptr), Vaccines,
         "vaccination.png");
    Grab(TfrmZOLTForm::Create<TfrmMailMergeVitalOptions>(nullptr), Vitals, "vital.png");
    Grab(TfrmZOLTForm::Create<TfrmMailMergeAllergyOptions>(nullptr), Lists, "allergy.png");
    Grab(TfrmZOLTForm::Create<TfrmMailMergeActiveMedsOptions>(nullptr), Lists, "meds.png");
    Grab(TfrmZOLTForm::Create<TfrmMailMergeActiveProblemsOptions>(nullptr), Lists, "problems.png");

    TWizard Wizard;
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = Linda;
    Wizard.Params.Add(Patient);
    Wizard.Params.Add(NewMailMergeParamEncounter(LindasVisit, Linda));
    auto *Panel = Dialogs.Add(TfrmZOLTForm::Create<TfrmMailMergeCriteriaEncounter>(nullptr));
    Panel->Init(&Wizard, Main);
    Panel->RegisterParams();
    // Shows the window that holds the panel, which is the panel itself if it has no parent.
    Panel->window()->show();
    EXPECT_TRUE(Panel->grab().save(Folder + QStringLiteral("/panel.png")));
    Panel->ShowDropDown();
    // The drop-down is grabbed on its own and has to be open for that, so ShowDropDown comes
    // first.
    EXPECT_TRUE(Panel->pnlDropDown->grab().save(Folder + QStringLiteral("/dropdown.png")));
    Panel->pnlDropDown->hide();
}

} // namespace
