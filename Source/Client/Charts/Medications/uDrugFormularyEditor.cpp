/*
 * Edits one insurance company's formulary as a main row in tblMain and one row per drug in
 * tblDetails, joined by DRUGFORMULARYID. OpenDatasets loads the main row first and then the drugs
 * for its key. Drugs come from the drug library through ZOLTSearchSelectResult into AddDrug, and
 * RemoveDrugClick takes them out. These changes stay in the memory tables until SaveChanges sends
 * both tables in one call. Deleting a whole formulary bypasses the tables and goes straight to the
 * service.
 */
#include "uDrugFormularyEditor.h"
#include "uDrugManager.h"
#include "uMedicationSvcClients.h"

#include "uInsuranceInclude.h"
#include "uZOLTForm.h"
#include "uZOLTSelectDataFrame.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QAction>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDrugFormularyEditor, TfrmKelvaEditorDA)

namespace {

QString FeText(const char *Source) {
    return QCoreApplication::translate("uDrugFormularyEditor", Source);
}

// DRUGFORMULARYID serves three times: as the key of tblMain, as the linking column of tblDetails
// and as the name of the parameter that selects the details.
const QString FeFormularyID = QStringLiteral("DRUGFORMULARYID");
const QString FeDetailID = QStringLiteral("DRUGFORMULARYDETAILID");
const QString FeExtDrugID = QStringLiteral("EXT_DRUG_ID");

} // namespace

TfrmDrugFormularyEditor::TfrmDrugFormularyEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(FeText("Drug Formulary"));
    SetClientWidth(520);
    SetClientHeight(400);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    svcMain->SetServiceName(QStringLiteral("DrugFormularySvc"));
    tblMain->SetLogicalName(QStringLiteral("DrugFormularyEditor"));
    // pfInKey marks the column that identifies a row when updates are applied; tblDetails gets the
    // same flag on its own key below.
    tblMain->FieldDefs().Add(FeFormularyID, TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblMain->FieldDefs().Add(QStringLiteral("INSURANCEID"), TFieldType::ftInteger);
    SetKeyField(FeFormularyID);

    tblDetails = new TDAMemDataTable(this);
    tblDetails->SetName(QStringLiteral("tblDetails"));
    tblDetails->SetRemoteDataAdapter(rdaMain);
    tblDetails->SetLogicalName(QStringLiteral("DrugFormularyEditorDetail"));
    // All five columns are strings, so one loop defines them, and only DRUGFORMULARYDETAILID gets
    // the key flag. ONFORMULARY has room for one character, the T or F of the grid's check column.
    for (const auto &[Field, Size] :
         {std::pair{"DRUGFORMULARYDETAILID", 32}, std::pair{"DRUGFORMULARYID", 32},
          std::pair{"EXT_DRUG_ID", 32}, std::pair{"ONFORMULARY", 1}, std::pair{"TRADENAME", 150}}) {
        TFieldDef &Def =
            tblDetails->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, Size);
        if (FeDetailID == QLatin1String(Field))
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // OpenDatasets looks this parameter up by name and uses the result without a null test, so it
    // has to be added here under the same name.
    tblDetails->Params().Add(FeFormularyID);
    dsrDetails = new TDataSource(this);
    dsrDetails->SetName(QStringLiteral("dsrDetails"));
    dsrDetails->SetDataSet(tblDetails);
    // Passes state changes of the drug rows to the editor's handler, so that work in the grid
    // reaches the editor and not just changes to the main row.
    dsrDetails->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QFormLayout;
    fraInsurance = TZOLTSelectDataFrame::CreateBound<TInsuranceSelectDataFrame>(
        this, dsrMain, QStringLiteral("INSURANCEID"));
    fraInsurance->setParent(Client);
    fraInsurance->setObjectName(QStringLiteral("fraInsurance"));
    Top->addRow(FeText("Insurance Company"), fraInsurance);
    Layout->addLayout(Top);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("INSURANCEID"), fraInsurance);

    tbrDrugs = new QToolBar(Client);
    tbrDrugs->setObjectName(QStringLiteral("tbrDrugs"));
    itmAddDrug = tbrDrugs->addAction(FeText("Add Drug"));
    itmRemoveDrug = tbrDrugs->addAction(FeText("Remove Drug"));
    Layout->addWidget(tbrDrugs);
    grdDrugs = new TdxDBGrid(this);
    grdDrugs->setParent(Client);
    grdDrugs->setObjectName(QStringLiteral("grdDrugs"));
    grdDrugs->SetKeyFieldName(FeDetailID);
    TDBGridColumn *Name = grdDrugs->CreateColumn(QStringLiteral("TRADENAME"));
    Name->SetCaption(FeText("Drug Name"));
    // The grid as a whole is editable, so the name is locked here; that leaves the On Formulary
    // check as the one thing to change in a row.
    Name->SetReadOnly(true);
    Name->SetWidth(260);
    TDBGridColumn *On = grdDrugs->CreateColumn(QStringLiteral("ONFORMULARY"));
    On->SetCaption(FeText("On Formulary"));
    On->SetKind(TDBGridColumnKind::gckCheck);
    // These must match the stored letters: AddDrug writes T, which shows a newly added drug as
    // ticked.
    On->SetValueChecked(QStringLiteral("T"));
    On->SetValueUnchecked(QStringLiteral("F"));
    grdDrugs->SetDataSource(dsrDetails);
    grdDrugs->SetOption(TDBGridOption::gopEditing, true);
    Layout->addWidget(grdDrugs, 1);
    lblNoDrugs = new QLabel(FeText("No drugs have been added to this formulary."), Client);
    lblNoDrugs->setObjectName(QStringLiteral("lblNoDrugs"));
    Layout->addWidget(lblNoDrugs);

    FDrugReceiver = NewSearchSelectForwarder(this, this);
    connect(itmAddDrug, &QAction::triggered, this, [this] { Guarded([&] { AddDrugClick(); }); });
    connect(itmRemoveDrug, &QAction::triggered, this,
            [this] { Guarded([&] { RemoveDrugClick(); }); });
    // The table is still closed here, so the window starts with the "no drugs" label visible and
    // Remove Drug disabled.
    UpdateDrugList();
}

