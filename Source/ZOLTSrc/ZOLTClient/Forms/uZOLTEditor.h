#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorBase.h"

#include "RTL/Variants.h"

#include <QString>

#include <functional>

class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TDataSource;
class TDBEdit;
class TObject;
class TZOLTAbstractQuery;

// The record is read with SQL through the database abstraction layer into a client dataset by
// way of a provider, which writes the changes back by the key field alone. The descendant sets
// TableName and the key field (or answers kind 1002 with its own query) and saves in
// SaveChanges, typically by posting cdsMain and applying its updates. The key's type decides how
// a key is made and written; before the first open it comes from cdsMain's FieldDefs, where the
// descendant declares the key field.
class KVLIB_EXPORT TfrmZOLTEditor : public TfrmZOLTEditorBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEditor, TfrmZOLTEditorBase)

public:
    explicit TfrmZOLTEditor(TComponent *AOwner);
    ~TfrmZOLTEditor() override;

    // Both on: an editor that loads its data itself clears one or both.
    void CheckDatasetDataSource() override;
    // The key: a new GUID (32 hex digits) for a string key field, the next auto-number for an
    // integer one; the query for that key (no row), then one row appended and the key set.
    void NewRecord() override;
    // The query for FPassedEditID, then the datasets and the lookups. Any failure cancels the
    // editor and is raised again.
    void PrepareToEdit(QWidget *AParentForm) override;
    // The key field's value in the main data source's dataset; empty without a key field.
    QString PKValue() override;
    // Edit with the key as text.
    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override;

    // After the datasets were opened and the lookups fetched; nothing in the base.
    virtual void AfterOpenDatasetsAndGetData();
    using TfrmZOLTEditorBase::Edit;
    virtual bool Edit(int ID, QWidget *AParentForm);
    virtual bool Edit(const QString &ID, QWidget *AParentForm);

    // A data source of the editor (the main one or a detail's) went into edit or insert: the
    // record is modified. Raises for a sender that is no data source.
    void dsrMainStateChange(TObject *Sender);
    // The key field is how the provider finds the row again.
    void qryMainAfterOpen(TDataSet *DataSet);

    TDataSource *dsrMain = nullptr;
    TClientDataSet *cdsMain = nullptr;
    TDataSetProvider *dspMain = nullptr;
    TZOLTAbstractQuery *qryMain = nullptr;

    QString FPassedEditID;
    QString TableName;
    // The table whose counter makes a new integer key, when TableName is a view over it; empty:
    // TableName.
    QString CounterTableName;
    bool UsingNativeDataset = true;
    bool UsingNativeQuery = true;

protected:
    // An edit of Field in dsrMain named Name, with the shared handlers wired.
    TDBEdit *NewDBEdit(const QString &Name, const QString &Field);
    // The record lives in another window's dataset: no query or dataset of the editor's own.
    void UseDataSet(TDataSet *DataSet);

private:
    // The kind-1002 text, or every column of the table's row with that key (a literal).
    QString RecordQuery(const QString &KeyLiteral);
    void SetQuery(const QString &SQL);
};

// The delete confirmation of editors that delete in code: the permission of the bit value
// (1, 2, 4 or 8) of PermissionKey with the refusal shown (no key, no check), then, with Verify,
// Message asked Yes/No under "Confirm Delete". True only when both pass. ParentForm is not used.
KVLIB_EXPORT bool PrepareToDelete(bool Verify, const QString &Message, QWidget *ParentForm,
                                  const QString &PermissionKey, int Level);

// What every editor's dsrMainStateChange does: Sender must be a data source (else
// "<class of Editor>: Sender is not TDataSource!"); its dataset in edit or insert makes the
// editor modified.
KVLIB_EXPORT void ZOLTEditorDataSourceStateChange(TfrmZOLTEditorBase *Editor, TObject *Sender);

// The field's type as an editor key: Integer for the integer field types (auto-increment
// included), String for the text types, Other for the rest.
enum class TZOLTEditorKeyKind { ekOther, ekString, ekInteger };
KVLIB_EXPORT TZOLTEditorKeyKind ZOLTEditorKeyKindOf(const TDataSet *DataSet,
                                                    const QString &FieldName);
// A new GUID as 32 upper-case hexadecimal digits, without braces or dashes.
KVLIB_EXPORT QString ZOLTEditorNewStringID();
// A new key for DataSet's key field: NewStringID() for a text key, the next auto-number of the
// field in TableName for an integer one, Null for any other (and for no key field).
KVLIB_EXPORT Variant ZOLTEditorNewKey(const TDataSet *DataSet, const QString &KeyField,
                                      const QString &TableName,
                                      const std::function<QString()> &NewStringID);
// The client dataset "cdsMain" on the provider "dspMain" and the data source "dsrMain" on it,
// owned by Editor, as the editors on a client dataset have them; the source's edits make
// Editor modified (ZOLTEditorDataSourceStateChange).
KVLIB_EXPORT void ZOLTEditorNewClientData(TfrmZOLTEditorBase *Editor, TClientDataSet *&cdsMain,
                                          TDataSource *&dsrMain);
