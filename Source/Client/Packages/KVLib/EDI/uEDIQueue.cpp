/*
 * Shows the outgoing items of one EDI profile in a separate list per state and lets the user move,
 * edit, fix or send them through the EDIQueueSvc client. A profile comes from the form's own list
 * or from the profile manager; both ways end in SetProfileShown, which stores FEDIProfileID and
 * calls RefreshClick. RefreshClick reloads the lists with ReloadQueues and then sets the buttons
 * with UpdateActions. ChangeStatus and SendClick change nothing locally: they call the service and
 * refresh, so the lists show what the server answered. Hidden columns carry the IDs that later
 * calls read back from the rows.
 */
#include "uEDIQueue.h"

#include "uEDIProfileManager.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTEditorBase.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TEDIQueueSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmEDIQueue, TfrmZOLTForm)

namespace {

// The context "uEDIQueue" is part of the lookup key for translations, so renaming it would lose
// the translated texts.
QString QueueTr(const char *Source) {
    return QCoreApplication::translate("uEDIQueue", Source);
}

// The order must match the header labels in MakeBox and the value lists in Fill. Rows of
// validation issues reuse qcID and qcTypeID for the record the issue points to, not for the queue
// item.
enum TQueueColumn { qcDescription, qcID, qcTypeID, qcError };

// The preview under an error row: up to 5 lines.
QString QueuePreviewLines(const QString &Text) {
    // The pair CR LF stands first in the pattern so that it counts as one break: "a", CR LF, "b"
    // gives two lines, where matching CR alone first would give an empty third one between them.
    return Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).mid(0, 5).join(u'\n');
}

} // namespace

TEDIQueueSvcClient::TEDIQueueSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EDIQueueSvc")) {}

TEDIQueueSvcClient::~TEDIQueueSvcClient() = default;

QString EDIQueueErrorPreview(const QString &ErrorMsg) {
    // "Bad" followed by CR LF has 5 characters and becomes "Bad"; CR LF alone has 2 and comes back
    // unchanged.
    if (ErrorMsg.size() > 2 &&
        (ErrorMsg.endsWith(QLatin1Char('\r')) || ErrorMsg.endsWith(QLatin1Char('\n'))))
        return ErrorMsg.left(ErrorMsg.size() - 2);
    return ErrorMsg;
}

