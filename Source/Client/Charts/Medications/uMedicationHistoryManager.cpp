/*
 * Runs a search window for patient requests. A shared base keeps the patient and status criteria
 * and computes the name and status columns; the medication history window adds its own rows, grid
 * columns and key. The base constructor prepares the table's fields first, then the derived
 * constructor builds the criteria and clears them. A pick in the patient search comes back through
 * ZOLTSearchSelectResult and lands in FPatientID, which BuildWhere later copies, with the status
 * position, into the search structure given to UseSearchCall.
 */
#include "uMedicationHistoryManager.h"
#include "uMedicationHistoryRequestEditor.h"

#include "uKelvaRecordKind.h"
#include "uPatientManager.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QUuid>

KV_DEFINE_CLASS(TfrmPatientRequestManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmMedicationHistoryManager, TfrmPatientRequestManager)

namespace {

QString PrmText(const char *Source) {
    return QCoreApplication::translate("uMedicationHistoryManager", Source);
}

// A null dataset and an unknown column both read as an empty string, so a misspelled name here
// shows up as blank text and raises no error.
QString PrmValue(const TDataSet *Data, const char *Name) {
    TField *Field = Data ? Data->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

// The framework's name of the parts, or null when the first name is blank.
void PrmSetName(TDataSet *Data, const char *Target, const char *First, const char *Middle,
                const char *Last, const char *Alias) {
    TField *Field = Data->FieldByName(QLatin1String(Target));
    // Trimming is for the test alone: a first name of spaces counts as blank and clears the target
    // even when a last name is present, while the parts go to BuildName untrimmed.
    if (PrmValue(Data, First).trimmed().isEmpty())
        Field->Clear();
    else
        Field->SetAsString(ZOLTLib::BuildName(PrmValue(Data, First), PrmValue(Data, Middle),
                                              PrmValue(Data, Last), PrmValue(Data, Alias)));
}

} // namespace

TZOLTDateNullable *RequestCriterionDate(const TInspectorDateRow *Row) {
    auto *Value = new TZOLTDateNullable;
    Value->SetIsNull(Row->IsNull());
    if (!Row->IsNull())
        Value->SetValue(Row->Date());
    return Value;
}

TfrmPatientRequestManager::TfrmPatientRequestManager(TComponent *AOwner,
                                                     const TKelvaRecordKind &Kind,
                                                     const QString &ResponseKey,
                                                     const QStringList &Statuses)
    : TfrmKelvaRecordKindManager(AOwner, Kind)
    , FStatuses(Statuses)
    , FResponseKey(ResponseKey) {
    SetCaption(Kind.ManagerCaption);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(PrmText("  Standard Criteria"));
    const std::pair<const char *, int> Calculated[] = {
        {"KEYFIELD", 32}, {"PATIENTFULLNAME", 200}, {"DOCTORFULLNAME", 200}, {"REQUESTSTATUS", 20}};
    // The table's stored columns become fields first, keeping their provider flags; the four
    // calculated ones follow and are filled from them in OnCalcFields.
    const TFieldDefs Defs = dtSearch->FieldDefs();
    for (const TFieldDef &Def : Defs)
        dtSearch->AddField(Def.Name, Def.DataType, Def.Size)->SetProviderFlags(Def.ProviderFlags);
    for (const auto &[Name, Size] : Calculated)
        dtSearch->AddField(QLatin1String(Name), TFieldType::ftString, Size,
                           TFieldKind::fkCalculated);
    // Each run makes a new KEYFIELD, so the value changes when a row is recalculated and must not
    // be kept as the request's identity. Id128 gives 32 hex digits without dashes or braces, which
    // is exactly the field's size.
    dtSearch->OnCalcFields = [this](TDataSet *Data) {
        // A key of the grid's own, so that every row is distinct.
        Data->FieldByName(QStringLiteral("KEYFIELD"))
            ->SetAsString(QUuid::createUuid().toString(QUuid::Id128).toUpper());
        PrmSetName(Data, "DOCTORFULLNAME", "DOCTORFIRSTNAME", "DOCTORMIDDLENAME", "DOCTORLASTNAME",
                   "DOCTORNAMEALIAS");
        PrmSetName(Data, "PATIENTFULLNAME", "PATIENTFIRSTNAME", "PATIENTMIDDLENAME",
                   "PATIENTLASTNAME", "PATIENTGOBYNAME");
        // The status is derived, not stored: a null response key gives "Pending", a stored one
        // "Completed". FResponseKey must name a column of the search table.
        Data->FieldByName(QStringLiteral("REQUESTSTATUS"))
            ->SetAsString(Data->FieldByName(FResponseKey)->IsNull() ? PrmText("Pending")
                                                                    : PrmText("Completed"));
    };
}

TfrmPatientRequestManager::~TfrmPatientRequestManager() = default;

void TfrmPatientRequestManager::ShowColumns(
    std::initializer_list<std::pair<const char *, const char *>> Columns) {
    // Clearing first makes the given list the whole layout instead of an addition to the columns
    // already there.
    grdSearch->ClearColumns();
    for (const auto &[Field, Caption] : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(Field));
        Column->SetCaption(PrmText(Caption));
        // ALLDATES holds text, so its column is drawn as a check box that is ticked for "T".
        if (qstrcmp(Field, "ALLDATES") == 0) {
            Column->SetKind(TDBGridColumnKind::gckCheck);
            Column->SetValueChecked(QStringLiteral("T"));
        }
    }
}

