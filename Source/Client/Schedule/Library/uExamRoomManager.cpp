/*
 * Searches exam rooms by name on top of the generic record kind manager. The constructor adds one
 * criterion row, BuildWhere turns its text into the query's condition, and ClearParams blanks it
 * again. Two free functions open the window, and the navigator wrapper uses the first of them.
 */
#include "uExamRoomManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmExamRoomManager, TfrmKelvaRecordKindManager)

namespace {
QString ErmText(const char *Source) {
    return QCoreApplication::translate("uExamRoomManager", Source);
}
} // namespace

TfrmExamRoomManager::TfrmExamRoomManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ExamRoomRecordKind()) {
    SetCaption(ExamRoomRecordKind().ManagerCaption);
    SetHelpContext(1088);
    grdSearch->ColumnByFieldName(QStringLiteral("EXAMROOMNAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // Created under catStandard, so the category row has to exist first.
    rowRoomName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowRoomName->SetCaption(ErmText("Room Name"));
    rowRoomName->SetCharCase(TEditCharCase::ecUpperCase);
}

TfrmExamRoomManager::~TfrmExamRoomManager() = default;

void TfrmExamRoomManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                     TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll)
        ScheduleLibrary::AddNameCondition(ExpList, WhereBuilder, QStringLiteral("EXAMROOMNAME"),
                                          rowRoomName->Text());
    // Set in both cases: with ShowAll this method adds no condition of its own to the list.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmExamRoomManager::ClearParams() {
    rowRoomName->SetText(QString());
    // The row is focused inside the inspector first, then the inspector within the form, so typing
    // lands in the name.
    insSearch->SetFocusedRow(rowRoomName);
    SetActiveControl(insSearch);
}

void ManageExamRooms(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmExamRoomManager>(ParentForm);
}

void ManageExamRoomsFor(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmExamRoomManager>(&Application())->Manage(ParentForm);
}

TExamRoomManagerWrapper::TExamRoomManagerWrapper()
    : TScheduleManagerWrapper(&ManageExamRooms) {}
