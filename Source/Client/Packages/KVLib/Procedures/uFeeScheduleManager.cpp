/*
 * Lists fee schedules with a name and status filter and deletes them through the service.
 * BuildWhere turns the filter rows into the expression for the search, and Delete hands the
 * current key to DeleteFeeSchedule, which asks, deletes and then sends a message on the bus.
 * Delete takes no step of its own to refresh the list; that is left to the message. Two objects at
 * the end register the manager and its navigator item at load.
 */
#include "uFeeScheduleManager.h"

#include "uFeeScheduleDataIncludeShared.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "RO/Proxy.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmFeeScheduleManager, TfrmKelvaNameStatusManager)

namespace {
QString FeeManText(const char *Source) {
    return QCoreApplication::translate("uFeeScheduleManager", Source);
}
} // namespace

TfrmFeeScheduleManager::TfrmFeeScheduleManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, FeeScheduleRecordKind()) {}

TfrmFeeScheduleManager::~TfrmFeeScheduleManager() = default;

void TfrmFeeScheduleManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                        TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("FEESCHEDULENAME"), 30, rowName->Text(),
                             true, true);
        // Status 0 adds no condition. The column says inactive, so the sense is reversed: status 1
        // looks for "F", any other for "T".
        if (const int Status = ActiveStatusIndex(rowActiveStatus); Status != 0)
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                WhereBuilder.NewField(QString(), QStringLiteral("FEESCHEDULEINACTIVE")),
                WhereBuilder.NewConstant(Status == 1 ? QStringLiteral("F") : QStringLiteral("T")),
                TDABinaryOperator::dboEqual));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmFeeScheduleManager::Delete() {
    TfrmKelvaRecordKindManager::Delete();
    const int ID = PKValue().toInt();
    // toInt gives 0 for an empty or non-numeric key, and the service is then not called.
    if (ID <= 0)
        return;
    TInterfacePtr<IFeeScheduleSvc> Svc = DataSvc->GetService<IFeeScheduleSvc>();
    DeleteFeeSchedule(*Svc, ID, true, this);
}

void ManageFeeScheduleMDI(QWidget *ParentForm) {
    // The window is looked up by its class name as text, so renaming the class means changing this
    // string too; otherwise an open window would not be found.
    if (ShowExistingWindow(QStringLiteral("TfrmFeeScheduleManager")))
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmFeeScheduleManager>(&Application());
    Form->Manage(ParentForm);
}

bool DeleteFeeSchedule(IFeeScheduleSvc &Svc, int FeeScheduleID, bool Verify, QWidget *ParentForm) {
    if (!PrepareToDelete(Verify, FeeManText("Are you sure you want to delete this fee schedule?"),
                         ParentForm, FeeScheduleDataIncludeShared::DataID(), 8))
        return false;
    // If the service throws, the message below is not sent, so receivers do not hear of a deletion
    // that failed.
    Svc.DeleteFeeSchedule(FeeScheduleID);
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(
            nullptr,
            new TZOLTMessageIntegerID(FeeScheduleDataIncludeShared::DataID(),
                                      TZOLTDataChangeMessageChangeType::ctDeleted, FeeScheduleID),
            true);
    return true;
}

namespace {
const TZOLTManagerRegistrar FeeScheduleManagerRegistrar(FeeScheduleDataIncludeShared::DataID(),
                                                        SearchExClassOf<TfrmFeeScheduleManager>());

const TZOLTPlugInRegistrar FeeScheduleItems([] {
    AddReferenceNavigatorItem({"02B463171B324861BC3B3E74F5266081",
                               ZOLTPlugInGroups::LibrariesBilling, "Fee Schedules", 0,
                               FeeScheduleDataIncludeShared::DataID(), "FeeSchedulesLarge"},
                              ReferenceNavigatorOpener([] { ManageFeeScheduleMDI(nullptr); }));
});
} // namespace
