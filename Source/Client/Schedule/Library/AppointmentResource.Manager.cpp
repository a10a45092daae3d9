/*
 * Fits the shared name-and-status search window to appointment resources and opens it either for
 * managing or for choosing rows. The constructor attaches the business rules to dtSearch, and Data
 * then reads the current row through them. BuildWhere turns the inspector's name and status rows
 * into the search condition. The free functions at the end are the entry points, and the wrapper
 * hands one of them to the navigator.
 */
#include "AppointmentResource.Manager.h"

#include "AppointmentResourceSchemaClient_Intf.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmAppointmentResourceManager, TfrmKelvaNameStatusManager)

TfrmAppointmentResourceManager::TfrmAppointmentResourceManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, AppointmentResourceRecordKind()) {
    rowName->SetCaption(
        QCoreApplication::translate("AppointmentResource.Manager", "Resource Name"));
    grdSearch->ColumnByFieldName(QStringLiteral("RESOURCENAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // The rules ID goes in before Supports asks the table for the typed interface, because the
    // rules supply it.
    dtSearch->SetBusinessRulesID(
        QLatin1String(AppointmentResourceSchemaClient::RID_AppointmentResourceManager));
    Supports(dtSearch, Data);
}

TfrmAppointmentResourceManager::~TfrmAppointmentResourceManager() {
    // The rules live with the table.
    Data.reset();
}

QString TfrmAppointmentResourceManager::ResourceName() const {
    // Tested left to right, so the field is read only with rules attached, the table open and a
    // row present.
    if (!Data || !dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return Data->GetRESOURCENAMEValue();
}

void TfrmAppointmentResourceManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                                TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll) {
        ScheduleLibrary::AddNameCondition(ExpList, WhereBuilder, QStringLiteral("RESOURCENAME"),
                                          rowName->Text());
        ScheduleLibrary::AddActiveStatusCondition(ExpList, WhereBuilder,
                                                  QStringLiteral("RESOURCEINACTIVE"),
                                                  ActiveStatusIndex(rowActiveStatus));
    }
    // Runs on both paths: with ShowAll this method adds no condition, and the expression holds
    // only what ExpList already carried.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmAppointmentResourceManager::ClearParams() {
    TfrmKelvaNameStatusManager::ClearParams();
    // Focus moves after the base has cleared the criteria, ready for new ones.
    SetActiveControl(insSearch);
}

void ManageAppointmentResources(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmAppointmentResourceManager>(ParentForm);
}

bool SelectAppointmentResourcesFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                           TZOLTFormHandler *FormHandler) {
    // ParentForm plays no part in creating the form and enters only at Select.
    auto *Form =
        TfrmZOLTForm::CreateSimModal<TfrmAppointmentResourceManager>(&Application(), FormHandler);
    return Form->Select(ParentForm, ResultIntf, false, true, nullptr);
}

bool SelectAppointmentResources(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectAppointmentResourcesFormHandler(ParentForm, ResultIntf, nullptr);
}

TAppointmentResourceWrapper::TAppointmentResourceWrapper()
    : TScheduleManagerWrapper(&ManageAppointmentResources) {}
