#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTSearchInclude.h"

#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDBEdit;
class TReadDefinitionPicker;
class TZOLTButtonEdit;
class TdxDBTreeList;

// "Lab Test": a test defined once for the practice: its name, LOINC code, the procedure an
// in-house lab bills it with, and its result items (lab readings) in their order from 0. The
// available items are the active lab readings the test does not have yet.
class TfrmLabTestEditor final : public TfrmKelvaRecordKindEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmLabTestEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmLabTestEditor(TComponent *AOwner);
    ~TfrmLabTestEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // LabSvc.DeleteLabTest (refused while the test has been ordered), then message 109.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    // The test and its items in one request; message 108.
    void SaveChanges() override;
    // Reading definitions saved or deleted (here or by the server's news): the available list
    // again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    // The procedure manager's choice becomes the associated procedure.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The active lab readings, each marked whether the test has it; the unmarked ones listed.
    void LoadAvailableItems();
    // The focused available item at the end of the test's items.
    void AddToSelected();
    // The focused item out of the test, the ones after it moved up a place.
    void RemoveFromSelected();
    // The focused item one place up or down.
    void MoveSelected(bool Up);
    // The associated procedure, or none (ID below 1).
    void SetProcedure(int ProcedureCodeID, const QString &Code, const QString &Name);
    void UpdateActions();
    // The reading definitions of the test's items in their order.
    QStringList SelectedItemIDs() const;
    // The IDs of the available items as listed.
    QStringList AvailableItemIDs() const;

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    TZOLTButtonEdit *bedProcedure = nullptr;
    TDBEdit *edtLOINC = nullptr;
    QLabel *lblSelected = nullptr;
    QToolBar *barSelected = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;
    TdxDBTreeList *tlsSelected = nullptr;
    QLabel *lblNoSelected = nullptr;
    QPushButton *btnAddToSelected = nullptr;
    QPushButton *btnRemoveFromSelected = nullptr;
    QLabel *lblAvailable = nullptr;
    QToolBar *barAvailable = nullptr;
    QAction *itmAddItem = nullptr;
    QAction *itmEditItem = nullptr;
    QAction *itmManageItems = nullptr;
    QListWidget *lbxAvailable = nullptr;
    QLabel *lblNoAvailable = nullptr;
    TDAMemDataTable *tblItems = nullptr;
    TDataSource *dsrItems = nullptr;
    TDAMemDataTable *tblActiveItems = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowProcedure();
    void EditAvailable();

    std::unique_ptr<TReadDefinitionPicker> FPicker;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};