TfrmDrugFormularyEditor::~TfrmDrugFormularyEditor() = default;

void TfrmDrugFormularyEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, FeText("drug formulary"), PKValue, Verify, AParentForm);
}

// Works from the key alone through a service client that lives for this call, and touches no
// member of an open editor, which a static method could not reach.
void TfrmDrugFormularyEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TDrugFormularySvcClient Client;
    Client.DrugFormularySvc->DeleteDrugFormulary(PKValue);
}

QString TfrmDrugFormularyEditor::NeedDataID() {
    return QStringLiteral("DRUGFORMULARY");
}

QString TfrmDrugFormularyEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? FeText("Drug Formulary") : FeText("drug formulary");
}

// The inherited call comes first because the insurance is then read from the main row. The details
// are closed before their parameter changes and reopened after it, so a second call lists the
// drugs of the current PKValue and not those of the formulary before it. The list controls are
// updated last, once the rows are there.
void TfrmDrugFormularyEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    TField *Insurance = tblMain->FieldByName(QStringLiteral("INSURANCEID"));
    // A new formulary may have no insurance yet; null becomes an empty string instead of a number.
    fraInsurance->AlwaysLoadID = Insurance->IsNull() ? QString() : Insurance->AsString();
    tblDetails->Close();
    tblDetails->Params().FindParam(FeFormularyID)->SetValue(Variant(PKValue()));
    tblDetails->Open();
    UpdateDrugList();
}

