#pragma once

#include "uZOLTChoice.h"
#include "uZOLTConfigureInclude.h"

#include <QLatin1StringView>
#include <QString>

#include <map>
#include <set>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSplitter;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDrugCheckList;
class TZOLTDataList;
class TqnAlertPanel;
enum class TDrugCheckSeverity;
enum class TDrugCheckType;

// The workstation's list "DrugInteractionSettings": which severity levels the warnings show.
struct TDrugInteractionSettingsConsts {
    QLatin1StringView ConfigName;
    QLatin1StringView ShowAlertLevelMinor;
    QLatin1StringView ShowAlertLevelModerate;
    QLatin1StringView ShowAlertLevelSevere;
};

class TDrugInteractionSettingsPersistedConfig {
public:
    TDrugInteractionSettingsPersistedConfig() = delete;

    static const TDrugInteractionSettingsConsts &Consts();
    // The three levels, each shown by default.
    static void InitDataList(TZOLTDataList &DataList);
    // The list of the framework's persisted configuration, made and read when it is not there
    // yet; nil without the globals.
    static TZOLTDataList *DataList();
    // The levels to show: all three without a list.
    static std::set<TDrugCheckSeverity> VisibleSeverities();
};

// "Warnings": the drug checks the server answered, as a tree by kind and severity beside their
// texts. Focusing a warning scrolls its text to the top. Drug-allergy and drug-food warnings
// have groups of their own, with their texts like the others.
class TfrmDrugInteractions : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmDrugInteractions, TfrmZOLTChoice)

public:
    explicit TfrmDrugInteractions(TComponent *AOwner);
    ~TfrmDrugInteractions() override;

    // Close and Help; the list may be freed as soon as this returns.
    void Open(const TDrugCheckList &DrugCheckList, QWidget *ParentForm);
    // OK, Cancel and Help; the result of showing the window (the modal result when the caller
    // made it modal).
    bool OpenWaitForAction(const TDrugCheckList &DrugCheckList, QWidget *ParentForm);

    // The tree and text of the list's warnings of the visible levels.
    void Fill(const TDrugCheckList &DrugCheckList);
    // The text's scroll position for the focused node's checkpoint.
    void ShowNodeText(QTreeWidgetItem *Node);

    TqnAlertPanel *pnlAlerts = nullptr;
    QSplitter *splMain = nullptr;
    // Columns "Description" and the hidden "Index" (a checkpoint's number).
    QTreeWidget *tlWarnings = nullptr;
    QTextEdit *rveWarnings = nullptr;
    QLabel *lblDataSource = nullptr;

private:
    void Prepare(const TDrugCheckList &DrugCheckList, QWidget *ParentForm);
    QTreeWidgetItem *SeverityNode(TDrugCheckType Type, TDrugCheckSeverity Severity);
    int AddCheckpoint(const QString &Title, TDrugCheckSeverity Severity,
                      const QString &Description);

    std::map<TDrugCheckType, QTreeWidgetItem *> FGroups;
    std::map<std::pair<TDrugCheckType, TDrugCheckSeverity>, QTreeWidgetItem *> FSeverities;
    // Each checkpoint's position in the text.
    std::vector<int> FCheckpoints;
};

// The configuration panel "Drug Interaction Settings".
class TfrmDrugInteractionSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmDrugInteractionSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmDrugInteractionSettings(TComponent *AOwner);
    ~TfrmDrugInteractionSettings() override;

    // The list's values into the boxes, then into the list and its storage.
    void DoInit() override;
    void DoSave() override;

    QGroupBox *grpAlertLevels = nullptr;
    QCheckBox *chkMinor = nullptr;
    QCheckBox *chkModerate = nullptr;
    QCheckBox *chkSevere = nullptr;
};

class TDrugInteractionSettingsWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TDrugInteractionSettingsWrapper();
};

namespace uDrugInteractions {
// The name of the interaction data's source as the server keeps it, for the warnings' bottom
// line; a fixed text when the database has none.
QString DataSourceLine();
// Shows the warnings in a new MDI dialog centred on ParentForm.
void ShowWarnings(const TDrugCheckList &Warnings, QWidget *ParentForm);
} // namespace uDrugInteractions
