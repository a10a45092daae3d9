/*
 * Lists facilities in a searchable manager window and offers that window to the rest of the
 * program. BuildWhere turns the search rows into a search structure for the server call, while the
 * fax methods present the current row, or several chosen ones, as recipients. Free functions open
 * the window for managing or multiple selection, and a pop-up menu links a key field to searching,
 * adding and editing. Registrars at the end publish the manager under the facility data ID and add
 * its navigator and fax list items.
 */
#include "uFacilityManager.h"

#include "uFacilityDataIncludeShared.h"
#include "uFacilityEditor.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

KV_DEFINE_CLASS(TfrmFacilityManager, TfrmKelvaNameStatusManager)

TfrmFacilityManager::TfrmFacilityManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, FacilityRecordKind()) {
    SetHelpContext(1236);
    // The base constructor has already made the row; only its caption is specific to facilities.
    rowName->SetCaption(QStringLiteral("Facility Name"));
}

// Defined here because the header only forward-declares TFacilityManagerSearch, which unique_ptr
// must see complete to delete.
TfrmFacilityManager::~TfrmFacilityManager() = default;

// Each search gets a fresh structure, so no criterion is left over from the one before. With
// ShowAll, the name and status rows are ignored and only the flag is set.
void TfrmFacilityManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                     TDAWhereBuilder &WhereBuilder) {
    FSearch = std::make_unique<TFacilityManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetFacilityName(rowName->Text());
        // The row's index is cast straight to the enum, so the order of the status choices must
        // match the order of the enum's values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // The call gets a plain pointer, so the structure lives in FSearch and not in a local that
    // would end with this method.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

bool TfrmFacilityManager::CurrentFaxRecipient(QString &Name, QString &FaxNumber) const {
    // Cleared first, so a false result never leaves a former recipient's name or number with the
    // caller.
    Name.clear();
    FaxNumber.clear();
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    if (!Data || !Data->Active() || Data->IsEmpty())
        return false;
    Name = Data->FieldByName(QStringLiteral("FACILITYNAME"))->AsString();
    const QString Fax = Data->FieldByName(QStringLiteral("FAXNUMBER"))->AsString();
    // A number of blanks alone counts as none: FaxNumber stays empty, yet the result is still true
    // because there is a row.
    if (!Fax.trimmed().isEmpty())
        FaxNumber = ZOLTPhoneNumberText(Fax);
    return true;
}

void TfrmFacilityManager::GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) {
    SelectFaxRecipientsOf(this, ParentForm, true, std::move(Callback));
}

void ManageFacilitiesMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmFacilityManager>(&Application());
    Form->Manage(ParentForm);
}

// Differs from the pop-up menu's search in the fourth argument, true here to allow several rows.
void MultiSelectFacility(QWidget *ParentForm, IZOLTSearchSelectResult *Result) {
    ZOLTManagers()->Select(FacilityDataIncludeShared::DataID(), ParentForm, false, true, nullptr,
                           Result, nullptr);
}

// Hands the base three menu texts and then three actions in the same order: search, add, edit. The
// search passes on the receiver it is given, so the base decides what happens to the chosen key.
TpopFacility::TpopFacility(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {QStringLiteral("&Search for facility"),
                       QStringLiteral("&Add a new facility"),
                       QStringLiteral("&Edit currently selected facility"),
                       [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
                           ZOLTManagers()->Select(FacilityDataIncludeShared::DataID(), Parent,
                                                  false, false, nullptr, Receiver, nullptr);
                       },
                       [](QWidget *Parent) { AddFacilityMDI(Parent); },
                       [](int ID, QWidget *Parent) { EditFacilityMDI(ID, Parent); }}) {}

TpopFacility::~TpopFacility() = default;

namespace {
const TZOLTManagerRegistrar FacilityManagerRegistrar(FacilityDataIncludeShared::DataID(),
                                                     SearchExClassOf<TfrmFacilityManager>());

// The lambda holds the registrations, leaving their timing to the registrar.
const TZOLTPlugInRegistrar FacilityItems([] {
    AddReferenceNavigatorItem({"F44844D9E9B54416B128D0058D32E2CD",
                               ZOLTPlugInGroups::LibrariesCommon, "Facilities", 9,
                               FacilityDataIncludeShared::DataID(), "FacilitiesLarge"},
                              ReferenceNavigatorOpener([] { ManageFacilitiesMDI(nullptr); }));
    // The factory makes a new manager on each call and returns it through the item interface,
    // which is why the form implements IZOLTPlugInItemIntf.
    AddFaxRecipientListItem(
        "57FE99D265CF4F95B119EF9CC17B0D1E", "Facilities", []() -> IZOLTPlugInItemIntf * {
            return TfrmZOLTForm::CreateSimModal<TfrmFacilityManager>(&Application(), nullptr);
        });
});
} // namespace
