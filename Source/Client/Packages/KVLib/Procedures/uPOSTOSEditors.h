#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordPopup.h"
#include "uZOLTEditorSADataset.h"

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

    // A code editor, MDI-modal within this editor, adding a code of the collection or editing
    // the current one.
    void AddCode();
    void EditCode();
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
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actMakeDefault = nullptr;
    QAction *actShowInactive = nullptr;

protected:
    // The code editor of the side.
    virtual TfrmZOLTEditorSADataset *NewCodeEditor() = 0;
    TZOLTFormHandler *FormHandler() const { return FFormHandler.get(); }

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

protected:
    TfrmZOLTEditorSADataset *NewCodeEditor() override;

public:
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

protected:
    TfrmZOLTEditorSADataset *NewCodeEditor() override;

public:
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);
};

class QCheckBox;
class TDBEdit;

// The editor of one code of a collection, on a row of the collection editor's codes: the code,
// its name and whether it is inactive. An inactive code is never the default. The row reaches
// the server with the collection's save.
class KVLIB_EXPORT TfrmCodeEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmCodeEditor, TfrmZOLTEditorSADataset)

public:
    // Prefix is "POS" or "TOS".
    TfrmCodeEditor(TComponent *AOwner, const QString &Prefix);
    ~TfrmCodeEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    // A new code of the collection in Codes.
    bool Add(int CollectionID, TDataSet *Codes, QWidget *AParentForm);

    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    TDBEdit *edtCode = nullptr;
    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;

private:
    QString FPrefix;
    int FCollectionID = 0;
};

// "POS Code Editor" and "TOS Code Editor".
class KVLIB_EXPORT TfrmPOSCodeEditor final : public TfrmCodeEditor {
    Q_OBJECT
    KV_CLASS(TfrmPOSCodeEditor, TfrmCodeEditor)

public:
    explicit TfrmPOSCodeEditor(TComponent *AOwner);
    ~TfrmPOSCodeEditor() override;
};

class KVLIB_EXPORT TfrmTOSCodeEditor final : public TfrmCodeEditor {
    Q_OBJECT
    KV_CLASS(TfrmTOSCodeEditor, TfrmCodeEditor)

public:
    explicit TfrmTOSCodeEditor(TComponent *AOwner);
    ~TfrmTOSCodeEditor() override;
};

// The pop-up menus of a collection key field: add a collection, or edit the field's one (only
// while the field holds a key).
class KVLIB_EXPORT TpopPOS : public TpopKelvaRecord {
public:
    TpopPOS(QWidget *ParentForm, const QString &ParentField, TDataSet *ParentDataSet);
    static std::unique_ptr<TpopPOS> CreatePopup(QWidget *ParentForm, const QString &ParentField,
                                                TDataSet *ParentDataSet);
};

class KVLIB_EXPORT TpopTOS : public TpopKelvaRecord {
public:
    TpopTOS(QWidget *ParentForm, const QString &ParentField, TDataSet *ParentDataSet);
    static std::unique_ptr<TpopTOS> CreatePopup(QWidget *ParentForm, const QString &ParentField,
                                                TDataSet *ParentDataSet);
};
