#pragma once

#include "uZOLTEditor.h"

#include "RTL/Interfaces.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QCheckBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEandMMasterList;
struct TTemplateItemsData;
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
// the broker, its items, their pick-list values and the broker's code links are written in one
// transaction. Items travel to files and through the clipboard in the broker-item format.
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
    // "Test": saved first when modified (the base asks), then run in the note-section editor.
    void TestBroker();
    // "Copy" (the focused item and its subtree) and "Copy Entire Template", with new IDs.
    void CopyItems(bool Entire);
    // "Paste": siblings of the focused item; nothing when the clipboard holds no items.
    void PasteItems();
    // "Save To File" and "Load from File" once a file was chosen (the load asks first).
    void SaveItemsToFile(const QString &FileName);
    void LoadItemsFromFile(const QString &FileName);
    // "Add Diagnosis Link" for one chosen diagnosis; "Remove" for the focused link.
    void AddDiagnosisLink(int DiagnosisCodeID);
    void RemoveLink();
    // The E&M tree's row chosen: a list or group part does nothing, "< None >" clears.
    void ChooseEandMElement(QTreeWidgetItem *Row);

    TDBEdit *edtName = nullptr;
    QComboBox *cmbClass = nullptr;
    TDBEdit *edtLabel = nullptr;
    QCheckBox *chkInactive = nullptr;
    QTabWidget *pgcPages = nullptr;
    QToolBar *barItems = nullptr;
    QToolBar *barItemsFile = nullptr;
    TdxDBTreeList *tlsItems = nullptr;
    TDBEdit *edtCaption = nullptr;
    QComboBox *cmbType = nullptr;
    TDBEdit *edtGroup = nullptr;
    QPlainTextEdit *memGrammatic = nullptr;
    QAction *actCopyFromCaption = nullptr;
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
    QAction *actTest = nullptr;
    QAction *actCopyAll = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actSaveToFile = nullptr;
    QAction *actLoadFromFile = nullptr;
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
    // The broker's ChTmpBCR rows with the code and description looked up ("Unknown" when not).
    TMemDataSet *tblLinks = nullptr;
    TDataSource *dsrLinks = nullptr;
    TdxDBGrid *grdLinks = nullptr;
    QLabel *lblNoLinks = nullptr;
    QToolBar *barLinks = nullptr;
    QAction *actAddDiagnosisLink = nullptr;
    QAction *actRemoveLink = nullptr;
    // The focused item's E&M element and the drop-down tree that chooses it.
    QLineEdit *edtEandMElement = nullptr;
    QToolButton *btnEandMElement = nullptr;
    QTreeWidget *tvwEandM = nullptr;
    QFileDialog *dlgSave = nullptr;
    QFileDialog *dlgOpen = nullptr;

protected:
    // Ctrl+Up and Ctrl+Down in the item's property controls go to the previous and next item.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    class TDiagnosisReceiver;
    TTemplateItemsData ItemsData();
    void LoadLinks();
    void BuildEandMTree();
    void ShowLinksState();
    // The values of every item not yet read, so that a removal leaves none behind.
    void LoadAllValues();
    // The class, the inactive flag and the focused item's type and flags shown from the rows.
    void ShowRecord();
    void ShowItem();
    void SetItemFlag(const char *Field, bool On);
    // The focused item's values: read from ChTmpLst the first time it is shown; the grid then
    // shows those not to be deleted, while the item is a pick list.
    void ShowPickList();
    void LoadValues(const QStringList &ItemIDs);

    QSet<QString> FLoadedItems;
    bool FLinksChanged = false;
    std::unique_ptr<TEandMMasterList> FEandM;
    TInterfacePtr<IZOLTSearchSelectResult> FDiagnosisReceiver;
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
