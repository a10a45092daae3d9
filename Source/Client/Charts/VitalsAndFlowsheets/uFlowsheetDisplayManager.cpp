/*
 * Runs the search window for flowsheet displays. BuildWhere turns the criteria rows into a search
 * structure, and the toolbar action sends the focused row's ID to the server as the new default.
 * Whether that action is enabled follows the result set through its open and close events. Saved
 * and deleted messages run the search again, but only while results are open.
 */
#include "uFlowsheetDisplayManager.h"

#include "uFlowsheetDisplayEditor.h"
#include "uFlowsheetInclude.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmFlowsheetDisplayManager, TfrmKelvaNameStatusManager)

TfrmFlowsheetDisplayManager::TfrmFlowsheetDisplayManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, FlowsheetDisplayRecordKind()) {
    itmSetDefault =
        new QAction(QCoreApplication::translate("uFlowsheetDisplayManager",
                                                "Set Selected Flowsheet Display as Default"),
                    this);
    itmSetDefault->setObjectName(QStringLiteral("itmSetDefault"));
    barManage->addAction(itmSetDefault);
    connect(itmSetDefault, &QAction::triggered, this,
            [this] { Guarded([this] { SetSelectedAsDefault(); }); });
    // Wraps whatever handler the event already has, so that one still runs first and the action is
    // refreshed after it; assigning straight over the event would drop it.
    const auto Chain = [this](TDataSetNotifyEvent Before) {
        return [this, Before](TDataSet *Data) {
            if (Before)
                Before(Data);
            UpdateDefaultAction();
        };
    };
    dtSearch->AfterOpen = Chain(dtSearch->AfterOpen);
    dtSearch->AfterClose = Chain(dtSearch->AfterClose);
    UpdateDefaultAction();
}

TfrmFlowsheetDisplayManager::~TfrmFlowsheetDisplayManager() = default;

void TfrmFlowsheetDisplayManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                             TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TFlowsheetDisplayManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the name and status stay unset, so text left in the criteria rows doesn't
    // narrow that search.
    if (!ShowAll) {
        FSearch->SetFlowsheetDisplayName(rowName->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Only a bare pointer is passed on. FSearch keeps ownership, so the structure outlives this
    // method and lasts until the next search replaces it.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmFlowsheetDisplayManager::UpdateDefaultAction() {
    itmSetDefault->setEnabled(dtSearch->Active() && !dtSearch->IsEmpty());
}

void TfrmFlowsheetDisplayManager::SetSelectedAsDefault() {
    // Repeats the condition behind the enabled state because this method is public and can be
    // called without the action; the ID below needs a current row.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return;
    TFlowsheetSvcClient Client;
    Client.Svc()->SetDefaultFlowsheetID(
        dtSearch->FieldByName(QStringLiteral("FLOWSHEETDISPLAYID"))->AsString());
}

void TfrmFlowsheetDisplayManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                              TZOLTMessageParam Param2) {
    TfrmKelvaNameStatusManager::HandMessage(Sender, Msg, Param1, Param2);
    // Without open results there is nothing stale to replace, so a window not yet searched isn't
    // made to search.
    if ((Msg == FlowsheetMessages::DisplaySaved || Msg == FlowsheetMessages::DisplayDeleted) &&
        dtSearch->Active())
        RefreshResults();
}

void uFlowsheetDisplayManager::ManageFlowsheetDisplays(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmFlowsheetDisplayManager>(ParentForm);
}

namespace {
const TZOLTManagerRegistrar
    FlowsheetDisplayManagerRegistrar(QLatin1String(FlowsheetIDs::DataID),
                                     SearchExClassOf<TfrmFlowsheetDisplayManager>());
} // namespace
