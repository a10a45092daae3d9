#pragma once

#include "KVLibGlobal.h"
#include "uZOLTLogin.h"
#include "uZOLTEditorSADataset.h"

#include <QString>

class QComboBox;
class QLineEdit;
class TDataSet;
class TDBComboBox;
class TDBEdit;
class TZOLTDBPhoneEdit;

// The small editors of an insurance company's contact rows: each edits one row of the detail
// table the insurance company editor hands it and applies into that table, which is written
// with the company. A new row gets the company's INSURANCEID and the next number of its key.
// The type boxes take free text besides their choices.
class KVLIB_EXPORT TfrmInsuranceContactEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceContactEditor, TfrmZOLTEditorSADataset)

public:
    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    // A new row of Dataset for the company.
    bool Add(int InsuranceID, TDataSet *Dataset, QWidget *ParentForm);

    void NewRecord() override;
    void SaveChanges() override;

protected:
    // KeyTable: where the key's next number is counted ("INSADDR").
    TfrmInsuranceContactEditor(TComponent *AOwner, const QString &KeyField,
                               const QString &KeyTable);
    TDBEdit *NewEdit(const QString &Label, const QString &FieldName, int Top);
    TDBComboBox *NewTypeBox(const QString &FieldName, const QStringList &Choices, int Top);
    // The text shown at the control is blank (after trimming): the problem shown there.
    bool Blank(QWidget *Control, const QString &Text, const QString &Message);

private:
    QString FKeyTable;
    int FInsuranceID = 0;
};

// "Insurance Address Editor".
class KVLIB_EXPORT TfrmInsuranceAddressEditor final : public TfrmInsuranceContactEditor {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceAddressEditor, TfrmInsuranceContactEditor)

public:
    explicit TfrmInsuranceAddressEditor(TComponent *AOwner);
    ~TfrmInsuranceAddressEditor() override;

    QString NeedDataName(bool Capitalised) override;
    // Street, zip code, city and (unless "DONOTREQUIRESTATE") state, on the edit texts.
    bool CheckValidity() override;

    TDBEdit *edtStreet = nullptr;
    TDBEdit *edtStreet2 = nullptr;
    TDBEdit *edtCity = nullptr;
    TDBEdit *edtState = nullptr;
    TDBEdit *edtZipcode = nullptr;
    TDBComboBox *cbxAddressType = nullptr;
};

// "Insurance Phone Number Editor".
class KVLIB_EXPORT TfrmInsurancePhoneNumberEditor final : public TfrmInsuranceContactEditor {
    Q_OBJECT
    KV_CLASS(TfrmInsurancePhoneNumberEditor, TfrmInsuranceContactEditor)

public:
    explicit TfrmInsurancePhoneNumberEditor(TComponent *AOwner);
    ~TfrmInsurancePhoneNumberEditor() override;

    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;
    // Adding with the caret at the start of the number: past the opening parenthesis.
    void FormShow(TObject *Sender) override;

    TZOLTDBPhoneEdit *edtPhoneNumber = nullptr;
    TDBComboBox *cbxPhoneType = nullptr;
};

// "Insurance Electronic Address Editor".
class KVLIB_EXPORT TfrmInsuranceElectronicAddressEditor final : public TfrmInsuranceContactEditor {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceElectronicAddressEditor, TfrmInsuranceContactEditor)

public:
    explicit TfrmInsuranceElectronicAddressEditor(TComponent *AOwner);
    ~TfrmInsuranceElectronicAddressEditor() override;

    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;

    TDBEdit *edtElectronicAddress = nullptr;
    TDBComboBox *cbxElectronicAddressType = nullptr;
};

// The configuration item's flag; false where no login holds it.
inline bool InsuranceConfigFlag(const QString &ItemName) {
    return ZOLTConfigItemOn(ItemName);
}

// What the contact editors of insurance companies and of patients share: a labelled edit and a
// free-text type box on the editor's row, the blank check, the zip code (the practice's mask
// unless "ALLOWNONNUMERICZIPCODE"; a change fills city and state from the lookup, or empties
// both) and the phone edit with the practice's area code.
KVLIB_EXPORT TDBEdit *ContactNewEdit(TfrmZOLTEditorSADataset *Editor, const QString &Label,
                                     const QString &FieldName, int Top);
KVLIB_EXPORT TDBComboBox *ContactNewTypeBox(TfrmZOLTEditorSADataset *Editor,
                                            const QString &FieldName, const QStringList &Choices,
                                            int Top);
KVLIB_EXPORT bool ContactBlank(TfrmZOLTEditorSADataset *Editor, QWidget *Control,
                               const QString &Shown, const QString &Message);
KVLIB_EXPORT void ContactBindZipcode(TfrmZOLTEditorSADataset *Editor, TDBEdit *Zip, TDBEdit *City,
                                     TDBEdit *State);
KVLIB_EXPORT TZOLTDBPhoneEdit *ContactNewPhoneEdit(TfrmZOLTEditorSADataset *Editor,
                                                   const QString &FieldName, int Top);
// Adding with the caret at the start of the number: past the opening parenthesis.
KVLIB_EXPORT void ContactPhoneCaret(TfrmZOLTEditorSADataset *Editor, TZOLTDBPhoneEdit *Edit);
