#pragma once

#include "uZOLTEditor.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QToolBar;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TKelDBIDComboBox;
class TZOLTFormHandler;
class TdxDBGrid;

// One drug of the practice's library (ChDrugs) with its dosage forms (ChDrForm) and each form's
// instructions (ChDrInst). Forms and instructions are retired by their inactive flags, never
// deleted; the three are saved together in one transaction, then message 118 names the drug.
// The name of a drug is typed only while the drug is new. Its dosage-form and instructions
// editors open modal to it and write into its own forms and instructions until it is saved.
class TfrmDrugEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmDrugEditor, TfrmZOLTEditor)

public:
    explicit TfrmDrugEditor(TComponent *AOwner);
    ~TfrmDrugEditor() override;

    // RXOTC 'R', not inactive, no user-defined type.
    void NewRecord() override;
    void OpenDatasets() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    QString DrugID() const;
    QString TradeName() const;
    // The focused dosage form's key and text; empty without one.
    QString FocusedDrugFormID() const;
    QString FocusedDosage() const;

    // The toolbars' and context menus' commands.
    void AddDosageClick();
    void RemoveDosageClick();
    void AddInstructionClick();
    void RemoveInstructionClick();

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    TKelDBIDComboBox *cbxUserDefinedType = nullptr;
    QLabel *lblCompoundNote = nullptr;
    QToolBar *tbrForms = nullptr;
    QAction *itmAddForm = nullptr;
    QAction *itmRemoveForm = nullptr;
    QMenu *popForms = nullptr;
    TdxDBGrid *grdForms = nullptr;
    QLabel *lblNoForms = nullptr;
    QToolBar *tbrInstructions = nullptr;
    QAction *itmAddInstruction = nullptr;
    QAction *itmRemoveInstruction = nullptr;
    QMenu *popInstructions = nullptr;
    TdxDBGrid *grdInstructions = nullptr;
    QLabel *lblNoInstructions = nullptr;

    // The drug's forms and instructions, cached until the drug is saved; each shows its active
    // rows only, the instructions those of the focused form.
    TClientDataSet *cdsForms = nullptr;
    TDataSource *dsrForms = nullptr;
    TClientDataSet *cdsInstructions = nullptr;
    TDataSource *dsrInstructions = nullptr;

    // The child editors open modal to this editor through it.
    TZOLTFormHandler *ChildForms() const { return FChildForms.get(); }

private:
    void FocusedFormChanged();
    void UpdateDetailButtons();
    void ShowFlags();
    // The controls' pending text into the record before it is read.
    void TakeEdits();

    std::unique_ptr<TZOLTFormHandler> FChildForms;
    bool FShowingFlags = false;
    bool FAdding = false;
};

// What the two small editors of a drug share: one text of a new or existing row of ChDrForm or
// ChDrInst. Opened from a drug editor a row lives in that editor's cached set, and this editor
// keeps no transaction of its own; otherwise it reads and writes its own row on "DBMain" in a
// transaction of its own.
class TfrmDrugChildEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmDrugChildEditor, TfrmZOLTEditor)

public:
    struct TShape {
        const char *Table;
        const char *KeyField;
        const char *TextField;
        const char *InactiveField;
        const char *Label;
        const char *Singular;
        const char *LowerCase;
        // At the edit box when the text is blank after trimming.
        const char *BlankMessage;
        int MaxLength;
    };
    TfrmDrugChildEditor(TComponent *AOwner, const TShape &Shape);
    ~TfrmDrugChildEditor() override;

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // A row left unsaved in a drug editor's set is taken out again.
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // The drug editor it was opened from; null otherwise.
    TfrmDrugEditor *DrugEditor() const { return FDrugEditor.data(); }

    QLabel *lblText = nullptr;
    TDBEdit *edtText = nullptr;

protected:
    // The new row's own columns (its parents' keys).
    virtual void FillNewRow(TDataSet &Row) = 0;
    // After a save of its own row.
    virtual void AfterOwnSave() {}
    // The set of the drug editor a row of this kind lives in.
    virtual TDataSet *DrugEditorSet(TfrmDrugEditor &Editor) const = 0;
    void OpenFor(QWidget *ParentForm);

private:
    const TShape &FShape;
    QPointer<TfrmDrugEditor> FDrugEditor;
};

// A dosage form and strength of a drug ("25 mg tablet").
class TfrmDrugFormEditor : public TfrmDrugChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmDrugFormEditor, TfrmDrugChildEditor)

public:
    explicit TfrmDrugFormEditor(TComponent *AOwner);
    ~TfrmDrugFormEditor() override;

    // A new form of the drug.
    bool Add(const QString &DrugID, QWidget *ParentForm);
    using TfrmZOLTEditor::Add;

protected:
    void FillNewRow(TDataSet &Row) override;
    TDataSet *DrugEditorSet(TfrmDrugEditor &Editor) const override;

private:
    QString FDrugID;
};

// An instruction (signature) of one dosage form of a drug, under the line "Instructions for"
// with the drug and the form. Opened from anywhere but a drug editor (the medication editors)
// it saves at once and sends message 118 with the drug.
class TfrmDrugInstructionsEditor : public TfrmDrugChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmDrugInstructionsEditor, TfrmDrugChildEditor)

public:
    explicit TfrmDrugInstructionsEditor(TComponent *AOwner);
    ~TfrmDrugInstructionsEditor() override;

    // A new instruction of the drug's form. Outside a drug editor an unknown drug raises "Drug
    // not found!", an unknown form "Drug dosage not found!".
    bool Add(const QString &DrugID, const QString &DrugFormID, QWidget *ParentForm);
    using TfrmZOLTEditor::Add;

    QLabel *lblInstructionsFor = nullptr;

protected:
    void FillNewRow(TDataSet &Row) override;
    void AfterOwnSave() override;
    TDataSet *DrugEditorSet(TfrmDrugEditor &Editor) const override;

private:
    QString FDrugID;
    QString FDrugFormID;
};

namespace uDrugEditor {
// The open drug editor of that drug to front (restored when minimised), else a new MDI editor
// of it.
void EditDrug(const QString &DrugID, QWidget *ParentForm);
// A new drug in a new MDI editor.
void AddDrug(QWidget *ParentForm);
} // namespace uDrugEditor
