/*
 * Lets the user gather a list of drugs and ask the server for interactions among them. The drugs
 * live in an in-memory dataset behind the grid, keyed by drug ID. AddClick opens the drug search,
 * whose selections come back through ZOLTSearchSelectResult into AddDrug. CheckWarningsClick sends
 * the collected IDs to the service and passes the answer to the warnings window. Code that changes
 * the dataset has to be followed by UpdateDrugButtons, as the buttons and the "no drugs" label do
 * not follow it by themselves.
 */
#include "uDrugInteractionsCheck.h"
#include "uDrugInteractions.h"
#include "uDrugManager.h"
#include "uMedicationData.h"

#include "uChartsSvcClients.h"

#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDrugInteractionsCheck, TfrmZOLTChoice)

namespace {

QString DqText(const char *Source) {
    return QCoreApplication::translate("uDrugInteractionsCheck", Source);
}

const QString DqID = QStringLiteral("DRUGID");
const QString DqName = QStringLiteral("TRADENAME");
const QString DqExt = QStringLiteral("EXT_DRUG_ID");

} // namespace

TfrmDrugInteractionsCheck::TfrmDrugInteractionsCheck(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(DqText("Quick Drug Interactions Check"));
    SetHelpContext(1447);
    SetClientWidth(460);
    SetClientHeight(380);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    datMedication = new TdatMedicationData(this);
    // The form is the target of the forwarder, which AddClick hands to the search window so that
    // selections reach ZOLTSearchSelectResult.
    FReceiver = NewSearchSelectForwarder(this, this);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    barDrugs = new QToolBar(Client);
    barDrugs->setObjectName(QStringLiteral("barDrugs"));
    barDrugs->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mnuDrugs = new QMenu(this);
    for (auto [Item, Caption, Name, Click] :
         {std::tuple{&itmAdd, "Add", "itmAdd", &TfrmDrugInteractionsCheck::AddClick},
          std::tuple{&itmRemove, "Remove", "itmRemove", &TfrmDrugInteractionsCheck::RemoveClick},
          std::tuple{&itmClear, "Clear", "itmClear", &TfrmDrugInteractionsCheck::ClearClick},
          std::tuple{&itmCheckWarnings, "Check Warnings", "itmCheckWarnings",
                     &TfrmDrugInteractionsCheck::CheckWarningsClick}}) {
        *Item = barDrugs->addAction(DqText(Caption));
        (*Item)->setObjectName(QLatin1String(Name));
        connect(*Item, &QAction::triggered, this,
                [this, Click = Click] { Guarded([&] { (this->*Click)(); }); });
        // The toolbar and the context menu share one action object, so enabling or disabling it in
        // UpdateDrugButtons affects both.
        mnuDrugs->addAction(*Item);
    }
    Layout->addWidget(barDrugs);

    memDrugs = new TClientDataSet(this);
    memDrugs->SetName(QStringLiteral("memDrugs"));
    memDrugs->FieldDefs().Add(DqID, TFieldType::ftString, 32);
    memDrugs->FieldDefs().Add(DqName, TFieldType::ftString, 150);
    memDrugs->FieldDefs().Add(DqExt, TFieldType::ftString, 32);
    // The dataset is created from its field definitions, so all three must be added before this
    // call.
    memDrugs->CreateDataSet();
    dsrDrugs = new TDataSource(this);
    dsrDrugs->SetDataSet(memDrugs);
    grdDrugs = new TdxDBGrid(this);
    grdDrugs->setObjectName(QStringLiteral("grdDrugs"));
    grdDrugs->setParent(Client);
    grdDrugs->SetKeyFieldName(DqID);
    grdDrugs->SetOptions(grdDrugs->Options() | DBGridOption(TDBGridOption::gopMultiSelect) |
                         DBGridOption(TDBGridOption::gopRowSelect));
    TDBGridColumn *Name = grdDrugs->CreateColumn(DqName);
    Name->SetCaption(DqText("Drug Name"));
    Name->SetReadOnly(true);
    Name->SetWidth(380);
    Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdDrugs->SetDataSource(dsrDrugs);
    grdDrugs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, while popup expects screen coordinates.
    connect(grdDrugs, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { mnuDrugs->popup(grdDrugs->viewport()->mapToGlobal(At)); });
    });
    Layout->addWidget(grdDrugs, 1);
    lblNoDrugs = new QLabel(DqText("No drugs are currently selected."), Client);
    lblNoDrugs->setObjectName(QStringLiteral("lblNoDrugs"));
    lblNoDrugs->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoDrugs);
    // Comes last because it touches the actions, the dataset and the label, which must all exist
    // by now. With no drugs yet, it leaves only Add enabled.
    UpdateDrugButtons();
}

TfrmDrugInteractionsCheck::~TfrmDrugInteractionsCheck() = default;

void TfrmDrugInteractionsCheck::Open(QWidget *ParentForm) {
    Center(ParentForm);
    ClassFormShow();
}

