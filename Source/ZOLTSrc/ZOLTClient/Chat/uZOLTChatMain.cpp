/*
 * Runs the main chat window: a tree of groups with their users, the user's own status and a small
 * log. FormCreate reads the status and starts a timer, whose tick loads the users by group;
 * BuildTree then makes the nodes and notes in FMap which data object each stands for. FMap holds
 * plain pointers into FData, which is why LoadData rebuilds the tree after replacing the data.
 * User actions go to the chat service, several also post a bus message, and HandMessageEx brings
 * status, group and membership messages into the data and the tree.
 */
#include "uZOLTChatMain.h"

#include "uZOLTChatInclude.h"
#include "uZOLTChatSvcClient.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"

#include "RTL/CodePage.h"
#include "RTL/GUID.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order fixes the image indexes used below: 0 for groups, then 1, 2 and 3 for the statuses 0,
// 1 and 2. The status menu takes its icons by the same numbers.
const char *const ChatImages[] = {"ZOLTChatGroup", "ZOLTChatAvailable", "ZOLTChatUnavailable",
                                  "ZOLTChatOffline"};

// The image of a user node: the status + 1.
int StatusImage(TZOLTChatUserStatus Status) {
    static const int Images[] = {1, 2, 3};
    const int I = int(Status);
    // A status outside 0 to 2, say 5 or -1, gets 3, the offline image.
    return I >= 0 && I < 3 ? Images[I] : 3;
}

// Climbs from a user node to its group node. A group node gives itself and null stays null.
TTreeListNode *TopLevel(TTreeListNode *Node) {
    while (Node && Node->Parent())
        Node = Node->Parent();
    return Node;
}

// The cursor is left as it was while the server is asked.
class THourGlass {
public:
    // Override cursors form a stack, so each set needs one restore. The destructor does it even
    // when an exception leaves the scope.
    THourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourGlass() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// TZOLTTreeListNodeObjMapList

void TZOLTTreeListNodeObjMapList::Add(TTreeListNode *Node, TObject *Obj) {
    FItems.push_back(std::make_unique<TZOLTTreeListNodeObjMap>(TZOLTTreeListNodeObjMap{Node, Obj}));
}

// Removes at most one entry, the first that matches; an unknown node changes nothing.
void TZOLTTreeListNodeObjMapList::Delete(TTreeListNode *Node) {
    if (const int I = FindIndex(Node); I >= 0)
        FItems.erase(FItems.begin() + I);
}

void TZOLTTreeListNodeObjMapList::Delete(TObject *Obj) {
    if (const int I = FindIndex(Obj); I >= 0)
        FItems.erase(FItems.begin() + I);
}

// Compares pointers, not contents. The Find methods turn the -1 for "not found" into null.
int TZOLTTreeListNodeObjMapList::FindIndex(TTreeListNode *Node) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->Node == Node)
            return int(I);
    return -1;
}

int TZOLTTreeListNodeObjMapList::FindIndex(TObject *Obj) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->Obj == Obj)
            return int(I);
    return -1;
}

TTreeListNode *TZOLTTreeListNodeObjMapList::Find(TObject *Obj) const {
    const int I = FindIndex(Obj);
    return I >= 0 ? FItems[std::size_t(I)]->Node : nullptr;
}

TObject *TZOLTTreeListNodeObjMapList::Find(TTreeListNode *Node) const {
    const int I = FindIndex(Node);
    return I >= 0 ? FItems[std::size_t(I)]->Obj : nullptr;
}

// TfrmZOLTChatMain

KV_DEFINE_CLASS(TfrmZOLTChatMain, TfrmZOLTForm)

