/*
 * Supplies chart data to mail merges: encounter note and date, vaccinations, vitals, allergies,
 * active medications, active problems and histories. One shared constants object describes the
 * collections, their fields and their option names, and Register publishes a plug-in item with a
 * factory for each collection. A merge hands GetValValues its values and parameters; the method
 * picks out its own values by MailMergeItemID, reads the patient's data and writes StrValue, or
 * Stream for the note. The vaccination, vitals and list collections load their rows once per call,
 * on the first value that needs them, and share them among the values.
 */
#include "uMailMergeCharts.h"
#include "uMailMergeChartsOptions.h"
#include "uMailMergeCriteriaEncounter.h"

#include "uAllergyInclude.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uEncounterNoteFrame.h"
#include "uEncounterSelectBrokers.h"
#include "uHistorySubform.h"
#include "uMedicationData.h"
#include "uPlugInIntfCharts.h"
#include "uVaccineData.h"
#include "uVitalsData.h"

#include "uDiagnosisData.h"
#include "uEncounterData.h"
#include "uUnitScriptEngine.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextEdit>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The context string is part of the translation key, so it has to stay the same as in the
// translation files. Captions are translated while the constants are built, so a language change
// after that does not reach them until the constants are freed and built again.
QString MmcText(const char *Source) {
    return QCoreApplication::translate("uMailMergeCharts", Source);
}

// "Patient", a line break, then the heading: the template editor shows two levels.
QString MmcPatientGroup(const char *Heading) {
    return MmcText("Patient") + QStringLiteral("\r\n") + MmcText(Heading);
}

// Adds one field to the list under construction and returns it, so that the constructors below can
// fill their constant pointers in the initialiser list. An omitted OptionsUIID leaves the field
// without an options dialog ID, as with the encounter and history fields.
TMailMergeField *MmcField(TZOLTMailMergeConstList &List, const char *ID, const char *Caption,
                          const QString &Group, const QString &OptionsUIID = QString()) {
    return List.AddItem<TZOLTMailMergeConstItem>(QString::fromLatin1(ID), MmcText(Caption), Group,
                                                 OptionsUIID);
}

// Each of these IDs is used twice, on the fields and in the options of their collection, and the
// two uses must agree. The constants exist so that they cannot drift apart.
constexpr char VaccinationsUI[] = "CB0917C5B16F403AA074255DCA09325D";
constexpr char VitalsUI[] = "2FF30F6E435245C8A65FC795B83539FE";
constexpr char AllergiesUI[] = "710A01251AF64E79AEB720EDF89BC895";
constexpr char ActiveMedsUI[] = "C2C118EF1DA8442EB8AD21757A6ECB84";
constexpr char ActiveProblemsUI[] = "CD8ECE05F12A47FB9C88CEDAEE8F5558";

// The merge types a collection serves, from the framework's type IDs.
QString MmcSupports(bool Multi) {
    const TMailMergeSharedTypes &Types = *MailMergeSharedConsts().Types;
    return Multi ? Types.Patient->ID + QLatin1Char(',') + Types.MultiplePatient->ID
                 : Types.Patient->ID;
}

} // namespace

// The number given to the base matches the number of fields added, here and in the lists below;
// adjust both together. The ID strings are what GetValValues compares with a value's
// MailMergeItemID, so a value that carries a changed ID would no longer be filled.
TMailMergeChartsValCollEncounterValues::TMailMergeChartsValCollEncounterValues()
    : TZOLTMailMergeConstList(2)
    , Encounter(MmcField(*this, "4001", "Encounter Note", MmcText("Encounter")))
    , EncounterDate(MmcField(*this, "4002", "Encounter Date", MmcText("Encounter"))) {}

TMailMergeChartsValCollVaccinationValues::TMailMergeChartsValCollVaccinationValues()
    : TZOLTMailMergeConstList(2)
    , VaccineName(MmcField(*this, "4103", "Vaccination Name", MmcText("Vaccinations"),
                           QLatin1String(VaccinationsUI)))
    , AdministrationDate(MmcField(*this, "4101", "Vaccination Administration Date",
                                  MmcText("Vaccinations"), QLatin1String(VaccinationsUI))) {}

TMailMergeChartsValCollVitalsValues::TMailMergeChartsValCollVitalsValues()
    : TZOLTMailMergeConstList(2)
    , VitalName(MmcField(*this, "476433C5C1C145C3A6D39E9B3C55554A", "Vital Name",
                         MmcPatientGroup("Vitals"), QLatin1String(VitalsUI)))
    , VitalValue(MmcField(*this, "F3F5783534F54EA284585B00872ED234", "Vital Value",
                          MmcPatientGroup("Vitals"), QLatin1String(VitalsUI))) {}

