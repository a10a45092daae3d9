#pragma once

// "DevuzudIdori Settings": the page of the Configure window where each user chooses what the
// patient tracking panel shows: the statuses, the colour strip and type box, the refresh
// interval, and all resources or the ones followed (rows of "ApptPtrkByUserID").

#include "uZOLTConfigureInclude.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TInspector;
class TInspectorCheckRow;
class TInspectorTextRow;
class TSchedulerSvcClient;

class TfrmActiveSchedulerSetup : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmActiveSchedulerSetup, TfrmZOLTConfigurePanel)

public:
    explicit TfrmActiveSchedulerSetup(TComponent *AOwner);
    ~TfrmActiveSchedulerSetup() override;
    void DoInit() override;
    void DoSave() override;

    // A press on the check column of a node: the resource followed or not from now on.
    void ToggleResource(QTreeWidgetItem *Node);
    // What the refresh interval text stores: 0 when it is not a number.
    static int IntervalOf(const QString &Text);

    TInspector *insOptions = nullptr;
    TInspectorCheckRow *rowShowResColors = nullptr;
    TInspectorCheckRow *rowShowTypeBox = nullptr;
    TInspectorTextRow *rowRefreshInterval = nullptr;
    TInspectorCheckRow *rowStatuses[7] = {};
    QCheckBox *chkShowAllResources = nullptr;
    QTreeWidget *tlsResources = nullptr;
    TDAMemDataTable *tblFollowed = nullptr;

private:
    bool FollowedRow(int ResourceID);

    TSchedulerSvcClient *FSchedulerSvcClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
};

namespace uActiveSchedulerSetup {
// The page in place of its stand-in under item "BD7FF08A80B24A94BBC9DF53DA847E18".
void RegisterWindows();
} // namespace uActiveSchedulerSetup