TfrmZOLTChatMain::TfrmZOLTChatMain(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(QStringLiteral("Chat"));
    SetClientWidth(260);
    SetClientHeight(420);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);

    iltChat = new TImageList(this);
    iltChat->SetSize(16, 16);
    for (const char *Name : ChatImages)
        iltChat->Add(ZOLTResImage(QLatin1String(Name)));

    auto *Bar = new QToolBar(QStringLiteral("Chat"), this);
    Bar->setObjectName(QStringLiteral("tbrChat"));
    Bar->addWidget(new QLabel(QStringLiteral("Your Status:"), Bar));
    mnuStatus = new QMenu(QStringLiteral("Status"), this);
    itmAvailable = mnuStatus->addAction(iltChat->GetIcon(1), QStringLiteral("Available"));
    itmUnavailable = mnuStatus->addAction(iltChat->GetIcon(2), QStringLiteral("Unavailable"));
    itmStatus = new QToolButton(Bar);
    itmStatus->setObjectName(QStringLiteral("itmStatus"));
    itmStatus->setText(QStringLiteral("Status"));
    itmStatus->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmStatus->setPopupMode(QToolButton::InstantPopup);
    itmStatus->setMenu(mnuStatus);
    Bar->addWidget(itmStatus);
    itmAddGroup = Bar->addAction(QStringLiteral("Add Group"));
    itmRenameGroup = Bar->addAction(QStringLiteral("Rename Group"));
    itmDeleteGroup = Bar->addAction(QStringLiteral("Delete Group"));
    Layout->addWidget(Bar);

    auto *Split = new QSplitter(Qt::Vertical, this);
    tlsMain = new TdxTreeList(this);
    tlsMain->setObjectName(QStringLiteral("tlsMain"));
    tlsMain->setParent(Split);
    tlsMain->SetShowHeader(false);
    tlsMain->SetShowLines(false);
    // Switches editing on for the whole tree; OnEditing below narrows it to the groups that may be
    // renamed.
    tlsMain->SetOption(TTreeListOption::aoEditing, true);
    tlsMain->SetDragMode(TTreeListDragMode::dmAutomatic);
    tlsMain->SetImages(iltChat);
    tlsMainUser = tlsMain->CreateColumn();
    tlsMainUser->SetName(QStringLiteral("tlsMainUser"));
    tlsMainUser->SetWidth(240);
    popTree = new QMenu(this);
    // The menu shares its actions with the toolbar, so UpdateActions enables or disables both
    // places at once.
    popTree->addAction(itmAddGroup);
    popTree->addAction(itmRenameGroup);
    popTree->addAction(itmDeleteGroup);
    tlsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    rvStatus = new TRichViewEdit(Split);
    rvStatus->setObjectName(QStringLiteral("rvStatus"));
    rvStatus->setReadOnly(true);
    TRVStyle LogStyle;
    LogStyle.TextStyles.front().Size = 8;
    rvStatus->SetStyle(LogStyle);
    rvStatus->setFixedHeight(120);
    Split->addWidget(tlsMain);
    Split->addWidget(rvStatus);
    Layout->addWidget(Split, 1);

    // Puts the first load 100 ms after FormCreate, which can then return without waiting for the
    // list of users.
    tmrInit = new QTimer(this);
    tmrInit->setObjectName(QStringLiteral("tmrInit"));
    tmrInit->setSingleShot(true);
    tmrInit->setInterval(100);

    const auto On = [this](QAction *Action, auto Call) {
        // Call is captured by value because On's parameter is gone by the time the action is
        // triggered.
        connect(Action, &QAction::triggered, this, [Call] { Guarded(Call); });
    };
    On(itmAvailable, [this] { SetOwnStatus(TZOLTChatUserStatus::cusAvailable); });
    On(itmUnavailable, [this] { SetOwnStatus(TZOLTChatUserStatus::cusUnavailable); });
    On(itmAddGroup, [this] { AddGroup(); });
    On(itmRenameGroup, [this] { RenameGroup(); });
    On(itmDeleteGroup, [this] { DeleteGroup(); });
    connect(tmrInit, &QTimer::timeout, this, [this] {
        Guarded([&] {
            tmrInit->stop();
            LoadData();
        });
    });
    connect(tlsMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        // A scroll area reports this position relative to its viewport, so the viewport has to do
        // the mapping.
        Guarded([&] { popTree->popup(tlsMain->viewport()->mapToGlobal(P)); });
    });
    tlsMain->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateActions();
    };
    tlsMain->OnCustomDrawCell = [](TObject *, TTreeListCellDraw &Cell) {
        // A node without a parent is a group; groups are drawn bold.
        if (Cell.Node && !Cell.Node->Parent())
            Cell.Font.setBold(true);
    };
    tlsMain->OnEditing = [this](TObject *, TTreeListNode *Node, TTreeListColumn *, bool &Allow) {
        // Refuses user nodes as well as the Uncategorized group.
        const TZOLTChatGroup *Group = Node && !Node->Parent() ? GroupOf(Node) : nullptr;
        Allow = Group && !Group->IsUncategorized();
    };
    tlsMain->OnEdited = [this](TObject *, TTreeListNode *Node) { GroupEdited(Node); };
    tlsMain->OnDragOver = [this](TObject *, TObject *Source, int X, int Y, TTreeListDragState,
                                 bool &Accept) {
        // Accepts only a drag that began in this tree, and judges it by the first dragged node,
        // the one OnDragDrop moves.
        Accept = Source == tlsMain && !tlsMain->DragNodes().isEmpty() &&
                 CanDropAt(tlsMain->DragNodes().first(), X, Y);
    };
    tlsMain->OnDragDrop = [this](TObject *, TObject *Source, int X, int Y) {
        if (Source == tlsMain && !tlsMain->DragNodes().isEmpty())
            DropAt(tlsMain->DragNodes().first(), X, Y);
    };
    tlsMain->OnDblClick = [this](TObject *) { OpenConversationFor(tlsMain->FocusedNode()); };
}