TMailMergeChartsValCollAllergiesValues::TMailMergeChartsValCollAllergiesValues()
    : TZOLTMailMergeConstList(1)
    , AllergyList(MmcField(*this, "23E048D3B2CA48FFB5FA3AD9FF47061E", "Allergy List",
                           MmcPatientGroup("Allergies"), QLatin1String(AllergiesUI))) {}

TMailMergeChartsValCollActiveMedsValues::TMailMergeChartsValCollActiveMedsValues()
    : TZOLTMailMergeConstList(1)
    , ActiveMedications(MmcField(*this, "E8541F4A4C5F4BD8A8DF03BEC494E2DC",
                                 "Active Medications List", MmcPatientGroup("Active Medications"),
                                 QLatin1String(ActiveMedsUI))) {}

TMailMergeChartsValCollActiveProblemsValues::TMailMergeChartsValCollActiveProblemsValues()
    : TZOLTMailMergeConstList(1)
    , ActiveProblemsList(MmcField(*this, "D2630B2F78E34E868FC0B84B9B2BC624", "Active Problems List",
                                  MmcPatientGroup("Active Problems"),
                                  QLatin1String(ActiveProblemsUI))) {}

// These fields carry no options dialog ID; GetValValues for histories reads no options and chooses
// by field alone.
TMailMergeChartsValCollHistoriesValues::TMailMergeChartsValCollHistoriesValues()
    : TZOLTMailMergeConstList(3)
    , FamilyHistory(MmcField(*this, "81C272B3D45C4248B944E473105AB5EA", "Family History",
                             MmcPatientGroup("Histories")))
    , SocialHistory(MmcField(*this, "4E35F56FF9E946419663D489ECA7F9D1", "Social History",
                             MmcPatientGroup("Histories")))
    , MedicalHistory(MmcField(*this, "E63575098CE9434C8FF689ACACF853AE", "Medical History",
                              MmcPatientGroup("Histories"))) {}

// Builds the seven collections with their ID, caption, supported merge types and, where the fields
// have options, the names of those options. The strings in each options block are positional:
// first the dialog ID, then the names that GetValValues passes to Options.Values. As all of them
// are strings, swapping two still compiles but makes the code read the wrong option.
TMailMergeChartsValColls::TMailMergeChartsValColls()
    : TZOLTConstListStr(7)
    , Encounter(AddItem<TMailMergeChartsValCollEncounter>(
          QStringLiteral("78A1B9BBF1D84DFA8A48FE57A950C764"), MmcText("Encounter"),
          MmcSupports(false)))
    , Vaccinations(AddItem<TMailMergeChartsValCollVaccinations>(
          QStringLiteral("E01871BAA6E04452BEA2F66BFBDCCD91"), MmcText("Vaccinations"),
          MmcSupports(true),
          TMailMergeChartsItemOptionsVaccinationOptions{
              QLatin1String(VaccinationsUI), QStringLiteral("188D373DC3A846F985E0709AF2CA5648"),
              QStringLiteral("VACCINEIDS"), QStringLiteral("OFFSET")}))
    , Vitals(AddItem<TMailMergeChartsValCollVitals>(
          QStringLiteral("AF667E1759334546B4675E9D3892CE53"), MmcText("Vitals"), MmcSupports(true),
          TMailMergeChartsItemOptionsVitalsOptions{
              QLatin1String(VitalsUI), QStringLiteral("6C094C4233664771854B29AB8DBA42EA"),
              QStringLiteral("7EE4DD721E614F18BF756FC2DC3722F1"),
              QStringLiteral("B0AE9209F3664189A77D0E1EDF9C75EF")}))
    , Allergies(AddItem<TMailMergeChartsValCollAllergies>(
          QStringLiteral("E7A0F5A9589840A98329BD268EBCEB0C"), MmcText("Allergies"),
          MmcSupports(true),
          TMailMergeChartsItemOptionsListOptions{
              QLatin1String(AllergiesUI), QStringLiteral("35B197F8119D4F37B79B2B01034D9DE5"),
              QStringLiteral("22CBD506EB5346508EEFF373F062F632")}))
    , ActiveMeds(AddItem<TMailMergeChartsValCollActiveMeds>(
          QStringLiteral("7C19DB0AA17348A6A1F1E1687CE56041"), MmcText("Active Medications"),
          MmcSupports(true),
          TMailMergeChartsItemOptionsListOptions{
              QLatin1String(ActiveMedsUI), QStringLiteral("B272A8028BE7402DB47EA1971EC55E49"),
              QStringLiteral("434522B226D24E2D96F3E452B45AA1B1")}))
    , ActiveProblems(AddItem<TMailMergeChartsValCollActiveProblems>(
          QStringLiteral("FC4C253360F94E3F8AC8ADE32B3A3E74"), MmcText("Active Problems"),
          MmcSupports(true),
          TMailMergeChartsItemOptionsListOptions{
              QLatin1String(ActiveProblemsUI), QStringLiteral("2470786E906F46359979BD40ABE72D7E"),
              QStringLiteral("7EF1855AEA6E449AAA3631A62D0836F7")}))
    , Histories(AddItem<TMailMergeChartsValCollHistories>(
          QStringLiteral("879A64D4F232476687D0079ABB0E022A"), MmcText("Histories"),
          MmcSupports(true))) {}