TfrmEDIQueue::TfrmEDIQueue(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , FSvc(std::make_unique<TEDIQueueSvcClient>()) {
    SetCaption(QueueTr("EDI"));
    resize(900, 640);
    auto *Outer = new QVBoxLayout(ZOLTNewClientPanel(this));
    QWidget *Client = Outer->parentWidget();
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->addWidget(new QLabel(QueueTr("EDI ProfileID:"), tbrMain));
    edtProfile = new QLineEdit(tbrMain);
    edtProfile->setObjectName(QStringLiteral("edtProfile"));
    edtProfile->setReadOnly(true);
    edtProfile->setText(QueueTr("< No Profile Selected >"));
    // The profile manager chooses as the list does, also a profile that has no queue yet.
    QAction *Browse = edtProfile->addAction(QIcon(), QLineEdit::TrailingPosition);
    Browse->setText(QStringLiteral("..."));
    connect(Browse, &QAction::triggered, this, [this] {
        Guarded([&] {
            ZOLTManagers()->Select(QStringLiteral("EDIPROFILES"), this, true, false, nullptr, this,
                                   nullptr);
        });
    });
    tbrMain->addWidget(edtProfile);
    itmRefresh = tbrMain->addAction(QueueTr("Refresh"));
    itmRefresh->setObjectName(QStringLiteral("itmRefresh"));
    itmHelp = tbrMain->addAction(QueueTr("Help"));
    itmClose = tbrMain->addAction(QueueTr("Close"));
    Outer->addWidget(tbrMain);

    auto *Split = new QSplitter(Client);
    lstProfiles = new QTreeWidget(Split);
    lstProfiles->setObjectName(QStringLiteral("lstProfiles"));
    lstProfiles->setHeaderLabels({QueueTr("EDI Profile Name"), QString(), QString()});
    // Column 1 holds the profile ID and column 2 its type ID; the selection code reads the ID from
    // column 1.
    lstProfiles->setColumnHidden(1, true);
    lstProfiles->setColumnHidden(2, true);
    lstProfiles->setRootIsDecorated(false);
    pgcMain = new QTabWidget(Split);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tabItems = new QWidget(pgcMain);
    tabItems->setObjectName(QStringLiteral("tabItems"));
    pgcMain->addTab(tabItems, QueueTr("Items"));
    auto *Boxes = new QVBoxLayout(tabItems);
    Pending = MakeBox(tabItems, QueueTr("Pending"), QueueTr("No Pending"));
    ReadyToSend = MakeBox(tabItems, QueueTr("Ready To Send"), QueueTr("No Ready To Send"));
    ValidationIssues =
        MakeBox(tabItems, QueueTr("Validation Issues"), QueueTr("No Validation Issues"));
    Errors = MakeBox(tabItems, QueueTr("Errors"), QueueTr("No Validation Issues"));
    Sent = MakeBox(tabItems, QueueTr("Sent"), QueueTr("No Sent Items"));
    for (TEDIQueueBox *Box : {&Pending, &ReadyToSend, &ValidationIssues, &Errors, &Sent})
        Boxes->addWidget(Box->Box);
    Outer->addWidget(Split, 1);

    // The toolbars in the order of their boxes.
    itmMarkReady = new QAction(QueueTr("Mark Ready To Send"), this);
    Pending.Bar->addAction(itmMarkReady);
    // The Pending box gets its Edit action here and is left out of the loop below, so its own
    // Pending action stays null and must not be used.
    Pending.Bar->addAction(Pending.Edit);
    itmSend = new QAction(QueueTr("Send"), this);
    ReadyToSend.Bar->addAction(itmSend);
    itmFix = new QAction(QueueTr("Fix"), this);
    itmExpandAll = new QAction(QueueTr("Expand All"), this);
    itmCollapseAll = new QAction(QueueTr("Collapse All"), this);
    for (TEDIQueueBox *Box : {&ReadyToSend, &ValidationIssues, &Errors, &Sent}) {
        Box->Bar->addAction(Box->Edit);
        if (Box == &ValidationIssues)
            Box->Bar->addAction(itmFix);
        Box->Pending = Box->Bar->addAction(QueueTr("Pending"));
        // Box points at a member of this form, not at a loop copy, so the captured pointer stays
        // valid as long as the form does.
        connect(Box->Pending, &QAction::triggered, this,
                [this, Box] { Guarded([&] { ChangeStatus(*Box, QStringLiteral("P")); }); });
    }
    ValidationIssues.Bar->addActions({itmExpandAll, itmCollapseAll});

    connect(itmMarkReady, &QAction::triggered, this,
            [this] { Guarded([&] { ChangeStatus(Pending, QStringLiteral("V")); }); });
    connect(itmSend, &QAction::triggered, this, [this] { Guarded([&] { SendClick(); }); });
    connect(itmFix, &QAction::triggered, this, [this] { Guarded([&] { FixClick(); }); });
    connect(itmExpandAll, &QAction::triggered, ValidationIssues.List, &QTreeWidget::expandAll);
    connect(itmCollapseAll, &QAction::triggered, ValidationIssues.List, &QTreeWidget::collapseAll);
    connect(itmRefresh, &QAction::triggered, this, [this] { Guarded([&] { RefreshClick(); }); });
    connect(itmClose, &QAction::triggered, this, [this] { Guarded([&] { Close(); }); });
    connect(lstProfiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Item) {
        Guarded([&] {
            // The signal carries null when the list loses its current item, for instance on clear;
            // the profile shown then stays as it is.
            if (Item)
                SetProfile(Item->text(1));
        });
    });
    // Sets the empty texts and the disabled buttons before anything is loaded. It uses all boxes
    // and itmFix, so it must come after they are created.
    UpdateActions();

    QPointer<TfrmEDIQueue> Self(this);
    // The loading runs from the event loop once the constructor has returned; a form destroyed
    // before then loads nothing.
    QTimer::singleShot(300, this, [Self] {
        if (Self)
            Guarded([&] { Self->LoadProfiles(); });
    });
}

