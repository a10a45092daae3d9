#pragma once

#include "KVLibGlobal.h"
#include "uDataMiningCriteriaXML.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTPlugInClientHelper.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataMiningSvcClient;
class TdatDataMiningResultsData;
class TdxTreeList;
class TTreeListColumn;
class TTreeListNode;
class TZOLTPlugInConsumerHelper;

// Item type of the data-mining criteria and of the results-toolbar actions.
KVLIB_EXPORT QString DataMiningCriteriaItemType();
KVLIB_EXPORT QString DataMiningResultsToolbarItemType();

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

// Selects patients by a tree of criteria under AND and OR branches and stores each run.
class KVLIB_EXPORT TfrmDataMining : public TfrmZOLTChoice, public IDataMiningCriteriaTree {
    Q_OBJECT
    KV_CLASS(TfrmDataMining, TfrmZOLTChoice)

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
    int GetCurrentPatientID() const;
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
    // A change of a stored run ("Data Mining Result", another session's description among
    // them) lists the runs again, on that run.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void DeleteAllStoredResults();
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
    QAction *actClear = nullptr;
    QAction *actImport = nullptr;
    QAction *actExport = nullptr;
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
    TdxTreeList *tlsResults = nullptr;
    QToolBar *tbrStored = nullptr;
    QAction *actDeleteStored = nullptr;
    QAction *actDeleteAllStored = nullptr;
    QAction *actRerunCriteria = nullptr;
    TdxTreeList *tlsStored = nullptr;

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
    void DeleteStoredRows(const QList<TTreeListNode *> &Rows);

    bool FModified = false;
    bool FRefreshingStored = false;
    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelperAvailCrit;
    std::unique_ptr<TDataMiningCriteriaList> FCriteria;
    std::unique_ptr<TdatDataMiningResultsData> FData;
    TDataMiningSvcClient *FSvc = nullptr;
    TDARemoteDataAdapter *rdaMain = nullptr;
    TDAMemDataTable *tblStored = nullptr;
    std::unique_ptr<TDataMiningResultList> FResults;
    TDataMiningEngine::TCreateInstance FCreateInstance;
    mutable std::map<const TTreeListNode *, std::unique_ptr<TDataMiningNodeRef>> FNodeRefs;
};

// The navigator's "Data Mining": fronts the open window, else opens a new one.
KVLIB_EXPORT void OpenDataMining();
KVLIB_EXPORT TZOLTPlugInFactoryProc DataMiningWindowFactory();