TMailMergeChartsValColls::~TMailMergeChartsValColls() = default;

// The string in Params is the encounter parameter's ID. TMailMergeParamEncounter copies it into
// ParamID and the encounter collection searches by it, so both sides have to take it from here.
TMailMergeChartsConsts::TMailMergeChartsConsts()
    : ValColls(std::make_unique<TMailMergeChartsValColls>())
    , Params{QStringLiteral("42F8961C4479415787FEFA39B5720156")} {}

TMailMergeChartsConsts::~TMailMergeChartsConsts() = default;

namespace {
// A function-local static is created on first use, so the holder is ready even when the constants
// are requested early during start-up.
std::unique_ptr<TMailMergeChartsConsts> &MmcInstance() {
    static std::unique_ptr<TMailMergeChartsConsts> Instance;
    return Instance;
}
} // namespace

// Builds the constants on the first call and again on the first call after they were freed. The
// holder stays empty until the constructor has finished, so nothing that runs inside that
// constructor may call this function, or it would start building a second set without end.
TMailMergeChartsConsts &MailMergeChartsConsts() {
    if (!MmcInstance())
        MmcInstance() = std::make_unique<TMailMergeChartsConsts>();
    return *MmcInstance();
}

// References and field pointers taken from the constants dangle after this call, so it belongs at
// module unload, when no collection is in use any more.
void FreeMailMergeChartsConsts() {
    MmcInstance().reset();
}

// Reads how many matching rows to skip. The sign is dropped, so "2" and "-2" both give 2, which is
// the third row of a zero-based list. A missing, empty or non-numeric option gives 0, the first
// row.
int MailMergeChartsOffset(const TStrings &Options, const QString &Name) {
    bool Ok = false;
    const int Offset = Options.Values(Name).trimmed().toInt(&Ok);
    return Ok ? std::abs(Offset) : 0;
}

QString MailMergeChartsListSeparator(const TStrings &Options, const QString &Name) {
    // Only the dialogs' two values exist; anything else reads as the default, comma-separated.
    return Options.Values(Name).trimmed() == QLatin1String("1") ? QStringLiteral("\r\n")
                                                                : QStringLiteral(", ");
}

// Throws both when the parameter is absent and when the one found has another type, because
// dynamic_cast yields null in either case. The collections with an early exit call this only after
// it, so a template without their fields needs no patient parameter.
std::int32_t TMailMergeChartsValCollBase::PatientIDOf(TZOLTMailMergeParamList &Params) {
    auto *Param = dynamic_cast<TMailMergeParamSinglePatient *>(
        Params.FindByID(MailMergeSharedConsts().Params.PatientID));
    if (!Param)
        throw Exception(QStringLiteral("Could not find patient param"));
    return Param->PatientID;
}

