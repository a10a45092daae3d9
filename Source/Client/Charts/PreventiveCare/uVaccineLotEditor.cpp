/*
 * Edits one vaccine lot. Number, quantity and dates are bound to tblMain directly, while vaccine
 * and manufacturer are button boxes whose text ShowChoices takes from the name fields of the
 * record. A click opens the matching manager, its answer arrives in ZOLTSearchSelectResult, and
 * Choose stores ID and name as a pair and redraws the boxes. Both ways into a record, NewRecord
 * and OpenDatasets, end with ShowChoices so that the boxes match it.
 */
#include "uVaccineLotEditor.h"

#include "uVaccineManager.h"
#include "uVaccineManufacturerManager.h"
#include "uVaccineRecordKinds.h"
#include "uVaccineSvcClient.h"

#include "uKelvaRecordKind.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTForm.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelDBDatePicker.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVaccineLotEditor, TfrmKelvaRecordKindEditor)

namespace {
QString LeText(const char *Source) {
    return QCoreApplication::translate("uVaccineLotEditor", Source);
}
} // namespace

TfrmVaccineLotEditor::TfrmVaccineLotEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, VaccineLotRecordKind(), false) {
    SetHelpContext(1438);
    FReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Fields = new QFormLayout;
    // Makes a box that is mapped to its ID field but displays a name. It has no data source, so
    // its text changes only when ShowChoices runs. The click handler is passed in because the two
    // managers are opened in different ways.
    const auto Box = [this](const char *Name, const char *Field, std::function<void()> Click) {
        auto *Made = new TZOLTButtonEdit(this);
        Made->SetName(QLatin1String(Name));
        Made->OnButtonClick = std::move(Click);
        FieldToControlMapList()->Add(tblMain, QLatin1String(Field), Made);
        return Made;
    };
    // The handler reads FReceiver at the time of the click. The same receiver serves the
    // manufacturer box too, and the answering form's class tells which box was meant.
    bedVaccine = Box("bedVaccine", "VACCINEID",
                     [this] { uVaccineManager::SelectVaccine(this, FReceiver.get()); });
    Fields->addRow(LeText("Vaccine"), bedVaccine);
    bedManufacturer = Box("bedManufacturer", "VACCINEMANUID", [this] {
        auto *Manager =
            TfrmZOLTForm::CreateSimModal<TfrmVaccineManufacturerManager>(&Application(), nullptr);
        Manager->Select(this, FReceiver.get(), true, false, nullptr);
    });
    Fields->addRow(LeText("Manufacturer"), bedManufacturer);
    // Unlike the boxes above, these edits read and write the record through dsrMain and need no
    // refresh from code. Size limits the typed characters, so a quantity has at most 9.
    const auto Edit = [this](const char *Name, const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QLatin1String(Name));
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        if (Size > 0)
            Made->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    const auto Date = [this](const char *Name, const char *Field) {
        auto *Made = new TKelDBDatePicker(this);
        Made->SetName(QLatin1String(Name));
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    edtLotNumber = Edit("edtLotNumber", "LOTNUMBER", 30);
    Fields->addRow(LeText("Lot Number"), edtLotNumber);
    dtpReceived = Date("dtpReceived", "RECEIVEDDATE");
    Fields->addRow(LeText("Received Date"), dtpReceived);
    edtQuantity = Edit("edtQuantity", "LOTQUANTITY", 9);
    Fields->addRow(LeText("Quantity"), edtQuantity);
    dtpExpiration = Date("dtpExpiration", "EXPIRATIONDATE");
    Fields->addRow(LeText("Expiration Date"), dtpExpiration);
    Layout->addLayout(Fields);
    auto *grpActive = new QGroupBox(LeText("Active Status"), Client);
    auto *ActiveLayout = new QVBoxLayout(grpActive);
    chkInactive = new QCheckBox(LeText("This lot is no longer active."), grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    ActiveLayout->addWidget(chkInactive);
    VaccineWindows::BindFlagCheck(chkInactive, dsrMain, QStringLiteral("VACCINELOTINACTIVE"));
    Layout->addWidget(grpActive);
    Layout->addStretch(1);
    resize(460, 300);
}

TfrmVaccineLotEditor::~TfrmVaccineLotEditor() = default;

void TfrmVaccineLotEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                  bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, VaccineLotRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmVaccineLotEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The client is local, so it is released when the call returns or throws.
    TVaccineSvcClient Client;
    Client.VaccineSvc->DeleteVaccineLot(PKValue);
}

void TfrmVaccineLotEditor::NewRecord() {
    // The base call starts the record that the defaults below are written into.
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("VACCINELOTINACTIVE"))->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(QStringLiteral("RECEIVEDBYUSERID"))
        ->SetAsInteger(VaccineWindows::LoggedInUserID());
    // Without this the boxes would keep the text of the record shown before; a new lot with no
    // names yet gets the "none selected" text in both.
    ShowChoices();
}

void TfrmVaccineLotEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ShowChoices();
}

void TfrmVaccineLotEditor::ShowChoices() {
    // A closed table, an absent field and an empty name all lead to the same placeholder. The test
    // is on the name and not on the ID, which is why Choose has to store both.
    const auto Show = [this](TZOLTButtonEdit *Box, const char *Field) {
        TField *Name = tblMain->Active() ? tblMain->FindField(QLatin1String(Field)) : nullptr;
        const QString Text = Name ? Name->AsString() : QString();
        Box->SetText(Text.isEmpty() ? sZOLTNoneSelectedEdit() : Text);
    };
    Show(bedVaccine, "VACCINENAME");
    Show(bedManufacturer, "VACCINEMANUNAME");
}

void TfrmVaccineLotEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                  TZOLTSearchCancel &) {
    // A null or empty ID is turned into an empty string before any conversion. Keys stay strings
    // here, unlike the integer link IDs of the vaccine editor.
    const QString Key = ID.IsNull() || ID.IsEmpty() ? QString() : ID.AsString();
    // The class of the answering form decides which pair of fields is written, and the name comes
    // from that form's own accessor. Any other form is ignored.
    if (auto *Vaccines = dynamic_cast<TfrmVaccineManager *>(SearchForm))
        Choose("VACCINEID", "VACCINENAME", Key, Vaccines->VaccineName());
    else if (auto *Makers = dynamic_cast<TfrmVaccineManufacturerManager *>(SearchForm))
        Choose("VACCINEMANUID", "VACCINEMANUNAME", Key, Makers->VaccineManuName());
}

// Writes an ID and its name in one edit. The name is kept in the record because ShowChoices reads
// it from there and makes no lookup of its own.
void TfrmVaccineLotEditor::Choose(const char *IDField, const char *NameField, const QString &ID,
                                  const QString &Name) {
    // The record may already be in edit mode from typing in a bound control; in that case the edit
    // is continued, and the Post below stores the typed values as well.
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(QLatin1String(IDField))->SetAsString(ID);
    tblMain->FieldByName(QLatin1String(NameField))->SetAsString(Name);
    tblMain->Post();
    // A change made from code has to be flagged by hand, and the boxes are redrawn after the Post
    // so they show what the record now holds.
    SetModified(true);
    ShowChoices();
}
