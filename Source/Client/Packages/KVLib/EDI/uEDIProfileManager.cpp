/*
 * Provides the search window for EDI profiles and enters it, its record kind and a navigator item
 * in the application's registries. The profile types come from the registered plug-ins and feed
 * both the Type filter and the Add menu. BuildWhere turns the search rows into conditions, while
 * adding goes through a plug-in instance of the chosen type, and editing and deleting start from
 * the key of the selected row. The registrar objects at the end do their work during static
 * initialization, before any window exists.
 */
#include "uEDIProfileManager.h"

#include "uEDIProfileTypes.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

KV_DEFINE_CLASS(TfrmEDIProfileManager, TfrmKelvaNameStatusManager)

namespace {

QString MgrTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileManager", Source);
}

const QString MgrDataID = QStringLiteral("EDIPROFILES");

// Returns an empty string when the data is closed, has no rows or lacks the field, so callers need
// no checks of their own.
QString MgrCurrentField(const TDataSet *Data, const char *Name) {
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    TField *Field = Data->FindField(QLatin1String(Name));
    return Field ? Field->AsString() : QString();
}

// The service made for one call, on the session's connection.
class TEDIProfileMgrSvcClient final : public TZOLTROSvcClientDataModule {
public:
    // It has no owner, so whoever creates it ends its life; Delete keeps it as a local.
    TEDIProfileMgrSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("EDIProfileSvc")) {}
    TInterfacePtr<IEDIProfileSvc> Service() const { return Svc<IEDIProfileSvc>(); }
};

// Claim profiles are kept by the billing module; the permission and data ID are shared.
const TKelvaRecordKind &MgrClaimProfileKind() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Claim Profiles");
        K.DisplayName = QStringLiteral("Claim Profile");
        return K;
    }();
    return Kind;
}

} // namespace

const TKelvaRecordKind &EDIProfileRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = MgrDataID;
        K.DisplayName = QStringLiteral("EDI Profile");
        K.ServiceName = QStringLiteral("EDIProfileSvc");
        K.KeyField = QStringLiteral("EDIPROFILEID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.ManagerCaption = QStringLiteral("EDI Profile Manager");
        K.ManagerTable = QStringLiteral("EDIProfileManager");
        // The lengths must agree with those BuildWhere passes for the same columns: 32 for the
        // type ID, 30 for the name and 1 for the flag.
        K.ManagerFields = {
            {QStringLiteral("EDIPROFILEID"), F::ftString, 32},
            {QStringLiteral("EDIPROFILETYPEID"), F::ftString, 32},
            {QStringLiteral("EDIPROFILENAME"), F::ftString, 30, QStringLiteral("EDI Profile Name")},
            {QStringLiteral("EDIPROFILEINACTIVE"), F::ftString, 1, QStringLiteral("Inactive"),
             false, true}};
        // The column's sense is inverted: "T" marks an inactive profile and "F" an active one.
        K.ActiveField = QStringLiteral("EDIPROFILEINACTIVE");
        return K;
    }();
    return Kind;
}

// Returns pairs of type ID and title in the order of the items' OrderID. Without globals or a
// plug-in manager the list is empty, which leaves the window with "Any" as its only type and an
// empty Add menu.
std::vector<std::pair<QString, QString>> EDIProfileTypeList() {
    std::vector<std::pair<QString, QString>> Types;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PlugInManager)
        return Types;
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Globals->PlugInManager->LoadItems(QLatin1String(TEDIProfileConstsClient::PlugInTypeID), Groups,
                                      Items);
    TZOLTPlugInItemList Sorted(false);
    Sorted.Assign(Items);
    Sorted.SortByOrderID();
    for (int i = 0; i < Sorted.Count(); ++i)
        Types.emplace_back(Sorted.Items(i)->Index, Sorted.Items(i)->Title);
    return Types;
}

TfrmEDIProfileManager::TfrmEDIProfileManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, EDIProfileRecordKind()) {
    SetHelpContext(1409);
    rowName->SetCaption(MgrTr("Profile Name"));
    rowName->SetMaxLength(30);
    rowType = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowType->SetCaption(MgrTr("Type"));
    rowType->SetDropDownListStyle(true);
    // Read once per window, so a type registered later shows up only in a window opened after
    // that.
    FTypes = EDIProfileTypeList();
    // "Any" takes position 0, so the title of FTypes[i] stands at i + 1. BuildWhere relies on this
    // shift, and the two lists must keep the same order.
    QStringList Titles{MgrTr("Any")};
    for (const auto &Type : FTypes)
        Titles << Type.second;
    rowType->SetItems(Titles);
    rowType->SetText(Titles.first());
    if (auto *Column = grdSearch->ColumnByFieldName(QStringLiteral("EDIPROFILENAME")))
        Column->SetSortOrder(TDBGridSortOrder::gsoAscending);

    // The plain add gives way to a choice of the type.
    itmAdd->setVisible(false);
    // The hidden itmAdd stays in the toolbar, because it marks the place where this button is
    // inserted.
    btnAddType = new QToolButton(barManage);
    btnAddType->setObjectName(QStringLiteral("btnAddType"));
    btnAddType->setText(MgrTr("&Add"));
    btnAddType->setPopupMode(QToolButton::InstantPopup);
    mnuAddType = new QMenu(btnAddType);
    for (const auto &[ID, Title] : FTypes) {
        QAction *Entry = mnuAddType->addAction(Title);
        // The lambda outlives the loop and needs its own copy of the ID; a structured binding
        // cannot be captured portably before C++20.
        const QString TypeID = ID;
        connect(Entry, &QAction::triggered, this,
                [this, TypeID] { Guarded([&] { AddProfileOfType(TypeID); }); });
    }
    btnAddType->setMenu(mnuAddType);
    barManage->insertWidget(itmAdd, btnAddType);
}

