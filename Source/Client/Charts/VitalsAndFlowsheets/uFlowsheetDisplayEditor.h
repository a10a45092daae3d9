#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTMessageInclude.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDBEdit;
class TKelDBIDComboBox;
class TReadDefinitionPicker;
class TdxDBTreeList;
struct TKelvaRecordKind;

// "Flowsheets": a named, ordered selection of vital and lab readings, the rows of a patient's
// flowsheet and of the flowsheet report (table "FlowsheetDisplayEditor" with its items
// "FlowsheetDisplayItemsByFlowsheetDisplay" of "FlowsheetSvc"; manager table
// "FlowsheetDisplayManager").
const TKelvaRecordKind &FlowsheetDisplayRecordKind();

// "Flowsheet Display": the display's name, whether it is inactive, the order of its date
// columns and its readings in their order from 0. The available readings are the active ones
// not yet on the display, under "Vital Readings" and "Lab Readings".
class TfrmFlowsheetDisplayEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmFlowsheetDisplayEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmFlowsheetDisplayEditor(TComponent *AOwner);
    ~TfrmFlowsheetDisplayEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // FlowsheetSvc.DeleteFlowsheetDisplay, then message 107.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    // The display and its items in one request; message 106.
    void SaveChanges() override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // The active readings, each marked whether the display has it; the unmarked ones listed.
    void LoadAvailableValues();
    // The focused available reading at the end of the display; headings are never added.
    void AddValue();
    // The focused item out of the display, the ones after it moved up a place.
    void RemoveValue();
    void MoveValue(bool Up);
    // The readings under their headings shown or hidden.
    void ExpandAll(bool Expand);
    void UpdateActions();
    QStringList SelectedDefinitionIDs() const;
    QStringList AvailableDefinitionIDs() const;

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    TKelDBIDComboBox *cbxDateSort = nullptr;
    QLabel *lblSelected = nullptr;
    QToolBar *barSelected = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;
    TdxDBTreeList *tlsSelected = nullptr;
    QLabel *lblNoSelected = nullptr;
    QLabel *lblAvailable = nullptr;
    QToolBar *barAvailable = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmExpandAll = nullptr;
    QAction *itmCollapseAll = nullptr;
    QListWidget *lbxAvailable = nullptr;
    TDAMemDataTable *tblItems = nullptr;
    TDataSource *dsrItems = nullptr;
    TDAMemDataTable *tblActive = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::unique_ptr<TReadDefinitionPicker> FPicker;
};
