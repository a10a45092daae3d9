#pragma once

#include "uZOLTEditor.h"

#include <QSet>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TKelButton;
class QTabWidget;
class QToolBar;
class QWidget;
class TClientDataSet;
class TDBEdit;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;
class TdxDBTreeList;

// "Template Broker Editor": a broker's name, class and note label, and the tree of its items
// with their properties. Items are added, deleted, indented, moved and duplicated in the tree;
// the broker, its items and their pick-list values are written in one transaction.
class TfrmTemplateBrokerEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmTemplateBrokerEditor, TfrmZOLTEditor)

public:
    explicit TfrmTemplateBrokerEditor(TComponent *AOwner);
    ~TfrmTemplateBrokerEditor() override;

    // Kind 2: "Templates", whose add and edit bits the base checks.
    void FormNeedString(int Kind, QString &Text) override;
    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void OpenDatasets() override;

    // The item commands of the toolbar.
    void AddItem(bool AsChild);
    void DeleteItem();
    void MoveItem(int Move);
    void DuplicateItem();
    QString FocusedItemID() const;
    void FocusItem(const QString &ItemID);
    void UpdateActions();

    TDBEdit *edtName = nullptr;
    QComboBox *cmbClass = nullptr;
    TDBEdit *edtLabel = nullptr;
    QCheckBox *chkInactive = nullptr;
    QTabWidget *pgcPages = nullptr;
    QToolBar *barItems = nullptr;
    TdxDBTreeList *tlsItems = nullptr;
    TDBEdit *edtCaption = nullptr;
    QComboBox *cmbType = nullptr;
    TDBEdit *edtGroup = nullptr;
    TDBEdit *edtGrammatic = nullptr;
    TDBEdit *edtPositive = nullptr;
    TDBEdit *edtNegative = nullptr;
    QCheckBox *chkNewLineBefore = nullptr;
    QCheckBox *chkNewLineAfter = nullptr;
    QCheckBox *chkRenderInParent = nullptr;
    QAction *actAddSibling = nullptr;
    QAction *actAddChild = nullptr;
    QAction *actDeleteItem = nullptr;
    QAction *actIndent = nullptr;
    QAction *actUnindent = nullptr;
    QAction *actUp = nullptr;
    QAction *actDown = nullptr;
    QAction *actDuplicate = nullptr;
    QAction *actExpandAll = nullptr;
    QAction *actCollapseAll = nullptr;
    TClientDataSet *cdsItems = nullptr;
    TDataSource *dsrItems = nullptr;
    TMemDataSet *tblPickList = nullptr;
    TDataSource *dsrPickList = nullptr;
    QGroupBox *grpPickList = nullptr;
    QToolBar *barPickList = nullptr;
    TdxDBGrid *grdPickList = nullptr;
    TKelButton *bbnManager = nullptr;
    // The number of items followed by " items".
    QLabel *lblItemCount = nullptr;
    QAction *actAddValue = nullptr;
    QAction *actDeleteValue = nullptr;

private:
    // The class, the inactive flag and the focused item's type and flags shown from the rows.
    void ShowRecord();
    void ShowItem();
    void SetItemFlag(const char *Field, bool On);
    // The focused item's values: read from ChTmpLst the first time it is shown; the grid then
    // shows those not to be deleted, while the item is a pick list.
    void ShowPickList();
    void LoadValues(const QString &ItemID);

    QSet<QString> FLoadedItems;
    bool FLoadingValues = false;

    QStringList FClassCodes;
    QStringList FTypeCodes;
    bool FShowing = false;
};

namespace uTemplateBrokerEditor {
// A new broker in its editor.
bool AddTemplateBroker(QWidget *ParentForm);
// An open editor of the broker comes forward; a system broker is refused (the server is asked
// each time); else the broker opens in a new editor.
bool EditTemplateBroker(const QString &TemplateBrokerID, QWidget *ParentForm);
} // namespace uTemplateBrokerEditor
