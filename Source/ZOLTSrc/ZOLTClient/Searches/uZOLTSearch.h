#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;
class TClientDataSet;
class TDBGridColumn;
class TDataSetProvider;
class TDataSource;
class TField;
class TKelButton;
class TStrings;
class TZOLTAbstractQuery;
class TdxDBGrid;

// One key of the classic search form's sort order: a grid column, the field to sort by (the
// column's when none), and the direction.
class KVLIB_EXPORT TfrmZOLTSearchSort : public TObject {
public:
    TDBGridColumn *Column = nullptr;
    TField *Field = nullptr;
    bool Descending = false;
};

// The older search-and-manage form: the same four ways of opening and the same hand-over as the
// search form base, with criteria pages, push buttons, callbacks instead of interfaces, and a
// sort order the user builds by clicking column titles (Shift adds a key, Ctrl sorts
// descending). Its rows come from the descendant (manual fill) or from an SQL statement of the
// database layer (query mode), whose values are bound as parameters (FillSQLParams).
class KVLIB_EXPORT TfrmZOLTSearch : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearch, TfrmZOLTDBForm)

public:
    explicit TfrmZOLTSearch(TComponent *AOwner);
    ~TfrmZOLTSearch() override;

    // -- opening. A refused view right aborts silently.
    virtual bool Manage(QWidget *ParentForm);
    // Shows every record; preparing already runs Show All once.
    virtual bool MiniManage(QWidget *ParentForm);
    virtual bool Select(QWidget *ParentForm, TZOLTSearchCheckValidity CheckProc,
                        TZOLTSearchSelectResult ResProc);
    virtual bool MultiSelect(QWidget *ParentForm, TZOLTSearchCheckValidity CheckProc,
                             TZOLTSearchSelectResult ResProc);
    void PrepareToManage(QWidget *ParentForm);
    void PrepareToMiniManage(QWidget *ParentForm);
    void PrepareToSelect(QWidget *ParentForm);
    void PrepareToMultiSelect(QWidget *ParentForm);

    // Manual fill (the default) or query mode, which makes the query and its provider once.
    void SetManualFill(bool Value);
    bool ManualFill() const { return FManualFill; }
    void SetConnectionName(const QString &Name);
    const QString &ConnectionName() const { return FConnectionName; }
    void SetInstructions(const QString &Text);
    void SelectAll();
    // Sorts by the first column, ascending.
    void ClearSortOrder();
    virtual void AddToSortOrder(TDBGridColumn *Column, TField *Field, bool ClearFirst,
                                bool Descending);
    // A click on a column title: that column alone, Shift adds it, Ctrl sorts it descending.
    void grdSearchTitleClick(TDBGridColumn *Column, Qt::KeyboardModifiers Shift);

    void ParentStrToBoolGetText(TField *Sender, QString &Text, bool DisplayText);
    void ParentStrToBoolGetTextNoInv(TField *Sender, QString &Text, bool DisplayText);
    // OnKeyPress of the criteria controls: Enter moves to the next control unless the user's
    // Enter searches (the default button).
    void SearchKeyPress(TObject *Sender, QChar &Key);

    // Kind 3 "Manager".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    // The actions' handlers; Sender is the action (actShowAll searches everything).
    virtual void actEditExecute(QObject *Sender);
    virtual void actSelectExecute(QObject *Sender);
    virtual void actClearExecute(QObject *Sender);
    void actSearchExecute(QObject *Sender);
    void actAddExecute(QObject *Sender);
    void actDeleteExecute(QObject *Sender);
    void popManagePopup();

    // -- components
    QGroupBox *boxSearch = nullptr;
    TKelButton *bbnClear = nullptr;
    TKelButton *bbnSearch = nullptr;
    TKelButton *bbnShowAll = nullptr;
    QTabWidget *pgeSearch = nullptr;
    QWidget *tabStandard = nullptr;
    QGroupBox *boxResults = nullptr;
    QLabel *lblInstructions = nullptr;
    TdxDBGrid *grdSearch = nullptr;
    QWidget *pnlButtons = nullptr;
    QLabel *lblRecordCountLabel = nullptr;
    QLabel *lblRecordCount = nullptr;
    TKelButton *bbnSelect = nullptr;
    TKelButton *bbnEdit = nullptr;
    TKelButton *bbnAdd = nullptr;
    TKelButton *bbnDelete = nullptr;
    TKelButton *bbnPrint = nullptr;
    TKelButton *bbnClose = nullptr;
    TKelButton *bbnHelp = nullptr;
    QCheckBox *chkLeaveWindowOpen = nullptr;
    QMenu *popManage = nullptr;
    QAction *itmSelect = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmDelete = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actSelect = nullptr;
    QAction *actClose = nullptr;
    QAction *actSearch = nullptr;
    QAction *actClear = nullptr;
    QAction *actShowAll = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actPrint = nullptr;
    TClientDataSet *cdsSearch = nullptr;
    TDataSource *dsrSearch = nullptr;

    // -- fields
    // The opening operations show the window themselves.
    bool AutoShowForm = false;
    TZOLTSearchSelectResult ResultProc;
    TZOLTSearchCheckValidity SearchCheckValidity;
    // Query mode only.
    TDataSetProvider *dspSearch = nullptr;
    TZOLTAbstractQuery *qrySearch = nullptr;
    TZOLTSearchManageMode ManageMode = TZOLTSearchManageMode::mmManage;
    std::vector<std::unique_ptr<TfrmZOLTSearchSort>> SortOrder;
    QString KeyField;

protected:
    virtual void UpdateSortOrder();
    virtual void UpdateFormInfo(bool Refresh);
    virtual void SortOrderChanged();
    // Manual fill: the descendant's rows (the dataset has been emptied when it was open).
    virtual void GetResults(bool ShowAll);
    // Query mode: the complete statement, and the values of its :Name parameters.
    virtual void FillSQLStringList(TStrings &SQL, bool ShowAll);
    virtual void FillSQLParams(bool ShowAll);
    virtual void SizeGridCols();
    virtual bool CheckValidity();

private:
    bool CheckForGo();
    void Gate();
    void FinishByShowStyle(bool HonourLeaveOpen);
    void SetManageMode(TZOLTSearchManageMode Mode);
    // Prepares the mode, checks the user may go on, clears (ClearSender actShowAll lists all)
    // and shows the window.
    bool Start(void (TfrmZOLTSearch::*Prepare)(QWidget *), QWidget *ParentForm,
               QAction *ClearSender);
    void GridDblClick();
    bool MultiSelectOn() const;
    bool UseEnter() const;

    bool FManualFill = true;
    QString FInstructions;
    QString FConnectionName;
};
