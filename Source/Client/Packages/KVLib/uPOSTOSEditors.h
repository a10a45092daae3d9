#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include <QString>

#include <memory>

class QAction;
class QLabel;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TZOLTFormHandler;

// The editor of a code collection: the collection's name and status, and its codes (the detail
// table "<side>CodesByCollection", sent with the collection's save). Deleting a code marks it
// inactive; Make Default leaves the chosen code the collection's only default; inactive codes
// are hidden unless "Show Inactive Codes" is checked.
class KVLIB_EXPORT TfrmCodeCollectionEditor : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmCodeCollectionEditor, TfrmKelvaRecordKindEditor)

public:
    // Prefix is "POS" or "TOS".
    TfrmCodeCollectionEditor(TComponent *AOwner, const TKelvaRecordKind &Kind,
                             const QString &Prefix);
    ~TfrmCodeCollectionEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    // The collection and its codes in one request.
    void SaveChanges() override;

    // The current code: DEFAULTCODE 'F', inactive 'T'; it stays in the table.
    void DeleteCode();
    // The current code becomes the only default of the collection, hidden inactive codes
    // included; an inactive code is refused with a problem box.
    void MakeDefault();
    // Unchecked: only active codes, without the "Inactive" column.
    void SetShowInactiveCodes(bool Value);
    // The empty text and the code actions follow the list.
    void RefreshActions();

    QString CodeField(const char *Suffix) const { return FPrefix + QLatin1String(Suffix); }

    TDAMemDataTable *tblCodes = nullptr;
    TDataSource *dsrCodes = nullptr;
    TdxDBGrid *grdCodes = nullptr;
    QLabel *lblNoCodes = nullptr;
    QAction *actDelete = nullptr;
    QAction *actMakeDefault = nullptr;
    QAction *actShowInactive = nullptr;

private:
    QString FPrefix;
    std::unique_ptr<TZOLTFormHandler> FFormHandler;
};

// "POS Code Collection Editor", registered under "POS Codes".
class KVLIB_EXPORT TfrmPOSCodeCollectionEditor final : public TfrmCodeCollectionEditor {
    Q_OBJECT
    KV_CLASS(TfrmPOSCodeCollectionEditor, TfrmCodeCollectionEditor)

public:
    explicit TfrmPOSCodeCollectionEditor(TComponent *AOwner);
    ~TfrmPOSCodeCollectionEditor() override;
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeletePOSCodeCollection; nothing for a key that is no number above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
};

// "TOS Code Collection Editor", registered under "TOS Codes".
class KVLIB_EXPORT TfrmTOSCodeCollectionEditor final : public TfrmCodeCollectionEditor {
    Q_OBJECT
    KV_CLASS(TfrmTOSCodeCollectionEditor, TfrmCodeCollectionEditor)

public:
    explicit TfrmTOSCodeCollectionEditor(TComponent *AOwner);
    ~TfrmTOSCodeCollectionEditor() override;
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
};
