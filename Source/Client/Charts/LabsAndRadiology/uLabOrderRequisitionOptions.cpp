/*
 * Lists the lab orders that the service returns as unprinted, lets the user tick some of them,
 * prints their requisitions and then marks them as printed. The rows are read into a memory table
 * and copied into a tree, and from there on the tick marks in the tree are the one record of the
 * selection. TickedIDs turns them into the ID list used by the report, by the marking and by the
 * button states. The service connection is set up in FormCreate and has to be given up again
 * through Unregister. An order ID passed in from outside is stored first and turned into a tick
 * once there are rows.
 */
#include "uLabOrderRequisitionOptions.h"

#include "Lab.Include.Shared.h"
#include "uLabOrderManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTServiceList.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLabOrderRequisitionOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

QString LrqText(const char *Source) {
    return QCoreApplication::translate("uLabOrderRequisitionOptions", Source);
}

// The order ID is kept as hidden data on column 0 of each row, since no visible column shows it.
constexpr int IDRole = Qt::UserRole;

// Column 0 is the tick; the others show these fields.
const char *const ListFields[] = {"PATIENTID",  "PATIENTFULLNAME", "LABNAME",
                                  "SPECIMENID", "SERVICEDATE",     "LOCATIONNAME"};

// The space bar on the list flips the focused row's tick.
class TSpaceFlips : public QObject {
public:
    // The list becomes the parent, so this filter is deleted together with it and FList stays
    // valid for as long as the filter exists.
    TSpaceFlips(QTreeWidget *List, std::function<void(QTreeWidgetItem *)> Flip)
        : QObject(List)
        , FList(List)
        , FFlip(std::move(Flip)) {}

protected:
    // The space key is consumed even without a current row. If it went on to the tree, the tree's
    // own handling of checkable items could flip the same tick a second time and undo the first.
    bool eventFilter(QObject *, QEvent *Event) override {
        if (Event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(Event)->key() != Qt::Key_Space)
            return false;
        if (QTreeWidgetItem *Item = FList->currentItem())
            FFlip(Item);
        return true;
    }

private:
    QTreeWidget *FList;
    std::function<void(QTreeWidgetItem *)> FFlip;
};

} // namespace

