#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorSADataset.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QRadioButton;
class TDataSet;
class TDBComboBox;
class TDBEdit;
class TEmployerSelectDataFrame;
class TfraDBImage;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTDBPhoneEdit;

// The small editors of the Patient Editor's child lists: each edits one row of the list the
// Patient Editor hands it, on a copy, and applies into that list; nothing reaches the database
// before the Patient Editor's own save. Closing without saving leaves the list as it was. A new
// row gets the person's PatientID; integer keys the next number of their table.
class KVLIB_EXPORT TfrmPatientChildEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmPatientChildEditor, TfrmZOLTEditorSADataset)

public:
    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    // A new row of Dataset for the person; false when the right is refused (the editor closed).
    bool Add(std::int32_t PatientID, TDataSet *Dataset, QWidget *ParentForm);
    bool Edit(TDataSet *Dataset, QWidget *AParentForm) override;

    void FormNeedString(int Kind, QString &Text) override;
    void NewRecord() override;
    void SaveChanges() override;

    std::int32_t PatientID() const { return FPatientID; }

protected:
    // KeyTable: where an integer key is counted (empty: the descendant sets the key). Msg: the
    // numbered message sent after a save. Rights: the "Patients" edit right is asked to add, and
    // to edit (else view only).
    TfrmPatientChildEditor(TComponent *AOwner, const QString &KeyField, const QString &KeyTable,
                           int Msg, bool Rights);
    TDBEdit *NewEdit(const QString &Label, const QString &FieldName, int Top);
    TDBComboBox *NewTypeBox(const QString &FieldName, const QStringList &Choices, int Top);
    // The text shown at the control is blank (after trimming): the problem shown there.
    bool Blank(QWidget *Control, const QString &Text, const QString &Message);
    bool Problem(QWidget *Control, const QString &Message);

private:
    QString FKeyTable;
    int FMsg = 0;
    bool FRights = false;
    bool FAddChecked = false;
    std::int32_t FPatientID = 0;
};

// "Patient Address Editor".
class KVLIB_EXPORT TfrmPatientAddressEditor final : public TfrmPatientChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientAddressEditor, TfrmPatientChildEditor)

public:
    explicit TfrmPatientAddressEditor(TComponent *AOwner);
    ~TfrmPatientAddressEditor() override;

    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;

    TDBEdit *edtStreet = nullptr;
    TDBEdit *edtStreet2 = nullptr;
    TDBEdit *edtZipcode = nullptr;
    TDBEdit *edtCity = nullptr;
    TDBEdit *edtState = nullptr;
    TDBComboBox *cbxAddressType = nullptr;
};

// "Patient Phone Number Editor".
class KVLIB_EXPORT TfrmPatientPhoneNumberEditor final : public TfrmPatientChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientPhoneNumberEditor, TfrmPatientChildEditor)

public:
    explicit TfrmPatientPhoneNumberEditor(TComponent *AOwner);
    ~TfrmPatientPhoneNumberEditor() override;

    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;

    TZOLTDBPhoneEdit *edtPhoneNumber = nullptr;
    TDBComboBox *cbxPhoneType = nullptr;
    TDBEdit *edtPhoneExtension = nullptr;
};

// The employment-history period editor. Besides its own checks it refuses a period overlapping
// another of the person's periods in the list, and offers to end an open-ended one the day
// before a new open-ended period starts.
class KVLIB_EXPORT TfrmPatientEmploymentHistoryEditor final : public TfrmPatientChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientEmploymentHistoryEditor, TfrmPatientChildEditor)

public:
    explicit TfrmPatientEmploymentHistoryEditor(TComponent *AOwner);
    ~TfrmPatientEmploymentHistoryEditor() override;

    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void PrepareToEdit(QWidget *AParentForm) override;
    bool CheckValidity() override;
    void SaveChanges() override;

    // The user ticked or unticked "current": no end date, or yesterday.
    void CurrentClick(bool Checked);
    // The employer from the list, or typed.
    void SetListMode(bool FromList);

    QCheckBox *chkCurrent = nullptr;
    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
    TKelDBIDComboBox *cbxEmploymentStatus = nullptr;
    QRadioButton *rbnEmployerList = nullptr;
    QRadioButton *rbnEmployerManual = nullptr;
    TEmployerSelectDataFrame *fraEmployer = nullptr;
    TDBEdit *edtEmployer = nullptr;
    TDBEdit *edtOccupation = nullptr;
    QLabel *lblInstructions = nullptr;

private:
    void ShowRow();
    // The key of the open-ended period to end before this one, 0 for none.
    std::int32_t FCloseID = 0;
    TDateTime FCloseEnd;
};

// "Additional Card Editor".
class KVLIB_EXPORT TfrmAdditionalCardEditor final : public TfrmPatientChildEditor {
    Q_OBJECT
    KV_CLASS(TfrmAdditionalCardEditor, TfrmPatientChildEditor)

public:
    explicit TfrmAdditionalCardEditor(TComponent *AOwner);
    ~TfrmAdditionalCardEditor() override;

    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void PrepareToEdit(QWidget *AParentForm) override;
    bool CheckValidity() override;

    TDBEdit *edtPatCardName = nullptr;
    TfraDBImage *fraFront = nullptr;
    TfraDBImage *fraBack = nullptr;
};

// The delete functions of the four lists: the current row of the Patient Editor's list (Form)
// goes after the question and the "Patients" edit right; false when refused. The employment one
// then sends message 58 (Param1 the person, Param2 the period); the card one refuses any other
// form.
KVLIB_EXPORT bool DeletePatientAddress(std::int32_t ID, bool Verify, QWidget *Form);
KVLIB_EXPORT bool DeletePatientPhoneNumber(std::int32_t ID, bool Verify, QWidget *Form);
KVLIB_EXPORT bool DeletePatientEmployment(std::int32_t EmploymentHistoryID, bool Verify,
                                          QWidget *Form);
KVLIB_EXPORT bool DeleteAdditionalCard(const QString &PatCardID, bool Verify, QWidget *Form);
