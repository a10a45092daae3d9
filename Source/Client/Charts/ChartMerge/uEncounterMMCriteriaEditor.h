#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"

#include "RTL/Interfaces.h"

#include <QString>

class IZOLTSearchSelectResult;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TKelDBIDComboBox;
class TdxDBGrid;
struct TKelvaRecordKind;

// The encounter mail-merge selection presets ("ENCMMSELECTCRITERIA", service
// "MailMergeChartsSvc"): a named list of template brokers, each included or excluded, and the
// action for every other note section.
const TKelvaRecordKind &EncounterMMCriteriaRecordKind();

// "Criteria Name", the brokers with their action ("Add Items..." from the broker manager,
// "Remove", "Remove All") and "Default action for including template items". Saving sends
// message 212 for a new preset and 213 for a changed one.
class TfrmEncounterMMCriteriaEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmEncounterMMCriteriaEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmEncounterMMCriteriaEditor(TComponent *AOwner);
    ~TfrmEncounterMMCriteriaEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteEncounterMailMergeCriteria; nothing for an empty key.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    void AddItems();
    // A detail "Include" for the broker unless it has one; false when it was listed already.
    bool AddBroker(const QString &BrokerID, const QString &BrokerName);
    void RemoveItem();
    void RemoveAllItems();
    void UpdateItemsInfo();

    TDAMemDataTable *tblDetails = nullptr;
    TDataSource *dsrDetails = nullptr;
    QToolBar *barDetails = nullptr;
    TdxDBGrid *grdDetails = nullptr;
    QMenu *popDetails = nullptr;
    QAction *actAddItems = nullptr;
    QAction *actRemove = nullptr;
    QAction *actRemoveAll = nullptr;
    QLabel *lblNoDetails = nullptr;
    TKelDBIDComboBox *cboDefaultType = nullptr;

private:
    class TSelectReceiver;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    bool FWasNew = false;
};

// "Encounter Mail Merge Selection Criteria Manager": the user's presets and everyone's with the
// default ticked; "Set Selected Criteria as Default".
class TfrmEncounterMMCriteriaManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmEncounterMMCriteriaManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmEncounterMMCriteriaManager(TComponent *AOwner);
    ~TfrmEncounterMMCriteriaManager() override;

    void SetSelectedAsDefault();
    const QString &DefaultID() const { return FDefaultID; }

    QAction *actSetDefault = nullptr;

protected:
    void GetResults(bool ShowAll) override;

private:
    QString FDefaultID;
};

namespace EncounterMMCriteria {
inline constexpr char QuickNavItemID[] = "6CEA9D1B6E5746E6B4BDBB4ED6C4D1D9";
// The QuickNav item and the selection frame's manager opener.
void Register();
void Unregister();
} // namespace EncounterMMCriteria