// Sets up the data side first and the controls after it. Nothing is fetched here; the connection
// follows in FormCreate and the rows in OpenDataSets.
TfrmLabOrderRequisitionOptions::TfrmLabOrderRequisitionOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner)
    , FLabOrderSvcComp(std::make_unique<TRORemoteService>()) {
    SetCaption(LrqText("Lab Order Requisition Options"));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("LABORDERREQUISITION"));
    FLabOrderSvcComp->SetServiceName(QStringLiteral("LabOrderSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FLabOrderSvcComp.get());
    // The rows come from this method, while the logical table name and the fields below are those
    // of the order manager's own table.
    FAdapter->GetDataCall().SetMethodName(QStringLiteral("LabOrderManagerUnprinted"));
    tblOrders = new TDAMemDataTable(this);
    tblOrders->SetName(QStringLiteral("tblOrders"));
    tblOrders->SetRemoteDataAdapter(FAdapter);
    tblOrders->SetLogicalName(LabOrderRecordKind().ManagerTable);
    // ReadList looks up LABORDERID and the names in ListFields in this table, so they have to stay
    // in the shared ManagerFields, even those the manager itself does not show.
    for (const TKelvaRecordKindField &Field : LabOrderRecordKind().ManagerFields)
        tblOrders->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);

    grpLabOrders = new QGroupBox(LrqText("Lab Orders"), this);
    grpLabOrders->setObjectName(QStringLiteral("grpLabOrders"));
    grpLabOrders->setGeometry(8, 8, 700, 384);
    auto *Layout = new QVBoxLayout(grpLabOrders);
    lblInstructions = new QLabel(
        LrqText("Select the lab orders that you would like to print requisitions for.  When you "
                "are finished and are satisfied with the printed report, press the \"Mark "
                "selected orders as printed\" button at the bottom."),
        grpLabOrders);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    Layout->addWidget(lblInstructions);
    barOrders = new QToolBar(grpLabOrders);
    barOrders->setObjectName(QStringLiteral("barOrders"));
    barOrders->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one toolbar action whose click runs through Guarded. The toolbar's order is the order
    // of these calls, with the separator ahead of the last one.
    const auto Item = [this](const char *Name, const char *Caption,
                             void (TfrmLabOrderRequisitionOptions::*Click)()) {
        auto *Action = new QAction(LrqText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        barOrders->addAction(Action);
        return Action;
    };
    itmSelectAll =
        Item("itmSelectAll", "Select All", &TfrmLabOrderRequisitionOptions::SelectAllClick);
    itmSelectNone =
        Item("itmSelectNone", "Select None", &TfrmLabOrderRequisitionOptions::SelectNoneClick);
    itmInvertSelection = Item("itmInvertSelection", "Invert Selection",
                              &TfrmLabOrderRequisitionOptions::InvertSelectionClick);
    barOrders->addSeparator();
    itmManageLabOrders = Item("itmManageLabOrders", "Manage Lab Orders",
                              &TfrmLabOrderRequisitionOptions::ManageLabOrdersClick);
    Layout->addWidget(barOrders);

    lvwOrders = new QTreeWidget(grpLabOrders);
    lvwOrders->setObjectName(QStringLiteral("lvwOrders"));
    lvwOrders->setRootIsDecorated(false);
    lvwOrders->setUniformRowHeights(true);
    lvwOrders->setAllColumnsShowFocus(true);
    lvwOrders->setHeaderLabels({LrqText("Print"), LrqText("Patient ID"), LrqText("Patient Name"),
                                LrqText("Lab"), LrqText("Specimen ID"), LrqText("Order Date"),
                                LrqText("Location")});
    // The seven widths go with the seven headers: the tick column and the six entries of
    // ListFields. A further field needs a header, a width and a higher loop bound as well.
    const int Widths[] = {45, 70, 150, 140, 80, 80, 110};
    for (int I = 0; I < 7; ++I)
        lvwOrders->setColumnWidth(I, Widths[I]);
    // The context menu reuses the toolbar's actions, separator included, so this has to come after
    // the last of them is added.
    lvwOrders->addActions(barOrders->actions());
    lvwOrders->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lvwOrders, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *Row, int) { Guarded([&] { Flip(Row); }); });
    lvwOrders->installEventFilter(
        new TSpaceFlips(lvwOrders, [this](QTreeWidgetItem *Row) { Guarded([&] { Flip(Row); }); }));
    Layout->addWidget(lvwOrders, 1);
    // Takes the list's place when there are no rows; UpdateListButtons shows one of the two and
    // hides the other.
    lblEmpty = new QLabel(LrqText("There are no lab orders waiting to be printed."), grpLabOrders);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblEmpty);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    bbnMarkPrinted = new TKelButton(this);
    bbnMarkPrinted->SetName(QStringLiteral("bbnMarkPrinted"));
    bbnMarkPrinted->setParent(grpLabOrders);
    bbnMarkPrinted->SetCaption(LrqText("Mark selected orders as printed"));
    bbnMarkPrinted->OnClick = [this](TObject *) { MarkPrintedClick(); };
    Buttons->addWidget(bbnMarkPrinted);
    Layout->addLayout(Buttons);
    // This can enlarge the form but not shrink it: a width of 700 becomes 830, and 1000 stays
    // 1000.
    resize(std::max(width(), 830), std::max(height(), 400));
}

// Covers a form that is destroyed without FormDestroy. If that has run, FSubscribed is already
// false and the subscription is not removed twice.
TfrmLabOrderRequisitionOptions::~TfrmLabOrderRequisitionOptions() {
    Unregister();
}

void TfrmLabOrderRequisitionOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideCharts::FormCreate(Sender);
    // The service component joins the service list before the service is requested from it on the
    // next line.
    ZOLTJoinServiceList(*FLabOrderSvcComp, FRegistered);
    FLabOrderSvc = FLabOrderSvcComp->GetService<ILabOrderSvc>();
    // The adapter's streamer is replaced only when the globals offer one; otherwise the adapter
    // keeps what it has.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(QLatin1String(LabDataIDs::LabOrders));
        // Remembers that the data type was really added, so that Unregister removes it just when
        // there is something to remove.
        FSubscribed = true;
    }
}

void TfrmLabOrderRequisitionOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideCharts::FormDestroy(Sender);
    Unregister();
}

// Undoes FormCreate and may run twice, from FormDestroy and from the destructor. The flag is
// cleared before the removal, and the service reference is dropped before its component leaves the
// service list.
void TfrmLabOrderRequisitionOptions::Unregister() {
    if (FSubscribed) {
        FSubscribed = false;
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(QLatin1String(LabDataIDs::LabOrders));
    }
    FLabOrderSvc.reset();
    ZOLTLeaveServiceList(*FLabOrderSvcComp, FRegistered);
}

// The order counts: the highlight needs the rows that ReadList makes. The buttons are updated
// separately, because ApplyHighlight returns early when no order was passed in.
void TfrmLabOrderRequisitionOptions::OpenDataSets() {
    TfrmReportOptionsFastReportServerSideCharts::OpenDataSets();
    ReadList();
    ApplyHighlight();
    UpdateListButtons();
}

