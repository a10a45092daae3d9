/*
 * Turns a list of vaccines with check marks into ordered vaccinations for one encounter, whose ID
 * is the editor's key. The encounter row in tblMain supplies patient, doctor and location,
 * tblVaccines feeds the grid and holds the checks, and tblDetails carries the new rows to the
 * server. A click on the grid flips the check of the current row. Saving collects the checked
 * keys, appends one row for each, applies them together and then audits and announces the result.
 * OpenDatasets has to run before a save, because it sets the encounter parameter that the save
 * relies on when it reopens tblDetails.
 */
#include "uVaccinationOrderEditor.h"

#include "Vaccination.Include.Shared.h"
#include "uVaccineRecordKinds.h"

#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"

#include "DA/DADataStreamer.h"
#include "RO/Proxy.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVaccinationOrderEditor, TfrmKelvaEditorDA)

namespace {

QString OeText(const char *Source) {
    // The translation context is this fixed string, so translated texts have to be filed under it
    // and not under the class name.
    return QCoreApplication::translate("uVaccinationOrderEditor", Source);
}

// Names both the key field of tblMain and the parameter of tblDetails, so the two stay in step.
const QString EncounterIDField = QStringLiteral("ENCOUNTERID");
const QString SelectedField = QStringLiteral("SELECTED");

} // namespace

void uVaccinationOrderEditor::EditVaccinationOrders(const QString &EncounterID,
                                                    QWidget *AParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmVaccinationOrderEditor>(&Application());
    Editor->Edit(EncounterID, AParentForm);
}