void TfrmDrugInteractionsCheck::UpdateDrugButtons() {
    const bool Any = !memDrugs->IsEmpty();
    itmRemove->setEnabled(Any);
    itmClear->setEnabled(Any);
    itmCheckWarnings->setEnabled(Any);
    lblNoDrugs->setVisible(!Any);
}

// Reads the IDs by walking the dataset itself, so although const it moves the current row. The
// bookmark puts the row back, and the controls are disabled meanwhile so that the grid does not
// follow the walk.
QStringList TfrmDrugInteractionsCheck::DrugIDs() const {
    QStringList IDs;
    const TBookmark Here = memDrugs->GetBookmark();
    memDrugs->DisableControls();
    for (memDrugs->First(); !memDrugs->Eof(); memDrugs->Next())
        IDs << memDrugs->FieldByName(DqID)->AsString();
    if (memDrugs->BookmarkValid(Here))
        memDrugs->GotoBookmark(Here);
    memDrugs->EnableControls();
    return IDs;
}

void TfrmDrugInteractionsCheck::AddClick() {
    SelectSearchEx<TfrmDrugManager>(this, FReceiver.get(), true);
}

// Returns false and adds nothing for an empty ID, one already listed, or one the lookup does not
// find. The comparison is case-sensitive, so "ab1" and "AB1" count as different drugs.
bool TfrmDrugInteractionsCheck::AddDrug(const QString &DrugID) {
    // The lookup stands last so that it runs only for a new ID. The name and external ID stored
    // below are read from datMedication after it.
    if (DrugID.isEmpty() || DrugIDs().contains(DrugID) || !datMedication->LookupDrug(DrugID))
        return false;
    const TBookmark Here = memDrugs->GetBookmark();
    memDrugs->Append();
    memDrugs->FieldByName(DqID)->SetAsString(DrugID);
    memDrugs->FieldByName(DqName)->SetAsString(datMedication->TradeName());
    memDrugs->FieldByName(DqExt)->SetAsString(datMedication->ExtDrugID());
    memDrugs->Post();
    // The list stays where the user was.
    if (memDrugs->BookmarkValid(Here))
        memDrugs->GotoBookmark(Here);
    return true;
}

void TfrmDrugInteractionsCheck::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool Done,
                                                       TZOLTSearchCancel &) {
    // The answer is ignored, so choosing a drug that is already listed passes without a message.
    AddDrug(ID.AsString());
    if (Done)
        UpdateDrugButtons();
}

void TfrmDrugInteractionsCheck::RemoveClick() {
    // The action's state stands for "the list has drugs", which also covers a call that does not
    // come from the action.
    if (!itmRemove->isEnabled())
        return;
    // The IDs are collected before anything is deleted, so no bookmark is used once rows have
    // started to go. Each row is then found again by its key.
    QStringList Chosen;
    for (const TBookmark &Mark : grdDrugs->SelectedBookmarks()) {
        memDrugs->GotoBookmark(Mark);
        Chosen << memDrugs->FieldByName(DqID)->AsString();
    }
    for (const QString &ID : Chosen)
        if (memDrugs->Locate(DqID, Variant(ID)))
            memDrugs->Delete();
    // The selection referred to rows that have now been deleted.
    grdDrugs->ClearRowSelection();
    UpdateDrugButtons();
}

void TfrmDrugInteractionsCheck::ClearClick() {
    // Removes the rows but keeps the dataset and its fields, so drugs can be added again straight
    // away.
    memDrugs->EmptyDataSet();
    UpdateDrugButtons();
}

void TfrmDrugInteractionsCheck::CheckWarningsClick() {
    if (!itmCheckWarnings->isEnabled())
        return;
    // Declared outside the block so that the answer outlives the service client, which is finished
    // with before any window opens.
    std::unique_ptr<TDrugCheckList> Warnings;
    {
        TDrugCheckSvcClient Client;
        TZOLTStringArray IDs;
        for (const QString &ID : DrugIDs())
            IDs.Add(ID);
        Warnings = Client.Svc()->DrugCheckQuick(&IDs);
    }
    // A missing answer and an empty one are treated alike, and the user is told that there were no
    // warnings.
    if (!Warnings || Warnings->Count() == 0) {
        AppMsgBox(DqText("Information"), DqText("Information"),
                  DqText("There were no interaction warnings for the selected drugs."), QString(),
                  QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return;
    }
    // The list is freed when this method returns. The warnings window has copied its texts by then
    // and does not need it.
    uDrugInteractions::ShowWarnings(*Warnings, this);
}

void TDrugInteractionsCheckWrapper::Execute(const QString &) {
    // The application owns the window. There is no parent form to centre on, so Open passes null
    // to Center.
    TfrmZOLTForm::CreateMDI<TfrmDrugInteractionsCheck>(&Application())->Open(nullptr);
}