TfrmZOLTChatMain::~TfrmZOLTChatMain() {
    ReleaseHandler();
}

void TfrmZOLTChatMain::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    FChatSvc.reset(NeedSvcClient());
    FEvt = TZOLTSingletonObject::Create<TZOLTChatEventHandler>();
    // Made before the status is announced below, because HandMessageEx ignores messages while
    // there is no map.
    FMap = std::make_unique<TZOLTTreeListNodeObjMapList>();
    FCurrentStatus = FChatSvc->ChatSvc()->GetCurrentStatus();
    // The status equals FCurrentStatus here, so no ChangeStatus goes to the service. The call is
    // made for its bus message, from which HandMessageEx fills the status button.
    SetOwnStatus(FCurrentStatus);
    UpdateActions();
    tmrInit->start();
}

void TfrmZOLTChatMain::FormDestroy(TObject *Sender) {
    // The tree is emptied while map and data still exist, because a change of the focused node
    // runs UpdateActions, which looks the node up in them. The data goes after the map that points
    // into it.
    tlsMain->ClearNodes();
    FMap.reset();
    FData.reset();
    ReleaseHandler();
    FChatSvc.reset();
    TfrmZOLTForm::FormDestroy(Sender);
}

void TfrmZOLTChatMain::ReleaseHandler() {
    // Reached from FormDestroy and again from the destructor; the exchange leaves null behind, so
    // the handler is freed once.
    if (TZOLTChatEventHandler *Handler = std::exchange(FEvt, nullptr))
        Handler->Free();
}

// Throws away all groups and users and reads them anew. Node, group and user pointers taken before
// the call must not be used after it, so HandMessageEx returns or ends its branch right after
// calling this.
void TfrmZOLTChatMain::LoadData() {
    const THourGlass Wait;
    FData.reset();
    FData = FChatSvc->ChatSvc()->GetUsersByGroups();
    BuildTree();
}

