#include "uActiveSchedulerSetup.h"
#include "uActiveScheduling.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uSchedulerSvcClient.h"

#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLogin.h"
#include "uZOLTSelectDataGenericConsumer.h"
#include "uZOLTSelectDataSvcClient.h"

#include "SchedulerSchemaClient_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmActiveSchedulerSetup, TfrmZOLTConfigurePanel)

namespace {

// Must equal the ID of the "DevuzudIdori Settings" row of the items' table, since the opener is
// found by it.
constexpr char PageItemID[] = "BD7FF08A80B24A94BBC9DF53DA847E18";

TZOLTDataListItem *SetupItem(const char *Name) {
    return ScheduleConfigItem("Users", Name);
}

// Falls back to user 0 when nobody is logged in.
int SetupUser() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

// The tree: a press on the check column toggles the node's resource.
class TResourceTree final : public QTreeWidget {
public:
    explicit TResourceTree(TfrmActiveSchedulerSetup *Form)
        : QTreeWidget(Form)
        , FForm(Form) {}

protected:
    void mousePressEvent(QMouseEvent *Event) override {
        QTreeWidgetItem *Node = itemAt(Event->position().toPoint());
        // Only a left press on the check column is taken over. It goes through ToggleResource
        // because a check mark changed alone would leave the table of followed resources behind.
        // The node is made current by hand, as the base class does not see this press.
        if (Node && columnAt(int(Event->position().x())) == 0 &&
            Event->button() == Qt::LeftButton) {
            setCurrentItem(Node);
            Guarded([&] { FForm->ToggleResource(Node); });
            return;
        }
        QTreeWidget::mousePressEvent(Event);
    }

private:
    TfrmActiveSchedulerSetup *FForm;
};

} // namespace

TfrmActiveSchedulerSetup::TfrmActiveSchedulerSetup(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(QStringLiteral("DevuzudIdori Settings"));
    FSchedulerSvcClient = new TSchedulerSvcClient(this);
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FSchedulerSvcClient->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblFollowed = new TDAMemDataTable(this);
    tblFollowed->SetName(QStringLiteral("tblFollowed"));
    tblFollowed->SetRemoteDataAdapter(FAdapter);
    tblFollowed->SetLogicalName(QStringLiteral("ApptPtrkByUserID"));
    DACreateSchemaFields(*tblFollowed, SchedulerSchemaClient::ApptPtrkByUserIDFields);
    // Added once here without a value; DoInit finds it by name and sets the user before opening
    // the table.
    tblFollowed->Params().Add(QStringLiteral("USERID"));

    auto *Layout = new QVBoxLayout(ZOLTNewClientPanel(this));
    Layout->setContentsMargins(8, 8, 8, 8);
    auto *Group = new QGroupBox(QStringLiteral("Options"));
    Group->setObjectName(QStringLiteral("grpOptions"));
    auto *GroupLayout = new QVBoxLayout(Group);
    insOptions = new TInspector(this);
    insOptions->setParent(Group);
    insOptions->setObjectName(QStringLiteral("insOptions"));
    insOptions->SetDividerPos(232);
    GroupLayout->addWidget(insOptions, 3);
    const auto Check = [this](TInspectorRow *Category, const QString &Caption) {
        auto *Row = insOptions->AddRow<TInspectorCheckRow>(Category);
        Row->SetCaption(Caption);
        Row->SetValueChecked(QStringLiteral("True"));
        Row->SetValueUnchecked(QStringLiteral("False"));
        Row->SetChecked(false);
        return Row;
    };
    auto *Misc = insOptions->AddRow<TInspectorCategoryRow>();
    Misc->SetCaption(QStringLiteral("Miscellaneous"));
    rowShowResColors = Check(Misc, QStringLiteral("Show Resource Colors"));
    rowShowTypeBox = Check(Misc, QStringLiteral("Show Appointment Type Color Box"));
    rowRefreshInterval = insOptions->AddRow<TInspectorTextRow>(Misc);
    rowRefreshInterval->SetCaption(QStringLiteral("Refresh Interval (seconds)"));
    auto *Shown = insOptions->AddRow<TInspectorCategoryRow>();
    Shown->SetCaption(QStringLiteral("Items to Show"));
    // The index ties each row to its entry of StatusBits, for the caption here and for the bit in
    // DoInit and DoSave, so the order must be the same in all three places.
    for (int I = 0; I < 7; ++I)
        rowStatuses[I] = Check(Shown, QLatin1String(ActiveScheduling::StatusBits[I].Caption));
    chkShowAllResources = new QCheckBox(QStringLiteral("Show all resources"), Group);
    chkShowAllResources->setObjectName(QStringLiteral("chkShowAllResources"));
    GroupLayout->addWidget(chkShowAllResources);
    tlsResources = new TResourceTree(this);
    tlsResources->setParent(Group);
    tlsResources->setObjectName(QStringLiteral("tlsResources"));
    tlsResources->setColumnCount(2);
    tlsResources->setHeaderLabels({QString(), QStringLiteral("Resource")});
    tlsResources->setRootIsDecorated(false);
    tlsResources->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    tlsResources->header()->resizeSection(0, 24);
    tlsResources->header()->setStretchLastSection(true);
    tlsResources->setSortingEnabled(true);
    tlsResources->sortByColumn(1, Qt::AscendingOrder);
    GroupLayout->addWidget(tlsResources, 2);
    Layout->addWidget(Group, 1);
    // Hides the tree without clearing it, so the followed resources are kept and still saved while
    // all are shown.
    connect(chkShowAllResources, &QCheckBox::toggled, this,
            [this](bool All) { tlsResources->setVisible(!All); });
}

