/*
 * Keeps a workstation's server connections in an in-memory table that the grid, the buttons and
 * the editor share, and writes them back to the stored list only in DoSave. LoadConnections copies
 * the stored entries into rows; adding, editing and deleting change those rows and end in
 * RenumberOrder, while moving a row swaps two numbers. The rule that holds it together is that
 * OrderID runs 0, 1, 2 without gaps or repeats, since rows are found by it and UpdateButtons reads
 * it as the row's place. RenumberOrder, SwapOrder and DoSave move the shared current row on the
 * way and put it back afterwards.
 */
#include "uConnectionsAdmin.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTClientPersistedConfigMW.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uConnectionsAdmin", Text);
}

constexpr char ConnectionsAdminItemID[] = "3353DBFE03454F5E913437F1941F1B4F";

// The grid and the other controls wait while the rows are walked or renumbered; they follow the
// current row once it is back.
struct TControlsOff {
    // Works as a scope guard: the destructor also runs when an exception leaves the block, so the
    // controls can't stay disabled. Uses nest, as when RenumberOrder holds one and calls
    // ShownOrder, which makes its own.
    explicit TControlsOff(TDataSet *AData)
        : Data(AData) {
        Data->DisableControls();
    }
    ~TControlsOff() { Data->EnableControls(); }
    TDataSet *Data;
};

// Stored in milliseconds, shown in whole seconds; a half second goes to the even one.
int MSToSeconds(int MS) {
    // With the default rounding mode 2500 gives 2 and 3500 gives 4. DoSave multiplies the shown
    // seconds by 1000 again, so what it stores is whole seconds.
    return int(std::nearbyint(double(MS) / 1000.0));
}

const TZOLTPlugInRegistrar ConnectionsAdminItem([] {
    auto Item = std::make_unique<TZOLTConfigurePlugInItem>();
    Item->ItemTypeID = QLatin1String(AdministrationItemTypeID);
    Item->Index = QLatin1String(ConnectionsAdminItemID);
    Item->Title = Tr("Server Connections");
    Item->OrderID = -1;
    Item->PreloginVisible = true;
    // The factory makes the panel without a list of its own, so Connections() falls back on the
    // one in the global configuration.
    MainPlugIn()->AddPlugInItem(std::move(Item),
                                MainPanelFactory([] { return new TfrmConnectionsAdmin(nullptr); }));
});

} // namespace

// ---------------------------------------------------------------------------------------------

TZOLTConnectionListUse::TZOLTConnectionListUse() = default;
TZOLTConnectionListUse::~TZOLTConnectionListUse() = default;
// Both storage methods do nothing, so a scratch list can be filled and dropped without touching
// what is stored.
void TZOLTConnectionListUse::WriteToStorage() {}
void TZOLTConnectionListUse::ReadFromStorage() {}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmZOLTConnectionsAdmin, TfrmZOLTConfigurePanel)

