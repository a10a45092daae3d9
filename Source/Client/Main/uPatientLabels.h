#pragma once

#include "uClassReport.h"
#include "uZOLTReport.h"
#include "uZOLTReportOptions.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class TMemDataSet;
class TCustomQuickRep;
class TKelStatus;
class TKelvaConfig;
class TQRBand;
class TQRCustomBand;
class TQRLabel;
class TQRMemo;
class TQuickRep;
class TZOLTAbstractQuery;
class TZOLTDataListItem;
class TdatPatientData;
class TfraPatientMultiSelect;

// The sheet of one label report: Letter, portrait, 0.5 in top and bottom, filled column by
// column. Lengths in inches.
struct TLabelSheet {
    int Columns;
    int Rows;
    double LabelHeight;
    double SideMargin;
    double ColumnGap;
};
// Folder labels 2 x 15, mailing labels 3 x 10, return address 4 x 20.
const TLabelSheet &FolderLabelSheet();
const TLabelSheet &MailingLabelSheet();
const TLabelSheet &ReturnAddressLabelSheet();

// Where a label report stands on its sheets: blank labels up to the start position, then each
// person NumberPerPerson times. Count and LabelCount as the reports name them.
class TLabelSequence {
public:
    void Start(int StartCol, int StartRow, int Rows);
    // One more blank label while the start position is not reached; true once it is (the
    // first real label).
    bool NextIsReal();
    bool Real() const { return Flag; }
    int Count = 0;
    int LabelCount = 0;

private:
    int FStart = 1;
    bool Flag = false;
};

enum class TPatientFolderLabelSort { pflsPatientID, pflsPatientName };

class TPatientFolderLabelOptionSet {
public:
    TPatientFolderLabelSort SortBy = TPatientFolderLabelSort::pflsPatientID;
    int StartRow = 1;
    int StartCol = 1;
    bool PrintPatientID = true;
    bool PrintBirthDate = true;
    bool PrintPhoneNumber = true;
    int NumberPerPatient = 1;
    bool Preview = false;
};

// "Patient Folder Labels": the chosen people's folder labels, 30 to a sheet.
class TfrmPatientFolderLabels : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmPatientFolderLabels, TfrmZOLTReport)

public:
    explicit TfrmPatientFolderLabels(TComponent *AOwner);
    ~TfrmPatientFolderLabels() override;

    // The rows of cdsReport in the order of FOptions->SortBy.
    void SortReport();
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void qrpReportNeedData(TObject *Sender, bool &MoreData);
    void bndDetailBeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    std::unique_ptr<TPatientFolderLabelOptionSet> FOptions;
    TMemDataSet *cdsReport = nullptr;
    TdatPatientData *datPatientData = nullptr;
    TQRBand *bndDetail = nullptr;
    TQRLabel *lblID = nullptr;
    TQRLabel *txtID = nullptr;
    TQRLabel *lblDOB = nullptr;
    TQRLabel *txtDOB = nullptr;
    TQRLabel *lblPhone = nullptr;
    TQRLabel *txtPhone = nullptr;
    TQRLabel *lblPatient = nullptr;
    TQRLabel *txtPatient = nullptr;

private:
    void EnableTexts();
    TLabelSequence FSequence;
};

// The options of the two person label reports: the people, the sheet's description, the start
// position and copies per person, kept for every user ("Column", "Row", "Number").
class TfrmPersonLabelsOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPersonLabelsOptions, TfrmZOLTReportOptions)

public:
    struct TSheetTexts {
        const char *Avery;
        const char *Size;
        const char *Count;
        int Columns;
        int Rows;
    };
    // ConfigName: the settings' name, the window's class name.
    TfrmPersonLabelsOptions(TComponent *AOwner, const QString &ConfigName, const TSheetTexts &Sheet,
                            int Height);
    ~TfrmPersonLabelsOptions() override;

    void FormDestroy(TObject *Sender) override;

    TfraPatientMultiSelect *fraPatientMultiSelect = nullptr;
    QSpinBox *speColumn = nullptr;
    QSpinBox *speRow = nullptr;
    QSpinBox *speNumber = nullptr;
    TKelStatus *stsReport = nullptr;

protected:
    // Reads the stored values once a descendant has added its own items.
    void ReadSettings();
    QVBoxLayout *FCriteria = nullptr;
    std::unique_ptr<TKelvaConfig> FSettings;
};