TfrmActiveSchedulerSetup::~TfrmActiveSchedulerSetup() = default;

int TfrmActiveSchedulerSetup::IntervalOf(const QString &Text) {
    bool Ok = false;
    // Spaces around the number are allowed: " 30 " gives 30. Empty, non-numeric or overflowing
    // text gives 0.
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

void TfrmActiveSchedulerSetup::DoInit() {
    const auto Item = SetupItem;
    const int Bits =
        Item("ActiveSchedulerSettings") ? Item("ActiveSchedulerSettings")->AsInteger() : 0;
    for (int I = 0; I < 7; ++I)
        rowStatuses[I]->SetChecked(Bits & ActiveScheduling::StatusBits[I].Bit);
    // The fallbacks repeat the defaults registered for these items: resource colors off, type box
    // on, all resources on.
    const auto Boolean = [&](const char *Name, bool Default) {
        TZOLTDataListItem *Found = Item(Name);
        return Found ? Found->AsBoolean() : Default;
    };
    rowShowResColors->SetChecked(Boolean("ActiveSchedulerShowResColors", false));
    rowShowTypeBox->SetChecked(Boolean("ActiveSchedulerShowAppointmentTypeBox", true));
    rowRefreshInterval->SetText(QString::number(
        Item("ActiveSchedulerRefreshInterval") ? Item("ActiveSchedulerRefreshInterval")->AsInteger()
                                               : 0));
    {
        // Keeps the toggled handler from running while the page loads; the tree's visibility is
        // set outright below, which also covers a state that does not change.
        const QSignalBlocker Quiet(chkShowAllResources);
        chkShowAllResources->setChecked(Boolean("ActiveSchedulerShowAllRes", true));
    }
    tlsResources->setVisible(!chkShowAllResources->isChecked());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, also when a server call below raises.
    const auto Restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    tlsResources->clear();
    // Off while nodes are added, since a sorted tree would move them as their text is set.
    tlsResources->setSortingEnabled(false);
    {
        TZOLTSelectDataGenericConsumerSelfContained Resources(
            nullptr, QStringLiteral("APPOINTMENTRESOURCE"),
            TZOLTSelectDataOptionalInclude::oiNoInclude);
        TZOLTSelectDataSvcClient Client;
        TZOLTSelectDataRequestList Requests;
        Resources.FillSelectDataRequest(Requests.Add());
        std::unique_ptr<TZOLTSelectDataResultList> Results =
            Client.ZOLTSelectDataSvc()->GetData(&Requests);
        Resources.ProcessResultList(Results.get());
        for (int I = 0; I < Resources.Count(); ++I) {
            auto *Node = new QTreeWidgetItem(tlsResources);
            // The resource ID is kept in column 0 and is what DoInit and ToggleResource compare
            // with RESOURCEID; the name in column 1 is for display and sorting.
            Node->setData(0, Qt::UserRole, Resources.ID(I).toInt());
            Node->setCheckState(0, Qt::Unchecked);
            Node->setText(1, Resources.Name(I));
        }
    }
    tlsResources->setSortingEnabled(true);
    tlsResources->sortByColumn(1, Qt::AscendingOrder);

    // Closed first and reopened after the parameter is set, so the rows fetched are those of the
    // current user.
    tblFollowed->Close();
    tblFollowed->Params().ParamByName(QStringLiteral("USERID"))->SetValue(Variant(SetupUser()));
    tblFollowed->Open();
    tblFollowed->First();
    // Next is called only for a kept row, because Delete already leaves the table on the following
    // one. With rows 4, 9 and 12 and no resource 9, deleting 9 lands on 12, and a Next there would
    // skip it.
    while (!tblFollowed->Eof()) {
        const int ID = tblFollowed->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger();
        QTreeWidgetItem *Found = nullptr;
        for (int I = 0; I < tlsResources->topLevelItemCount() && !Found; ++I)
            if (tlsResources->topLevelItem(I)->data(0, Qt::UserRole).toInt() == ID)
                Found = tlsResources->topLevelItem(I);
        if (Found) {
            Found->setCheckState(0, Qt::Checked);
            tblFollowed->Next();
        } else {
            // A resource that no longer exists: gone from the user's rows at the next save.
            tblFollowed->Delete();
        }
    }
    if (tlsResources->topLevelItemCount() > 0)
        tlsResources->setCurrentItem(tlsResources->topLevelItem(0));
}

// Besides answering, it leaves the table on the matching row, which ToggleResource relies on when
// it deletes, so nothing may move the table in between.
bool TfrmActiveSchedulerSetup::FollowedRow(int ResourceID) {
    for (tblFollowed->First(); !tblFollowed->Eof(); tblFollowed->Next())
        if (tblFollowed->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger() == ResourceID)
            return true;
    return false;
}

void TfrmActiveSchedulerSetup::ToggleResource(QTreeWidgetItem *Node) {
    const bool Checked = Node->checkState(0) != Qt::Checked;
    Node->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    const int ID = Node->data(0, Qt::UserRole).toInt();
    const bool Exists = FollowedRow(ID);
    // A row is added or deleted only if the table disagrees with the check mark, which prevents
    // duplicate rows and the deletion of a wrong one. The change stays in memory until DoSave.
    if (Checked && !Exists) {
        tblFollowed->Append();
        tblFollowed->FieldByName(QStringLiteral("USERID"))->SetAsInteger(SetupUser());
        tblFollowed->FieldByName(QStringLiteral("RESOURCEID"))->SetAsInteger(ID);
        tblFollowed->Post();
    } else if (!Checked && Exists) {
        tblFollowed->Delete();
    }
}

void TfrmActiveSchedulerSetup::DoSave() {
    // Rebuilt from zero out of the seven rows, so a stored bit without a row here is not carried
    // over.
    int Bits = 0;
    for (int I = 0; I < 7; ++I)
        if (rowStatuses[I]->Checked())
            Bits |= ActiveScheduling::StatusBits[I].Bit;
    // An item that is not found, as without a login, is skipped and the rest is still saved.
    if (TZOLTDataListItem *Item = SetupItem("ActiveSchedulerSettings"))
        Item->SetAsInteger(Bits);
    if (TZOLTDataListItem *Item = SetupItem("ActiveSchedulerRefreshInterval"))
        Item->SetAsInteger(IntervalOf(rowRefreshInterval->Text()));
    for (const auto &[Name, Value] :
         {std::pair{"ActiveSchedulerShowResColors", rowShowResColors->Checked()},
          {"ActiveSchedulerShowAllRes", chkShowAllResources->isChecked()},
          {"ActiveSchedulerShowAppointmentTypeBox", rowShowTypeBox->Checked()}})
        if (TZOLTDataListItem *Item = SetupItem(Name))
            Item->SetAsBoolean(Value);
    // The table is open only once DoInit has got that far; then the added and deleted rows,
    // including those DoInit dropped, are applied together.
    if (tblFollowed->Active())
        tblFollowed->ApplyUpdates();
}

void uActiveSchedulerSetup::RegisterWindows() {
    ScheduleNeighbourWindows().SetOpener(QLatin1String(PageItemID), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTConfigurePanelPlugInWrapper>([](QWidget *AParent) {
                TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmActiveSchedulerSetup>(nullptr);
                Panel->setParent(AParent);
                return Panel;
            }));
    });
}