// Fetches the orders again and rebuilds the tree from scratch. All rows start unticked, so a
// selection made before does not survive a reload. Callers update the buttons afterwards.
void TfrmLabOrderRequisitionOptions::ReadList() {
    // Closing first makes Open fetch the rows anew instead of leaving an already open table as it
    // is.
    tblOrders->Close();
    tblOrders->Open();
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    lvwOrders->clear();
    for (tblOrders->First(); !tblOrders->Eof(); tblOrders->Next()) {
        // Giving the tree as parent appends the row at the end and makes the tree its owner, so
        // clear() above also deletes the old rows.
        auto *Row = new QTreeWidgetItem(lvwOrders);
        Row->setData(0, IDRole, tblOrders->FieldByName(QStringLiteral("LABORDERID"))->AsString());
        Row->setCheckState(0, Qt::Unchecked);
        // Column 0 holds the tick, so the texts start at 1: PATIENTID goes to column 1 and
        // LOCATIONNAME, the sixth field, to column 6.
        int Column = 1;
        for (const char *Name : ListFields) {
            TField *Field = tblOrders->FieldByName(QLatin1String(Name));
            // Just the service date is formatted. A null date takes the plain string path, so it
            // is not shown as the date that the value zero stands for.
            Row->setText(Column++, qstrcmp(Name, "SERVICEDATE") == 0 && !Field->IsNull()
                                       ? FormatDateTime(Format.DateFormat, Field->AsDateTime())
                                       : Field->AsString());
        }
    }
    // Gives the space bar a row to act on right after loading.
    if (lvwOrders->topLevelItemCount() > 0)
        lvwOrders->setCurrentItem(lvwOrders->topLevelItem(0));
}

void TfrmLabOrderRequisitionOptions::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmReportOptionsFastReportServerSideCharts::HandMessageEx(Sender, Msg);
    // Reloads when lab orders are reported as changed. The Active test skips messages that arrive
    // before the list has been opened for the first time.
    if (Msg && Msg->IsType(QLatin1String(LabDataIDs::LabOrders)) && tblOrders->Active()) {
        ReadList();
        UpdateListButtons();
    }
}

// Serves both the mouse click and the space bar. It goes through SetTicked so that the buttons
// follow the new state.
void TfrmLabOrderRequisitionOptions::Flip(QTreeWidgetItem *Row) {
    if (!Row)
        return;
    SetTicked(lvwOrders->indexOfTopLevelItem(Row), Row->checkState(0) != Qt::Checked);
}

// A row number outside the list gives a null item and changes no tick; the buttons are refreshed
// all the same.
void TfrmLabOrderRequisitionOptions::SetTicked(int Row, bool Ticked) {
    if (QTreeWidgetItem *Item = lvwOrders->topLevelItem(Row))
        Item->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
    UpdateListButtons();
}

// Returns the IDs in list order, read from the ticks at the moment of the call. No separate
// selection is stored that could get out of step with the tree.
QStringList TfrmLabOrderRequisitionOptions::TickedIDs() const {
    QStringList IDs;
    for (int I = 0; I < lvwOrders->topLevelItemCount(); ++I)
        if (QTreeWidgetItem *Item = lvwOrders->topLevelItem(I); Item->checkState(0) == Qt::Checked)
            IDs << Item->data(0, IDRole).toString();
    return IDs;
}

void TfrmLabOrderRequisitionOptions::SelectAllClick() {
    // The ticks are set directly and the buttons updated once at the end. Going through SetTicked
    // would walk the whole list again for each row, as UpdateListButtons collects all ticked IDs.
    for (int I = 0; I < lvwOrders->topLevelItemCount(); ++I)
        lvwOrders->topLevelItem(I)->setCheckState(0, Qt::Checked);
    UpdateListButtons();
}

void TfrmLabOrderRequisitionOptions::SelectNoneClick() {
    for (int I = 0; I < lvwOrders->topLevelItemCount(); ++I)
        lvwOrders->topLevelItem(I)->setCheckState(0, Qt::Unchecked);
    UpdateListButtons();
}

