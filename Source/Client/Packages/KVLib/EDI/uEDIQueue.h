#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include <QString>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TEDIOutgoingQueueItems;

// The client of "EDIQueueSvc".
class KVLIB_EXPORT TEDIQueueSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEDIQueueSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEDIQueueSvcClient(TComponent *AOwner = nullptr);
    ~TEDIQueueSvcClient() override;
    TInterfacePtr<IEDIQueueSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IEDIQueueSvc>();
    }
};

// An error message as the queue's preview shows it: a message longer than 2 characters that
// ends in a carriage return or line feed loses its last 2 characters.
KVLIB_EXPORT QString EDIQueueErrorPreview(const QString &ErrorMsg);

// One box of the queue: its toolbar, its list (column 0 the description, 1 the ID, 2 the type
// ID) and the text shown while the list is empty.
struct KVLIB_EXPORT TEDIQueueBox {
    QGroupBox *Box = nullptr;
    QToolBar *Bar = nullptr;
    QTreeWidget *List = nullptr;
    QLabel *Empty = nullptr;
    QAction *Edit = nullptr;
    QAction *Pending = nullptr;
};

// "EDI": one profile's outgoing items by state, moved between states, opened in their editors
// and sent, all through the EDI queue service.
class KVLIB_EXPORT TfrmEDIQueue : public TfrmZOLTForm, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEDIQueue, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTSearchSelectResult)

public:
    explicit TfrmEDIQueue(TComponent *AOwner);
    ~TfrmEDIQueue() override;

    // The profiles, as the one-shot timer does 300 ms after creation.
    void LoadProfiles();
    // The profile shown, by its ID; its name goes to the toolbar's field.
    void SetProfile(const QString &EDIProfileID);
    // A profile chosen in the profile manager is shown as if chosen in the list.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    const QString &EDIProfileID() const { return FEDIProfileID; }
    void RefreshClick();
    void ReloadQueues();
    // The selected rows of the box with the new status; a refresh in every case.
    void ChangeStatus(TEDIQueueBox &Box, const QString &NewStatus);
    void SendClick();
    void EditClick(TEDIQueueBox &Box);
    void FixClick();
    void UpdateActions();

    QToolBar *tbrMain = nullptr;
    QLineEdit *edtProfile = nullptr;
    QAction *itmRefresh = nullptr;
    QAction *itmHelp = nullptr;
    QAction *itmClose = nullptr;
    QTreeWidget *lstProfiles = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabItems = nullptr;
    TEDIQueueBox Pending, ReadyToSend, ValidationIssues, Errors, Sent;
    QAction *itmMarkReady = nullptr;
    QAction *itmSend = nullptr;
    QAction *itmFix = nullptr;
    QAction *itmExpandAll = nullptr;
    QAction *itmCollapseAll = nullptr;

private:
    void SetProfileShown(const QString &EDIProfileID, const QString &Name);
    TEDIQueueBox MakeBox(QWidget *Parent, const QString &Title, const QString &EmptyText);
    static void Fill(QTreeWidget *List, const TEDIOutgoingQueueItems *Items, bool Issues,
                     bool ErrorPreview);

    QString FEDIProfileID;
    std::unique_ptr<TEDIQueueSvcClient> FSvc;
};

KVLIB_EXPORT TfrmEDIQueue *OpenEDIQueueMDI(QWidget *ParentForm);
