#pragma once

#include "KVLibGlobal.h"
#include "uListReportOptions.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TDoctorSelectDataFrame;
class TKelDatePicker;

// "New Patient Form Options": the practice's blank intake form, regular or pediatric, kept for
// the whole practice; the number of copies is asked each time.
class KVLIB_EXPORT TfrmNewPatientFormOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmNewPatientFormOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmNewPatientFormOptions(TComponent *AOwner);
    ~TfrmNewPatientFormOptions() override;
    void GetReportFromServer(QString &FileID) override;
    // The choices into the settings, then the base writes them.
    void FormDestroy(TObject *Sender) override;

    // The authorisation text of a practice that keeps none: both "%s" are OfficeName.
    static QString DefaultSignatureMessage(const QString &OfficeName);

    QSpinBox *speCopies = nullptr;
    QGroupBox *grpType = nullptr;
    QRadioButton *rbRegular = nullptr;
    QRadioButton *rbPediatric = nullptr;
    QCheckBox *chkReferringPhysician = nullptr;
    QCheckBox *chkReferredBy = nullptr;
    QCheckBox *chkSignatureBlock = nullptr;
    QSpinBox *speLineThickness = nullptr;
    QSpinBox *speInsuranceCount = nullptr;
    QLineEdit *edtSignatureTitle = nullptr;
    QPlainTextEdit *memSignatureMessage = nullptr;

private:
    TZOLTDataListItem *FFormType = nullptr;
    TZOLTDataListItem *FLineThickness = nullptr;
    TZOLTDataListItem *FReferringPhysician = nullptr;
    TZOLTDataListItem *FReferredBy = nullptr;
    TZOLTDataListItem *FNumberOfInsurance = nullptr;
    TZOLTDataListItem *FSignatureBlock = nullptr;
    TZOLTDataListItem *FSignatureTitle = nullptr;
    TZOLTDataListItem *FSignatureMessage = nullptr;
};

// "Sign-in Sheet Options": a full sheet with the date, a provider and header notes, or
// cut-style strips; the layout choices are kept for the practice, the copies, date and provider
// are asked each time.
class KVLIB_EXPORT TfrmSigninSheetOptions final : public TfrmKelvaListReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmSigninSheetOptions, TfrmKelvaListReportOptions)

public:
    explicit TfrmSigninSheetOptions(TComponent *AOwner);
    ~TfrmSigninSheetOptions() override;
    void GetReportFromServer(QString &FileID) override;
    void FormDestroy(TObject *Sender) override;

    // The dependent controls follow the checked sheet type and header type.
    void rbSheetTypeClick();
    void rbHeaderTypeClick();

    QRadioButton *rbFullSheet = nullptr;
    QRadioButton *rbCutStyle = nullptr;
    QSpinBox *speCopies = nullptr;
    QSpinBox *speLineThickness = nullptr;
    QGroupBox *grpDate = nullptr;
    TKelDatePicker *dtpDate = nullptr;
    QWidget *pnlFullSheet = nullptr;
    TDoctorSelectDataFrame *DoctorSelectDataFrame = nullptr;
    QRadioButton *rbOneHeader = nullptr;
    QRadioButton *rbHeaderPerColumn = nullptr;
    QLabel *lblHeaderLeft = nullptr;
    QLineEdit *edtHeaderLeft = nullptr;
    QLabel *lblHeaderRight = nullptr;
    QLineEdit *edtHeaderRight = nullptr;
    QCheckBox *chkNumberPerColumn = nullptr;

private:
    TZOLTDataListItem *FSignInSheetType = nullptr;
    TZOLTDataListItem *FLineThickness = nullptr;
    TZOLTDataListItem *FHeaderType = nullptr;
    TZOLTDataListItem *FHeaderLeft = nullptr;
    TZOLTDataListItem *FHeaderRight = nullptr;
    TZOLTDataListItem *FNumberPerColumn = nullptr;
};
