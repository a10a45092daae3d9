/*
 * Shows the default NDC rows of one procedure code in a list and lets the user add, edit and
 * delete them. DoInit loads the rows for the procedure's key into an in-memory table, the list
 * shows that table through dsNDC, and the click handlers change it directly or through a
 * TfrmProcedureNDCEditor window. Posts and deletes run one shared handler that refreshes the
 * buttons and marks the surrounding editor modified. The changes collect in the table until DoSave
 * applies them to the service.
 */
#include "uProcedureEditorPlugInNDC.h"
#include "uProcedureNDCEditor.h"

#include "uZOLTEditorBase.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTUIHelper.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"

#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "ZOLT.DB.Lib.h"

#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraProcedureEditorPlugInNDC, TZOLTEditorPlugInFrame)

namespace {

QString NdText(const char *Source) {
    return QCoreApplication::translate("uProcedureEditorPlugInNDC", Source);
}

} // namespace

TfraProcedureEditorPlugInNDC::TfraProcedureEditorPlugInNDC(TComponent *AOwner)
    : TZOLTEditorPlugInFrame(AOwner) {
    // In the session's service list while the page lives, so that it follows connection changes.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("ProcedureSvcBilling"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    dtProcedureNDCPlugIn = new TDAMemDataTable(this);
    dtProcedureNDCPlugIn->SetName(QStringLiteral("dtProcedureNDCPlugIn"));
    dtProcedureNDCPlugIn->SetRemoteDataAdapter(FAdapter);
    dtProcedureNDCPlugIn->SetLogicalName(QStringLiteral("PROCNDCByProcCode"));
    // PROCEDURENDCID is the one field flagged as key. The list's key field and the Locate calls
    // below use the same name, so they have to change together.
    TFieldDefs &Defs = dtProcedureNDCPlugIn->FieldDefs();
    Defs.Add(QStringLiteral("PROCEDURENDCID"), TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    Defs.Add(QStringLiteral("PROCEDURECODEID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("NDCNAME"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("NDCNUMBER"), TFieldType::ftString, 11);
    Defs.Add(QStringLiteral("NDCQUANTITYQUAL"), TFieldType::ftString, 2);
    Defs.Add(QStringLiteral("NDCQUANTITY"), TFieldType::ftFloat);
    Defs.Add(QStringLiteral("NDCUNITPRICE"), TFieldType::ftCurrency);
    // DoInit uses the result of FindParam without a null test, so the parameter has to be created
    // here under the same name.
    dtProcedureNDCPlugIn->Params().Add(QStringLiteral("PROCEDURECODEID"));
    const auto Changed = [this](TDataSet *) {
        UpdateListState();
        if (EditorCallback)
            EditorCallback->SetModified();
    };
    // Opening the table fires neither event, so loading does not mark the procedure modified, and
    // DoInit has to call UpdateListState itself.
    dtProcedureNDCPlugIn->AfterPost = Changed;
    dtProcedureNDCPlugIn->AfterDelete = Changed;
    dsNDC = new TDataSource(this);
    dsNDC->SetDataSet(dtProcedureNDCPlugIn);

    auto *Layout = new QVBoxLayout(this);
    auto *Caption = new QLabel(NdText("Default NDCs"), this);
    Layout->addWidget(Caption);
    tbrNDC = new QToolBar(this);
    tbrNDC->setObjectName(QStringLiteral("tbrNDC"));
    popNDC = new QMenu(this);
    // One QAction serves both the toolbar and the context menu, so a single setEnabled in
    // UpdateListState switches both places.
    const auto NewAction = [this](const char *Name, const char *Title,
                                  void (TfraProcedureEditorPlugInNDC::*Click)()) {
        auto *Action = new QAction(NdText(Title), this);
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        tbrNDC->addAction(Action);
        popNDC->addAction(Action);
        return Action;
    };
    itmAddNDC = NewAction("itmAddNDC", "Add", &TfraProcedureEditorPlugInNDC::itmAddNDCClick);
    itmEditNDC = NewAction("itmEditNDC", "Edit", &TfraProcedureEditorPlugInNDC::itmEditNDCClick);
    itmDeleteNDC =
        NewAction("itmDeleteNDC", "Delete", &TfraProcedureEditorPlugInNDC::itmDeleteNDCClick);
    Layout->addWidget(tbrNDC);
    tlsNDC = new TdxDBTreeList(this);
    tlsNDC->SetName(QStringLiteral("tlsNDC"));
    tlsNDC->setParent(this);
    tlsNDC->SetDataSource(dsNDC);
    tlsNDC->SetKeyField(QStringLiteral("PROCEDURENDCID"));
    tlsNDC->SetShowRoot(false);
    tlsNDC->SetShowButtons(false);
    for (const auto &[Field, Title, Width] :
         {std::tuple{"NDCNAME", "NDC Name", 220}, std::tuple{"NDCNUMBER", "NDC Number", 100}}) {
        TTreeListColumn *Column = tlsNDC->CreateColumn();
        Column->SetFieldName(QLatin1String(Field));
        Column->SetCaption(NdText(Title));
        Column->SetReadOnly(true);
        Column->SetWidth(Width);
    }
    tlsNDC->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlsNDC, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { popNDC->popup(tlsNDC->viewport()->mapToGlobal(At)); });
    // A double click does not pass through the action, so its enabled state is tested here.
    tlsNDC->OnDblClick = [this](TObject *) {
        Guarded([&] {
            if (itmEditNDC->isEnabled())
                itmEditNDCClick();
        });
    };
    Layout->addWidget(tlsNDC, 1);
    // The label is a child of the list and sits in no layout, so eventFilter and UpdateListState
    // set its geometry by hand. It lets mouse events through, so the context menu with "Add" still
    // opens over an empty list.
    lblNoNDCs = new QLabel(NdText("No default NDCs entered."), tlsNDC);
    lblNoNDCs->setObjectName(QStringLiteral("lblNoNDCs"));
    lblNoNDCs->setAlignment(Qt::AlignCenter);
    lblNoNDCs->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Installed after lblNoNDCs exists, because the filter uses the label without a null test.
    tlsNDC->installEventFilter(this);
    UpdateListState();
}

TfraProcedureEditorPlugInNDC::~TfraProcedureEditorPlugInNDC() {
    // The editor works on this page's table, so it is cancelled and destroyed before the table
    // goes. If Cancel has already destroyed the window, the QPointer is null and the delete does
    // nothing.
    if (FEditor) {
        FEditor->Cancel(true);
        delete FEditor.data();
    }
}

bool TfraProcedureEditorPlugInNDC::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == tlsNDC && Event->type() == QEvent::Resize)
        lblNoNDCs->setGeometry(tlsNDC->rect());
    return TZOLTEditorPlugInFrame::eventFilter(Watched, Event);
}

