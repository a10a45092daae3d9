#pragma once

#include "uZOLTDBForm.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class TClientDataSet;
class TDataSet;
class TEncRenderData;
class TField;
class TfrmEncounterNoteEngine;
class TInspector;
class TInspectorRow;
class TRichViewEdit;
class TZOLTAbstractQuery;
struct TInspectorCellStyle;

// Called each time the subform turns modified.
using TTemplateSelectionModified = std::function<void()>;

// The items of one template broker as an inspector, in which a clinician answers one note
// section: a row per item by its type, children read when a row is first opened, and the
// answers kept as ChTmpVal rows of the section in a cache that only Save writes (inside the
// owner's transaction). The rules that keep the answers whole: answering an item gives every
// row above it "T", clearing the last answer under a row clears that row too, and of the
// siblings of one exclusive group (GroupID above 0, under a common parent) one holds an answer.
// A live preview shows the section as the note engine writes it. The Quick menu applies one of
// the user's saved quick picks of the broker, the Past menu the answers of the same broker in
// the patient's other encounters.
class TfrmTemplateSelectionSubform : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmTemplateSelectionSubform, TfrmZOLTDBForm)

public:
    // One loaded row's item, owned by the subform.
    class TItem {
    public:
        QString TemplateItemID;
        QString TemplateParentID;
        QString ValueItemID;
        QString TemplateItemType;
        int OrderID = 0;
        int GroupID = 0;
        QString GrammaticText;
        QString PosText;
        QString NegText;
        bool NewLineBefore = false;
        bool NewLineAfter = false;
        bool RenderInParent = false;
        bool Loaded = false;
        // The row that shows the item; for a pair, the row holding its two boxes.
        TInspectorRow *Row = nullptr;
        bool InComplex = false;
    };

    explicit TfrmTemplateSelectionSubform(TComponent *AOwner);
    ~TfrmTemplateSelectionSubform() override;

    // Binds the subform to the broker and the note section and shows it inside Control.
    // Preview (the rich view of the rendered section) and TempBrkLblField (the section's
    // TEMPLATEBROKERLABEL) may be null. Without a BridgeID the answers are kept in memory only.
    void Init(const QString &TemplateBrokerID, const QString &BridgeID, std::int32_t PatientID,
              TTemplateSelectionModified AModifed, QWidget *Control, TRichViewEdit *Preview,
              TField *TempBrkLblField);
    // Every row removed, the top level read again.
    void ReloadAll();
    // Posts the open cell editor and writes the cache's changes; the owner's transaction holds
    // them. The subform is not modified afterwards.
    void Save();
    // 133 and 134 for this broker rebuild the Quick menu.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // -- the toolbar
    void itmExpandAllClick();
    void itmCollapseAllClick();
    void itmClearClick();
    void itmSaveAsQuickPickClick();
    void ApplyQuickPick(const QString &QuickPickID);
    void ApplyPastPick(const QString &PastBridgeID);
    // Every answer deleted, the tree read again, the preview refreshed; modified.
    void ClearSelections();
    void RefreshPreview();
    void BuildQuickMenu();
    void BuildPastMenu();

    // -- the inspector's handlers
    void insMainEdited(TObject *Sender, TInspectorRow *Row);
    void insMainBeforeExpand(TObject *Sender, TInspectorRow *Row);
    void insMainClick(TObject *Sender, TInspectorRow *Row);
    void insMainDrawCaption(TInspectorRow *Row, int Column, TInspectorCellStyle &Style);
    void insMainGetEditColor(TInspectorRow *Row, TColor &Color, TColor &TextColor);

    bool Modified() const { return FModified; }
    const QString &TemplateBrokerID() const { return FTemplateBrokerID; }
    const QString &BridgeID() const { return FBridgeID; }
    std::int32_t PatientID() const { return FPatientID; }
    // The broker's AddLayer flag, read and not acted on: no window lays the top level out apart.
    bool AddLayer() const { return FAddLayer; }
    // The section's answers (ChTmpVal rows); the quick pick editor copies them.
    TDataSet *Values() const;
    // The current text of the section's label field; empty without one.
    QString LabelText() const;
    // The item of a loaded row (a pair's box gives its pair's item); null for a placeholder.
    TItem *ItemOf(TInspectorRow *Row) const;
    // The row showing the loaded item; null when it is not loaded.
    TInspectorRow *ItemRow(const QString &TemplateItemID) const;
    // The entries behind the Quick and Past menus, in menu order.
    const QStringList &QuickPickIDs() const { return FQuickPickIDs; }
    const QStringList &PastBridgeIDs() const { return FPastBridgeIDs; }

    QToolBar *barMain = nullptr;
    QAction *itmExpandAll = nullptr;
    QAction *itmCollapseAll = nullptr;
    QAction *itmSmartExpand = nullptr;
    QAction *itmClear = nullptr;
    QAction *itmSaveAsQuickPick = nullptr;
    QAction *itmQuick = nullptr;
    QAction *itmPast = nullptr;
    QAction *itmManageQuicks = nullptr;
    QMenu *mnuQuick = nullptr;
    QMenu *mnuPast = nullptr;
    TInspector *insMain = nullptr;
    TClientDataSet *cdsValues = nullptr;

private:
    // The items of one level (the top level for a null parent) below ParentRow, in one batch.
    void LoadLevel(TInspectorRow *ParentRow);
    void AddItemRow(const struct TTemplateSelectionItemRecord &Record, TInspectorRow *ParentRow);
    QStringList PickList(const QString &TemplateItemID);
    // The whole broker read once, for Expand All: the levels and pick lists from memory.
    void ReadWholeBroker();
    void ExpandAllRows(TInspectorRow *Parent);
    void OpenValues();
    // The cache standing on the item's answer.
    bool LocateValue(const QString &TemplateItemID);
    // The recording rules for one committed edit of the item's row.
    void RecordEdit(TItem &Item, const QString &Value);
    QString ItemText(const TItem &Item) const;
    void SetItemText(TItem &Item, const QString &Value);
    TItem *ParentItem(const TItem &Item) const;
    void SetModified();
    // The rows of a quick or past pick appended as answers; false when one named an item the
    // broker no longer has.
    struct TPickRow;
    bool AppendPick(const std::vector<TPickRow> &Rows, bool FromTemplate);
    void ApplyPick(const QString &Question, const std::vector<TPickRow> &Rows, bool FromTemplate,
                   const QString &Label, const QString &Warning);
    void ClearRows();

    QString FTemplateBrokerID;
    QString FBridgeID;
    std::int32_t FPatientID = 0;
    QString FPatientSex;
    TField *FLabelField = nullptr;
    TRichViewEdit *FPreview = nullptr;
    TfrmEncounterNoteEngine *FEngine = nullptr;
    std::unique_ptr<TEncRenderData> FRenderData;
    TZOLTAbstractQuery *qryValues = nullptr;
    int FMaxTextLength = 200;
    int FNodeCounter = 0;
    bool FLoading = false;
    bool FModified = false;
    TTemplateSelectionModified FOnModified;
    QStringList FQuickPickIDs;
    QStringList FQuickPickLabels;
    QStringList FPastBridgeIDs;
    QStringList FPastLabels;
    bool FAddLayer = false;
    QImage FValueMarker;
    std::vector<std::unique_ptr<TItem>> FItems;
    QHash<const TInspectorRow *, TItem *> FItemOfRow;
    QHash<QString, TItem *> FItemByID;
    // While Expand All reads from memory: the broker's items by parent and the pick lists.
    struct TWholeBroker;
    std::unique_ptr<TWholeBroker> FWhole;
};