TfrmZOLTConnectionsAdmin::TfrmZOLTConnectionsAdmin(TComponent *AOwner,
                                                   TZOLTConnectionList *AConnections)
    : TfrmZOLTConfigurePanel(AOwner)
    , FConnections(AConnections) {
    SetCaption(Tr("Server Connections"));
    cdsConnections = new TMemDataSet(this);
    cdsConnections->SetName(QStringLiteral("cdsConnections"));
    TFieldDefs &Defs = cdsConnections->FieldDefs();
    // These field names are looked up again as text in LoadConnections, DoSave and the order
    // methods, so a rename has to be made in all of them.
    Defs.Add(QStringLiteral("UniqueID"), TFieldType::ftString, 32);
    Defs.Add(QStringLiteral("ConnectionName"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("ConnectionType"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("BandwidthType"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("ServerAddr"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("Port"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("OrderID"), TFieldType::ftInteger);
    // Held in seconds here, unlike the milliseconds of TZOLTConnection.
    Defs.Add(QStringLiteral("PollInterval"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("DiscoveryPort"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("AutoDiscovery"), TFieldType::ftBoolean);
    Defs.Add(QStringLiteral("EncryptionEnabled"), TFieldType::ftBoolean);
    Defs.Add(QStringLiteral("EncryptionPassphrase"), TFieldType::ftString, 20);
    cdsConnections->CreateDataSet();
    dsrConnections = new TDataSource(this);
    dsrConnections->SetDataSet(cdsConnections);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    popMain = new QMenu(this);
    // Toolbar and context menu share one QAction per command, so enabling or disabling it in
    // UpdateButtons acts on both. The call order below is the order of the buttons.
    auto NewItem = [this](const char *Name, const QString &Text) {
        auto *Action = new QAction(Text, this);
        Action->setObjectName(QLatin1String(Name));
        tbrMain->addAction(Action);
        popMain->addAction(Action);
        return Action;
    };
    itmAdd = NewItem("itmAdd", Tr("Add"));
    itmEdit = NewItem("itmEdit", Tr("Edit"));
    itmDelete = NewItem("itmDelete", Tr("Delete"));
    itmMoveUp = NewItem("itmMoveUp", Tr("Move Up"));
    itmMoveDown = NewItem("itmMoveDown", Tr("Move Down"));
    Layout->addWidget(tbrMain);

    grdConnections = new TdxDBGrid(this);
    grdConnections->setObjectName(QStringLiteral("grdConnections"));
    grdConnections->setParent(Client);
    grdConnections->SetDataSource(dsrConnections);
    grdConnections->SetKeyFieldName(QStringLiteral("UniqueID"));
    grdConnections->CreateColumn(QStringLiteral("ConnectionName"))
        ->SetCaption(Tr("Connection Name"));
    TDBGridColumn *OrderColumn = grdConnections->CreateColumn(QStringLiteral("OrderID"));
    OrderColumn->SetCaption(Tr("Order ID"));
    OrderColumn->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdConnections->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdConnections, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &At) { popMain->popup(grdConnections->mapToGlobal(At)); });
    Layout->addWidget(grdConnections, 1);
    lblEmpty = new QLabel(Tr("There are no connections defined."), Client);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblEmpty, 1);

    // The click handlers can throw, for example through LocateOrder, and Qt does not support an
    // exception leaving a slot, so each click runs inside Guarded.
    auto Wire = [this](QAction *Action, void (TfrmZOLTConnectionsAdmin::*Click)()) {
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Click] { Guarded([&] { (this->*Click)(); }); });
    };
    Wire(itmAdd, &TfrmZOLTConnectionsAdmin::itmAddClick);
    Wire(itmEdit, &TfrmZOLTConnectionsAdmin::itmEditClick);
    Wire(itmDelete, &TfrmZOLTConnectionsAdmin::itmDeleteClick);
    Wire(itmMoveUp, &TfrmZOLTConnectionsAdmin::itmMoveUpClick);
    Wire(itmMoveDown, &TfrmZOLTConnectionsAdmin::itmMoveDownClick);
    // A double click does not pass through the action, so its enabled state is tested by hand.
    grdConnections->OnDblClick = [this](TObject *) {
        if (itmEdit->isEnabled())
            itmEditClick();
    };
    grdConnections->OnChangeNode = [this](TObject *, int, int) { UpdateButtons(); };
    cdsConnections->AfterScroll = [this](TDataSet *) { UpdateButtons(); };

    // Comes last because loading ends in UpdateButtons, which uses the grid, the empty label and
    // the actions made above.
    LoadConnections();
}

TfrmZOLTConnectionsAdmin::~TfrmZOLTConnectionsAdmin() = default;

// A list passed to the constructor wins; otherwise the global configuration's list is used if that
// configuration is a TZOLTClientPersistedConfigMW. The result can be null: LoadConnections then
// shows no rows and DoSave raises. The panel does not delete the list.
TZOLTConnectionList *TfrmZOLTConnectionsAdmin::Connections() const {
    if (FConnections)
        return FConnections;
    if (ZOLTGlobals())
        if (auto *Config =
                dynamic_cast<TZOLTClientPersistedConfigMW *>(ZOLTGlobals()->PersistedConfig()))
            return Config->Connections();
    return nullptr;
}

void TfrmZOLTConnectionsAdmin::LoadConnections() {
    cdsConnections->DisableControls();
    grdConnections->BeginUpdate();
    struct TRestore {
        TfrmZOLTConnectionsAdmin *Self;
        ~TRestore() {
            Self->grdConnections->EndUpdate();
            Self->cdsConnections->EnableControls();
        }
    } Restore{this};
    cdsConnections->EmptyDataSet();
    bool Any = false;
    int LastOrder = 0;
    // The order is passed apart from the entry, as an entry with a negative OrderID is given a new
    // one. Any and LastOrder record the last number handed out for that purpose.
    auto Append = [&](const TZOLTConnection &C, int OrderID) {
        cdsConnections->Append();
        auto Field = [this](const char *Name) {
            return cdsConnections->FieldByName(QLatin1String(Name));
        };
        // Each row needs an ID of its own: it is the grid's key, and RenumberOrder and SwapOrder
        // find rows again by it after numbers have changed.
        Field("UniqueID")
            ->SetAsString(C.UniqueID.isEmpty() ? ZOLTLib::CreateGUIDAsString(true) : C.UniqueID);
        Field("ConnectionName")->SetAsString(C.ConnectionName);
        Field("ConnectionType")->SetAsInteger(C.GetConnectionTypeInt());
        Field("BandwidthType")->SetAsInteger(C.GetBandwidthTypeInt());
        Field("ServerAddr")->SetAsString(C.ServerAddr);
        Field("Port")->SetAsInteger(C.Port);
        Field("OrderID")->SetAsInteger(OrderID);
        Field("PollInterval")->SetAsInteger(MSToSeconds(C.PollIntervalInMS));
        Field("DiscoveryPort")->SetAsInteger(C.DiscoveryPort);
        Field("AutoDiscovery")->SetAsBoolean(C.AutoDiscovery);
        Field("EncryptionEnabled")->SetAsBoolean(C.EncryptionEnabled);
        Field("EncryptionPassphrase")->SetAsString(C.EncryptionPassphrase);
        cdsConnections->Post();
        Any = true;
        LastOrder = OrderID;
    };
    if (TZOLTConnectionList *Stored = Connections()) {
        // Entries with a negative OrderID have no place yet and wait here as copies until the
        // numbered ones are in. Stored orders 0, -1, 2 give rows 0 and 2, then 3 for the one held
        // back, and RenumberOrder turns these into 0, 1, 2.
        TZOLTConnectionListUse Later;
        for (int I = 0; I < Stored->Count(); ++I) {
            const TZOLTConnection &C = *Stored->Items(I);
            if (C.OrderID >= 0) {
                Append(C, C.OrderID);
            } else {
                auto Copy = std::make_unique<TZOLTConnection>();
                Copy->Assign(C);
                Later.Add(std::move(Copy));
            }
        }
        for (int I = 0; I < Later.Count(); ++I)
            Append(*Later.Items(I), Any ? LastOrder + 1 : 0);
    }
    // Closes gaps in the stored numbers, such as 3 and 5 becoming 0 and 1, so that an order of 0
    // exists for LocateOrder below.
    RenumberOrder();
    // The first row shown.
    if (!cdsConnections->IsEmpty())
        LocateOrder(0);
    UpdateButtons();
}

// Reads the numbers in whatever order the table holds the rows and then sorts them, instead of
// asking the grid. The walk moves the current row, which the bookmark restores; an empty table has
// no row to go back to.
QList<int> TfrmZOLTConnectionsAdmin::ShownOrder() const {
    QList<int> Orders;
    const TControlsOff Off(cdsConnections);
    const TBookmark Here = cdsConnections->GetBookmark();
    for (cdsConnections->First(); !cdsConnections->Eof(); cdsConnections->Next())
        Orders << cdsConnections->FieldByName(QStringLiteral("OrderID"))->AsInteger();
    if (!Orders.isEmpty())
        cdsConnections->GotoBookmark(Here);
    std::stable_sort(Orders.begin(), Orders.end());
    return Orders;
}

// Makes the row with this number current. Raising when there is none keeps the callers from
// editing or saving whichever row happened to be current.
void TfrmZOLTConnectionsAdmin::LocateOrder(int OrderID) {
    if (!cdsConnections->Locate(QStringLiteral("OrderID"), Variant(OrderID)))
        throw Exception(QStringLiteral("invalid call to .Locate"));
}

void TfrmZOLTConnectionsAdmin::RenumberOrder() {
    if (!cdsConnections->IsEmpty()) {
        const TControlsOff Off(cdsConnections);
        const QString Current = cdsConnections->FieldByName(QStringLiteral("UniqueID"))->AsString();
        const QList<int> Orders = ShownOrder();
        // Ascending, each new number is at most the old one: no record is renumbered onto an
        // order that a later row still has to be found by.
        for (int I = 0; I < Orders.size(); ++I) {
            LocateOrder(Orders.at(I));
            if (cdsConnections->FieldByName(QStringLiteral("OrderID"))->AsInteger() == I)
                continue;
            cdsConnections->Edit();
            cdsConnections->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(I);
            cdsConnections->Post();
        }
        cdsConnections->Locate(QStringLiteral("UniqueID"), Variant(Current));
    }
    UpdateButtons();
}

// Offset is -1 for up and 1 for down. With orders 0, 1, 2 and the current row at 1, -1 gives A = 1
// and B = 0: the neighbour takes 1 and the current row takes 0. A move past either end, or on an
// empty table, returns without a change.
void TfrmZOLTConnectionsAdmin::SwapOrder(int Offset) {
    const QList<int> Orders = ShownOrder();
    const int A = cdsConnections->FieldByName(QStringLiteral("OrderID"))->AsInteger();
    const int Position = int(Orders.indexOf(A));
    const int Neighbour = Position + Offset;
    if (Position < 0 || Neighbour < 0 || Neighbour >= Orders.size())
        return;
    const int B = Orders.at(Neighbour);
    const QString Focused = cdsConnections->FieldByName(QStringLiteral("UniqueID"))->AsString();
    {
        const TControlsOff Off(cdsConnections);
        LocateOrder(B);
        cdsConnections->Edit();
        cdsConnections->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(A);
        cdsConnections->Post();
        // Both rows hold A at this point, so the moved row can only be told apart by its UniqueID.
        cdsConnections->Locate(QStringLiteral("UniqueID"), Variant(Focused));
        cdsConnections->Edit();
        cdsConnections->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(B);
        cdsConnections->Post();
        cdsConnections->Locate(QStringLiteral("UniqueID"), Variant(Focused));
    }
    UpdateButtons();
}

void TfrmZOLTConnectionsAdmin::UpdateButtons() {
    // Scrolling while a row is appended or edited: the buttons follow once it is posted.
    if (cdsConnections->State() != TDataSetState::dsBrowse)
        return;
    const bool Empty = cdsConnections->IsEmpty();
    lblEmpty->setVisible(Empty);
    grdConnections->setVisible(!Empty);
    itmEdit->setEnabled(!Empty);
    itmDelete->setEnabled(itmEdit->isEnabled());
    // Every change renumbers the rows 0, 1, 2 ... in the shown order, so the order ID is the
    // row's place; this runs on every scroll and must not walk the rows itself.
    const int Row =
        Empty ? -1 : cdsConnections->FieldByName(QStringLiteral("OrderID"))->AsInteger();
    itmMoveUp->setEnabled(itmDelete->isEnabled() && Row > 0);
    itmMoveDown->setEnabled(itmDelete->isEnabled() && Row >= 0 &&
                            Row < cdsConnections->RecordCount() - 1);
}

TfrmZOLTConnectionEditor *TfrmZOLTConnectionsAdmin::NeedConnectionEditor() {
    return TfrmZOLTForm::CreateAppModal<TfrmZOLTConnectionEditor>(&Application());
}

void TfrmZOLTConnectionsAdmin::itmAddClick() {
    ClearBalloons();
    // The panel is passed twice: as the parent form and as the callback whose ConnectionModified
    // follows a save.
    NeedConnectionEditor()->Add(cdsConnections, this, this);
}

void TfrmZOLTConnectionsAdmin::itmEditClick() {
    if (cdsConnections->IsEmpty())
        return;
    NeedConnectionEditor()->Edit(cdsConnections, this, this);
}

bool TfrmZOLTConnectionsAdmin::ConfirmDelete() {
    bool Sound = true;
    // Sound stays on when nobody is logged in, since the panel also opens before login.
    if (ZOLTGlobals() && ZOLTGlobals()->Login)
        Sound = ZOLTGlobals()->Login->SoundOn();
    return AppMsgBox(Tr("Confirm Delete"), Tr("Confirm Delete"),
                     Tr("Are you sure you wish to delete the selected connection?"), QString(),
                     QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, 0, 0, Sound,
                     ConfigFormHandler) == TZOLTMessageBoxResult::frYes;
}

void TfrmZOLTConnectionsAdmin::itmDeleteClick() {
    if (cdsConnections->IsEmpty() || !ConfirmDelete())
        return;
    // Removes the row from the in-memory table only; the stored list changes at the next DoSave.
    // The gap has to be closed, as UpdateButtons compares the order ID with the row count.
    cdsConnections->Delete();
    RenumberOrder();
}

void TfrmZOLTConnectionsAdmin::itmMoveUpClick() {
    SwapOrder(-1);
}

void TfrmZOLTConnectionsAdmin::itmMoveDownClick() {
    SwapOrder(1);
}

void TfrmZOLTConnectionsAdmin::ConnectionModified() {
    RenumberOrder();
}

void TfrmZOLTConnectionsAdmin::FormShow(TObject *Sender) {
    TfrmZOLTConfigurePanel::FormShow(Sender);
    if (cdsConnections->IsEmpty())
        BalloonAtControl(tbrMain->widgetForAction(itmAdd), Tr("Create a new connection"),
                         Tr("Click the Add button to create a new server connection."),
                         TZOLTFormUserNotificationType::untInformation);
}

void TfrmZOLTConnectionsAdmin::hideEvent(QHideEvent *Event) {
    Guarded([this] { ClearBalloons(); });
    TfrmZOLTConfigurePanel::hideEvent(Event);
}

// -- the settings panel --

void TfrmZOLTConnectionsAdmin::DoSave() {
    TZOLTConnectionList *Stored = Connections();
    if (!Stored)
        throw Exception(Tr("This workstation keeps no server connections."));
    // Built whole first, so that a failure leaves the stored list as it was.
    TZOLTConnectionListUse Result;
    const TControlsOff Off(cdsConnections);
    const QString Current =
        cdsConnections->IsEmpty()
            ? QString()
            : cdsConnections->FieldByName(QStringLiteral("UniqueID"))->AsString();
    // Each number must belong to one row only: two rows sharing one would both be looked up as the
    // same row.
    for (const int Order : ShownOrder()) {
        LocateOrder(Order);
        auto Field = [this](const char *Name) {
            return cdsConnections->FieldByName(QLatin1String(Name));
        };
        TZOLTConnection *C = Result.Add();
        C->ConnectionName = Field("ConnectionName")->AsString();
        C->AutoDiscovery = Field("AutoDiscovery")->AsBoolean();
        C->DiscoveryPort =
            Field("DiscoveryPort")->IsNull() ? 0 : Field("DiscoveryPort")->AsInteger();
        C->SetConnectionTypeInt(Field("ConnectionType")->AsInteger());
        C->SetBandwidthTypeInt(Field("BandwidthType")->AsInteger());
        C->ServerAddr = Field("ServerAddr")->AsString();
        C->Port = Field("Port")->IsNull() ? 0 : Field("Port")->AsInteger();
        // Back from seconds to the stored milliseconds: 5 becomes 5000.
        C->PollIntervalInMS =
            (Field("PollInterval")->IsNull() ? 0 : Field("PollInterval")->AsInteger()) * 1000;
        C->OrderID = Field("OrderID")->AsInteger();
        C->EncryptionEnabled = Field("EncryptionEnabled")->AsBoolean();
        C->EncryptionPassphrase = Field("EncryptionPassphrase")->AsString();
        C->UniqueID = Field("UniqueID")->AsString();
    }
    if (!Current.isEmpty())
        cdsConnections->Locate(QStringLiteral("UniqueID"), Variant(Current));
    // From here on the stored list is changed: first in memory, then in its storage.
    Stored->CopyItemsFrom(Result);
    Stored->WriteToStorage();
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmConnectionsAdmin, TfrmZOLTConnectionsAdmin)

TfrmConnectionsAdmin::TfrmConnectionsAdmin(TComponent *AOwner, TZOLTConnectionList *AConnections)
    : TfrmZOLTConnectionsAdmin(AOwner, AConnections) {
    SetHelpContext(1387);
}

TfrmConnectionsAdmin::~TfrmConnectionsAdmin() = default;

// Only the editor class differs: TfrmConnectionEditor supplies its own service name for discovery.
TfrmZOLTConnectionEditor *TfrmConnectionsAdmin::NeedConnectionEditor() {
    auto *Editor = TfrmZOLTForm::CreateAppModal<TfrmConnectionEditor>(&Application());
    return Editor;
}
