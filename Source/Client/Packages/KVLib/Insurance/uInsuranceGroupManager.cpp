/*
 * Searches insurance groups by name and offers them for management or selection. The search row's
 * text becomes a condition in BuildWhere, and the inherited manager does the rest from the group's
 * record kind. The pop-up menu supplies its base class with three callbacks: one opens the manager
 * to pick a group, the others open the group editor to add or edit one. Two objects built at
 * library load register the manager for its data ID and add its entry to the main navigator.
 */
#include "uInsuranceGroupManager.h"

#include "uInsuranceGroupEditor.h"
#include "uInsuranceGroupInclude.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QImage>

KV_DEFINE_CLASS(TfrmInsuranceGroupManager, TfrmKelvaRecordKindManager)

namespace {
QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceGroupManager", Source);
}
} // namespace

TfrmInsuranceGroupManager::TfrmInsuranceGroupManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, InsuranceGroupRecordKind()) {
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowGroupName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowGroupName->SetCaption(Text("Group Name"));
    rowGroupName->SetCharCase(TEditCharCase::ecUpperCase);
    // Equal to the length of INSURANCEGROUPNAME in the record kind and to the 30 passed in
    // BuildWhere, so no search text can be longer than a stored name.
    rowGroupName->SetMaxLength(30);
}

TfrmInsuranceGroupManager::~TfrmInsuranceGroupManager() = default;

// With ShowAll the typed name is left out, but the expression is still set from the list, so the
// where clause is assigned on both paths.
void TfrmInsuranceGroupManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll)
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("INSURANCEGROUPNAME"), 30,
                             rowGroupName->Text(), true, true);
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmInsuranceGroupManager::ClearParams() {
    rowGroupName->SetText(QString());
    insSearch->SetFocusedRow(rowGroupName);
}

void ManageInsuranceGroupsMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmInsuranceGroupManager>(&Application());
    Form->Manage(ParentForm);
}

// -- the pop-up menu

TpopInsuranceGroup::TpopInsuranceGroup(QWidget *ParentForm, TDataSet *ParentDataSet,
                                       const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {Text("&PowerSearch for Insurance Group"), Text("&Add a new insurance group"),
                       Text("&Edit currently selected insurance group"),
                       [](QWidget *Form, IZOLTSearchSelectResult *Receiver) {
                           // The false asks for a single group, since the field behind the menu
                           // holds one ID. The choice goes to the receiver the base class passes
                           // in.
                           ZOLTManagers()->Select(InsuranceGroupInclude::DataID(), Form, true,
                                                  false, nullptr, Receiver, nullptr);
                       },
                       [](QWidget *Form) { AddInsuranceGroupMDI(Form); },
                       [](int ID, QWidget *Form) { EditInsuranceGroupMDI(ID, Form); }}) {}

namespace {

// Makes Select find this manager when asked for the group data ID, as the pop-up menu above does.
const TZOLTManagerRegistrar
    InsuranceGroupManagerRegistrar(InsuranceGroupInclude::DataID(),
                                   SearchExClassOf<TfrmInsuranceGroupManager>());

const TZOLTPlugInRegistrar InsuranceGroupItems([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator);
    Item->Index = QStringLiteral("3F64A29A02D9441BB8C478212EA3EC60");
    Item->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::LibrariesCommon);
    Item->Title = QStringLiteral("Insurance Groups");
    Item->OrderID = 7;
    Item->Permission = InsuranceGroupInclude::DataID();
    // Without the image the item is still added, just with no bitmap.
    if (const QImage Image = ZOLTResImage(QStringLiteral("InsuranceGroupsLarge")); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    // Item is handed over here and must not be used afterwards. The lambda creates a wrapper
    // around the manager's class when it is called, so no manager window is made during loading.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmInsuranceGroupManager>(), false, false));
    });
});

} // namespace
