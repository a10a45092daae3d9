#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uZOLTEditorSADataset.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QSpinBox;
class TDAMemDataTable;
class TDataSet;
class TDataSource;
class TdxDBTreeList;
class TDBEdit;
class TZOLTFormHandler;
class IZOLTSearchSelectResult;

// "Superbill Editor": a definition's name, title, style and footer boxes, and its groups of
// items, each list ordered by ORDERID from 0. Groups and items are edited in MDI-modal
// sub-editors on the editor's own tables and reach the server with the definition's save.
class KVLIB_EXPORT TfrmSuperbillEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmSuperbillEditor(TComponent *AOwner);
    ~TfrmSuperbillEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteSuperbill, for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The defaults of a new definition.
    void NewRecord() override;
    void OpenDatasets() override;
    // The definition with its groups and items in one request.
    void SaveChanges() override;

    void AddGroup();
    void EditGroup();
    // After a confirmation: the group's items, the group, and the gap in the groups' orders.
    void DeleteGroup();
    void AddItem();
    void EditItem();
    void DeleteItem();
    // The focused row changes places with its neighbour.
    void MoveGroup(bool Up);
    void MoveItem(bool Up);
    // After a confirmation: the group's items numbered 0, 1, ... by name.
    void SortItems();
    // Saves first when asked to, then the sample superbill of the definition.
    void Preview();

    // The item table shows the current group's rows only, the first focused; then the actions.
    void RefreshItems();
    void UpdateFormActions();

    TDAMemDataTable *tblGroups = nullptr;
    TDAMemDataTable *tblItems = nullptr;
    TDataSource *dsrGroups = nullptr;
    TDataSource *dsrItems = nullptr;
    TdxDBTreeList *tlsGroups = nullptr;
    TdxDBTreeList *tlsItems = nullptr;
    QLabel *lblNoGroups = nullptr;
    QLabel *lblNoItems = nullptr;
    QSpinBox *speLineThickness = nullptr;
    QSpinBox *speHeaderSize = nullptr;
    QSpinBox *speItemSize = nullptr;
    QSpinBox *speItemSpacing = nullptr;
    QAction *actGroupAdd = nullptr;
    QAction *actGroupEdit = nullptr;
    QAction *actGroupDelete = nullptr;
    QAction *actGroupUp = nullptr;
    QAction *actGroupDown = nullptr;
    QAction *actItemAdd = nullptr;
    QAction *actItemEdit = nullptr;
    QAction *actItemDelete = nullptr;
    QAction *actItemUp = nullptr;
    QAction *actItemDown = nullptr;
    QAction *actSortItems = nullptr;
    QAction *actPreview = nullptr;

    TZOLTFormHandler *FormHandler() const { return FFormHandler.get(); }

private:
    int CurrentGroupID() const;
    // The spin boxes from the record.
    void ShowSizes();
    void SetSize(const QString &Field, int Value);

    std::unique_ptr<TZOLTFormHandler> FFormHandler;
    bool FShowingSizes = false;
};

KVLIB_EXPORT bool AddSuperbillMDI(QWidget *ParentForm);
KVLIB_EXPORT void EditSuperbillMDI(int SuperbillID, QWidget *ParentForm);

// Opens the sample superbill of a definition; set by the superbill options' unit. Empty: the
// editor's Preview says it is not available.
using TSuperbillSampleOpener = void (*)(int SuperbillID, QWidget *ParentForm);
KVLIB_EXPORT TSuperbillSampleOpener &SuperbillSampleOpener();

// "Superbill Group Editor": one row of the definition editor's groups, written back into it.
class KVLIB_EXPORT TfrmSuperbillGroupEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillGroupEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmSuperbillGroupEditor(TComponent *AOwner);
    ~TfrmSuperbillGroupEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    // A new group of the definition, after the rows Groups shows.
    bool Add(int SuperbillID, TDataSet *Groups, QWidget *AParentForm);
    void NewRecord() override;
    void SaveChanges() override;
    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;

    TDBEdit *edtName = nullptr;
    QCheckBox *chkColumnBreak = nullptr;
    QCheckBox *chkPageBreak = nullptr;

private:
    int FSuperbillID = 0;
    int FOrderID = 0;
};

// "Superbill Item Editor": one row of the definition editor's items, written back into it; the
// code and name may come from the procedure or diagnosis manager.
class KVLIB_EXPORT TfrmSuperbillItemEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillItemEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmSuperbillItemEditor(TComponent *AOwner);
    ~TfrmSuperbillItemEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    // A new item of the group, after the rows Items shows.
    bool Add(int GroupID, TDataSet *Items, QWidget *AParentForm);
    void NewRecord() override;
    void SaveChanges() override;
    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The managers in select mode; the chosen row fills the item.
    void SelectProcedure();
    void SelectDiagnosis();
    // The code and name, cut to the field widths, posted.
    void UseCode(const QString &Code, const QString &Name);

    TDBEdit *edtName = nullptr;
    TDBEdit *edtCode = nullptr;
    QAction *actSelectProcedure = nullptr;
    QAction *actSelectDiagnosis = nullptr;

private:
    class TReceiver;
    int FGroupID = 0;
    int FOrderID = 0;
    // Which manager answers: true the procedure manager.
    bool FFromProcedures = true;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};
