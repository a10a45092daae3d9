/*
 * Edits one vaccine record together with its grid of information statements. Plain fields are
 * bound straight to tblMain through dsrMain, while the two link boxes hold text that
 * RefreshDisplay composes from the record. A click on a link box opens a manager, whose choice
 * returns through ZOLTSearchSelectResult to Link, which writes the fields and redraws.
 * OpenDatasets loads the statements for the current key after the base class has opened the
 * record, and SaveChanges posts both tables before sending them in a single update.
 */
#include "uVaccineEditor.h"

#include "Vaccine.Include.Shared.h"
#include "uVaccineRecordKinds.h"
#include "uVaccineSvcClient.h"
#include "uVaccineVISGrid.h"

#include "uDiagnosisManager.h"
#include "uProcedureManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTForm.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVaccineEditor, TfrmKelvaRecordKindEditor)

namespace {

QString VeText(const char *Source) {
    return QCoreApplication::translate("uVaccineEditor", Source);
}

// The three tblMain fields that make up one link. Link and RefreshDisplay take their field names
// from here, so the procedure and diagnosis links run through the same code.
struct TLinkFields {
    const char *ID;
    const char *Code;
    const char *Name;
};
constexpr TLinkFields ProcedureFields{"PROCEDURECODEID", "PROCEDURECODE", "PROCEDURECODENAME"};
constexpr TLinkFields DiagnosisFields{"DIAGNOSISCODEID", "DIAGNOSISCODE", "DIAGNOSISCODENAME"};

} // namespace

TfrmVaccineEditor::TfrmVaccineEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, VaccineRecordKind(), false) {
    SetHelpContext(1439);
    // Both link boxes hand this one receiver to their managers; ZOLTSearchSelectResult tells the
    // answers apart by the class of the form that sends them.
    FReceiver = NewSearchSelectForwarder(this, this);
    tblVIS = new TDAMemDataTable(this);
    tblVIS->SetName(QStringLiteral("tblVIS"));
    tblVIS->SetLogicalName(QStringLiteral("VaccineEditorVaccineVIS"));
    tblVIS->SetRemoteDataAdapter(rdaMain);
    TVaccineVISGrid::DeclareFields(tblVIS, QStringLiteral("VACCINESVISID"),
                                   QStringLiteral("VACCINEID"));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Makes an edit bound to a tblMain field and registers it in the field-to-control map. The
    // component name comes from the field, so edtName is named "edtVACCINENAME". A Size of 0 would
    // leave the length unlimited.
    const auto Edit = [this](const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        if (Size > 0)
            Made->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    auto *Top = new QFormLayout;
    edtName = Edit("VACCINENAME", 50);
    Top->addRow(VeText("Vaccine Name"), edtName);
    cbxMapValue = new TKelDBIDComboBox(this);
    cbxMapValue->SetName(QStringLiteral("cbxMapValue"));
    {
        // Codes and Captions are parallel lists matched by position, so the empty choice goes in
        // at 0 in both. A group that FillList put at position 0 then sits at 1 in each list;
        // inserting into one list alone would pair every code with the wrong caption.
        TStringList Codes, Captions;
        VaccineConsts::Instance()->Hardcoded->FillList(Codes, Captions);
        Codes.Insert(0, QString());
        Captions.Insert(0, sZOLTNoneEdit());
        cbxMapValue->SetItems(&Codes);
        cbxMapValue->SetShowItems(&Captions);
    }
    cbxMapValue->SetDataSource(dsrMain);
    cbxMapValue->SetDataField(QStringLiteral("MAPVALUE"));
    Top->addRow(VeText("Map Value"), cbxMapValue);
    Layout->addLayout(Top);

    auto *grpActive = new QGroupBox(VeText("Active Status"), Client);
    auto *ActiveLayout = new QVBoxLayout(grpActive);
    chkInactive = new QCheckBox(
        VeText("This vaccine is inactive.  Do not show in selection lists."), grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    ActiveLayout->addWidget(chkInactive);
    VaccineWindows::BindFlagCheck(chkInactive, dsrMain, QStringLiteral("VACCINEINACTIVE"));
    Layout->addWidget(grpActive);

    auto *grpLinks = new QGroupBox(VeText("Linked To"), Client);
    auto *Links = new QFormLayout(grpLinks);
    // Procedure is captured by value because the handlers run long after this lambda has returned.
    // The boxes have no data field: their text comes from RefreshDisplay, and their changes go
    // through Link.
    const auto LinkBox = [this](const char *Name, bool Procedure) {
        auto *Made = new TZOLTButtonEdit(this);
        Made->SetName(QLatin1String(Name));
        Made->OnButtonClick = [this, Procedure] {
            if (Procedure)
                SelectProcedure(this, FReceiver.get());
            else
                SelectDiagnosis(this, FReceiver.get());
        };
        VaccineWindows::AddClearButton(Made, [this, Procedure] { ClearLink(Procedure); });
        return Made;
    };
    bedProcedure = LinkBox("bedProcedure", true);
    Links->addRow(VeText("Linked Procedure Code"), bedProcedure);
    bedDiagnosis = LinkBox("bedDiagnosis", false);
    Links->addRow(VeText("Linked Diagnosis Code"), bedDiagnosis);
    Layout->addWidget(grpLinks);

    auto *grpOther = new QGroupBox(VeText("Other"), Client);
    auto *Other = new QGridLayout(grpOther);
    edtDefaultAmount = Edit("DEFAULTVACCINEAMOUNT", 15);
    Other->addWidget(new QLabel(VeText("Default Amount"), grpOther), 0, 0);
    Other->addWidget(edtDefaultAmount, 0, 1);
    edtCVXCode = Edit("CVXCODE", 9);
    Other->addWidget(new QLabel(VeText("CVX Code"), grpOther), 1, 0);
    Other->addWidget(edtCVXCode, 1, 1);
    Other->addWidget(VaccineWindows::NewWebLink(grpOther, VeText("Click here for CVX code list"),
                                                VaccineWindows::CVXCodeListURL()),
                     1, 2);
    chkVFCEligible = new QCheckBox(VeText("VFC Eligible"), grpOther);
    chkVFCEligible->setObjectName(QStringLiteral("chkVFCEligible"));
    VaccineWindows::BindFlagCheck(chkVFCEligible, dsrMain, QStringLiteral("VFCELIGIBLE"));
    Other->addWidget(chkVFCEligible, 2, 1, 1, 2);
    Other->setColumnStretch(2, 1);
    Layout->addWidget(grpOther);

    // The key is passed as a callback and not as a value, since no record is loaded yet while the
    // constructor runs. The second callback lets a change in the grid mark the whole editor as
    // modified.
    VIS = new TVaccineVISGrid(
        VeText("Default VIS"), tblVIS, QStringLiteral("VACCINESVISID"), QStringLiteral("VACCINEID"),
        [this] { return PKValue(); }, [this] { SetModified(true); }, this, Client);
    Layout->addWidget(VIS, 1);
    resize(560, 620);
}

TfrmVaccineEditor::~TfrmVaccineEditor() = default;

void TfrmVaccineEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                               bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, VaccineRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmVaccineEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The service client lives for this one call and is released on return, also when the call
    // throws.
    TVaccineSvcClient Client;
    Client.VaccineSvc->DeleteVaccine(PKValue);
}

void TfrmVaccineEditor::NewRecord() {
    // The base class goes first because the defaults below are written into the record it starts.
    // The flags are stored as the strings "T" and "F", not as booleans.
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("VACCINEINACTIVE"))->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(QStringLiteral("VFCELIGIBLE"))->SetAsString(QStringLiteral("T"));
}

void TfrmVaccineEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The parameter is set while the table is closed, so that the Open below fetches the
    // statements of the current vaccine and not those of the one shown before.
    tblVIS->Close();
    tblVIS->Params().FindParam(QStringLiteral("VACCINEID"))->SetValue(Variant(PKValue()));
    tblVIS->Open();
    // Comes last because the link texts read tblMain and the grid's state is updated once its
    // table is open.
    RefreshDisplay();
}

void TfrmVaccineEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not yet part of the table's changes, so both tables are posted
    // before ApplyUpdates gathers them.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblVIS->Editing())
        tblVIS->Post();
    rdaMain->ApplyUpdates({tblMain, tblVIS});
}

// Rebuilds the link boxes and the grid state from the tables. It has to run after each change to
// the link fields, as the boxes do not follow the record by themselves.
void TfrmVaccineEditor::RefreshDisplay() {
    const auto Show = [this](TZOLTButtonEdit *Box, const TLinkFields &Fields) {
        // The ID alone decides whether a link exists. With the table closed, the field absent or
        // the ID null, the box shows the "none" text even if a code or name is present. Otherwise
        // code "A1" and name "Sample" give "A1 - Sample".
        TField *ID = tblMain->Active() ? tblMain->FindField(QLatin1String(Fields.ID)) : nullptr;
        if (!ID || ID->IsNull()) {
            Box->SetText(sZOLTNoneEdit());
            return;
        }
        Box->SetText(tblMain->FieldByName(QLatin1String(Fields.Code))->AsString() +
                     QStringLiteral(" - ") +
                     tblMain->FieldByName(QLatin1String(Fields.Name))->AsString());
    };
    Show(bedProcedure, ProcedureFields);
    Show(bedDiagnosis, DiagnosisFields);
    VIS->UpdateState();
}

// The single place where a link is written, for a choice and for a clearing alike. ID, code and
// name change together in one edit, so the box never shows the code of one record with the ID of
// another.
void TfrmVaccineEditor::Link(bool Procedure, int ID, const QString &Code, const QString &Name) {
    const TLinkFields &Fields = Procedure ? ProcedureFields : DiagnosisFields;
    if (!tblMain->Editing())
        tblMain->Edit();
    TField *IDField = tblMain->FieldByName(QLatin1String(Fields.ID));
    // Zero or less means no link and is stored as null, which is what RefreshDisplay tests for; a
    // stored 0 would be displayed as a link.
    if (ID > 0)
        IDField->SetAsInteger(ID);
    else
        IDField->Clear();
    tblMain->FieldByName(QLatin1String(Fields.Code))->SetAsString(Code);
    tblMain->FieldByName(QLatin1String(Fields.Name))->SetAsString(Name);
    tblMain->Post();
    // The fields are set from code and not typed into a bound control, so the editor is marked as
    // modified explicitly.
    SetModified(true);
    RefreshDisplay();
}

void TfrmVaccineEditor::ClearLink(bool Procedure) {
    Link(Procedure, 0, QString(), QString());
}

void TfrmVaccineEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                               TZOLTSearchCancel &) {
    // A null or empty ID becomes 0, which Link turns into a null field. The ID is tested first so
    // that no empty value is converted to an integer.
    const int Key = ID.IsNull() || ID.IsEmpty() ? 0 : ID.AsInteger();
    // The sender's class selects the link, and code and name are read from that manager while it
    // is at hand. A form of any other class changes nothing.
    if (auto *Procedures = dynamic_cast<TfrmProcedureManager *>(SearchForm))
        Link(true, Key, Procedures->ProcedureCode(), Procedures->ProcedureCodeName());
    else if (auto *Diagnoses = dynamic_cast<TfrmDiagnosisManager *>(SearchForm))
        Link(false, Key, Diagnoses->DiagnosisCode(), Diagnoses->DiagnosisCodeName());
}