TfrmEDIQueue::~TfrmEDIQueue() = default;

TEDIQueueBox TfrmEDIQueue::MakeBox(QWidget *Parent, const QString &Title,
                                   const QString &EmptyText) {
    TEDIQueueBox Box;
    Box.Box = new QGroupBox(Title, Parent);
    auto *Layout = new QVBoxLayout(Box.Box);
    Box.Bar = new QToolBar(Box.Box);
    Box.List = new QTreeWidget(Box.Box);
    Box.List->setHeaderLabels({QueueTr("Description"), QString(), QString(), QString()});
    for (int Column : {qcID, qcTypeID, qcError})
        Box.List->setColumnHidden(Column, true);
    Box.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Box.Empty = new QLabel(EmptyText, Box.Box);
    Box.Empty->setAlignment(Qt::AlignCenter);
    Layout->addWidget(Box.Bar);
    Layout->addWidget(Box.List, 1);
    Layout->addWidget(Box.Empty);
    Box.Edit = new QAction(QueueTr("Edit"), this);
    // The box is still a local that is returned by value, so its address would dangle in the
    // handler. The list pointer survives the copy, and the handler finds the member box by it when
    // Edit is triggered.
    QTreeWidget *List = Box.List;
    connect(Box.Edit, &QAction::triggered, this, [this, List] {
        Guarded([&] {
            for (TEDIQueueBox *Each : {&Pending, &ReadyToSend, &ValidationIssues, &Errors, &Sent})
                if (Each->List == List)
                    EditClick(*Each);
        });
    });
    connect(Box.List, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { UpdateActions(); }); });
    return Box;
}

void TfrmEDIQueue::LoadProfiles() {
    TZOLTSearchWaitCursor Wait;
    // Also drops the current row, while FEDIProfileID and the queues on show are left alone.
    lstProfiles->clear();
    std::unique_ptr<TEDIProfileList> Profiles = FSvc->Svc()->GetEDIProfiles();
    for (int i = 0; Profiles && i < Profiles->Count(); ++i) {
        const TEDIProfile *Profile = Profiles->GetItems(i);
        new QTreeWidgetItem(lstProfiles, {Profile->EDIProfileName(), Profile->EDIProfileID(),
                                          Profile->EDIProfileTypeID()});
    }
}

void TfrmEDIQueue::SetProfile(const QString &EDIProfileID) {
    SetProfileShown(EDIProfileID, QString());
}

// The common end of both ways to choose a profile. An empty Name is looked up in the profile list;
// a name that is passed in skips the search.
void TfrmEDIQueue::SetProfileShown(const QString &EDIProfileID, const QString &Name) {
    // Must be set before RefreshClick, which reads it to decide whether and what to load.
    FEDIProfileID = EDIProfileID;
    QString Shown = Name;
    for (int i = 0; Shown.isEmpty() && i < lstProfiles->topLevelItemCount(); ++i)
        if (lstProfiles->topLevelItem(i)->text(1).compare(EDIProfileID, Qt::CaseInsensitive) == 0)
            Shown = lstProfiles->topLevelItem(i)->text(0);
    // Falls back step by step: no ID shows the placeholder, an ID without a known name shows the
    // ID itself, otherwise the name is shown.
    edtProfile->setText(EDIProfileID.isEmpty() ? QueueTr("< No Profile Selected >")
                        : Shown.isEmpty()      ? EDIProfileID
                                               : Shown);
    RefreshClick();
}

