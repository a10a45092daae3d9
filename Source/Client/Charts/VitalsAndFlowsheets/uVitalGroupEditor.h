#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTMessageInclude.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDBEdit;
class TReadDefinitionPicker;
class TTreeListColumn;
class TdxDBTreeList;
struct TKelvaRecordKind;

// "Vital Groups": a named, ordered selection of vital definitions (table "VitalGroupEditor"
// with its links "VitalGroupLinks" of "VitalGroupSvc"; manager table "VitalGroupManager").
const TKelvaRecordKind &VitalGroupRecordKind();

// "Vital Group": the group's name and the vitals it offers, in their order from 0, each with
// whether a new set starts with the patient's previous value. The available vitals are the
// active ones not yet in the group.
class TfrmVitalGroupEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmVitalGroupEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmVitalGroupEditor(TComponent *AOwner);
    ~TfrmVitalGroupEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // VitalGroupSvc.DeleteVitalGroup, then message 174.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    // The group and its links in one request; message 173.
    void SaveChanges() override;
    // Definitions saved or deleted (here or by the server's news): the available list again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The active vitals, each marked whether the group links it; the unmarked ones listed.
    void LoadAvailableVitals();
    // The focused available vital at the end of the group; nothing when it is linked already.
    void AddToSelected();
    // The focused link out of the group, the ones after it moved up a place.
    void RemoveFromSelected();
    // The focused link one place up or down.
    void MoveSelected(bool Up);
    // The link's "Copy Previous Value" between "T" and "F".
    void ToggleCopyPreviousValue(const QString &VitalLinkID);
    void UpdateActions();
    // The IDs of the linked definitions in their order.
    QStringList LinkedDefinitionIDs() const;
    // The IDs of the available (unlinked) vitals as listed.
    QStringList AvailableDefinitionIDs() const;

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    QLabel *lblSelected = nullptr;
    QToolBar *barSelected = nullptr;
    QAction *itmRemoveFromSelected = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;
    TdxDBTreeList *tlsSelected = nullptr;
    TTreeListColumn *colCopyPreviousValue = nullptr;
    QLabel *lblNoSelected = nullptr;
    QLabel *lblAvailable = nullptr;
    QToolBar *barAvailable = nullptr;
    QAction *itmAddToSelected = nullptr;
    QAction *itmAddVital = nullptr;
    QAction *itmEditVital = nullptr;
    QAction *itmDeleteVital = nullptr;
    QAction *itmManageVitals = nullptr;
    QListWidget *lbxAvailable = nullptr;
    QLabel *lblNoAvailable = nullptr;
    TDAMemDataTable *tblLinks = nullptr;
    TDataSource *dsrLinks = nullptr;
    TDAMemDataTable *tblActiveVitals = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void EditAvailable();

    std::unique_ptr<TReadDefinitionPicker> FPicker;
};
