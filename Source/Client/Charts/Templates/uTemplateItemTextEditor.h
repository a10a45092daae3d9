#pragma once

#include "uZOLTEditor.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class IZOLTObjMan;
class QAction;
class QMenu;
class QToolBar;
class TDBEdit;
class TdatRichViewEditActions;
class TMemoryStream;
class TRichViewEdit;

// The free-text note section ("TXT"): a description and a text the user types or pastes,
// spell-checked as typed and with F7, fillable from the user's quick free texts (the Quick
// menu). The text is kept as plain lines (no formatting) in the object manager under the
// section's ID, as PlainText with Pkzip.
class TfrmTemplateItemTextEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmTemplateItemTextEditor, TfrmZOLTEditor)

public:
    explicit TfrmTemplateItemTextEditor(TComponent *AOwner);
    ~TfrmTemplateItemTextEditor() override;

    // A new section of the owner (empty for the patient's history) at the order.
    bool Add(const QString &EncounterID, std::int32_t PatientID, int OrderID,
             const QString &BridgeType, const QString &TemplateClass, QWidget *AParentForm);
    using TfrmZOLTEditor::Edit;
    // The globals' object manager unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    // The text first, then (for a new section after the others of its class and owner were
    // moved down) the row, in one transaction; then message 90.
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormActivate(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // Reads the logged-in user's quick free texts into the Quick menu again.
    void BuildQuickMenu();
    // The quick free text of the entry at Index, after asking when the edit holds text.
    void ChooseQuick(int Index);
    void AddCurrentTextAsQuick();
    void SpellCheck();

    TDBEdit *edtDescription = nullptr;
    TRichViewEdit *rveText = nullptr;
    QToolBar *tbrText = nullptr;
    QAction *actSpellCheck = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actSelectAll = nullptr;
    QMenu *mnuQuick = nullptr;
    QAction *actAddAsQuick = nullptr;
    QAction *actManageQuicks = nullptr;
    QMenu *popText = nullptr;

    // Behind the Quick menu, in its order.
    std::vector<QAction *> QuickItems;
    QStringList QuickIDs;
    QStringList QuickLabels;

private:
    // The text stored under ID as plain lines; false when there is none.
    bool LoadText(const QString &ID);

    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FOrderID = 0;
    QString FBridgeType;
    QString FTemplateClass;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    TdatRichViewEditActions *FEditActions = nullptr;
    bool FLoading = false;
    // Not stored yet: the first save makes room for it among its class.
    bool FNewSection = false;
};

// The image note section ("IMG"): the section record alone, no field and no picture of its own.
class TfrmTemplateImageEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmTemplateImageEditor, TfrmZOLTEditor)

public:
    explicit TfrmTemplateImageEditor(TComponent *AOwner);
    ~TfrmTemplateImageEditor() override;

    bool Add(const QString &EncounterID, std::int32_t PatientID, int OrderID,
             const QString &BridgeType, const QString &TemplateClass, QWidget *AParentForm);
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    // A new section after the others of its class, owner and patient were moved down, in one
    // transaction; then message 90.
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

private:
    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FOrderID = 0;
    QString FBridgeType;
    QString FTemplateClass;
    bool FNewSection = false;
};

// What the free-text editor asks of the quick free texts' windows: a new quick free text of the
// text (plain lines) under the label, and the manager of a user's quick free texts: their own
// windows unless set otherwise; set empty, the quick free texts' subsystem is named instead.
struct TQuickFreeTextWindows {
    std::function<void(TMemoryStream &Text, const QString &Label, QWidget *ParentForm)> Add;
    std::function<void(int UserID, QWidget *ParentForm)> Manage;
};
void SetQuickFreeTextWindows(TQuickFreeTextWindows Windows);

// The two editors as the section editors of "TXT" and "IMG" sections (EditTemplate); Off takes
// them back.
void RegisterSectionEditors(bool On);