void TfrmEDIQueue::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                          TZOLTSearchCancel &) {
    const QString Chosen = ID.AsString();
    for (int i = 0; i < lstProfiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem *Item = lstProfiles->topLevelItem(i);
        // Letter case is ignored, so "AB12" from the manager finds "ab12" in the list.
        if (Item->text(1).compare(Chosen, Qt::CaseInsensitive) != 0)
            continue;
        // Setting the row that is already current raises no currentItemChanged, so the profile is
        // reloaded directly. For another row the signal calls SetProfile; calling it here too
        // would load the queues twice.
        if (lstProfiles->currentItem() == Item)
            SetProfile(Item->text(1));
        else
            lstProfiles->setCurrentItem(Item);
        return;
    }
    // Not in the list: the profile has no queue items; its name comes from the manager.
    const QString Name = SelectedEDIProfileName(SearchForm);
    const QSignalBlocker Quiet(lstProfiles);
    // With no current row, a later click on the profile that was current before counts as a change
    // again and loads it.
    lstProfiles->setCurrentItem(nullptr);
    SetProfileShown(Chosen, Name);
}

void TfrmEDIQueue::RefreshClick() {
    // The service is asked only while the Items tab is in front and a profile is chosen.
    if (pgcMain->currentWidget() == tabItems && !FEDIProfileID.isEmpty())
        ReloadQueues();
    // Needed after each reload, since adding rows does not change the current item and so does not
    // raise the signal that would update the buttons.
    UpdateActions();
}

// Appends to the list without clearing it; a null Items adds nothing. Top-level rows are queue
// items. Their child rows are an error preview, if ErrorPreview is set, or the validation issues,
// if Issues is set. Code that reads IDs has to tell the two levels apart by the row's parent.
void TfrmEDIQueue::Fill(QTreeWidget *List, const TEDIOutgoingQueueItems *Items, bool Issues,
                        bool ErrorPreview) {
    for (int i = 0; Items && i < Items->Count(); ++i) {
        const TEDIOutgoingQueueItem *Item = Items->GetItems(i);
        auto *Row =
            new QTreeWidgetItem(List, {Item->Description(), Item->EDIOutgoingQueueItemID(),
                                       Item->EDIOutgoingQueueItemTypeID(), Item->ErrorMsg()});
        if (ErrorPreview && !Item->ErrorMsg().isEmpty()) {
            auto *Preview = new QTreeWidgetItem(
                Row, {QueuePreviewLines(EDIQueueErrorPreview(Item->ErrorMsg()))});
            // Enabled but not selectable, so the preview text never becomes part of the selection
            // that ChangeStatus sends.
            Preview->setFlags(Qt::ItemIsEnabled);
            Row->setExpanded(true);
        }
        // Items without an issue list end here, after their own row has been added.
        if (!Issues || !Item->ValidationIssues())
            continue;
        for (int j = 0; j < Item->ValidationIssues()->Count(); ++j) {
            const TEDIValidationIssue *Issue = Item->ValidationIssues()->GetItems(j);
            // No other record: the ID column stays empty (null).
            new QTreeWidgetItem(
                Row, {Issue->ValidationErrorDesc(),
                      Issue->IntegerID() ? QString::number(Issue->IntegerID()) : QString(),
                      Issue->DataTypeID()});
        }
    }
}

void TfrmEDIQueue::ReloadQueues() {
    TZOLTSearchWaitCursor Wait;
    // Cleared before the call, so if the service fails the lists are empty instead of showing
    // another profile's items under the new name.
    for (TEDIQueueBox *Box : {&Pending, &ReadyToSend, &ValidationIssues, &Errors, &Sent})
        Box->List->clear();
    std::unique_ptr<TEDIOutgoingQueueItems> P, R, H, V, E, S;
    FSvc->Svc()->GetQueues(FEDIProfileID, P, R, H, V, E, S);
    Fill(Pending.List, P.get(), false, false);
    Fill(ValidationIssues.List, V.get(), true, false);
    Fill(ReadyToSend.List, R.get(), false, false);
    Fill(Errors.List, E.get(), false, true);
    Fill(Sent.List, S.get(), false, false);
}