QWidget *TfraProcedureEditorPlugInNDC::HostForm() const {
    for (QWidget *W = parentWidget(); W; W = W->parentWidget())
        if (qobject_cast<TfrmZOLTEditorBase *>(W))
            return W;
    return nullptr;
}

void TfraProcedureEditorPlugInNDC::DoInit(const Variant &KeyValue) {
    // A null key becomes 0. The table is closed before the parameter changes, so that Open fetches
    // the rows of the new procedure.
    FProcedureCodeID = VarIsNull(KeyValue) ? 0 : KeyValue.AsInteger();
    dtProcedureNDCPlugIn->Close();
    dtProcedureNDCPlugIn->Params()
        .FindParam(QStringLiteral("PROCEDURECODEID"))
        ->SetValue(Variant(FProcedureCodeID));
    dtProcedureNDCPlugIn->Open();
    UpdateListState();
}

bool TfraProcedureEditorPlugInNDC::DoCheckValidity() {
    return true;
}

void TfraProcedureEditorPlugInNDC::DoSave() {
    // A row still being edited is posted first, so that it is among the changes sent.
    ZOLTDBLib::PostIfNeeded(dtProcedureNDCPlugIn);
    FAdapter->ApplyUpdates({dtProcedureNDCPlugIn});
}

void TfraProcedureEditorPlugInNDC::UpdateListState() {
    // A closed table counts as empty, which is how the page starts out when the constructor calls
    // this.
    const bool Any = dtProcedureNDCPlugIn->Active() && !dtProcedureNDCPlugIn->IsEmpty();
    lblNoNDCs->setGeometry(tlsNDC->rect());
    lblNoNDCs->setVisible(!Any);
    itmEditNDC->setEnabled(Any);
    itmDeleteNDC->setEnabled(Any);
}

void TfraProcedureEditorPlugInNDC::itmAddNDCClick() {
    // FEditor turns null by itself when the window is destroyed. Until then a click brings the
    // open window forward, so the page has one editor at a time.
    if (FEditor)
        BringToFrontExistingWindow(FEditor);
    else
        FEditor = AddProcedureNDC(FProcedureCodeID, dtProcedureNDCPlugIn, HostForm());
}

void TfraProcedureEditorPlugInNDC::itmEditNDCClick() {
    // The editor takes the table's current row, so the focused node's key is located first. With
    // no node or no matching row nothing opens.
    TTreeListNode *Node = tlsNDC->FocusedNode();
    if (!itmEditNDC->isEnabled() || !Node ||
        !dtProcedureNDCPlugIn->Locate(QStringLiteral("PROCEDURENDCID"), Node->KeyValue()))
        return;
    if (FEditor)
        BringToFrontExistingWindow(FEditor);
    else
        FEditor = EditProcedureNDC(FProcedureCodeID, dtProcedureNDCPlugIn, HostForm());
}

void TfraProcedureEditorPlugInNDC::itmDeleteNDCClick() {
    TTreeListNode *Node = tlsNDC->FocusedNode();
    if (!Node || !dtProcedureNDCPlugIn->Locate(QStringLiteral("PROCEDURENDCID"), Node->KeyValue()))
        return;
    // The row leaves only the local table here. AfterDelete then updates the page state, and
    // DoSave carries the deletion to the service.
    if (AppMsgBox(NdText("Confirm"), NdText("Confirm Delete"),
                  NdText("Are you sure you want to remove this NDC entry from the list?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) == TZOLTMessageBoxResult::frYes)
        dtProcedureNDCPlugIn->Delete();
}