TfrmEDIProfileManager::~TfrmEDIProfileManager() = default;

void TfrmEDIProfileManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    TfrmKelvaNameStatusManager::HandMessage(Sender, Msg, Param1, Param2);
    // The base handles the message first. The search is then repeated only if results are already
    // open, so a window that has not searched yet does not start doing so.
    if ((Msg == 216 || Msg == 217) && dtSearch->Active())
        RefreshResults();
}

void TfrmEDIProfileManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                       TDAWhereBuilder &WhereBuilder) {
    // Showing all adds no condition here and sets the status and type rows back to their first
    // entries, so these rows do not display a filter that was not applied. The name row is left as
    // it is.
    if (ShowAll) {
        rowActiveStatus->SetText(rowActiveStatus->Items().value(0));
        rowType->SetText(rowType->Items().value(0));
    } else {
        // Bound values: what the user typed is matched literally.
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("EDIPROFILENAME"), 30, rowName->Text(),
                             true, true);
        // Status 1 asks for "F", status 2 for "T"; any other index adds no condition, so both
        // kinds are found.
        const int Status = ActiveStatusIndex(rowActiveStatus);
        if (Status == 1 || Status == 2)
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("EDIPROFILEINACTIVE"), 1,
                                 Status == 2 ? QStringLiteral("T") : QStringLiteral("F"), false,
                                 false);
        // Undoes the shift made by "Any". With three types, the entry at position 2 gives 1 and so
        // FTypes[1]; "Any" gives -1 and a text not in the list gives -2, and neither adds a
        // condition.
        const int Type = int(rowType->Items().indexOf(rowType->Text())) - 1;
        if (Type >= 0 && Type < int(FTypes.size()))
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("EDIPROFILETYPEID"), 32,
                                 FTypes[size_t(Type)].first, false, false);
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmEDIProfileManager::ClearParams() {
    TfrmKelvaNameStatusManager::ClearParams();
    // The type row is added by this class, so it is reset here after the base has done its own
    // rows.
    rowType->SetText(rowType->Items().value(0));
    insSearch->SetFocusedRow(rowName);
}

// Asks the plug-in manager for an instance of the type and lets it open its editor. When adding is
// disabled, or no instance with IEDIProfileType is available, it returns without a message and the
// window stays as it was.
void TfrmEDIProfileManager::AddProfileOfType(const QString &TypeID) {
    if (AddEditDeleteDisable)
        return;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PlugInManager)
        return;
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = Globals->PlugInManager->CreateInstance(
        QLatin1String(TEDIProfileConstsClient::PlugInTypeID), TypeID);
    TInterfacePtr<IEDIProfileType> Type;
    if (!Instance || !Supports(Instance, Type))
        return;
    Type->Add(this);
    // Reached only after the plug-in's Add was called, so a type that cannot be created does not
    // finish the search window.
    FinishByShowStyle(true);
}

void TfrmEDIProfileManager::Edit() {
    const QString ID = PKValue();
    if (ID.isEmpty())
        return;
    // The type ID is read from the same current row as the key; it is empty if the results lack
    // that column.
    EditEDIProfileMDI(ID, MgrCurrentField(dtSearch, "EDIPROFILETYPEID"), this);
}

void TfrmEDIProfileManager::Delete() {
    const QString ID = PKValue();
    if (ID.isEmpty())
        return;
    // Made only once a key is known, and it must live until DeleteEDIProfile returns, since the
    // service passed there comes from it.
    TEDIProfileMgrSvcClient Client;
    DeleteEDIProfile(*Client.Service(), ID, this, true);
}

void ManageEDIProfilesMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmEDIProfileManager>(ParentForm);
}

void MultiSelectEDIProfile(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    // Finds the window by its data ID, so it depends on EDIProfileManagerRegistrar below having
    // registered the manager under the same MgrDataID.
    ZOLTManagers()->Select(MgrDataID, ParentForm, true, true, nullptr, ResultIntf, nullptr);
}

QString SelectedEDIProfileName(QWidget *SearchForm) {
    // A null form or a window that is not a search form gives a null pointer here, and the result
    // is an empty name.
    auto *Manager = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm);
    TDataSet *Data = Manager && Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    TField *Field = Data->FindField(QStringLiteral("EDIPROFILENAME"));
    return Field ? Field->AsString() : QString();
}

namespace {

// Objects in one source file are initialized in the order they are written, so MgrDataID at the
// top is ready when these registrars use it. Keep them below it.
const TKelvaRecordKindRegistrar EDIProfileKindRegistrar(EDIProfileRecordKind());
const TKelvaRecordKindRegistrar ClaimProfileKindRegistrar(MgrClaimProfileKind());
const TZOLTManagerRegistrar EDIProfileManagerRegistrar(MgrDataID,
                                                       SearchExClassOf<TfrmEDIProfileManager>());

const TZOLTPlugInRegistrar EDIProfileItems([] {
    AddReferenceNavigatorItem({"B6ED3C7C44FC4CD780FFA43C6570B20D",
                               "548D85B1306F46A2A317CA9034E72A85", "EDI Profiles", 1, MgrDataID,
                               "EDIProfilesLarge"},
                              ReferenceNavigatorOpener([] { ManageEDIProfilesMDI(nullptr); }));
});

} // namespace
