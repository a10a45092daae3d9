/*
 * Lists the stored zip codes in a manager window and turns the search rows the user fills in into
 * a where clause. The column layout comes from ZipcodeRecordKind(), so the constructor and
 * BuildWhere work from that shared description and name only the city column themselves. Two
 * file-level registrars make the window known, one as a search manager and one as a navigator item
 * that ends in ManageZipcodesMDI.
 */
#include "uZipcodeManager.h"

#include "UI/DBCtrls.h"

#include "uZipcodeEditor.h"

#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"

KV_DEFINE_CLASS(TfrmZipcodeManager, TfrmKelvaRecordKindManager)

TfrmZipcodeManager::TfrmZipcodeManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ZipcodeRecordKind()) {
    for (TInspectorTextRow *Row : Criteria)
        Row->SetCharCase(TEditCharCase::ecUpperCase);
}

TfrmZipcodeManager::~TfrmZipcodeManager() = default;

void TfrmZipcodeManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll) {
        // Criteria[I] is taken to be the input row of Fields[I], so both lists must keep the same
        // order; the loop stops at the end of the shorter one.
        const std::vector<TKelvaRecordKindField> &Fields = Kind().ManagerFields;
        for (size_t I = 0; I < Fields.size() && I < Criteria.size(); ++I)
            ExpList.AddStringExp(WhereBuilder, Fields[I].FieldName, Fields[I].Size,
                                 Criteria[I]->Text(), true, Fields[I].FieldName == "CITY");
    }
    // Set with ShowAll too, from a list to which nothing was added here.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void ManageZipcodesMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmZipcodeManager>(&Application());
    Form->Manage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar ZipcodeManagerRegistrar(QStringLiteral("Zipcodes"),
                                                    SearchExClassOf<TfrmZipcodeManager>());

// TZipcodeManagerWrapper: the navigator item opens the manager without a parent form.
const TZOLTPlugInRegistrar ZipcodeItems([] {
    AddReferenceNavigatorItem({"551A681D8C4B4A8EA83253DBFF84FD0B",
                               ZOLTPlugInGroups::LibrariesCommon, "Zipcodes", 13,
                               QStringLiteral("Zipcodes"), "ZipcodesLarge"},
                              ReferenceNavigatorOpener([] { ManageZipcodesMDI(nullptr); }));
});
} // namespace
