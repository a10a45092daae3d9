#pragma once

#include "KVLibGlobal.h"
#include "uDataMiningCriteriaXML.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManagerTBX.h"
#include "uZOLTSearchInclude.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QPoint;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataMiningSvcClient;
class TDataSource;
class TdatDataMiningResultsData;
class TdxDBGrid;
class TdxTreeList;
class TImageList;
class TTreeListColumn;
class TTreeListNode;
class TZOLTDataList;
class TZOLTPlugInConsumerHelper;

// Item type of the data-mining criteria and of the results-toolbar actions.
KVLIB_EXPORT QString DataMiningCriteriaItemType();
KVLIB_EXPORT QString DataMiningResultsToolbarItemType();

// The application message that has the data-mining window list its stored runs again, on the
// run whose ID Param1 (a TGUIDNotifier) carries.
inline constexpr int DataMiningRunMessage = 170;

// A criteria of the window: its display text also stands in its node.
class KVLIB_EXPORT TDataMiningCriteriaEx : public TDataMiningCriteria {
public:
    explicit TDataMiningCriteriaEx(int ColNum);
    ~TDataMiningCriteriaEx() override;

    // Nothing once detached: the dialog's node is gone.
    void SetDisplayText(const QString &Text) override;
    void Detach() override;
    // Removes the node of a new criteria whose dialog was cancelled.
    void Cancel() override;

    TTreeListNode *Node = nullptr;

private:
    int FColNum = 0;
};

class TDataMiningNodeRef;

// "Print Labels" hands the result patients, in the result tree's order, to the mailing labels,
// which another module registers; without one the command is disabled.
using TDataMiningPrintLabelsProc =
    std::function<void(const QList<int> &PatientIDs, QWidget *ParentForm)>;
KVLIB_EXPORT void RegisterDataMiningPrintLabels(TDataMiningPrintLabelsProc Proc);
KVLIB_EXPORT const TDataMiningPrintLabelsProc &DataMiningPrintLabels();

// The results toolbar's plug-in items: a clicked item's object gets the callback's focused
// patient, when there is one.
class KVLIB_EXPORT TDataMiningResultsToolbarPlugInHelper : public TZOLTPlugInConsumerHelperTBX {
public:
    TDataMiningResultsToolbarPlugInHelper(const QString &PlugInTypeID,
                                          IDataMiningResultsToolbarCallbackIntf *Callback);
    ~TDataMiningResultsToolbarPlugInHelper() override;

protected:
    // An item whose instance cannot be created does nothing; one that is no results action
    // raises the invalid cast.
    void DoExecute(TZOLTPlugInItem *Item) override;

private:
    IDataMiningResultsToolbarCallbackIntf *FCallback;
};

