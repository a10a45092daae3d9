#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>

class QAbstractItemView;
class QAction;
class QLabel;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QToolBar;
class TDataSet;
class TDataSource;
class TField;
class TInspector;
class TZOLTDataList;
class TdxDBGrid;
class TdxDBTreeList;
class TfrmZOLTSearchExBase;
class TqnResImageList;
class TqnScreenKeys;

// The search form's hold on its result view, whichever kind of view it is.
class TZOLTSearchResultView;

// Every manager window: criteria in an inspector on the left, the results in a grid or tree list
// on the right, and a toolbar that adds, edits, deletes or selects the highlighted record. It
// opens in one of four ways (Manage, MiniManage, Select, multi-select Select), runs the search,
// clear and show-all cycle, hands the chosen keys to the caller and keeps the result view's
// layout per user. Where the rows come from is the variants' business (GetResults), and what
// the criteria are each manager's.
class KVLIB_EXPORT TfrmZOLTSearchExBase : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExBase, TfrmZOLTDBForm)

public:
    explicit TfrmZOLTSearchExBase(TComponent *AOwner);
    ~TfrmZOLTSearchExBase() override;

    // -- opening; the caller made the form through one of the base form's factories.
    // The full manager; the answer of showing it (true without AutoShowForm).
    virtual bool Manage(QWidget *ParentForm);
    // Without the criteria panel, every record at once.
    virtual bool MiniManage(QWidget *ParentForm);
    // Either interface may be nil. False when the window closed itself.
    virtual bool Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                        bool AutoShowResults, bool AllowMultiSelect,
                        IZOLTSearchCheckValidity *CheckIntf);
    void PrepareToManage(QWidget *ParentForm);
    void PrepareToMiniManage(QWidget *ParentForm);
    void PrepareToSelect(QWidget *ParentForm);
    // Turns on the view's multi-row selection, then PrepareToSelect.
    virtual void PrepareToMultiSelect(QWidget *ParentForm);

    // -- the cycle
    void RefreshResults();
    void StartSearch();
    // Every result row selected; multi-select only.
    void SelectAll();
    void SetInstructions(const QString &Text);
    void SetAddEditDeleteDisable(bool Value);
    // Requery runs a search first when the results are open.
    virtual void UpdateFormInfo(bool Requery);

    // Display handlers for Boolean result fields: "No" for true (an inactive flag under an
    // active heading), or as it is.
    void ParentStrToBoolGetText(TField *Sender, QString &Text, bool DisplayText);
    void ParentStrToBoolGetTextNoInv(TField *Sender, QString &Text, bool DisplayText);

    // Kind 3 "Manager".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void AfterConstruction() override;
    // 60004: the tablet mode changed.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // -- the toolbar's handlers; Sender is the item clicked (itmShowAll searches everything).
    void itmSearchClick(QObject *Sender);
    void itmClearClick(QObject *Sender);
    void itmShowAllClick(QObject *Sender);
    void itmSelectClick(QObject *Sender);
    virtual void itmEditClick(QObject *Sender);
    void itmAddClick(QObject *Sender);
    void itmDeleteClick(QObject *Sender);
    void itmScreenKeysClick(QObject *Sender);
    void itmPickColumnsClick(QObject *Sender);
    void itmGroupingClick(QObject *Sender);
    // The key of the current result row as text.
    virtual QString PKValue() = 0;
    // Enter in the result view: edit (manage) or select (select); the key is taken.
    void ResultViewKeyDown(int &Key);

    // -- components, by the names descendants and the layout key use
    QSplitter *splMain = nullptr;
    QWidget *pnlLeft = nullptr;
    QWidget *boxResults = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *lblResults = nullptr;
    QToolBar *barManage = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmSelect = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QAction *itmRefresh = nullptr;
    QAction *itmLeaveOpen = nullptr;
    QAction *itmHelp = nullptr;
    QAction *itmClose = nullptr;
    QToolBar *barGridConfig = nullptr;
    QAction *itmPickColumns = nullptr;
    // Grid forms only.
    QAction *itmGrouping = nullptr;
    QLabel *lblRows = nullptr;
    QSpinBox *spnRows = nullptr;
    QStatusBar *sbrResultsFooter = nullptr;
    // Panel 0 of the footer: the result count.
    QLabel *pnlResultCount = nullptr;
    QLabel *lblScreenKeys = nullptr;
    QWidget *pnlCriteria = nullptr;
    TInspector *insSearch = nullptr;
    QToolBar *barSearch = nullptr;
    QAction *itmSearch = nullptr;
    QAction *itmClear = nullptr;
    QAction *itmShowAll = nullptr;
    QAction *itmScreenKeys = nullptr;
    TqnScreenKeys *keyMain = nullptr;
    TqnResImageList *iltMain = nullptr;

    // -- fields
    bool AddEditDeleteDisable = false;
    bool MultiSelect = false;
    QString Instructions;
    QAbstractItemView *Grid = nullptr;
    TDataSource *DataSource = nullptr;
    // The opening operations show the window themselves.
    bool AutoShowForm = false;
    TInterfacePtr<IZOLTSearchSelectResult> SelectResultIntf;
    TInterfacePtr<IZOLTSearchCheckValidity> CheckValidityIntf;
    TZOLTSearchManageMode ManageMode = TZOLTSearchManageMode::mmManage;
    // The per-user list of this window (named after its class), while a user is logged in.
    std::unique_ptr<TZOLTDataList> Settings;
    // The dataset field holding the primary key.
    QString KeyField;

