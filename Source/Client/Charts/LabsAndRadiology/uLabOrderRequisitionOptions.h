#pragma once

#include "uReportOptionsFastReportServerSideCharts.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>

class ILabOrderSvc;
class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TKelButton;
class TRORemoteService;

// "Lab Order Requisition Options": the lab orders whose requisitions have not been printed, the
// ones ticked printed or previewed (the server lays them out), then marked printed.
class TfrmLabOrderRequisitionOptions : public TfrmReportOptionsFastReportServerSideCharts {
    Q_OBJECT
    KV_CLASS(TfrmLabOrderRequisitionOptions, TfrmReportOptionsFastReportServerSideCharts)

public:
    explicit TfrmLabOrderRequisitionOptions(TComponent *AOwner);
    ~TfrmLabOrderRequisitionOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void OpenDataSets() override;
    void GetReportFromServer(QString &FileID) override;
    // A data change of "Lab Orders" reads the list again; the ticks go.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // An open requisition window highlights the order, else a new one opens for it.
    static void OpenWithID(const QString &LabOrderID, QWidget *ParentForm);
    void SetHighlightID(const QString &LabOrderID) { FHighlightID = LabOrderID; }
    void ApplyHighlight();

    // The ticked orders' IDs, in list order.
    QStringList TickedIDs() const;
    void SetTicked(int Row, bool Ticked);
    void SelectAllClick();
    void SelectNoneClick();
    void InvertSelectionClick();
    void ManageLabOrdersClick();
    void MarkPrintedClick();
    // The empty text, Print, Preview, the mark and the selection items as the list is.
    void UpdateListButtons();

    QGroupBox *grpLabOrders = nullptr;
    QLabel *lblInstructions = nullptr;
    QToolBar *barOrders = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *itmSelectNone = nullptr;
    QAction *itmInvertSelection = nullptr;
    QAction *itmManageLabOrders = nullptr;
    QTreeWidget *lvwOrders = nullptr;
    QLabel *lblEmpty = nullptr;
    TKelButton *bbnMarkPrinted = nullptr;
    TDAMemDataTable *tblOrders = nullptr;

private:
    void ReadList();
    void Flip(QTreeWidgetItem *Item);
    void Unregister();

    std::unique_ptr<TRORemoteService> FLabOrderSvcComp;
    TInterfacePtr<ILabOrderSvc> FLabOrderSvc;
    TDARemoteDataAdapter *FAdapter = nullptr;
    QString FHighlightID;
    bool FRegistered = false;
    bool FSubscribed = false;
};

// The report item "Lab Order Requisition": its custom data's "LABORDERID", when there is one,
// opens the window for that order; otherwise the open window comes to the front, or a new one.
class TLabOrderRequisitionWrapper : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemIntf,
                                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace uLabOrderRequisitionOptions {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uLabOrderRequisitionOptions