void TfrmZOLTChatMain::BuildTree() {
    tlsMain->BeginUpdate();
    try {
        // LoadData has already released the old objects. With the map empty, a lookup made while
        // the nodes go finds null and not one of those.
        FMap->Clear();
        tlsMain->ClearNodes();
        for (int G = 0; FData && G < FData->Count(); ++G) {
            TZOLTChatGroup *Group = FData->GetItems(G);
            TTreeListNode *GroupNode = AddGroupNode(Group);
            for (int U = 0; U < Group->Users()->Count(); ++U) {
                TZOLTChatUser *User = Group->Users()->GetItems(U);
                TTreeListNode *Node = GroupNode->AddChild();
                Node->SetStrings(0, ZOLTChat::TreeName(*User));
                // The selected image is set to the same index, so a node keeps its status picture
                // while selected.
                Node->SetImageIndex(StatusImage(User->UserStatus()));
                Node->SetSelectedIndex(StatusImage(User->UserStatus()));
                FMap->Add(Node, User);
            }
        }
        tlsMain->FullExpand();
    } catch (...) {
        // BeginUpdate needs its EndUpdate even when a step throws; the exception then goes on to
        // the caller.
        tlsMain->EndUpdate();
        throw;
    }
    tlsMain->EndUpdate();
    UpdateActions();
}

TTreeListNode *TfrmZOLTChatMain::AddGroupNode(TZOLTChatGroup *Group) {
    // Uncategorized goes to the top wherever it stands in the data: Sales, Uncategorized, Support
    // is shown as Uncategorized, Sales, Support.
    TTreeListNode *Node = Group->IsUncategorized() ? tlsMain->AddFirst() : tlsMain->Add();
    Node->SetStrings(0, Utf8OrWindows1252(Group->GroupName()));
    Node->SetImageIndex(0);
    Node->SetSelectedIndex(0);
    FMap->Add(Node, Group);
    return Node;
}

// For a user node this gives the group it stands under now. The cast holds because top-level nodes
// are mapped to groups only and their children to users only.
TZOLTChatGroup *TfrmZOLTChatMain::GroupOf(TTreeListNode *Node) const {
    Node = TopLevel(Node);
    return Node ? static_cast<TZOLTChatGroup *>(FMap->Find(Node)) : nullptr;
}

// Searches the groups as last loaded. Moving a user changes only the parent of his node, so his
// present group is to be read from the tree and not from FData.
TZOLTChatUser *TfrmZOLTChatMain::FindUser(int UserID) const {
    for (int G = 0; FData && G < FData->Count(); ++G) {
        TZOLTChatUsers *Users = FData->GetItems(G)->Users();
        for (int U = 0; U < Users->Count(); ++U)
            if (Users->GetItems(U)->UserID() == UserID)
                return Users->GetItems(U);
    }
    return nullptr;
}

TZOLTChatGroup *TfrmZOLTChatMain::FindGroup(const QString &GroupID) const {
    for (int G = 0; FData && G < FData->Count(); ++G)
        if (FData->GetItems(G)->GroupID() == GroupID)
            return FData->GetItems(G);
    return nullptr;
}

bool TfrmZOLTChatMain::FocusedGroupChangeable() const {
    TTreeListNode *Node = tlsMain->FocusedNode();
    // The map is missing before FormCreate and after FormDestroy, while the tree's OnChangeNode
    // can already or still lead here.
    if (!Node || Node->Parent() || !FMap)
        return false;
    const TZOLTChatGroup *Group = GroupOf(Node);
    return Group && !Group->IsUncategorized();
}

void TfrmZOLTChatMain::UpdateActions() {
    const bool Changeable = FocusedGroupChangeable();
    itmRenameGroup->setEnabled(Changeable);
    itmDeleteGroup->setEnabled(Changeable);
}

void TfrmZOLTChatMain::Log(const QString &Text) {
    ZOLTChat::AppendLine(rvStatus, Text, 0);
}

// The service hears only of a real change, but the bus message goes out each time. FCurrentStatus
// is not set here; HandMessageEx does that when the message arrives.
void TfrmZOLTChatMain::SetOwnStatus(TZOLTChatUserStatus Status) {
    if (Status != FCurrentStatus)
        FChatSvc->ChatSvc()->ChangeStatus(Status);
    ZOLTChat::SendOnBus(this,
                        new TZOLTChatMessageUserStatusChange(ZOLTChat::LoggedInUserID(), Status));
}

