/*
 * Lets the user find, add and edit superbill definitions. The manager form takes its list
 * behaviour from the record-kind base and supplies only the search request, while the pop-up menu
 * offers select, add and edit for a key field on another form. Two registrars at the end tie the
 * form to a data ID and put an entry in the reference navigator; the pop-up's select goes through
 * that same ID.
 */
#include "uSuperbillManager.h"

#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uSuperbillDataIncludeShared.h"
#include "uSuperbillEditor.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmSuperbillManager, TfrmKelvaRecordKindManager)

namespace {
QString SbManText(const char *Source) {
    return QCoreApplication::translate("uSuperbillManager", Source);
}
} // namespace

TfrmSuperbillManager::TfrmSuperbillManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, SuperbillRecordKind()) {}

TfrmSuperbillManager::~TfrmSuperbillManager() = default;

void TfrmSuperbillManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // A new request for each search, so a name set by an earlier one cannot carry over. FSearch
    // owns it because UseSearchCall gets only a raw pointer; it lives until the next BuildWhere or
    // the end of the form.
    FSearch = std::make_unique<TSuperbillManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Only the first criterion is read. With ShowAll, or with no criteria, the name stays unset.
    if (!ShowAll && !Criteria.empty())
        FSearch->SetSuperbillName(Criteria.front()->Text());
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void ManageSuperbillsMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmSuperbillManager>(&Application());
    Form->Manage(ParentForm);
}

TpopSuperbill::TpopSuperbill(QWidget *ParentForm, TDataSet *ParentDataSet,
                             const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {SbManText("&PowerSearch for Superbill"), SbManText("&Add a new superbill"),
                       SbManText("&Edit currently selected superbill"),
                       [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
                           // Names the manager by data ID, not by form class, so this depends on
                           // SuperbillManagerRegistrar below. Receiver is handed on to the manager
                           // for the chosen row.
                           ZOLTManagers()->Select(SuperbillDataIncludeShared::DataID(), Parent,
                                                  false, false, nullptr, Receiver, nullptr);
                       },
                       [](QWidget *Parent) { AddSuperbillMDI(Parent); },
                       [](int ID, QWidget *Parent) { EditSuperbillMDI(ID, Parent); }}) {}

TpopSuperbill::~TpopSuperbill() = default;

namespace {
const TZOLTManagerRegistrar SuperbillManagerRegistrar(SuperbillDataIncludeShared::DataID(),
                                                      SearchExClassOf<TfrmSuperbillManager>());

const TZOLTPlugInRegistrar SuperbillItems([] {
    AddReferenceNavigatorItem({"5346D68679DC4449A5A5DCE8534C972D",
                               ZOLTPlugInGroups::LibrariesCommon, "Superbills", 15,
                               SuperbillDataIncludeShared::DataID(), "SuperbillsLarge"},
                              ReferenceNavigatorOpener([] { ManageSuperbillsMDI(nullptr); }));
});
} // namespace