void TfrmLabOrderRequisitionOptions::InvertSelectionClick() {
    for (int I = 0; I < lvwOrders->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Item = lvwOrders->topLevelItem(I);
        // Row by row, so with three rows where just the first is ticked, the second and third end
        // up ticked.
        Item->setCheckState(0, Item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    UpdateListButtons();
}

void TfrmLabOrderRequisitionOptions::ManageLabOrdersClick() {
    uLabOrderManager::ManageLabOrders(this);
}

// Has to be called after each change to the rows or ticks, since the setters in the tree do not
// trigger it. Printing, previewing and marking need at least one tick; the selection actions just
// need rows.
void TfrmLabOrderRequisitionOptions::UpdateListButtons() {
    const bool HasRows = lvwOrders->topLevelItemCount() > 0;
    const bool AnyTicked = !TickedIDs().isEmpty();
    lblEmpty->setVisible(!HasRows);
    lvwOrders->setVisible(HasRows);
    bbnPrint->SetEnabled(HasRows && AnyTicked);
    // Preview and marking copy the state of the print button, so the condition stands in one
    // place.
    bbnPreview->SetEnabled(bbnPrint->Enabled());
    bbnMarkPrinted->SetEnabled(bbnPrint->Enabled());
    for (QAction *Action : {itmSelectAll, itmSelectNone, itmInvertSelection})
        Action->setEnabled(HasRows);
}

// Makes the order passed in the sole ticked row and the current one. If its ID is not in the list,
// every row ends up unticked.
void TfrmLabOrderRequisitionOptions::ApplyHighlight() {
    // With an empty list the stored ID is kept, so the next time the data sets are opened it can
    // still be applied.
    if (FHighlightID.isEmpty() || lvwOrders->topLevelItemCount() == 0)
        return;
    for (int I = 0; I < lvwOrders->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Item = lvwOrders->topLevelItem(I);
        const bool Highlighted = Item->data(0, IDRole).toString() == FHighlightID;
        Item->setCheckState(0, Highlighted ? Qt::Checked : Qt::Unchecked);
        if (Highlighted)
            lvwOrders->setCurrentItem(Item);
    }
    // Used up after one pass, so opening the data sets again does not replace the user's ticks
    // with the old highlight.
    FHighlightID.clear();
    UpdateListButtons();
}

// Sends the IDs ticked at this moment and hands back, in FileID, what the report service returns
// for them.
void TfrmLabOrderRequisitionOptions::GetReportFromServer(QString &FileID) {
    TLabOrderRequisitionOptions Options;
    auto *IDs = new TZOLTStringArray;
    for (const QString &ID : TickedIDs())
        IDs->Add(ID);
    Options.SetLabOrderIDs(IDs);
    FileID = ReportsChartsSvc->LabOrderRequisition(&Options);
}

void TfrmLabOrderRequisitionOptions::MarkPrintedClick() {
    // An enabled button means at least one ticked row, so the ID list is not empty when the
    // question comes up.
    if (!bbnMarkPrinted->Enabled())
        return;
    if (KelMsgBox(LrqText("Confirm"), LrqText("Question"),
                  LrqText("Please verify all requisitions have been printed correct.  Are you "
                          "sure you want to mark all selected requisitions as \"Been Printed\"?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    TZOLTStringArray IDs;
    // The ticks are read after the answer, so the orders marked are those ticked when the user has
    // confirmed. The array is local and lives until the call below returns.
    for (const QString &ID : TickedIDs())
        IDs.Add(ID);
    FLabOrderSvc->MarkBeenPrinted(&IDs);
}

// In an open form the rows may already be there, so the highlight is applied at once. In a new
// form there are none yet: the ID is stored before Execute and waits for OpenDataSets.
void TfrmLabOrderRequisitionOptions::OpenWithID(const QString &LabOrderID, QWidget *ParentForm) {
    TfrmZOLTReportOptionsClass Class = ClassOf<TfrmLabOrderRequisitionOptions>();
    // The class object is made for this very form, which is what allows the static_cast on the
    // form it brings back.
    if (auto *Open = static_cast<TfrmLabOrderRequisitionOptions *>(Class.BringOpenToFront())) {
        Open->SetHighlightID(LabOrderID);
        Open->ApplyHighlight();
        return;
    }
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmLabOrderRequisitionOptions>(&Application());
    Form->SetHighlightID(LabOrderID);
    Form->Execute(ParentForm);
}

void TLabOrderRequisitionWrapper::Execute(const QString &CustomStrData) {
    TStringList Data;
    Data.SetText(CustomStrData);
    // The data is read as lines of Name=Value: a line "LABORDERID=ABC " gives "ABC". Without such
    // a line the result is empty, and the form opens with no order highlighted.
    const QString ID = Data.Values(QStringLiteral("LABORDERID")).trimmed();
    if (!ID.isEmpty())
        TfrmLabOrderRequisitionOptions::OpenWithID(ID, nullptr);
    else
        TfrmZOLTReportOptions::GenericOpen<TfrmLabOrderRequisitionOptions>(nullptr);
}

// Returns a factory and not an item: each call of it makes a new wrapper, whose Execute decides
// how the form is opened.
TZOLTPlugInFactoryProc uLabOrderRequisitionOptions::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TLabOrderRequisitionWrapper>());
    };
}