void TfrmPatientRequestManager::AddPatientRow() {
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowPatient->SetCaption(PrmText("Patient"));
    // Typing is off because only a pick brings an ID; a typed name would leave FPatientID
    // unchanged.
    rowPatient->SetReadOnly(true);
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    // This has to follow the creation of the row, since SetPatientCriterion skips the text while
    // rowPatient is null.
    SetPatientCriterion(-1, QString());
}

void TfrmPatientRequestManager::AddStatusRow(const char *Caption) {
    rowStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowStatus->SetCaption(PrmText(Caption));
    rowStatus->SetItems(FStatuses);
}

void TfrmPatientRequestManager::SetPatientCriterion(std::int32_t PatientID, const QString &Name) {
    // Zero and negative IDs are folded into -1. For example, an ID of 0 with the name "Ann" stores
    // -1 and shows "< Any >", ignoring the name.
    FPatientID = PatientID > 0 ? PatientID : -1;
    if (rowPatient)
        rowPatient->SetText(FPatientID > 0 ? Name : PrmText("< Any >"));
}

int TfrmPatientRequestManager::StatusPosition() const {
    // The text is matched against the list, so the order of FStatuses carries meaning: index 1 is
    // pending and 2 completed. "Any" gives 0, and unknown text gives -1, which is also turned into
    // 0.
    const int Position = FStatuses.indexOf(rowStatus ? rowStatus->Text() : QString());
    return Position == 1 || Position == 2 ? Position : 0;
}

void TfrmPatientRequestManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                       TZOLTSearchCancel &) {
    // The name serves for display only and stays empty when the search form has no current row;
    // the ID alone sets the criterion.
    QString Name;
    if (auto *Manager = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm))
        if (TDataSet *Data = Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
            Data && Data->Active() && !Data->IsEmpty())
            Name = ZOLTLib::BuildName(PrmValue(Data, "FirstName"), PrmValue(Data, "MiddleName"),
                                      PrmValue(Data, "LastName"), PrmValue(Data, "GoByName"));
    SetPatientCriterion(ID.AsInteger(), Name);
}

void TfrmPatientRequestManager::UpdateFormInfo(bool Requery) {
    TfrmKelvaRecordKindManager::UpdateFormInfo(Requery);
    // These follow the base call so that the disabled state is the one that remains.
    itmEdit->setEnabled(false);
    itmDelete->setEnabled(false);
    // This method can run many times, so the handler is installed only when none is set.
    // RowChanged is also called directly below, because a refresh need not involve a scroll.
    if (TDataSet *Data = DataSet(); Data && !Data->AfterScroll)
        Data->AfterScroll = [this](TDataSet *) { Guarded([this] { RowChanged(); }); };
    RowChanged();
}

QString TfrmPatientRequestManager::Current(const char *Field) const {
    TDataSet *Data = DataSet();
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return PrmValue(Data, Field);
}

// Left empty so that a delete request does nothing even if it arrives by a route other than the
// disabled item.
void TfrmPatientRequestManager::Delete() {}

// -- medication history

TfrmMedicationHistoryManager::TfrmMedicationHistoryManager(TComponent *AOwner)
    : TfrmPatientRequestManager(AOwner, MedicationHistoryRequestRecordKind(),
                                QStringLiteral("MEDICATIONHISTORYRESPONSEID"),
                                {PrmText("Any"), PrmText("Pending"), PrmText("Completed")}) {
    AddPatientRow();
    AddStatusRow("Request Status");
    ShowColumns({{"PATIENTID", "Patient ID"},
                 {"PATIENTFULLNAME", "Patient Name"},
                 {"DOCTORFULLNAME", "Doctor Name"},
                 {"ALLDATES", "All Dates"},
                 {"STARTDATE", "Start Date"},
                 {"ENDDATE", "End Date"},
                 {"REQUESTSTATUS", "Status"}});
    KeyField = QStringLiteral("MEDICATIONHISTORYREQUESTID");
    // ClearParams uses rowStatus without a null check, so both rows must have been added by now.
    ClearParams();
}

TfrmMedicationHistoryManager::~TfrmMedicationHistoryManager() = default;

void TfrmMedicationHistoryManager::ClearParams() {
    rowStatus->SetText(FStatuses.first());
    SetPatientCriterion(-1, QString());
    insSearch->SetFocusedRow(rowPatient);
}

void TfrmMedicationHistoryManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &,
                                              TDAWhereBuilder &) {
    // The structure is kept in a member because UseSearchCall gets a bare pointer to it; a local
    // would be gone when this method returns. Each build replaces the previous structure, and the
    // two builder parameters stay unused.
    FSearch = std::make_unique<TMedicationHistoryManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the inspector's criteria are left out altogether. Otherwise no chosen patient
    // is sent as -1, and "Completed" is sent as 2 cast to the enum, so the status list and the
    // enum must keep the same order.
    if (!ShowAll) {
        FSearch->SetPatientID(PatientCriterion());
        FSearch->SetRequestStatus(TMedicationHistoryManagerSearchRequestStatus(StatusPosition()));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
}

void TfrmMedicationHistoryManager::Edit() {}