TfrmVaccinationOrderEditor::TfrmVaccinationOrderEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(OeText("Vaccination Orders"));
    svcMain->SetServiceName(QStringLiteral("VACCINATIONSVC"));
    tblMain->SetLogicalName(QStringLiteral("VaccinationOrderEditor"));
    // The key is the encounter, not a vaccination: one editor stands for all the orders made in
    // that encounter.
    TFieldDef &Key = tblMain->FieldDefs().Add(EncounterIDField, TFieldType::ftString, 32);
    Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    // Not shown to the user. SaveChanges copies these three values into every order it appends.
    for (const char *Field : {"PATIENTID", "DOCTORID", "LOCATIONID"})
        tblMain->FieldDefs().Add(QLatin1String(Field), TFieldType::ftInteger);
    SetKeyField(EncounterIDField);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    tblDetails = new TDAMemDataTable(this);
    tblDetails->SetName(QStringLiteral("tblDetails"));
    tblDetails->SetLogicalName(QStringLiteral("VaccinationOrderEditorDetails"));
    tblDetails->SetRemoteDataAdapter(rdaMain);
    // Size is the text length and is 0 for the integer and date types. Only VACCINATIONID is
    // flagged as key, so each order is a row of its own even when encounter and vaccine repeat.
    for (const auto &[Name, Type, Size] :
         {std::tuple{"VACCINATIONID", TFieldType::ftString, 32},
          std::tuple{"VACCINEID", TFieldType::ftString, 32},
          std::tuple{"PATIENTID", TFieldType::ftInteger, 0},
          std::tuple{"ADMINISTRATIONDATE", TFieldType::ftDateTime, 0},
          std::tuple{"ENCOUNTERID", TFieldType::ftString, 32},
          std::tuple{"DOCTORID", TFieldType::ftInteger, 0},
          std::tuple{"LOCATIONID", TFieldType::ftInteger, 0},
          std::tuple{"VACCINATIONSTATUS", TFieldType::ftString, 1}}) {
        TFieldDef &Def = tblDetails->FieldDefs().Add(QLatin1String(Name), Type, Size);
        if (qstrcmp(Name, "VACCINATIONID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // Has no value yet. OpenDatasets fills it before the table is first opened, and the reopening
    // in SaveChanges uses the same value again.
    tblDetails->Params().Add(EncounterIDField);

    tblVaccines = new TDAMemDataTable(this);
    tblVaccines->SetName(QStringLiteral("tblVaccines"));
    tblVaccines->SetLogicalName(QStringLiteral("VaccinationOrderEditorVaccineList"));
    tblVaccines->SetRemoteDataAdapter(rdaMain);
    TFieldDef &VaccineKey =
        tblVaccines->FieldDefs().Add(QStringLiteral("VACCINEID"), TFieldType::ftString, 32);
    VaccineKey.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblVaccines->FieldDefs().Add(QStringLiteral("VACCINENAME"), TFieldType::ftString, 50);
    // The user's checks: never sent, never stored.
    tblVaccines->FieldDefs().Add(SelectedField, TFieldType::ftBoolean);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    dsrVaccines = new TDataSource(this);
    dsrVaccines->SetDataSet(tblVaccines);
    grdVaccines = new TdxDBGrid(this);
    grdVaccines->SetName(QStringLiteral("grdVaccines"));
    grdVaccines->setParent(Client);
    grdVaccines->SetDataSource(dsrVaccines);
    // In-place editing is off so that a check changes only through ToggleCurrent, which respects
    // read-only mode and marks the editor as modified.
    grdVaccines->SetOption(TDBGridOption::gopEditing, false);
    grdVaccines->SetOption(TDBGridOption::gopRowSelect, true);
    TDBGridColumn *Check = grdVaccines->CreateColumn(SelectedField);
    // No header text: a blank, as an empty caption would show the field's name.
    Check->SetCaption(QStringLiteral(" "));
    Check->SetKind(TDBGridColumnKind::gckCheck);
    Check->SetWidth(36);
    grdVaccines->CreateColumn(QStringLiteral("VACCINENAME"))->SetCaption(OeText("Vaccine"));
    // The signal comes from a click on any cell, so clicking the vaccine's name flips the check as
    // well as clicking the box.
    QObject::connect(grdVaccines, &QAbstractItemView::clicked, this,
                     [this] { Guarded([&] { ToggleCurrent(); }); });
    Layout->addWidget(grdVaccines);
    resize(420, 420);
}

TfrmVaccinationOrderEditor::~TfrmVaccinationOrderEditor() = default;

QString TfrmVaccinationOrderEditor::NeedDataID() {
    return QStringLiteral("Vaccinations");
}

QString TfrmVaccinationOrderEditor::NeedDataName(bool Capitalised) {
    const QString Name = OeText("Vaccinations");
    return Capitalised ? Name : Name.toLower();
}

// An order needs the patient, doctor and location of an existing encounter, so starting from an
// empty record is refused with an exception.
void TfrmVaccinationOrderEditor::NewRecord() {
    throw Exception(QStringLiteral("TfrmVaccinationOrderEditor: orders are made for an encounter "
                                   "opened for editing"));
}

void TfrmVaccinationOrderEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    tblDetails->Close();
    // The parameter must be set between Close and Open, as the rows are requested for the
    // encounter it names at that moment.
    tblDetails->Params().FindParam(EncounterIDField)->SetValue(Variant(PKValue()));
    tblDetails->Open();
    tblVaccines->Close();
    tblVaccines->Open();
}

void TfrmVaccinationOrderEditor::ToggleCurrent() {
    // Without an open, non-empty list there is no current row to flip, and a read-only editor must
    // not change.
    if (ReadOnly() || !tblVaccines->Active() || tblVaccines->IsEmpty())
        return;
    TField *Selected = tblVaccines->FieldByName(SelectedField);
    tblVaccines->Edit();
    Selected->SetAsBoolean(!Selected->AsBoolean());
    tblVaccines->Post();
    // The check lives in tblVaccines and not in the main record, so the editor is told explicitly
    // that there is something to save.
    SetModified(true);
}

QStringList TfrmVaccinationOrderEditor::CheckedVaccines() const {
    QStringList Keys;
    if (!tblVaccines->Active())
        return Keys;
    // The loop moves the cursor of the table the grid shows. The bookmark puts it back, so the
    // user's current row survives the scan.
    const TBookmark Here = tblVaccines->GetBookmark();
    for (tblVaccines->First(); !tblVaccines->Eof(); tblVaccines->Next())
        if (tblVaccines->FieldByName(SelectedField)->AsBoolean())
            Keys << tblVaccines->FieldByName(QStringLiteral("VACCINEID"))->AsString();
    tblVaccines->GotoBookmark(Here);
    return Keys;
}

void TfrmVaccinationOrderEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // What an earlier failed save appended goes first: each save orders the checks once.
    tblDetails->Close();
    tblDetails->Open();
    const auto Encounter = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name))->Value();
    };
    // Read once before the loop, so all orders of one save carry the same day even if midnight
    // passes meanwhile.
    const TDateTime Today = Date();
    const QStringList Checked = CheckedVaccines();
    // With two vaccines checked, two rows are appended: each has its own new VACCINATIONID and its
    // own VACCINEID, while patient, encounter, doctor, location, date and status are the same in
    // both.
    for (const QString &Vaccine : Checked) {
        tblDetails->Append();
        const auto Field = [this](const char *Name) {
            return tblDetails->FieldByName(QLatin1String(Name));
        };
        Field("VACCINATIONID")->SetAsString(NeedNewStringID());
        Field("VACCINEID")->SetAsString(Vaccine);
        for (const char *Copied : {"PATIENTID", "ENCOUNTERID", "DOCTORID", "LOCATIONID"})
            Field(Copied)->SetValue(Encounter(Copied));
        Field("ADMINISTRATIONDATE")->SetAsDateTime(Today);
        Field("VACCINATIONSTATUS")
            ->SetAsString(VaccinationConsts::Instance()->VaccinationStatus->Ordered->ID());
        tblDetails->Post();
    }
    // The rows were only posted locally until here; this one call sends them all.
    rdaMain->ApplyUpdates({tblDetails});
    // A failed change stays in the log: the editor base has shown it, nothing is announced.
    if (tblDetails->GetDelta()->Count() > 0)
        return;
    // A save with nothing checked adds no orders and so leaves no audit entry.
    if (!Checked.isEmpty())
        VaccineWindows::AuditSave(true,
                                  tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(),
                                  OeText("Vaccination Order"));
    // Several vaccinations may have been added at once, so the record ID stays empty and the
    // encounter's key tells listeners what changed.
    VaccineWindows::AnnounceVaccinations(this, TZOLTDataChangeMessageChangeType::ctAdded, QString(),
                                         PKValue());
}