namespace {

// Only an exact capital "T" counts as set. A missing option reads as an empty string and is
// therefore off, and blanks are not trimmed here, unlike in the offset and separator options.
bool MmcFlag(const TStrings &Options, const QString &Name) {
    return Options.Values(Name) == QLatin1String("T");
}

QString MmcCol(const TDataSet &Row, const char *Column) {
    return Row.FieldByName(QLatin1String(Column))->AsString();
}

// The rows of Data, in its order, whose Column holds one of Wanted (all rows for an empty
// Column), read into Read's results. Values are compared as stored, never built into a filter.
template <class TRow, class TRead>
std::vector<TRow> MmcMatching(TDataSet &Data, const QString &Column, const QStringList &Wanted,
                              TRead &&Read) {
    // First rewinds the dataset, so the same loaded data can be filtered again for every value
    // with other options. The row order is kept because callers use the option's offset as an
    // index into the result.
    std::vector<TRow> Rows;
    for (Data.First(); !Data.Eof(); Data.Next())
        if (Column.isEmpty() || Wanted.contains(Data.FieldByName(Column)->AsString()))
            Rows.push_back(Read(Data));
    return Rows;
}

// The rows of a lookup that stays on its first row, read once: a forward-only query.
template <class TRow, class TRead> std::vector<TRow> MmcRead(TDataSet &Rows, TRead &&Read) {
    // Starts at the current row and leaves the query at its end, so a second call on the same
    // query would return nothing. That is why the callers keep the result for the remaining
    // values.
    std::vector<TRow> Result;
    for (; !Rows.Eof(); Rows.Next())
        Result.push_back(Read(Rows));
    return Result;
}

// Joins the entries of every row Entry answers for; a row it answers nothing for is skipped.
template <class TRow, class TEntry>
std::optional<QString> MmcJoin(const std::vector<TRow> &Rows, const QString &Separator,
                               TEntry &&Entry) {
    // An entry that is present but empty still takes a place in the list. With the separator ", ",
    // the answers "A", nothing and "C" give "A, C". When no row gives an entry the result is
    // nullopt rather than an empty string, which lets callers leave the value as it was.
    QStringList Entries;
    for (const TRow &Row : Rows)
        if (std::optional<QString> Text = Entry(Row))
            Entries.append(*Text);
    if (Entries.isEmpty())
        return std::nullopt;
    return Entries.join(Separator);
}

} // namespace

// -- Encounter

TMailMergeEncounterValColl::TMailMergeEncounterValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->Encounter->Fields()) {}

// Resolves both parameters before looking at any value, without the early exit of the other
// collections, so a missing patient or encounter parameter throws even if no encounter field is
// asked for. An empty EncounterID is allowed and means that no encounter was chosen.
void TMailMergeEncounterValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                              TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsConsts &C = MailMergeChartsConsts();
    const auto &F = C.ValColls->Encounter->Fields();
    const std::int32_t PatientID = PatientIDOf(Params);
    auto *Param = dynamic_cast<TMailMergeParamEncounter *>(Params.FindByID(C.Params.EncounterID));
    if (!Param)
        throw Exception(QStringLiteral("Could not find encounter param"));
    for (TZOLTMailMergeValue *Value : Values) {
        // Without an encounter the stream is left untouched. Otherwise a parentless note frame
        // renders the note, limited to the sections in ExtraInfo, and is destroyed at the end of
        // this branch once its content has been copied out.
        if (Value->MailMergeItemID == F.Encounter->ID) {
            if (Param->EncounterID.isEmpty())
                continue;
            auto Frame = std::make_unique<TfraEncounterNoteFrame>(nullptr);
            Frame->GenerateNote(Param->EncounterID, PatientID, nullptr, &Param->ExtraInfo);
            // The note view's own stream, as the merge renderer loads it.
            Value->Stream->Clear();
            // The stream is emptied before this write, so no tail of longer earlier content
            // remains, and it is rewound afterwards because writing leaves the position at the
            // end, where a reader would find nothing.
            Value->Stream->WriteBytes(Frame->rveMain->SaveRVF());
            Value->Stream->SetPosition(0);
        } else if (Value->MailMergeItemID == F.EncounterDate->ID) {
            // Cleared first, so the date is blank when no encounter was chosen or the lookup
            // fails, and no text from an earlier pass stays behind.
            Value->StrValue.clear();
            if (Param->EncounterID.isEmpty())
                continue;
            TdatEncounterData Encounters;
            if (Encounters.LookupEncounter(Param->EncounterID))
                Value->StrValue = FormatDateTime(
                    QStringLiteral("mm/dd/yyyy"),
                    Encounters.qryEncounter->FieldByName(QStringLiteral("ENCOUNTERDATE"))
                        ->AsDateTime());
        }
    }
}

// -- Vaccinations

TMailMergeVaccinationValColl::TMailMergeVaccinationValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->Vaccinations->Fields()) {}