// Makes the group in this window only. The service first hears of it in GroupEdited, through
// GroupModify with the ID made here.
void TfrmZOLTChatMain::AddGroup() {
    if (!FData)
        return;
    TZOLTChatGroup *Group = FData->Add();
    // Without braces and hyphens the 32 hex digits of the GUID remain, in capitals: one that
    // starts "{0a1b2c3d-" gives an ID starting "0A1B2C3D".
    Group->SetGroupID(TGUID::NewGuid().ToString().remove(u'{').remove(u'}').remove(u'-').toUpper());
    Group->SetGroupName(QStringLiteral("New Group"));
    Group->SetIsUncategorized(false);
    TTreeListNode *Node = AddGroupNode(Group);
    // ShowEditor takes no node, so the new one is focused first.
    tlsMain->SetFocusedNode(Node);
    UpdateActions();
    tlsMain->ShowEditor();
}

void TfrmZOLTChatMain::RenameGroup() {
    if (FocusedGroupChangeable())
        tlsMain->ShowEditor();
}

void TfrmZOLTChatMain::GroupEdited(TTreeListNode *Node) {
    TZOLTChatGroup *Group = Node && !Node->Parent() ? GroupOf(Node) : nullptr;
    if (!Group || Group->IsUncategorized())
        return;
    const QString Name = Node->Strings(0);
    // The service comes first: if it throws, the group keeps its old name and nobody is told of a
    // new one. Service and group take the 8-bit form of the name, the bus message the plain text.
    FChatSvc->ChatSvc()->GroupModify(Group->GroupID(), Utf8InWindows1252(Name));
    Group->SetGroupName(Utf8InWindows1252(Name));
    ZOLTChat::SendOnBus(this, new TZOLTChatMessageGroupModified(Group->GroupID(), Name));
}

bool TfrmZOLTChatMain::ConfirmDeleteGroup() {
    return AppMsgBox(QStringLiteral("Confirm"), QStringLiteral("Confirm Delete"),
                     QStringLiteral("All users in the group will be moved to the Uncategorized "
                                    "group.  Are you sure you want to delete this group?"),
                     QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, 0, 0, true,
                     nullptr) == TZOLTMessageBoxResult::frYes;
}

void TfrmZOLTChatMain::DeleteGroup() {
    if (!FocusedGroupChangeable() || !ConfirmDeleteGroup())
        return;
    // Copied into a local, because the message sent below makes HandMessageEx reload the data,
    // which releases the group object.
    const QString GroupID = GroupOf(tlsMain->FocusedNode())->GroupID();
    FChatSvc->ChatSvc()->GroupDelete(GroupID);
    ZOLTChat::SendOnBus(this, new TZOLTChatMessageGroupDeleted(GroupID));
}

// Only users can be dragged, and a drop on a user counts as a drop on his group: dragging Ann from
// Sales onto Bob in Support targets Support. Empty space and the user's present group are refused.
bool TfrmZOLTChatMain::CanDropAt(TTreeListNode *Dragged, int X, int Y) const {
    if (!Dragged || !Dragged->Parent())
        return false;
    TTreeListNode *Target = TopLevel(tlsMain->GetNodeAt(X, Y));
    return Target && Target != Dragged->Parent();
}

void TfrmZOLTChatMain::DropAt(TTreeListNode *Dragged, int X, int Y) {
    if (!CanDropAt(Dragged, X, Y))
        return;
    TTreeListNode *Target = TopLevel(tlsMain->GetNodeAt(X, Y));
    const auto *User = static_cast<TZOLTChatUser *>(FMap->Find(Dragged));
    const TZOLTChatGroup *Group = GroupOf(Target);
    if (!User || !Group)
        return;
    // The node moves only after the service has accepted the change; an exception leaves the tree
    // as it was.
    FChatSvc->ChatSvc()->MoveUserToGroup(User->UserID(), Group->GroupID());
    Dragged->MoveTo(Target, TNodeAttachMode::natlAddChild);
}

