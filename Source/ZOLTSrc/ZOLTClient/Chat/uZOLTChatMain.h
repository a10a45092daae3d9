#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChatConversation.h"
#include "uZOLTForm.h"

#include "ZOLTServerChatLib_Intf.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QToolButton;
class TdxTreeList;
class TImageList;
class TRichViewEdit;
class TTreeListColumn;
class TTreeListNode;
class TZOLTChatEventHandler;
class TZOLTChatSvcClient;

struct TZOLTTreeListNodeObjMap {
    TTreeListNode *Node = nullptr;
    TObject *Obj = nullptr;
};

// Which contract object each tree node shows; every search is linear from the start and finds
// the first pair.
class KVLIB_EXPORT TZOLTTreeListNodeObjMapList {
public:
    void Add(TTreeListNode *Node, TObject *Obj);
    void Delete(TTreeListNode *Node);
    void Delete(TObject *Obj);
    int FindIndex(TTreeListNode *Node) const;
    int FindIndex(TObject *Obj) const;
    TTreeListNode *Find(TObject *Obj) const;
    TObject *Find(TTreeListNode *Node) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TZOLTTreeListNodeObjMap>> FItems;
};

// The practice's users in their groups with their presence; the user's own status; groups
// added, renamed and deleted; users moved by drag and drop; a conversation by double-click.
class KVLIB_EXPORT TfrmZOLTChatMain : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTChatMain, TfrmZOLTForm)

public:
    explicit TfrmZOLTChatMain(TComponent *AOwner);
    ~TfrmZOLTChatMain() override;

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The data from the server again, and the tree rebuilt from it.
    void LoadData();
    void SetOwnStatus(TZOLTChatUserStatus Status);
    void AddGroup();
    void RenameGroup();
    void DeleteGroup();
    // Whether the focused node is a group that may be renamed or deleted.
    bool FocusedGroupChangeable() const;
    // Whether a node of the tree may be dropped at the point of the tree's viewport.
    bool CanDropAt(TTreeListNode *Dragged, int X, int Y) const;
    void DropAt(TTreeListNode *Dragged, int X, int Y);
    void OpenConversationFor(TTreeListNode *Node);

    TZOLTChatUserStatus CurrentStatus() const { return FCurrentStatus; }
    TZOLTChatGroups *Data() const { return FData.get(); }
    const TZOLTTreeListNodeObjMapList &Map() const { return *FMap; }

    QToolButton *itmStatus = nullptr;
    QMenu *mnuStatus = nullptr;
    QAction *itmAvailable = nullptr;
    QAction *itmUnavailable = nullptr;
    QAction *itmAddGroup = nullptr;
    QAction *itmRenameGroup = nullptr;
    QAction *itmDeleteGroup = nullptr;
    QMenu *popTree = nullptr;
    TdxTreeList *tlsMain = nullptr;
    TTreeListColumn *tlsMainUser = nullptr;
    TRichViewEdit *rvStatus = nullptr;
    QTimer *tmrInit = nullptr;
    TImageList *iltChat = nullptr;

protected:
    virtual TZOLTChatSvcClient *NeedSvcClient() = 0;
    virtual TZOLTChatConversationClass NeedConversationClass() = 0;
    // The confirmation of "Delete Group"; true for Yes.
    virtual bool ConfirmDeleteGroup();

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

private:
    void BuildTree();
    TTreeListNode *AddGroupNode(TZOLTChatGroup *Group);
    void UpdateActions();
    void Log(const QString &Text);
    TZOLTChatGroup *GroupOf(TTreeListNode *Node) const;
    TZOLTChatUser *FindUser(int UserID) const;
    TZOLTChatGroup *FindGroup(const QString &GroupID) const;
    void GroupEdited(TTreeListNode *Node);
    void ReleaseHandler();

    std::unique_ptr<TZOLTChatSvcClient> FChatSvc;
    TZOLTChatEventHandler *FEvt = nullptr;
    std::unique_ptr<TZOLTChatGroups> FData;
    std::unique_ptr<TZOLTTreeListNodeObjMapList> FMap;
    TZOLTChatUserStatus FCurrentStatus = TZOLTChatUserStatus::cusAvailable;
};