// Fills vaccine name and administration date from the patient's vaccinations. Each value has its
// own options, so two fields in one template can name different vaccines or different offsets;
// they share the loaded data but are filtered separately.
void TMailMergeVaccinationValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                                TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsValCollVaccinations &Coll =
        *MailMergeChartsConsts().ValColls->Vaccinations;
    const auto &F = Coll.Fields();
    // Leaves before the patient parameter is demanded and before anything is loaded when the list
    // holds none of this collection's fields.
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    struct TShot {
        QString Name;
        QString Date;
    };
    // Stays empty until a value with at least one vaccine ID turns up, which spares the database
    // call for templates whose fields are not set up yet.
    std::optional<TdatVaccineData> Data;
    for (TZOLTMailMergeValue *Value : Values) {
        if (!F.IsValueInList(*Value, QString()))
            continue;
        const TStrings &Options = *Value->Options;
        // Empty parts are dropped, so "12,,15" gives the two IDs 12 and 15, and an empty option
        // gives an empty list, which skips the value instead of matching every vaccination.
        const QStringList Wanted =
            Options.Values(Coll.Options.VaccineIDList).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (Wanted.isEmpty())
            continue;
        if (!Data) {
            Data.emplace();
            // A failed lookup ends the whole call, since the remaining values would need the same
            // data. The values not yet filled keep their content.
            if (!Data->LookupVaccinations(PatientID))
                return;
        }
        // The flag decides what the listed IDs stand for: with "T" they are compared with
        // VACCINEID, otherwise with MAPVALUE. Dialog and merge must agree on this, because an ID
        // compared with the wrong column simply finds no row.
        const QString Column = MmcFlag(Options, Coll.Options.CustomVaccineList)
                                   ? QStringLiteral("VACCINEID")
                                   : QStringLiteral("MAPVALUE");
        const std::vector<TShot> Shots =
            MmcMatching<TShot>(*Data->cdsVaccinations, Column, Wanted, [](TDataSet &Row) {
                // A null date becomes an empty string; converting it would print a date that was
                // never recorded.
                const TField &Date = *Row.FieldByName(QStringLiteral("ADMINISTRATIONDATE"));
                return TShot{MmcCol(Row, "VACCINENAME"),
                             Date.IsNull() ? QString() : DateTimeToStr(Date.AsDateTime())};
            });
        // With three matching rows the offsets 0 to 2 pick one and 3 is past the end, so the value
        // is left alone. Name and date of one vaccination come out together only if both fields
        // carry the same IDs, flag and offset.
        const auto At = std::size_t(MailMergeChartsOffset(Options, Coll.Options.Offset));
        if (At >= Shots.size())
            continue;
        if (Value->MailMergeItemID == F.VaccineName->ID)
            Value->StrValue = Shots[At].Name;
        else if (Value->MailMergeItemID == F.AdministrationDate->ID)
            Value->StrValue = Shots[At].Date;
    }
}

// -- Vitals

TMailMergeVitalValColl::TMailMergeVitalValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->Vitals->Fields()) {}

// Works like the vaccinations, with one reading definition in place of an ID list, and formats the
// reading through the unit's script where there is one.
void TMailMergeVitalValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                          TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsValCollVitals &Coll = *MailMergeChartsConsts().ValColls->Vitals;
    const auto &F = Coll.Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    // Declared outside the loop so that one cache serves all values of this call.
    TUnitFormatCache Formats;
    struct TReading {
        QString Name;
        QString UnitID;
        QString Script;
        QString Value;
    };
    std::optional<TdatVitalsData> Data;
    for (TZOLTMailMergeValue *Value : Values) {
        if (!F.IsValueInList(*Value, QString()))
            continue;
        const TStrings &Options = *Value->Options;
        if (!Data) {
            Data.emplace();
            if (!Data->LoadVitals(PatientID))
                return;
        }
        // Without a definition the column stays empty as well, and MmcMatching then returns every
        // reading, so the offset counts through all vitals of the patient. With a definition the
        // flag selects the column: "T" compares READDEFINITIONID, anything else MAPVALUE.
        const QString ReadDefID = Options.Values(Coll.Options.ReadDefID);
        const QString Column = ReadDefID.isEmpty() ? QString()
                               : MmcFlag(Options, Coll.Options.IsCustomReadDef)
                                   ? QStringLiteral("READDEFINITIONID")
                                   : QStringLiteral("MAPVALUE");
        const std::vector<TReading> Readings = MmcMatching<TReading>(
            *Data->cdsVitals, Column, QStringList{ReadDefID}, [](TDataSet &Row) {
                return TReading{MmcCol(Row, "ReadName"), MmcCol(Row, "UNITID"),
                                MmcCol(Row, "FORMATSCRIPT"), MmcCol(Row, "ReadValue")};
            });
        // The offset counts within the filtered readings, not within the whole set. If a
        // definition matches rows 1, 4 and 6 of the data, offset 1 takes row 4.
        const auto At = std::size_t(MailMergeChartsOffset(Options, Coll.Options.VitalOrderID));
        if (At >= Readings.size())
            continue;
        const TReading &Reading = Readings[At];
        if (Value->MailMergeItemID == F.VitalName->ID) {
            Value->StrValue = Reading.Name;
        } else if (Value->MailMergeItemID == F.VitalValue->ID) {
            // A unit without a script needs no conversion, so the stored text is passed on
            // unchanged and also keeps readings that are not numbers.
            if (Reading.Script.isEmpty()) {
                Value->StrValue = Reading.Value;
                continue;
            }
            QString Text;
            const double Number = StrToFloatDef(Reading.Value, 0.0);
            // Format puts its result in Text and reports success; on failure the value becomes
            // empty rather than showing a reading without its formatting.
            Value->StrValue =
                Formats.Format(Reading.UnitID, Number, Text, Reading.Script) ? Text : QString();
        }
    }
}