// Selects patients by a tree of criteria under AND and OR branches and stores each run.
class KVLIB_EXPORT TfrmDataMining : public TfrmZOLTChoice,
                                    public IDataMiningCriteriaTree,
                                    public IZOLTSearchSelectResult,
                                    public IDataMiningResultsToolbarCallbackIntf {
    Q_OBJECT
    KV_CLASS(TfrmDataMining, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult, IZOLTPlugInItemIntf,
                  IDataMiningResultsToolbarCallbackIntf)

public:
    explicit TfrmDataMining(TComponent *AOwner);
    ~TfrmDataMining() override;

    // A new AND root, then the window is shown.
    void Open(TForm *AParentForm);

    // Without CreateInstance the plug-in manager creates the criteria instances.
    void SetCreateInstance(TDataMiningEngine::TCreateInstance CreateInstance);

    // Empties the tree and the criteria list, clears the modified flag; AddRoot adds a new AND
    // root.
    void ClearCriteria(bool AddRoot);
    bool IsBranch(TTreeListNode *Node) const;
    bool Modified() const { return FModified; }

    // The commands.
    void AddSelectedCriteria();
    void AddBranch(bool IsAnd);
    void ChangeBranch();
    void EditSelectedCriteria();
    void DeleteSelected();
    void ClearWithConfirmation();
    void StartMining();
    void UpdateCommands();
    // The Patient ID of the focused result row; -1 without one.
    int GetCurrentPatientID() override;
    // The patients of the result tree, in its order.
    QList<int> ResultPatientIDs() const;
    // Lists the user's stored runs again and focuses the one with DataMiningID (else the
    // first).
    void RefreshStoredResults(const QString &DataMiningID);
    QString FocusedStoredID() const;
    // The selected stored runs, or all of them, each removed whole after confirmation.
    void DeleteStoredResults();
    // Loads the focused run's criteria back into the Setup page (after asking when the
    // criteria changed); the run is not started.
    void RerunCriteria();
    // "&Import" reads a criteria document file into the tree (after asking when the criteria
    // changed); a file that is not a document raises before the tree is touched. "E&xport"
    // writes the tree's document.
    void ImportCriteria();
    void ExportCriteria();
    virtual QString PromptForImportFileName();
    virtual QString PromptForExportFileName();
    // "Export CSV": the result tree as comma-separated text.
    void ExportCSV();
    virtual QString PromptForCSVFileName();
    // "Sa&ve" hands the compressed criteria to a new save editor; "&Select" loads a saved set
    // chosen in the save manager (after asking when the criteria changed); "&Manage" opens the
    // manager.
    void SaveCriteria();
    void SelectCriteria();
    void ManageCriteria();
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // "&Edit Description" of the focused run.
    void EditDescription();
    // The drop of the selected criteria nodes at a point of the criteria tree: on a node's
    // button, image or label they become its last children, on its indent they go before it,
    // on the empty space below the nodes (and before the root, which stays the only top-level
    // node) they become the root's last children; elsewhere nothing moves.
    void DropCriteria(const QPoint &Point);
    // A change of a stored run ("Data Mining Result", another session's description among
    // them) lists the runs again, on that run.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    // DataMiningRunMessage does the same for the run of its TGUIDNotifier.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void DeleteAllStoredResults();
    void FormDestroy(TObject *Sender) override;
    void EditPatient();
    void PrintList();
    void PrintLabels();

    // IDataMiningCriteriaTree, for the criteria document.
    IDataMiningCriteriaNode *RootNode() const override;
    void ClearCriteria() override { ClearCriteria(false); }
    IDataMiningCriteriaNode *AddCriteriaNode(IDataMiningCriteriaNode *Parent,
                                             const QString &PlugInItemIdx) override;
    void SetUniqueIdx(IDataMiningCriteriaNode *Node, const QString &Value) override;
    void SetDisplayText(IDataMiningCriteriaNode *Node, const QString &Value) override;
    void SetCriteriaText(IDataMiningCriteriaNode *Node, const QString &Value) override;
    void CriteriaLoaded() override;

    const TDataMiningResultList &Results() const { return *FResults; }
    TdatDataMiningResultsData *Data() const { return FData.get(); }

    QTabWidget *pgcMain = nullptr;
    QStatusBar *stbMain = nullptr;
    QToolBar *tbrAvailable = nullptr;
    QAction *actAddSelected = nullptr;
    QToolBar *tbrMining = nullptr;
    QAction *actStartMining = nullptr;
    QAction *actAddAnd = nullptr;
    QAction *actAddOr = nullptr;
    QAction *actChangeBranch = nullptr;
    QAction *actEditCriteria = nullptr;
    QAction *actDelete = nullptr;
    QToolBar *tbrManagement = nullptr;
    QAction *actSelect = nullptr;
    QAction *actManage = nullptr;
    QAction *actSave = nullptr;
    QAction *actClear = nullptr;
    QAction *actImport = nullptr;
    QAction *actExport = nullptr;
    QSplitter *splSetup = nullptr;
    QWidget *pnlAvail = nullptr;
    QSplitter *splResults = nullptr;
    QWidget *pnlStored = nullptr;
    TImageList *imgMain = nullptr;
    TdxTreeList *tlsAvailCrit = nullptr;
    TTreeListColumn *tlsAvailCritTitle = nullptr;
    TTreeListColumn *tlsAvailCritID = nullptr;
    TTreeListColumn *tlsAvailCritIsItem = nullptr;
    TdxTreeList *tlsCriteria = nullptr;
    TTreeListColumn *tlsCriteriaDisplayText = nullptr;
    TTreeListColumn *tlsCriteriaPlugInItemIdx = nullptr;
    TTreeListColumn *tlsCriteriaUniqueIdx = nullptr;
    QToolBar *tbrResults = nullptr;
    QAction *actEditPatient = nullptr;
    QAction *actPrintList = nullptr;
    QAction *actPrintLabels = nullptr;
    QAction *actExportCSV = nullptr;
    // The results-toolbar items of the modules.
    QToolBar *grpResultsPlugIns = nullptr;
    TdxTreeList *tlsResults = nullptr;
    QToolBar *tbrStored = nullptr;
    QAction *actEditDescription = nullptr;
    QAction *actDeleteStored = nullptr;
    QAction *actDeleteAllStored = nullptr;
    QToolBar *tbrStoredView = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actPickColumns = nullptr;
    QAction *actRerunCriteria = nullptr;
    TdxDBGrid *grdStored = nullptr;
    TDataSource *dsrStored = nullptr;
    TDAMemDataTable *tblStored = nullptr;

private:
    TTreeListNode *NewNodeAtFocus();
    void EditCriteriaItem(TDataMiningCriteriaEx *Criteria, bool IsNew);
    TInterfacePtr<IDataMiningCriteriaPlugInIntf> CriteriaInstance(const TDataMiningCriteria &C);
    void FillAvailableCriteria();
    // The focused stored run's patients with the run's own columns.
    void ShowStoredResult();
    TDataMiningNodeRef *Ref(TTreeListNode *Node) const;
    TTreeListNode *TreeNode(IDataMiningCriteriaNode *Node) const;
    void ForgetNodes();
    void DetachAll();
    void DeleteStoredRows(const QList<int> &Rows);
    // The stored runs' IDs in the table's order.
    QStringList StoredIDs() const;
    // Loads a compressed criteria document read from a logical table of the service.
    void LoadZippedCriteria(const char *LogicalName, const char *ParamName, const QString &ID,
                            const char *FieldName);
    // The tree's document, compressed as runs and saved sets keep it.
    QByteArray ZippedCriteria();
    void ReadSettings();
    void SetPanelWidth(QSplitter *Splitter, int Panel, int Width);
    void PageChanged();

    bool FModified = false;
    bool FRefreshingStored = false;
    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelperAvailCrit;
    std::unique_ptr<TDataMiningCriteriaList> FCriteria;
    std::unique_ptr<TdatDataMiningResultsData> FData;
    TDataMiningSvcClient *FSvc = nullptr;
    TDARemoteDataAdapter *rdaMain = nullptr;
    std::unique_ptr<TDataMiningResultList> FResults;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TDataMiningResultsToolbarPlugInHelper> FToolbarHelper;
    TDataMiningEngine::TCreateInstance FCreateInstance;
    mutable std::map<const TTreeListNode *, std::unique_ptr<TDataMiningNodeRef>> FNodeRefs;
};

// The navigator's "Data Mining": fronts the open window, else opens a new one.
KVLIB_EXPORT void OpenDataMining();
KVLIB_EXPORT TZOLTPlugInFactoryProc DataMiningWindowFactory();