protected:
    // The hooks of the variants and managers.
    virtual void GetResults(bool ShowAll) = 0;
    virtual void AutoDetectKeyField() = 0;
    virtual bool CheckValidity();
    virtual QAbstractItemView *OnNeedGrid() = 0;
    virtual TDataSource *OnNeedDataSource() = 0;
    virtual void ClearDataset() = 0;
    // Empties the manager's criteria rows.
    virtual void ClearParams() = 0;
    virtual void Add() = 0;
    virtual void Edit() = 0;
    virtual void Delete() = 0;

    // The dataset behind the data source; nullptr when none.
    TDataSet *DataSet() const;
    // The result views the variants place in the results panel, bound to the data source; the
    // grid brings the grouping item.
    TdxDBGrid *CreateResultGrid(TDataSource *Source);
    TdxDBTreeList *CreateResultTreeList(TDataSource *Source);
    // Finishing after a hand-over, an Add or an Edit: normal and simulated-modal windows
    // close, an application-modal one ends with OK, an MDI window closes unless it honours
    // Leave Manager Open and that is checked, an embedded one stays.
    void FinishByShowStyle(bool HonourLeaveOpen);

    void keyPressEvent(QKeyEvent *Event) override;

private:
    // Answers false when the permission check refuses; raises for programming errors.
    bool CheckForGo();
    // A refused gate: an MDI window closes itself.
    void CloseRefused();
    void ApplyScreenKeys();
    void SetManageMode(TZOLTSearchManageMode Mode);
    void ViewDblClick();
    QString RecordName();

    std::unique_ptr<TZOLTSearchResultView> FView;
};

// A search form class as a value: what the registry needs to make one without knowing it.
class KVLIB_EXPORT TfrmZOLTSearchExBaseClass {
public:
    virtual ~TfrmZOLTSearchExBaseClass();
    virtual QString ClassName() const = 0;
    virtual TfrmZOLTSearchExBase *CreateMDI(TComponent *AOwner, bool Sizeable) const = 0;
    virtual TfrmZOLTSearchExBase *CreateSimModal(TComponent *AOwner,
                                                 TZOLTFormHandler *AFormHandler) const = 0;
};

template <class T> class TfrmZOLTSearchExClass final : public TfrmZOLTSearchExBaseClass {
    static_assert(std::is_base_of_v<TfrmZOLTSearchExBase, T>, "a search form descendant");

public:
    QString ClassName() const override { return KVClassDetail::ClassNameOf(typeid(T)); }
    TfrmZOLTSearchExBase *CreateMDI(TComponent *AOwner, bool Sizeable) const override {
        return Sizeable ? TfrmZOLTForm::CreateMDISizeable<T>(AOwner)
                        : TfrmZOLTForm::CreateMDI<T>(AOwner);
    }
    TfrmZOLTSearchExBase *CreateSimModal(TComponent *AOwner,
                                         TZOLTFormHandler *AFormHandler) const override {
        return TfrmZOLTForm::CreateSimModal<T>(AOwner, AFormHandler);
    }
};

