#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTScriptEditorFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDAMemDataTable;
class TDBEdit;
class TKelDBIDComboBox;
class TUnitSelectDataFrame;
class TdatReadDefinitionScriptEngine;
struct TKelvaRecordKind;

// "Vital/Lab Readings" as the vital item editor keeps it: table "ReadDefinitionEditor" of
// "ReadDefinitionSvc", keyed by READDEFINITIONID.
const TKelvaRecordKind &ReadDefinitionRecordKind();

// The script editor frame of formulas: its own formula engine, which compiles a formula as
// the user writes it, each token typed as the reading it names; the token list is not shown.
class TfraReadDefinitionScriptEditorFrame : public TfraZOLTScriptEditorFrame {
    Q_OBJECT
    KV_CLASS(TfraReadDefinitionScriptEditorFrame, TfraZOLTScriptEditorFrame)

public:
    explicit TfraReadDefinitionScriptEditorFrame(TComponent *AOwner = nullptr);
    ~TfraReadDefinitionScriptEditorFrame() override;

    // The data type of the definition, the type of ResultValue.
    void SetDataType(const QString &DataType);
    // The data type codes of the readings by the names the tokens use.
    void SetTokenDataTypes(const QHash<QString, QString> &DataTypes);
    TdatReadDefinitionScriptEngine *ScriptEngine() const { return FScriptEngine.get(); }

protected:
    std::unique_ptr<IZOLTScriptEditorEngine> NeedScriptEngine() override;

private:
    std::unique_ptr<TdatReadDefinitionScriptEngine> FScriptEngine;
};

// The result of converting a formula between its stored and shown forms: the text, and the
// tokens left as written because they name no active vital and no patient fact.
struct TVitalItemFormula {
    QString Text;
    QStringList Unresolved;
};

// "Vital Item": one vital reading definition with its formula. The formula is shown with the
// readings' names and stored with their IDs; a token naming no active vital stays as written
// and the save says which.
class TfrmVitalItemEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmVitalItemEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmVitalItemEditor(TComponent *AOwner);
    ~TfrmVitalItemEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // ReadDefinitionSvc.DeleteReadDefinition, then message 111.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    // The formula in its stored form, then the row sent once; message 110.
    void SaveChanges() override;

    // "{" + the item's caption + "}" at the caret of the formula, over the selection.
    void InsertToken(const QString &Caption);
    // Between the stored form (IDs, "AGE", "SEX") and the shown form (names, "Age", "Sex"),
    // against the active vitals the editor read when it opened.
    TVitalItemFormula ConvertScriptTokens(const QString &Text, bool ToStored) const;
    // "Compile": the formula as shown, its messages listed in the frame.
    void CompileClick();
    // The "Add Vital Value" submenu from the active vitals.
    void RebuildAddVitalValueMenu();

    TDBEdit *edtName = nullptr;
    TKelDBIDComboBox *cbxMapValue = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabAutoCalc = nullptr;
    QCheckBox *chkInactive = nullptr;
    TKelDBIDComboBox *cbxDataType = nullptr;
    TKelDBIDComboBox *cbxCriteriaSex = nullptr;
    TUnitSelectDataFrame *fraUnit = nullptr;
    QLabel *lblItemList = nullptr;
    QPlainTextEdit *mmoItemList = nullptr;
    QCheckBox *chkAutoCalc = nullptr;
    QToolBar *barAutoCalc = nullptr;
    QToolButton *btnAddVitalValue = nullptr;
    QMenu *mnuAddVitalValue = nullptr;
    QAction *itmSexOfPatient = nullptr;
    QAction *itmAgeOfPatient = nullptr;
    QAction *itmCompile = nullptr;
    TfraReadDefinitionScriptEditorFrame *fraScript = nullptr;
    TDAMemDataTable *tblActiveVitals = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowFormula();
    void ShowItemList();
    void NameEdited();
    void DataTypeChanged();

    // Finds the tokens of a formula.
    std::unique_ptr<TdatReadDefinitionScriptEngine> FAutoCalcEng;
    // The editor itself fills the formula or the pick list: no user edit.
    bool FUpdAutoCalc = false;
    // From entering the name field until the rename warning showed once.
    bool FBalloonFlag = false;
    // The rename warning shows: leaving the field takes it away.
    bool FRenameWarned = false;
    // The tokens the last save kept as written.
    QStringList FUnresolved;
};
