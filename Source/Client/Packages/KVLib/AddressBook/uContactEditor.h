#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uZOLTEditorSADataset.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QTabWidget;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TDBComboBox;
class TKelvaCommentsPage;
class TZOLTDBPhoneEdit;
class TZOLTFormHandler;
struct TKelvaRecordKind;

// "Contacts": people outside the patient list, each private to the user who made it unless
// available to all users (USERID 0); the server shows and changes only shared contacts and the
// session user's own.
KVLIB_EXPORT const TKelvaRecordKind &ContactRecordKind();

// One kind of a contact's detail rows (phone numbers, electronic addresses, mailing addresses)
// in the contact editor: its table, list, actions and the main reference(s) of the contact that
// may name a row.
struct TContactDetailList {
    TDAMemDataTable *Table = nullptr;
    TDataSource *Source = nullptr;
    TdxDBGrid *Grid = nullptr;
    QLabel *Empty = nullptr;
    QAction *Add = nullptr;
    QAction *Edit = nullptr;
    QAction *Delete = nullptr;
    // The main entries and the contact field each sets (e.g. "Phone" -> MAINPHONEID).
    std::vector<std::pair<QAction *, QString>> Main;
    QString KeyField;
    QString DeleteQuestion;
};

// "Contact Editor": the contact's names and job, its mailing addresses, phone numbers and
// e-mail addresses (each kind with one row marked main), whether it is shared, and comments.
class KVLIB_EXPORT TfrmContactEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmContactEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmContactEditor(TComponent *AOwner);
    ~TfrmContactEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Private to the logged-in user, no comments.
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // The list's sub-editor on a new row, or on its current row.
    void AddDetail(TContactDetailList &List);
    void EditDetail(TContactDetailList &List);
    // After the question, the current row goes, and every main reference that named it.
    void DeleteDetail(TContactDetailList &List);
    // The current row becomes the main one of MainField; nothing when it is already.
    void MarkMain(TContactDetailList &List, const QString &MainField);
    void UpdateActions();

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    QWidget *tabCustomFields = nullptr;
    QCheckBox *chkAvailableToAll = nullptr;
    TContactDetailList Addresses;
    TContactDetailList Phones;
    TContactDetailList EAddresses;
    std::unique_ptr<TKelvaCommentsPage> Comments;
    TZOLTFormHandler *ChildFormHandler() const { return FChildForms.get(); }

private:
    void MakeList(TContactDetailList &List, QWidget *Box, const QString &EmptyText);
    void ShowAvailability();
    std::unique_ptr<TZOLTFormHandler> FChildForms;
};

// A contact's detail row in a small editor on the contact editor's table; a new row gets the
// contact's ID and a GUID key. The row goes into the caller's table, sent with the contact.
class KVLIB_EXPORT TfrmContactDetailEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmContactDetailEditor, TfrmZOLTEditorSADataset)

public:
    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    bool Add(const QString &ContactID, TDataSet *Dataset, QWidget *ParentForm);
    void NewRecord() override;
    void SaveChanges() override;

protected:
    TfrmContactDetailEditor(TComponent *AOwner, const QString &KeyField);

private:
    QString FContactID;
};

class KVLIB_EXPORT TfrmContactPhoneNumberEditor final : public TfrmContactDetailEditor {
    Q_OBJECT
    KV_CLASS(TfrmContactPhoneNumberEditor, TfrmContactDetailEditor)

public:
    explicit TfrmContactPhoneNumberEditor(TComponent *AOwner);
    ~TfrmContactPhoneNumberEditor() override;
    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;

    TZOLTDBPhoneEdit *edtPhoneNumber = nullptr;
    TDBComboBox *cbxPhoneType = nullptr;
    TDBEdit *edtPhoneExtension = nullptr;
};

class KVLIB_EXPORT TfrmContactEAddressEditor final : public TfrmContactDetailEditor {
    Q_OBJECT
    KV_CLASS(TfrmContactEAddressEditor, TfrmContactDetailEditor)

public:
    explicit TfrmContactEAddressEditor(TComponent *AOwner);
    ~TfrmContactEAddressEditor() override;
    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;

    TDBEdit *edtEAddress = nullptr;
    TDBComboBox *cbxEAddressType = nullptr;
};

class KVLIB_EXPORT TfrmContactAddressEditor final : public TfrmContactDetailEditor {
    Q_OBJECT
    KV_CLASS(TfrmContactAddressEditor, TfrmContactDetailEditor)

public:
    explicit TfrmContactAddressEditor(TComponent *AOwner);
    ~TfrmContactAddressEditor() override;
    QString NeedDataName(bool Capitalised) override;
    // Street, zip code, city and (unless "DONOTREQUIRESTATE") state.
    bool CheckValidity() override;

    TDBEdit *edtStreet = nullptr;
    TDBEdit *edtStreet2 = nullptr;
    TDBEdit *edtCity = nullptr;
    TDBEdit *edtState = nullptr;
    TDBEdit *edtZipcode = nullptr;
    TDBComboBox *cbxAddressType = nullptr;
};

// A phone row's picture: 7 the main phone only, 8 the main fax only, 0 both, -1 neither.
KVLIB_EXPORT int ContactPhoneImageIndex(const QString &RowID, const QString &MainPhoneID,
                                        const QString &MainFaxID);

KVLIB_EXPORT bool AddContactMDI(QWidget *ParentForm);
KVLIB_EXPORT void EditContactMDI(const QString &ContactID, QWidget *ParentForm);