// "Patient Folder Label Options".
class TfrmPatientFolderLabelsOptions : public TfrmPersonLabelsOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientFolderLabelsOptions, TfrmPersonLabelsOptions)

public:
    explicit TfrmPatientFolderLabelsOptions(TComponent *AOwner);
    ~TfrmPatientFolderLabelsOptions() override;

    bool CheckValidity() override;
    void Print(bool Preview) override;
    void FormDestroy(TObject *Sender) override;

    QCheckBox *chkPatientID = nullptr;
    QCheckBox *chkBirthDate = nullptr;
    QCheckBox *chkPhoneNumber = nullptr;
    QRadioButton *rbPatientID = nullptr;
    QRadioButton *rbPatientName = nullptr;
    // The report of the run under way; nullptr between runs.
    TfrmPatientFolderLabels *FReport = nullptr;
};

class TPatientMailingLabelOptionSet {
public:
    int StartRow = 1;
    int StartCol = 1;
    int NumberPerPatient = 1;
    bool Preview = false;
};

// "Patient Mailing Labels": the chosen people's mailing addresses, 30 to a sheet; a person
// without a street or city line gets no label.
class TfrmPatientMailingLabels : public TfrmClassReport {
    Q_OBJECT
    KV_CLASS(TfrmPatientMailingLabels, TfrmClassReport)

public:
    explicit TfrmPatientMailingLabels(TComponent *AOwner);
    ~TfrmPatientMailingLabels() override;

    // Previews, or prints once the printer options are confirmed; then the window goes.
    void tmrReportTimer();
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport);
    void qrpReportNeedData(TObject *Sender, bool &MoreData);
    void bndDetailBeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    std::unique_ptr<TPatientMailingLabelOptionSet> FOptions;
    TQuickRep *qrpReport = nullptr;
    QTimer *tmrReport = nullptr;
    TMemDataSet *cdsReport = nullptr;
    TdatPatientData *datPatientData = nullptr;
    TQRBand *bndDetail = nullptr;
    TQRLabel *txtName = nullptr;
    TQRLabel *txtStreet = nullptr;
    TQRLabel *txtStreet2 = nullptr;
    TQRLabel *txtCSZ = nullptr;

private:
    TLabelSequence FSequence;
};

// "Patient / Non-Patient Mailing Label Options".
class TfrmPatientMailingLabelsOptions : public TfrmPersonLabelsOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientMailingLabelsOptions, TfrmPersonLabelsOptions)

public:
    explicit TfrmPatientMailingLabelsOptions(TComponent *AOwner);
    ~TfrmPatientMailingLabelsOptions() override;

    void Print(bool Preview) override;

    TfrmPatientMailingLabels *FReport = nullptr;
};

class TReturnAddressLabelsOptions {
public:
    bool Preview = false;
    int Count = 1;
    int StartCol = 1;
    int StartRow = 1;
    bool LargeFont = false;
};

// "Return Address Labels": the office's address, 80 to a sheet.
class TfrmReturnAddressLabels : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmReturnAddressLabels, TfrmZOLTReport)

public:
    explicit TfrmReturnAddressLabels(TComponent *AOwner);
    ~TfrmReturnAddressLabels() override;

    // Without an office row: the problem box, then a silent abort.
    void OpenDatasets() override;
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void qrpReportNeedData(TObject *Sender, bool &MoreData);

    std::unique_ptr<TReturnAddressLabelsOptions> FOptions;
    TZOLTAbstractQuery *qryOffice = nullptr;
    TQRBand *bndDetail = nullptr;
    TQRMemo *mmoAddress = nullptr;

private:
    TLabelSequence FSequence;
};

// "Return Address Labels" options; nothing is kept between sessions.
class TfrmReturnAddressLabelsOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmReturnAddressLabelsOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmReturnAddressLabelsOptions(TComponent *AOwner);
    ~TfrmReturnAddressLabelsOptions() override;

    void Print(bool Preview) override;

    QSpinBox *speNumber = nullptr;
    QSpinBox *speColumn = nullptr;
    QSpinBox *speRow = nullptr;
    QRadioButton *rbSmall = nullptr;
    QRadioButton *rbLarge = nullptr;
    TfrmReturnAddressLabels *FReport = nullptr;
};
