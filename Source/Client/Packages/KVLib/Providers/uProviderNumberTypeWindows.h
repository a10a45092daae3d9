#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"

class QWidget;
class TKelDBIDComboBox;

// "Provider Number Type Editor": a type's name and its X12 identifier qualifier.
class KVLIB_EXPORT TfrmProviderNumberTypeEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmProviderNumberTypeEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmProviderNumberTypeEditor(TComponent *AOwner);
    ~TfrmProviderNumberTypeEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteProviderNumberType for a positive key; a type still in use is kept
    // and "Cannot Delete" says why.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // "Identifier Type" in the box "HIPAA Information": the X12 insurance-ID qualifiers.
    TKelDBIDComboBox *cbxIdentifierType = nullptr;
};

// "Provider Number Type Manager": every type with a key of 0 or more.
class KVLIB_EXPORT TfrmProviderNumberTypeManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmProviderNumberTypeManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmProviderNumberTypeManager(TComponent *AOwner);
    ~TfrmProviderNumberTypeManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
};

// The open manager comes to front, else a new one in mini-manage mode.
KVLIB_EXPORT void ManageProviderNumberTypesMDI(QWidget *ParentForm);
