/*
 * Keeps a list of chosen patients, one record per pick or update, in the in-memory dataset of the
 * base frame. Records arrive from the patient search, which hands over its picks one at a time, or
 * from the database when a message names a patient. Both routes end in PutRow, so a record has the
 * same shape whatever its source. Another message takes a patient off the list again.
 */
#include "uFramePatientMultiSelect.h"

#include "uPatientData.h"
#include "uPatientEditor.h"
#include "uPatientInclude.h"
#include "uPatientManager.h"

#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraPatientMultiSelect, TfraRecordMultiSelect)

namespace {

QString MsText(const char *Source) {
    return QCoreApplication::translate("uFramePatientMultiSelect", Source);
}

// The values are positional and must follow the member order of TLayout. The first braced list
// defines the stored fields, and PutRow looks them up by these exact names, so a rename has to be
// made in both places. The second list gives captions to just four of them; the responsible
// patient and the separate name parts are stored without one.
TfraRecordMultiSelect::TLayout PatientListLayout() {
    return {MsText("Patients / Non-Patients Selected"),
            MsText("Select Patient"),
            MsText("&Add To List"),
            MsText("&Remove From List"),
            MsText("&Edit Person"),
            false,
            false,
            MsText("No patients / non-patients are currently selected.  Click the \"Add to "
                   "List\" button to select at least one patient / non-patient."),
            QStringLiteral("PatientID"),
            {{"PatientID", TFieldType::ftInteger, 0},
             {"Sex", TFieldType::ftString, 20},
             {"ChartNumber", TFieldType::ftString, 20},
             {"PatientName", TFieldType::ftString, 120},
             {"ResponsiblePatientID", TFieldType::ftInteger, 0},
             {"FirstName", TFieldType::ftString, 35},
             {"MiddleName", TFieldType::ftString, 35},
             {"LastName", TFieldType::ftString, 35},
             {"GoByName", TFieldType::ftString, 35}},
            {{"PatientID", MsText("ID")},
             {"PatientName", MsText("Name")},
             {"ChartNumber", MsText("Chart")},
             {"Sex", MsText("Sex")}}};
}

} // namespace

TfraPatientMultiSelect::TfraPatientMultiSelect(TComponent *AOwner)
    : TfraRecordMultiSelect(AOwner, PatientListLayout()) {}

TfraPatientMultiSelect::~TfraPatientMultiSelect() = default;

// EditOrAppend must come first, since the fields can be set only while the dataset is editing or
// inserting, and Post then commits them together. PatientID is not written here; it is only handed
// to EditOrAppend.
void TfraPatientMultiSelect::PutRow(std::int32_t PatientID, std::int32_t ResponsiblePatientID,
                                    const QString &Sex, const QString &ChartNumber,
                                    const QString &FirstName, const QString &MiddleName,
                                    const QString &LastName, const QString &GoByName) {
    EditOrAppend(PatientID);
    auto Set = [this](const char *Field, const QString &Value) {
        memList->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    memList->FieldByName(QStringLiteral("ResponsiblePatientID"))
        ->SetAsInteger(ResponsiblePatientID);
    Set("Sex", Sex);
    Set("ChartNumber", ChartNumber);
    Set("FirstName", FirstName);
    Set("MiddleName", MiddleName);
    Set("LastName", LastName);
    Set("GoByName", GoByName);
    // The displayed name is derived from the parts on every write, so it cannot drift from them.
    Set("PatientName", ZOLTLib::BuildName(FirstName, MiddleName, LastName, GoByName));
    memList->Post();
    UpdateState();
}

// Reads the patient afresh from the data module; when none is returned, the list stays as it was.
void TfraPatientMultiSelect::AddOrUpdatePatient(std::int32_t PatientID) {
    TdatPatientData Data;
    const std::unique_ptr<uPatientData::TPatient> Patient = Data.GetPatient(PatientID);
    if (!Patient)
        return;
    PutRow(Patient->PatientID, Patient->ResponsiblePatientID, GetSexName(Patient->Sex),
           Patient->ChartNumber, Patient->FirstName, Patient->MiddleName, Patient->LastName,
           Patient->GoByName);
}

void TfraPatientMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TfraRecordMultiSelect::HandMessage(Sender, Msg, Param1, Param2);
    // Both messages handled below carry the patient's ID in the first parameter; for other
    // messages this value goes unused.
    const std::int32_t PatientID = std::int32_t(Param1);
    if (Msg == 3) {
        AddOrUpdatePatient(PatientID);
    } else if (Msg == 44) {
        RemoveKey(PatientID);
    }
}

// Runs once per picked patient, with Done set on the last. Results from any form but the patient
// manager are ignored, and the cancel argument is never touched.
void TfraPatientMultiSelect::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                                    TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager)
        return;
    // Controls stay still until the last row is in.
    if (!memList->ControlsDisabled())
        memList->DisableControls();
    // This is the search's own dataset, not a copy, so the fields come from whichever record is
    // current there, while the ID comes from the argument.
    TDataSet *Row = Manager->cdsSearch;
    PutRow(ID.AsInteger(), Row->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger(),
           GetSexName(Row->FieldByName(QStringLiteral("Sex"))->AsString()),
           Row->FieldByName(QStringLiteral("ChartNumber"))->AsString(), Manager->FirstName(),
           Manager->MiddleName(), Manager->LastName(), Manager->GoByName());
    if (Done) {
        memList->EnableControls();
        // PutRow's own update ran while the controls were still disabled; this one runs with them
        // enabled.
        UpdateState();
    }
}

void TfraPatientMultiSelect::AddToListClick() {
    MultiSelectPatient(GetParentForm(), SearchReceiver());
}

void TfraPatientMultiSelect::EditClick() {
    // A key of 0 means there is nothing to edit. The row itself is not changed here; it is
    // rewritten when message 3 arrives with this ID.
    if (const int ID = CurrentKey(); ID != 0)
        EditPatientMDI(ID, GetParentForm());
}