template <class T> const TfrmZOLTSearchExBaseClass &SearchExClassOf() {
    static const TfrmZOLTSearchExClass<T> Class;
    return Class;
}

// A kind's manage opener: an open window of T to front, else a new MDI one managing.
template <class T> void ManageSearchExMDI(QWidget *ParentForm) {
    if (ShowExistingWindow(SearchExClassOf<T>().ClassName()))
        return;
    TfrmZOLTForm::CreateMDI<T>(&Application())->Manage(ParentForm);
}

// A kind's select opener: T simulated-modal, choosing one record or several for ResultIntf; 1
// when the window's Select answered true.
template <class T>
int SelectSearchEx(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf, bool Multi) {
    auto *Form = TfrmZOLTForm::CreateSimModal<T>(&Application(), nullptr);
    return Form->Select(ParentForm, ResultIntf, false, Multi, nullptr) ? 1 : 0;
}

// The manager windows by data ID, through which any part of the system opens the manager of a
// kind of record (the select-data frame's "Advanced Search" among them). Reached with
// ZOLTManagers().
class KVLIB_EXPORT TZOLTManagers {
public:
    TZOLTManagers();
    ~TZOLTManagers();
    TZOLTManagers(const TZOLTManagers &) = delete;
    TZOLTManagers &operator=(const TZOLTManagers &) = delete;

    // Appends the pair; no duplicate check.
    void Add(const QString &DataID, const TfrmZOLTSearchExBaseClass &FormClass);
    // Takes the first such pair away again (a module being unloaded).
    void Remove(const QString &DataID, const TfrmZOLTSearchExBaseClass &FormClass);
    // Data IDs compare without regard to case, the first registration wins; nil when none.
    const TfrmZOLTSearchExBaseClass *FindManagerClass(const QString &DataID) const;
    int Count() const { return int(FDataIDs.size()); }

    // Each does nothing for an unknown data ID. Manage makes an MDI window owned by the
    // application; Select a simulated-modal one of the form handler.
    void Manage(const QString &DataID, QWidget *ParentForm);
    void Select(const QString &DataID, QWidget *ParentForm, bool AutoShowResults,
                bool AllowMultiSelect, IZOLTSearchCheckValidity *CheckIntf,
                IZOLTSearchSelectResult *ResultIntf, TZOLTFormHandler *FormHandler);

private:
    // Parallel lists: entry i of one belongs to entry i of the other.
    QList<const TfrmZOLTSearchExBaseClass *> FClasses;
    QStringList FDataIDs;
};

KVLIB_EXPORT TZOLTManagers *ZOLTManagers();

// Registers a manager class for a data ID while the library that holds it is loaded: a static
// object in the unit's .cpp.
class KVLIB_EXPORT TZOLTManagerRegistrar {
public:
    TZOLTManagerRegistrar(const QString &DataID, const TfrmZOLTSearchExBaseClass &FormClass);
    ~TZOLTManagerRegistrar();
    TZOLTManagerRegistrar(const TZOLTManagerRegistrar &) = delete;
    TZOLTManagerRegistrar &operator=(const TZOLTManagerRegistrar &) = delete;

private:
    QString FDataID;
    const TfrmZOLTSearchExBaseClass &FFormClass;
};

// A navigator item that opens a manager: an MDI window (sizeable or not), managed or
// mini-managed. Made with NewInterfaced.
class KVLIB_EXPORT TZOLTSearchExPlugInWrapper : public TZOLTInterfacedObject,
                                                public IZOLTPlugInItemExecuteIntf,
                                                public IZOLTPlugInItemIntf,
                                                public IZOLTSearch {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf,
                  IZOLTSearch)

public:
    TZOLTSearchExPlugInWrapper(const TfrmZOLTSearchExBaseClass &FormClass, bool Sizeable,
                               bool MiniManage);
    ~TZOLTSearchExPlugInWrapper() override;

    // CustomStrData is not used.
    void Execute(const QString &CustomStrData) override;
    // A new modal manager of the class in select mode.
    bool Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect,
                bool AutoShowResults) override;

    const TfrmZOLTSearchExBaseClass &Class;
    bool Sizeable;
    bool MiniManage;
};