// -- Allergies, Active Medications, Active Problems

TMailMergeAllergyValColl::TMailMergeAllergyValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->Allergies->Fields()) {}

// Builds one text from all allergy rows. The rows are the same for every value of the call, while
// separator and severity display come from each value's own options.
void TMailMergeAllergyValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                            TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsValCollAllergies &Coll = *MailMergeChartsConsts().ValColls->Allergies;
    const auto &F = Coll.Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    struct TAllergy {
        QString Name;
        QString Severity;
    };
    std::optional<std::vector<TAllergy>> Rows;
    for (TZOLTMailMergeValue *Value : Values) {
        if (Value->MailMergeItemID != F.AllergyList->ID)
            continue;
        if (!Rows) {
            TdatEncounterData Data;
            // Rows is set before the lookup, so a failed lookup counts as an empty list and is not
            // repeated for the next value. The rows are copied out because Data and its query end
            // with this block.
            Rows.emplace();
            if (Data.LookupAllergies(PatientID))
                *Rows = MmcRead<TAllergy>(*Data.qryAllergies, [](TDataSet &Row) {
                    return TAllergy{MmcCol(Row, "ALLERGYNAME"), MmcCol(Row, "ALLERGYSEVERITY")};
                });
        }
        const TStrings &Options = *Value->Options;
        const bool Severity = MmcFlag(Options, Coll.Options.ShowFlag);
        // With no allergies the join gives nullopt and StrValue keeps what it held. The flag turns
        // "Name" into "Name (severity)", where the stored severity is first changed into its
        // display text.
        if (std::optional<QString> Text =
                MmcJoin(*Rows, MailMergeChartsListSeparator(Options, Coll.Options.DisplayFormat),
                        [&](const TAllergy &Row) -> std::optional<QString> {
                            if (!Severity)
                                return Row.Name;
                            return Row.Name + QStringLiteral(" (") +
                                   uAllergyInclude::AllergySeverityText(Row.Severity) +
                                   QLatin1Char(')');
                        }))
            Value->StrValue = *Text;
    }
}

TMailMergeActiveMedsValColl::TMailMergeActiveMedsValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->ActiveMeds->Fields()) {}

