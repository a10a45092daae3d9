#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include <QString>

// "Value Editor": one value of a user's drop-down list. A new value belongs to the logged-in
// user and the list type it was added for.
class KVLIB_EXPORT TfrmDropDownEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmDropDownEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmDropDownEditor(TComponent *AOwner);
    ~TfrmDropDownEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteDropDown.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The type and first value of the next new record (the value is used once).
    QString DropDownTypeID;
    QString InitialValue;

    void NewRecord() override;
    // The longest value the caller's field takes.
    void SetMaxLength(int MaxLength);

    TDBEdit *edtValue = nullptr;
};

// A new "Value Editor" MDI window adding a value of the list type.
KVLIB_EXPORT bool AddDropDownMDI(const QString &DropDownTypeID, const QString &InitialValue,
                                 int MaxLength, QWidget *ParentForm);
// A new "Value Editor" MDI window editing the value.
KVLIB_EXPORT bool EditDropDownMDI(const QString &DropDownID, int MaxLength, QWidget *ParentForm);
