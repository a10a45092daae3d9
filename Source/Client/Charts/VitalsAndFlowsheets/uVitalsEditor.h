#pragma once

#include "uReadDefinitionScriptEngine.h"
#include "uVitalsInclude.h"

#include "uPatientInclude.h"
#include "uZOLTEditor.h"

#include <QHash>
#include <QString>

#include <memory>

class TClientDataSet;
class TDataSource;
class TInspector;
class TInspectorRow;
class TKelDBDatePicker;
class TUnitFormatCache;
class TUnitParseCache;
class TZOLTAbstractQuery;
class TZOLTDBTimeEdit;
class TfrmVitalsEditor;

// A reading of the set with the inspector row that shows it.
class TVitalItemWithRow : public TVitalItem {
public:
    explicit TVitalItemWithRow(TfrmVitalsEditor *Editor);
    ~TVitalItemWithRow() override;

    // A value the recalculation gives is also typed into the row, as if the user had.
    void SetReadValue(const Variant &Value) override;

    TInspectorRow *Row = nullptr;
    // What the row showed after its last accepted value.
    QString ShownText;

private:
    TfrmVitalsEditor *FEditor;
};

// One set of vital readings of a patient (a reading group of CHREADGP with its values in
// CHREADVL): the date and time, and a row per reading of the vital group it is entered with.
// Typed values go through the parse script of the reading's unit and show through its format
// script; calculated readings follow the others through their formulas. Saved in one
// transaction with its log entry, then message 76 and the patient's vital-signs flag.
class TfrmVitalsEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmVitalsEditor, TfrmZOLTEditor)

public:
    explicit TfrmVitalsEditor(TComponent *AOwner);
    ~TfrmVitalsEditor() override;

    // A new set of the vital group for the patient (the add permission first, as every Add).
    bool Add(const PatientPassRec &Patient, const QString &VitalGroupID, QWidget *ParentForm);
    using TfrmZOLTEditor::Add;
    // Whose set is edited; given before Edit.
    void SetPatient(const PatientPassRec &Patient) { FPatient = Patient; }

    // 2 "VITALREADING", 3 "Vitals", 4 "vitals".
    void FormNeedString(int Kind, QString &Text) override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    // The date is required.
    bool CheckValidity() override;
    void SaveChanges() override;
    // A user who may only look: the rows too.
    void SetReadOnly(bool Value) override;
    // 158 for this set: closed without saving.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // The units the set's readings may use, with their scripts.
    void LoadUnitInfo();
    // The items and rows of the vital group's active definitions that apply to the patient,
    // then those of stored values whose definition is no longer one of them.
    void LoadVitalItems();
    // The stored text of the item's value row: changed, added, or (empty) deleted.
    void StoreReadValue(TVitalItem &Item, const QString &Text);
    // One recalculation pass of the calculated readings other than Changed.
    void UpdateAutoCalcs(TVitalItem *Changed);
    // What a committed edit of the row does (also for the values the recalculation types).
    void RowEdited(TInspectorRow *Row);
    // A calculated value into its row (from TVitalItemWithRow::SetReadValue).
    void ShowCalculatedValue(TVitalItemWithRow &Item, const Variant &Value);

    const TVitalItemList &Items() const { return *FItems; }
    TVitalItemWithRow *ItemOfRow(const TInspectorRow *Row) const;
    // The row of the definition's item; null when the set has none.
    TInspectorRow *RowOf(const QString &ReadDefinitionID) const;
    const PatientPassRec &Patient() const { return FPatient; }
    const QString &VitalGroupID() const { return FVitalGroupID; }
    const TReadDefinitionScriptEnginePatientInfo &PatientInfo() const { return *FPatientInfo; }
    bool UpdatingAutoCalcs() const { return FUpdAutoCalcs; }

    TKelDBDatePicker *dtpRecordDate = nullptr;
    TZOLTDBTimeEdit *edtRecordTime = nullptr;
    TInspector *insVitals = nullptr;
    // The set's value rows with their definitions' columns (read only).
    TClientDataSet *cdsValues = nullptr;
    TDataSource *dsrValues = nullptr;

private:
    struct TUnitInfo {
        QString ParseScript;
        QString FormatScript;
    };
    // Whether a definition of this sex criterion (and inactive flag) applies to the patient.
    bool Applies(const QString &CriteriaSex, bool Inactive) const;
    TVitalItemWithRow *NewItem(const QString &ReadDefinitionID, const QString &ReadName,
                               int OrderID, const QString &DataType, bool AutoCalc,
                               const QString &Script, const QString &UnitID,
                               const QString &ItemListValues);
    void AddRow(TVitalItemWithRow &Item);
    // The value as the row shows it: through the unit's format script when it has one.
    QString ShownValue(const TVitalItem &Item, const Variant &Value) const;
    // The item's value from a stored text.
    Variant ValueOfText(const TVitalItem &Item, const QString &Text) const;
    void SetValueQuietly(TVitalItem &Item, const Variant &Value);
    void Show(TVitalItemWithRow &Item, const QString &Text);
    const TUnitInfo *UnitOf(const TVitalItem &Item) const;
    QString PreviousValue(const QString &ReadDefinitionID) const;
    void OpenValues();

    TZOLTAbstractQuery *qryValues = nullptr;
    int FCompNum = 0;
    PatientPassRec FPatient;
    QString FVitalGroupID;
    bool FAdding = false;
    std::unique_ptr<TVitalItemList> FItems;
    std::unique_ptr<TUnitParseCache> FParseCache;
    std::unique_ptr<TUnitFormatCache> FFormatCache;
    std::unique_ptr<TReadDefinitionScriptEnginePatientInfo> FPatientInfo;
    bool FUpdAutoCalcs = false;
    // Set while the editor itself sets an item's value: only the recalculation's reach the row.
    bool FQuietValue = false;
    QHash<QString, TUnitInfo> FUnits;
    QHash<const TInspectorRow *, TVitalItemWithRow *> FRowItems;
};

namespace uVitalsEditor {
// A new vitals editor (an MDI child) adding a set of the vital group for the patient.
TfrmVitalsEditor *AddVitals(const PatientPassRec &Patient, const QString &VitalGroupID,
                            QWidget *ParentForm);
// The open editor of the set to front, else a new one (an MDI child) editing it.
void EditVitals(const PatientPassRec &Patient, const QString &ReadGroupID);
// Deletes the set and its values (the delete right of "VITALREADING"; with Verify the user is
// asked first), writes the log entry when deletes are logged and sends 158. False when the user
// declined or may not delete.
bool DeleteVitals(const QString &ReadGroupID, bool Verify, QWidget *ParentForm);
} // namespace uVitalsEditor