// The active rows hold only IDs, so names and dosages are looked up per row while the text is
// joined. As with allergies, the rows are read once and reused with each value's options.
void TMailMergeActiveMedsValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                               TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsValCollActiveMeds &Coll = *MailMergeChartsConsts().ValColls->ActiveMeds;
    const auto &F = Coll.Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    struct TMed {
        QString DrugID;
        QString DrugFormID;
    };
    std::optional<std::vector<TMed>> Rows;
    // Kept outside the loop because the joining step below uses it for every row, long after the
    // query data that supplied the IDs is gone.
    TdatMedicationData Drugs;
    for (TZOLTMailMergeValue *Value : Values) {
        if (Value->MailMergeItemID != F.ActiveMedications->ID)
            continue;
        if (!Rows) {
            TdatEncounterData Data;
            Rows.emplace();
            if (Data.LookupMedsByActive(PatientID, QString()))
                *Rows = MmcRead<TMed>(*Data.qryMedsByActive, [](TDataSet &Row) {
                    return TMed{MmcCol(Row, "DRUGID"), MmcCol(Row, "DRUGFORMID")};
                });
        }
        const TStrings &Options = *Value->Options;
        const bool Dosage = MmcFlag(Options, Coll.Options.ShowFlag);
        if (std::optional<QString> Text =
                MmcJoin(*Rows, MailMergeChartsListSeparator(Options, Coll.Options.DisplayFormat),
                        [&](const TMed &Row) -> std::optional<QString> {
                            // A drug no longer on file has no name to show.
                            if (!Drugs.LookupDrug(Row.DrugID))
                                return std::nullopt;
                            // TradeName and Dosage read the record found by the lookup just before
                            // them, so each has to follow its own lookup. If the drug form is not
                            // found, the drug is still listed, only without the brackets.
                            QString Entry = Drugs.TradeName();
                            if (Dosage && Drugs.LookupDrugForm(Row.DrugFormID))
                                Entry += QStringLiteral(" (") + Drugs.Dosage() + QLatin1Char(')');
                            return Entry;
                        }))
            Value->StrValue = *Text;
    }
}

TMailMergeActiveProblemsValColl::TMailMergeActiveProblemsValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->ActiveProblems->Fields()) {}

// Follows the same pattern as the medications: the active rows give diagnosis IDs, and the
// diagnosis data supplies code and name while the list is joined.
void TMailMergeActiveProblemsValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                                   TZOLTMailMergeParamList &Params) {
    const TMailMergeChartsValCollActiveProblems &Coll =
        *MailMergeChartsConsts().ValColls->ActiveProblems;
    const auto &F = Coll.Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    // Unset means not loaded yet, while an empty vector means loaded without any rows. A plain
    // vector could not tell the two apart and would query again for each value of a patient
    // without active problems.
    std::optional<std::vector<int>> Rows;
    TdatDiagnosisData Diagnoses;
    for (TZOLTMailMergeValue *Value : Values) {
        if (Value->MailMergeItemID != F.ActiveProblemsList->ID)
            continue;
        if (!Rows) {
            TdatEncounterData Data;
            Rows.emplace();
            if (Data.LookupProblemsByActive(PatientID, QString()))
                *Rows = MmcRead<int>(*Data.qryProblemsByActive, [](TDataSet &Row) {
                    return Row.FieldByName(QStringLiteral("DIAGNOSISCODEID"))->AsInteger();
                });
        }
        const TStrings &Options = *Value->Options;
        const bool Code = MmcFlag(Options, Coll.Options.ShowFlag);
        if (std::optional<QString> Text = MmcJoin(
                *Rows, MailMergeChartsListSeparator(Options, Coll.Options.DisplayFormat),
                [&](int DiagnosisCodeID) -> std::optional<QString> {
                    // A diagnosis no longer on file has no name to show.
                    if (!Diagnoses.LookupDiagnosis(DiagnosisCodeID))
                        return std::nullopt;
                    // Valid only until the next LookupDiagnosis, so the texts are copied from the
                    // row before the function returns. With the flag set, code "X1" and name
                    // "Asthma" give "X1 - Asthma"; otherwise the entry is just "Asthma".
                    const TDataSet &Diagnosis = *Diagnoses.qryDiagCode;
                    const QString Name = MmcCol(Diagnosis, "DiagnosisCodeName");
                    return Code ? MmcCol(Diagnosis, "DiagnosisCode") + QStringLiteral(" - ") + Name
                                : Name;
                }))
            Value->StrValue = *Text;
    }
}

// -- Histories

TMailMergeHistoriesValColl::TMailMergeHistoriesValColl()
    : TMailMergeChartsValCollBase(MailMergeChartsConsts().ValColls->Histories->Fields()) {}