void TfrmDrugFormularyEditor::UpdateDrugList() {
    // Active is tested first, so a closed table counts as empty and is never asked for its rows.
    const bool Any = tblDetails->Active() && !tblDetails->IsEmpty();
    lblNoDrugs->setVisible(!Any);
    itmRemoveDrug->setEnabled(Any);
}

void TfrmDrugFormularyEditor::AddDrugClick() {
    uDrugManager::SelectDrug(this, FDrugReceiver.get());
}

// A result from another window, or one without a drug, is dropped silently. A drug without an
// external key gets a message at the grid instead and never reaches AddDrug, whose duplicate test
// compares that key.
void TfrmDrugFormularyEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                                     TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmDrugManager *>(SearchForm);
    if (!Manager || Manager->DrugID().isEmpty())
        return;
    // A drug entered here has no key of the outside drug database, which formularies list by.
    if (Manager->Ext_Drug_ID().trimmed().isEmpty()) {
        IssueAtControl(grdDrugs, FeText("Problem"),
                       FeText("%1 is not a drug of the drug database: it cannot be listed on a "
                              "formulary.")
                           .arg(Manager->TradeName()),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    AddDrug(Manager->Ext_Drug_ID(), Manager->TradeName());
}

bool TfrmDrugFormularyEditor::AddDrug(const QString &ExtDrugID, const QString &TradeName) {
    if (!tblDetails->Active())
        return false;
    // A row may still be in edit, for example after its check was just changed; it is posted
    // before the search moves the cursor away.
    if (tblDetails->State() != TDataSetState::dsBrowse)
        tblDetails->Post();
    // Keeps the grid from following the cursor through the search. EnableControls has to be
    // reached on both outcomes, so it stands before the early return.
    tblDetails->DisableControls();
    bool Listed = false;
    // Compares keys exactly, so names play no part: two drugs with one trade name but different
    // keys can both be listed. After a match Next still runs once before the loop ends, so the
    // cursor does not rest on the row found.
    for (tblDetails->First(); !tblDetails->Eof() && !Listed; tblDetails->Next())
        Listed = tblDetails->FieldByName(FeExtDrugID)->AsString() == ExtDrugID;
    tblDetails->EnableControls();
    if (Listed)
        return false;
    tblDetails->Append();
    // The row gets its own key and that of its formulary here, before it is posted, so it is
    // complete in memory without a trip to the server.
    tblDetails->FieldByName(FeDetailID)->SetAsString(ZOLTEditorNewStringID());
    tblDetails->FieldByName(FeFormularyID)->SetAsString(PKValue());
    tblDetails->FieldByName(FeExtDrugID)->SetAsString(ExtDrugID);
    tblDetails->FieldByName(QStringLiteral("TRADENAME"))->SetAsString(TradeName);
    tblDetails->FieldByName(QStringLiteral("ONFORMULARY"))->SetAsString(QStringLiteral("T"));
    tblDetails->Post();
    UpdateDrugList();
    return true;
}

void TfrmDrugFormularyEditor::RemoveDrugClick() {
    if (!tblDetails->Active() || tblDetails->IsEmpty())
        return;
    // Removes the focused row from the memory table; the server learns of it when SaveChanges
    // applies the updates.
    tblDetails->Delete();
    // Set by hand because a delete does not put the table into an edit or insert state as a
    // changed or added row does.
    SetModified(true);
    UpdateDrugList();
}

void TfrmDrugFormularyEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Rows still being edited are posted first, since updates are built from posted rows. Both
    // tables then go in a single ApplyUpdates call, the formulary listed ahead of the drugs that
    // refer to it.
    for (TDAMemDataTable *Table : {tblMain, tblDetails})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblDetails});
}

namespace {
// Registers the editor class at program start under the same id that NeedDataID returns; the two
// strings have to stay equal.
const TZOLTEditorRegistrar FormularyEditorRegistrar(QStringLiteral("DRUGFORMULARY"),
                                                    EditorClassOf<TfrmDrugFormularyEditor>());
} // namespace
