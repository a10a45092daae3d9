#pragma once

#include "LabTest.Compendium.Order.CSV.h"

#include "uKelvaRecordKindEditor.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"

#include <QString>

class QAction;
class QLabel;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TfrmLoadResultsToolWindow;
struct TKelvaRecordKind;

// "Lab Tests and Items" (table "LabTestsAndItemsEditor" of "LabSvc", by LABID; opened by the
// lab editor, registered under no data ID).
const TKelvaRecordKind &LabTestsAndItemsRecordKind();

// "Edit lab tests and items for lab: <lab>": which tests the lab offers with its order and
// results identifiers of each ("LabTestsByLab"), and for every item of those tests its results
// identifier, reference range and units ("LabTestItemsByLab", the rows of the focused test).
// Opening brings the items in line with each test's definition: an item the test gained shows
// with empty identifiers, one it lost is deleted. The lab's compendium is loaded here; a save
// sends the tests a load created first, then the lab's rows, in one request.
class TfrmLabTestsAndItemsEditor final : public TfrmKelvaRecordKindEditor,
                                         public ILabTestCompendiumOrderCallback,
                                         public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmLabTestsAndItemsEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, ILabTestCompendiumOrderCallback,
                  IZOLTSearchSelectResult)

public:
    explicit TfrmLabTestsAndItemsEditor(TComponent *AOwner);
    ~TfrmLabTestsAndItemsEditor() override;

    static bool IsMDISizable() { return true; }
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    // "TfrmLabTestsAndItemsEditor does not support the Add function."
    bool Add(QWidget *AParentForm) override;
    // Rows the opening deleted (tests or items gone elsewhere) leave the window modified.
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmKelvaRecordKindEditor::Edit;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    // A close asked for while the items are being filtered waits for the filter.
    void FormCloseQuery(TObject *Sender, bool &CanClose) override;
    // Lab tests (108, 109) and reading definitions (110, 111, 173, 174) changed elsewhere.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // "Add Test": the lab test manager choosing among every test; the ones the lab does not
    // offer yet are added with their items.
    void AddTestClick();
    // "Remove Test": after the question, the focused test and its items.
    void RemoveTestClick();
    // "Load Compendium": the file dialog, then LoadCompendium.
    void LoadCompendiumClick();
    // The file into the lab's tests; what it decided in the load-results window. Nothing is
    // sent until the window is saved.
    void LoadCompendium(const QString &FileName);

    // The test's items in line with its definition: places and names from it, new items added.
    void SynchronizeTestItems(const QString &LabTestID);
    // Items whose definition no longer has them.
    void RemoveStaleItems();
    // The items list shows the focused test's items now (what the timer does).
    void RefreshItems();

    // The pending refresh's handle in the timer pool; -1 when none waits.
    int RefreshTimerHandle() const { return FRefresh.Handle(); }
    bool Busy() const { return FBusy; }
    TfrmLoadResultsToolWindow *LoadResults() const { return FLoadResults; }

    // ILabTestCompendiumOrderCallback: lines of the results window.
    void LoadError(const QString &Message) override;
    void LoadMessage(const QString &Message) override;
    // The manager's chosen tests.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QLabel *lblTests = nullptr;
    QToolBar *barTests = nullptr;
    QAction *itmAddTest = nullptr;
    QAction *itmRemoveTest = nullptr;
    QAction *itmLoadCompendium = nullptr;
    TdxDBGrid *grdTests = nullptr;
    QLabel *lblNoTests = nullptr;
    QLabel *lblItems = nullptr;
    TdxDBGrid *grdItems = nullptr;
    QLabel *lblNoItems = nullptr;
    TDAMemDataTable *tblTests = nullptr;
    TDataSource *dsrTests = nullptr;
    TDAMemDataTable *tblItems = nullptr;
    TDataSource *dsrItems = nullptr;
    TDAMemDataTable *tblAddTests = nullptr;
    TDAMemDataTable *tblDefinition = nullptr;
    TDAMemDataTable *tblTestName = nullptr;
    TDAMemDataTable *tblReadDefinitionName = nullptr;

private:
    void FocusedTestChanged();
    void FilterItems(const QString &LabTestID);
    void UpdateHeader();
    void UpdateActions();
    QString FocusedTestID() const;
    QString FocusedTestName() const;
    // Looked up again: a name for the key, empty when the record is gone.
    QString LookUp(TDAMemDataTable *Table, const QString &Param, const QString &ID,
                   const char *NameField);
    void LabTestChanged(const QString &LabTestID);
    void ReadDefinitionChanged(const QString &ReadDefinitionID);
    // Edits the window makes itself mark nothing modified.
    void Quietly(const std::function<void()> &Change);

    TfrmLoadResultsToolWindow *FLoadResults = nullptr;
    TZOLTPendingTimerCall FRefresh;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FQuiet = 0;
    bool FBusy = false;
    bool FCloseRequested = false;
    bool FOpenedModified = false;
};