// Lets the history subform, created without a parent, produce its read-only text and takes the
// plain text from it. Unlike the list collections it queries once per value, because each history
// type needs its own rows.
void TMailMergeHistoriesValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                              TZOLTMailMergeParamList &Params) {
    const auto &F = MailMergeChartsConsts().ValColls->Histories->Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const std::int32_t PatientID = PatientIDOf(Params);
    // Ties each field to the bridge type its query is run with. A new history field needs an entry
    // here, otherwise its values are skipped below.
    const std::vector<std::pair<const TMailMergeField *, QString>> BridgeTypes = {
        {F.FamilyHistory, QStringLiteral("FH")},
        {F.SocialHistory, QStringLiteral("SOH")},
        {F.MedicalHistory, QStringLiteral("SUH")}};
    auto Subform = std::make_unique<TfrmHistorySubform>(nullptr);
    for (TZOLTMailMergeValue *Value : Values) {
        // Both datasets are closed before the parameters change, as the subform is reused for
        // every value; left open, the client dataset would still hold the rows of the previous
        // history type.
        Subform->cdsChBridge->Close();
        Subform->qryChBridge->Close();
        QString BridgeType;
        for (const auto &[Field, Type] : BridgeTypes)
            if (Value->MailMergeItemID == Field->ID)
                BridgeType = Type;
        if (BridgeType.isEmpty())
            continue;
        Subform->qryChBridge->ParamByName(QStringLiteral("OwnerID"))->SetAsString(QString());
        Subform->qryChBridge->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Subform->qryChBridge->ParamByName(QStringLiteral("BridgeType"))->SetAsString(BridgeType);
        // Opened only after all three parameters are set, since they decide which rows are
        // fetched. When there are none, StrValue is left as it was.
        Subform->cdsChBridge->Open();
        if (Subform->cdsChBridge->IsEmpty())
            continue;
        // The view is emptied first so that text of the previous history cannot run into this one.
        // Trimming removes blank lines around the generated text.
        Subform->rvwMain->clear();
        Subform->GenerateReadOnlyText(PatientID);
        Value->StrValue = Subform->rvwMain->toPlainText().trimmed();
    }
}

// Creates the encounter parameter with the sections that the selection frame offers for this
// encounter. An empty EncounterID gives a parameter without sections, which the encounter
// collection accepts. The caller takes over the returned object; until the release a unique_ptr
// holds it, so it is not lost if the section frame throws.
TMailMergeParamEncounter *NewMailMergeParamEncounter(const QString &EncounterID,
                                                     std::int32_t PatientID) {
    auto Param = std::make_unique<TMailMergeParamEncounter>();
    Param->EncounterID = EncounterID;
    if (!EncounterID.isEmpty()) {
        TfraEncounterSelectBrokers Sections(nullptr);
        Sections.Init(EncounterID, PatientID, nullptr);
        Sections.GetSelection(&Param->ExtraInfo);
    }
    return Param.release();
}

// -- registration

namespace {
// The returned function creates a new collection object on each call, so nothing is built at
// registration and merges do not share an instance.
template <class T> TZOLTPlugInFactoryProc MmcFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<T>()); };
}
} // namespace

// Publishes the collections under the mail-merge value collection type, then registers the option
// dialogs and the encounter criteria. The first line that asks for the constants also builds them
// if needed.
void MailMergeChartsRegistrations::Register() {
    const QString TypeID = ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollection;
    const TMailMergeChartsValColls &V = *MailMergeChartsConsts().ValColls;
    // Index and Title come from the collection's own constant, so the published item carries the
    // same ID as the constant. Item and factory are both moved into the plug-in object, which owns
    // them from then on.
    const auto Add = [&](const TZOLTConstItemStr &Coll, const QString &Supports,
                         TZOLTPlugInFactoryProc Factory) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = TypeID;
        Item->Index = Coll.ID;
        Item->Title = Coll.Name;
        Item->Supports = Supports;
        ChartsPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
    };
    // Collection and factory class are paired by hand here; a mismatch would compile, but the item
    // would then create an object that answers for other fields than its title says.
    Add(*V.Encounter, V.Encounter->Supports, MmcFactory<TMailMergeEncounterValColl>());
    Add(*V.Vaccinations, V.Vaccinations->Supports, MmcFactory<TMailMergeVaccinationValColl>());
    Add(*V.Vitals, V.Vitals->Supports, MmcFactory<TMailMergeVitalValColl>());
    Add(*V.Allergies, V.Allergies->Supports, MmcFactory<TMailMergeAllergyValColl>());
    Add(*V.ActiveMeds, V.ActiveMeds->Supports, MmcFactory<TMailMergeActiveMedsValColl>());
    Add(*V.ActiveProblems, V.ActiveProblems->Supports,
        MmcFactory<TMailMergeActiveProblemsValColl>());
    Add(*V.Histories, V.Histories->Supports, MmcFactory<TMailMergeHistoriesValColl>());
    MailMergeChartsOptionsRegistrations::Register();
    MailMergeCriteriaEncounterRegistrations::Register();
}

void MailMergeChartsRegistrations::Unregister() {
    // The items go with the module's plug-in object.
    FreeMailMergeChartsConsts();
}