void TfrmZOLTChatMain::OpenConversationFor(TTreeListNode *Node) {
    if (!Node || !Node->Parent())
        return;
    const auto *User = static_cast<TZOLTChatUser *>(FMap->Find(Node));
    // Keeps to one window per partner; a double click does nothing while one is open.
    if (User && !ConversationOpen(User->UserID()))
        OpenConversation(NeedConversationClass(), User);
}

void TfrmZOLTChatMain::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTForm::HandMessageEx(Sender, Msg);
    if (!FMap)
        return;
    const TZOLTChatConstsMessages Messages = ZOLTChatConsts()->Messages();
    if (Msg->IsType(Messages.UserStatusChange)) {
        const auto *M = static_cast<TZOLTChatMessageUserStatusChange *>(Msg);
        if (M->UserID == ZOLTChat::LoggedInUserID()) {
            Log(QStringLiteral("Updated my status"));
            // SetOwnStatus compares with this value, so choosing the same status again sends
            // nothing to the service.
            FCurrentStatus = M->Status;
            QAction *Item = M->Status == TZOLTChatUserStatus::cusAvailable     ? itmAvailable
                            : M->Status == TZOLTChatUserStatus::cusUnavailable ? itmUnavailable
                                                                               : nullptr;
            // A status other than these two leaves the button as it is.
            if (Item) {
                itmStatus->setText(Item->text());
                itmStatus->setIcon(Item->icon());
            }
        }
        // The own user is in the tree too.
        if (M->UserID != ZOLTChat::LoggedInUserID())
            Log(QStringLiteral("User changed status: ") + QString::number(M->UserID));
        TZOLTChatUser *User = FindUser(M->UserID);
        // Still null when FormCreate announces the own status, since the tree is filled later by
        // tmrInit. The test of FData below keeps such early messages from starting a load.
        TTreeListNode *Node = User ? FMap->Find(User) : nullptr;
        if (!Node) {
            // Someone this window has not heard of yet: the server knows better.
            if (FData && M->UserID != ZOLTChat::LoggedInUserID())
                LoadData();
            return;
        }
        User->SetUserStatus(M->Status);
        Node->SetImageIndex(StatusImage(M->Status));
        Node->SetSelectedIndex(StatusImage(M->Status));
    } else if (Msg->IsType(Messages.GroupModified)) {
        const auto *M = static_cast<TZOLTChatMessageGroupModified *>(Msg);
        if (TZOLTChatGroup *Group = FindGroup(M->GroupID)) {
            TTreeListNode *Node = FMap->Find(Group);
            if (!Node)
                return LoadData();
            Group->SetGroupName(Utf8InWindows1252(M->GroupName));
            Node->SetStrings(0, M->GroupName);
        } else if (FData) {
            // An unknown ID means a group made elsewhere: new groups are announced by the same
            // message as renamed ones. It is added from the message alone, without a reload.
            TZOLTChatGroup *Added = FData->Add();
            Added->SetGroupID(M->GroupID);
            Added->SetGroupName(Utf8InWindows1252(M->GroupName));
            Added->SetIsUncategorized(false);
            AddGroupNode(Added);
        }
    } else if (Msg->IsType(Messages.GroupDeleted)) {
        // The members of a deleted group move to Uncategorized, so the whole tree is read again.
        LoadData();
    } else if (Msg->IsType(Messages.UserGroupChange)) {
        const auto *M = static_cast<TZOLTChatMessageUserGroupChange *>(Msg);
        TZOLTChatUser *User = FindUser(M->UserID);
        TTreeListNode *UserNode = User ? FMap->Find(User) : nullptr;
        TZOLTChatGroup *Group = FindGroup(M->GroupID);
        TTreeListNode *GroupNode = Group ? FMap->Find(Group) : nullptr;
        // When the user or the group is not known here, only a reload can show the move.
        if (!UserNode || !GroupNode)
            return LoadData();
        // The node may stand there already, for instance after a drop in this window, and is then
        // left in its place.
        if (UserNode->Parent() != GroupNode)
            UserNode->MoveTo(GroupNode, TNodeAttachMode::natlAddChild);
    }
}
