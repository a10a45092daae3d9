#pragma once

#include "KVLibGlobal.h"
#include "uKelvaAddressRecordEditor.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

class IZOLTSearchSelectResult;
class TInspectorPickRow;
struct TKelvaRecordKind;

// Employers of patients ("EMPLOYERS", integer keys as the patients' employment names them) and
// the practice's locations ("Locations", the login's and the lookups' list).
KVLIB_EXPORT const TKelvaRecordKind &EmployerRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &LocationRecordKind();

// The item type of the pages modules add to the location editor.
inline constexpr char LocationEditorPlugInItemType[] = "64F992E74B444D4698893F6777ECB2A2";

class KVLIB_EXPORT TfrmEmployerEditor final : public TfrmKelvaAddressRecordEditor {
    Q_OBJECT
    KV_CLASS(TfrmEmployerEditor, TfrmKelvaAddressRecordEditor)

public:
    explicit TfrmEmployerEditor(TComponent *AOwner);
    ~TfrmEmployerEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    // Active, no comments.
    void NewRecord() override;
};

// "Location Editor": with the pages modules register, from the comments page on; the fax
// number is stored as typed.
class KVLIB_EXPORT TfrmLocationEditor final : public TfrmKelvaAddressRecordEditor {
    Q_OBJECT
    KV_CLASS(TfrmLocationEditor, TfrmKelvaAddressRecordEditor)

public:
    explicit TfrmLocationEditor(TComponent *AOwner);
    ~TfrmLocationEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteLocation with the key as a number, -1 when it is not one.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
    void NewRecord() override;
};

// A manager of names and address parts with "Active Status": the criteria become where-clause
// conditions, the status one on the kind's inactive flag ('T' inactive only, 'F' active only,
// nothing for "Any").
class KVLIB_EXPORT TfrmKelvaActiveStatusManager : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmKelvaActiveStatusManager, TfrmKelvaRecordKindManager)

public:
    TfrmKelvaActiveStatusManager(TComponent *AOwner, const TKelvaRecordKind &Kind);
    ~TfrmKelvaActiveStatusManager() override;

    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The texts blank, "Active Only", the focus on the first criterion.
    void ClearParams() override;
};

class KVLIB_EXPORT TfrmEmployerManager final : public TfrmKelvaActiveStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmEmployerManager, TfrmKelvaActiveStatusManager)

public:
    explicit TfrmEmployerManager(TComponent *AOwner);
    ~TfrmEmployerManager() override;
    // EMPLOYERNAME of the current result row.
    QString EmployerName() const;
};

class KVLIB_EXPORT TfrmLocationManager final : public TfrmKelvaActiveStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmLocationManager, TfrmKelvaActiveStatusManager)

public:
    explicit TfrmLocationManager(TComponent *AOwner);
    ~TfrmLocationManager() override;
};

KVLIB_EXPORT void ManageEmployersMDI(QWidget *ParentForm);
KVLIB_EXPORT bool SelectEmployer(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
KVLIB_EXPORT bool MultiSelectEmployer(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
KVLIB_EXPORT void ManageLocationsMDI(QWidget *ParentForm);
