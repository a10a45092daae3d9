#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uZOLTEditorSADataset.h"
#include "uZOLTScriptEditor.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDBEdit;
class TdatUnitFormatScriptEngine;
class TdatUnitParseScriptEngine;
class TdxDBGrid;
class TUnitSelectDataFrame;
class TZOLTFormHandler;

// "Unit Editor": a unit of measure with its conversions to other units (the detail table
// "UnitConversionsByUnit", sent with the unit's save) and its parse and format scripts, edited
// in the unit script editors with an engine of each kind that this editor keeps.
class KVLIB_EXPORT TfrmUnitEditor final : public TfrmKelvaRecordKindEditor,
                                          public IZOLTScriptEditorCallback {
    Q_OBJECT
    KV_CLASS(TfrmUnitEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTScriptEditorCallback)

public:
    // The script IDs the script editors hand back.
    static constexpr int FormatScriptID = 1;
    static constexpr int ParseScriptID = 2;

    explicit TfrmUnitEditor(TComponent *AOwner);
    ~TfrmUnitEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    // The unit and its conversions in one request.
    void SaveChanges() override;
    void SetReadOnly(bool Value) override;

    // The conversion editor, MDI-modal within this editor, on a new conversion of the unit or
    // the current one.
    void AddConversion();
    void EditConversion();
    // Asks first; the editor is then modified.
    void DeleteConversion();
    // The empty text and the conversion actions follow the list and the read-only state.
    void RefreshActions();

    void EditParseScript();
    void EditFormatScript();
    // IZOLTScriptEditorCallback: 1 into FORMATSCRIPT, 2 into PARSESCRIPT; any other ID raises
    // "Unhandled script ID: " and the number.
    void SaveScript(const QString &ScriptText, int ScriptID) override;
    void SaveTokens(const QString &TokenText, int ScriptID) override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteUnit.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    TDAMemDataTable *tblConversions = nullptr;
    TDataSource *dsrConversions = nullptr;
    QToolBar *tbrConversions = nullptr;
    TdxDBGrid *grdConversions = nullptr;
    QLabel *lblNoConversions = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QPushButton *btnEditParseScript = nullptr;
    QPushButton *btnEditFormatScript = nullptr;

private:
    std::unique_ptr<TZOLTFormHandler> FFormHandler;
    std::unique_ptr<TdatUnitParseScriptEngine> FParseEngine;
    std::unique_ptr<TdatUnitFormatScriptEngine> FFormatEngine;
    QPointer<TfrmZOLTScriptEditor> FParseScriptEditor;
    QPointer<TfrmZOLTScriptEditor> FFormatScriptEditor;
};

// "Unit Conversion Formula": one conversion of a unit, on a row of the unit editor's
// conversions: the unit converted to and the formula in X, which "Test Formula" runs.
class KVLIB_EXPORT TfrmUnitConversionEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmUnitConversionEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmUnitConversionEditor(TComponent *AOwner);
    ~TfrmUnitConversionEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    bool Add(const QString &OrigUnitID, const QString &OrigUnitName, TDataSet *ADataset,
             QWidget *AParentForm);
    bool Edit(const QString &OrigUnitName, TDataSet *ADataset, QWidget *AParentForm);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // X converted with the row's formula into Y; nothing when X is not a number.
    void TestFormula();

    TUnitSelectDataFrame *fraUnit = nullptr;
    QLabel *lblNewUnit = nullptr;
    TDBEdit *edtFormula = nullptr;
    QLineEdit *edtX = nullptr;
    QLineEdit *edtY = nullptr;
    QPushButton *btnTest = nullptr;

private:
    QString FOrigUnitID;
    QString FOrigUnitName;
};