// Sends only the ID and type ID of each chosen item, together with the status text, in one call
// for the current profile.
void TfrmEDIQueue::ChangeStatus(TEDIQueueBox &Box, const QString &NewStatus) {
    const QList<QTreeWidgetItem *> Rows = Box.List->selectedItems();
    if (!Rows.isEmpty()) {
        TZOLTSearchWaitCursor Wait;
        TEDIOutgoingQueueItems Items;
        for (QTreeWidgetItem *Row : Rows) {
            // Child rows are skipped because their ID column does not hold a queue item ID. With
            // one item and two of its issues selected, one item is sent; with only issues
            // selected, the service is not called at all.
            if (Row->parent())
                continue;
            TEDIOutgoingQueueItem *Item = Items.Add();
            Item->SetEDIOutgoingQueueItemID(Row->text(qcID));
            Item->SetEDIOutgoingQueueItemTypeID(Row->text(qcTypeID));
        }
        if (Items.Count() > 0)
            FSvc->Svc()->ChangeStatus(FEDIProfileID, &Items, NewStatus);
    }
    RefreshClick();
}

void TfrmEDIQueue::SendClick() {
    {
        // The inner block ends this wait cursor before RefreshClick, whose reload sets its own.
        TZOLTSearchWaitCursor Wait;
        // Takes the profile alone: what is selected in the Ready To Send list plays no part.
        FSvc->Svc()->SendOutgoing(FEDIProfileID);
    }
    RefreshClick();
}

void TfrmEDIQueue::EditClick(TEDIQueueBox &Box) {
    // The method is public and can be called without the action, so the action's state is checked
    // here as well.
    if (!Box.Edit->isEnabled())
        return;
    QTreeWidgetItem *Row = Box.List->currentItem();
    // Climbs from a preview or issue row to the queue item that owns it, since only that row
    // carries the item's ID and type. Without a current row nothing opens.
    while (Row && Row->parent())
        Row = Row->parent();
    if (Row)
        ZOLTEditors()->EditorEdit(Row->text(qcTypeID), Row->text(qcID), this);
}

void TfrmEDIQueue::FixClick() {
    if (!itmFix->isEnabled())
        return;
    // Opens the record the issue names, not the queue item: on an issue row these columns hold the
    // issue's data type and record ID.
    if (QTreeWidgetItem *Issue = ValidationIssues.List->currentItem())
        ZOLTEditors()->EditorEdit(Issue->text(qcTypeID), Issue->text(qcID), this);
}

// Derives the state of the buttons and empty texts from the lists, the current issue row and
// FEDIProfileID. It runs on each change of a current row and after each refresh.
void TfrmEDIQueue::UpdateActions() {
    itmRefresh->setEnabled(!FEDIProfileID.isEmpty());
    for (TEDIQueueBox *Box : {&Pending, &ReadyToSend, &ValidationIssues, &Errors, &Sent}) {
        const bool Rows = Box->List->topLevelItemCount() > 0;
        Box->Empty->setVisible(!Rows);
        Box->Edit->setEnabled(Rows);
    }
    QTreeWidgetItem *Current = ValidationIssues.List->currentItem();
    // Overrides what the loop has just set, so it must follow it. In this box Edit works on an
    // item row and Fix on an issue row, so the two are never enabled together.
    ValidationIssues.Edit->setEnabled(Current && !Current->parent());
    // An issue with IntegerID 0 has an empty ID column, so there is no record to open and Fix
    // stays off.
    itmFix->setEnabled(Current && Current->parent() && !Current->text(qcID).isEmpty());
}

TfrmEDIQueue *OpenEDIQueueMDI(QWidget *ParentForm) {
    // ParentForm only serves to centre the form; the navigator item below passes null for it.
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmEDIQueue>(&Application());
    Form->Center(ParentForm);
    Form->ClassFormShow();
    return Form;
}

namespace {

// A namespace-scope object, so the navigator entry is handed over during static initialization and
// no function here has to be called for it.
const TZOLTPlugInRegistrar EDIQueueItems([] {
    AddReferenceNavigatorItem({"59CB21FD0C2A40CD83E68C11E91EB59B", "", "EDI Queue", 0, QString(),
                               "", ZOLTPlugInItemTypes::QuickNav},
                              ReferenceNavigatorOpener([] { OpenEDIQueueMDI(nullptr); }));
});

} // namespace
