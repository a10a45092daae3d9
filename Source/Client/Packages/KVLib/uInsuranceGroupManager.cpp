/*
 * Provides the search window for insurance groups and a pop-up menu through which another form
 * picks, adds or edits the group held in one of its dataset fields. The window contributes a
 * single criterion, the group name, to the search its base class runs. The menu's search hands the
 * chosen ID to a small receiver object, which passes it to SetGroup to be written into the field.
 * The registrars at the end are static objects that tie the manager to its data ID and describe
 * its navigator item.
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
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>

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
    // The same 30 is passed as the length in BuildWhere, so the two have to change together.
    rowGroupName->SetMaxLength(30);
}

TfrmInsuranceGroupManager::~TfrmInsuranceGroupManager() = default;

void TfrmInsuranceGroupManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // ShowAll leaves out the name criterion, but the expression is still set below from whatever
    // ExpList already holds.
    if (!ShowAll)
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("INSURANCEGROUPNAME"), 30,
                             rowGroupName->Text(), true, true);
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmInsuranceGroupManager::ClearParams() {
    rowGroupName->SetText(QString());
    // The focus goes back to the name row so that a new search can be typed at once.
    insSearch->SetFocusedRow(rowGroupName);
}

void ManageInsuranceGroupsMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmInsuranceGroupManager>(&Application());
    Form->Manage(ParentForm);
}

// -- the pop-up menu

class TpopInsuranceGroup::TReceiver : public TZOLTInterfacedObject, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TpopInsuranceGroup *Menu)
        : FMenu(Menu) {}
    // Each call writes its ID straight away and Done is not looked at, so if several rows came the
    // last one would stay.
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        if (FMenu)
            FMenu->SetGroup(ID.AsInteger());
    }

private:
    // The receiver is an object of its own and may still be held when the menu is gone. QPointer
    // turns null once the menu is destroyed, and a late result is then dropped.
    QPointer<TpopInsuranceGroup> FMenu;
};

TpopInsuranceGroup::TpopInsuranceGroup(QWidget *ParentForm, TDataSet *ParentDataSet,
                                       const QString &ParentField)
    : QObject(ParentForm)
    , FParentForm(ParentForm)
    , FParentDataSet(ParentDataSet)
    , FParentField(ParentField)
    , FMenu(std::make_unique<QMenu>())
    , FReceiver(NewInterfaced<TReceiver>(this)) {
    // FMenu has no parent widget and is owned by the unique_ptr, while this object is a child of
    // ParentForm and goes with it.
    itmPowerSearch = FMenu->addAction(Text("&PowerSearch for Insurance Group"));
    FMenu->setDefaultAction(itmPowerSearch);
    itmAdd = FMenu->addAction(Text("&Add a new insurance group"));
    itmEdit = FMenu->addAction(Text("&Edit currently selected insurance group"));
    // The dataset may have moved to another record since the last time, so Edit is judged again
    // whenever the menu opens.
    connect(FMenu.get(), &QMenu::aboutToShow, this, [this] { Guarded([&] { UpdateItems(); }); });
    connect(itmPowerSearch, &QAction::triggered, this, [this] {
        Guarded([&] {
            ZOLTManagers()->Select(InsuranceGroupInclude::DataID(), FParentForm, true, false,
                                   nullptr, FReceiver.get(), nullptr);
        });
    });
    connect(itmAdd, &QAction::triggered, this,
            [this] { Guarded([&] { AddInsuranceGroupMDI(FParentForm); }); });
    connect(itmEdit, &QAction::triggered, this, [this] {
        Guarded([&] {
            // The field is read at the moment of the click, so the editor opens the group of the
            // current record; a null field opens nothing.
            TField *Field = FParentDataSet->FieldByName(FParentField);
            if (!Field->IsNull())
                EditInsuranceGroupMDI(Field->AsInteger(), FParentForm);
        });
    });
    UpdateItems();
}

TpopInsuranceGroup::~TpopInsuranceGroup() = default;

void TpopInsuranceGroup::UpdateItems() {
    // A missing dataset or field just disables Edit. Field is null when there is no dataset, so
    // the test below stops before it uses the dataset pointer.
    TField *Field = FParentDataSet ? FParentDataSet->FindField(FParentField) : nullptr;
    itmEdit->setEnabled(Field && FParentDataSet->Active() && !Field->IsNull());
}

void TpopInsuranceGroup::SetGroup(int InsuranceGroupID) {
    // A record already being edited or inserted keeps its state, and its other pending values with
    // it. The new group is not posted here; that is left to whoever owns the dataset.
    if (FParentDataSet->State() != TDataSetState::dsEdit &&
        FParentDataSet->State() != TDataSetState::dsInsert)
        FParentDataSet->Edit();
    FParentDataSet->FieldByName(FParentField)->SetAsInteger(InsuranceGroupID);
    UpdateItems();
}

namespace {

// The menu's PowerSearch item asks for a manager by this same data ID.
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
    // The picture is optional: without one the item is still added, with Bitmap left unset.
    if (const QImage Image = ZOLTResImage(QStringLiteral("InsuranceGroupsLarge")); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    // The item is complete before it is moved away, and Item must not be used afterwards. The
    // second argument is a factory that makes a new wrapper on each call.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmInsuranceGroupManager>(), false, false));
    });
});

} // namespace
