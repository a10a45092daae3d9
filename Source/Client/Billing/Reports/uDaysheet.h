#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QTextDocument;
class TBillingReportPatientBox;
class TKelButton;
class TKelDatePicker;
class TKelStatus;
class TMemDataSet;
class TQRBand;
class TQRCheckBox;
class TQRChildBand;
class TQRGroup;
class TQRItemsPrintable;
class TQRMemo;
class TRVStyle;
class TReportCriteriaDoctorFrame;
class TReportCriteriaLocationFrame;
class TReportSql;
class TZOLTDataList;
class TZOLTReportCriteriaUserFrame;
class TfrmZOLTRichViewEditSubform;

// What a daysheet run selects.
struct TDaysheetCriteria {
    TDateTime StartDate;
    TDateTime EndDate;
    // 0 for all of each.
    int DoctorID = 0;
    int LocationID = 0;
    int PatientID = 0;
    int UserID = 0;
    bool Visits = true;
    bool Payments = true;
    bool Adjustments = true;
    bool WriteOffs = true;
    bool MiscCharges = true;
};

// The day's sums of a daysheet, for the whole report or one provider.
struct TDaysheetTotals {
    Currency Charges, Payments, Checks, Cash, WriteOffs, Adjustments;
    Currency InsuranceChecks, InsuranceEFT, InsuranceCreditCards, CreditCards;
    int Visits = 0;
    int NewPatients = 0;
    TDaysheetTotals &operator+=(const TDaysheetTotals &Other);
};

// One transaction as its description is built from it.
struct TDaysheetEntry {
    QString Kind;
    Currency Amount;
    int LinkedTransactionID = 0;
    // The adjustment's, the miscellaneous charge's or the write-off's description.
    QString Detail;
    QString WriteOffType;
    QString PaymentType;
    QString PaymentNumber;
    QString Authorization;
    QString InsurancePaymentType;
};

// The description a row prints; its amount is added to the sums its kind belongs to.
QString DaysheetDescription(const TDaysheetEntry &Entry, bool MaskCreditCards,
                            TDaysheetTotals &Into);

// The three passes over the ledger, window-free.
class TDaysheetData : public TComponent {
    KV_CLASS(TDaysheetData, TComponent)

public:
    explicit TDaysheetData(TComponent *AOwner = nullptr);
    ~TDaysheetData() override;

    // The chosen kinds' letters in the order 'V', 'P', 'A', 'W', 'B'; empty with all five.
    static QStringList KindFilter(const TDaysheetCriteria &Criteria);
    // The statement of pass 0 (charge lines), 1 (miscellaneous charges and unapplied payments)
    // or 2 (linked transactions).
    static TReportSql PassSql(const TDaysheetCriteria &Criteria, int Pass);

    using TProgress = std::function<bool(int Percent)>;
    // Fills cdsDaysheet and cdsVisitDetails afresh, one row per transaction however many
    // passes find it; false when Progress stopped it.
    bool Fill(const TDaysheetCriteria &Criteria, const TProgress &Progress);

    // TransactionID, TransactionDate, PatientID, PatientName, CreatedDate, TransactionType,
    // TransactionAmount, DetailID, DoctorID, DoctorName, LinkedTransactionID.
    TMemDataSet *cdsDaysheet = nullptr;
    // TransactionID, PostDate, ProcedureID.
    TMemDataSet *cdsVisitDetails = nullptr;
};

// The option set the report window prints by; it owns the note.
struct TDaysheetOptionSet {
    TDateTime StartDate;
    TDateTime EndDate;
    int UserID = 0;
    QString UserName;
    int PatientID = 0;
    QString PatientName;
    int DoctorID = 0;
    QString DoctorName;
    int LocationID = 0;
    QString LocationName;
    bool GroupByDoctor = false;
    bool ShowExtraVisitInfo = false;
    bool ShowVisitDetails = false;
    bool MaskCreditCardNumbers = true;
    bool ShowTotalAR = false;
    // Rich text (RTF) as saved from the editor.
    QByteArray Note;
    bool Preview = false;
    bool Visits = true;
    bool Payments = true;
    bool Adjustments = true;
    bool MiscCharges = true;
    bool WriteOffs = true;
};

// "Daysheet": the transactions, their descriptions and the day's sums, by provider or not.
class TfrmDaysheet : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmDaysheet, TfrmZOLTReportGeneric)

public:
    explicit TfrmDaysheet(TComponent *AOwner);
    ~TfrmDaysheet() override;

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void OpenDatasets() override;
    // The title lines from the option set, then the print or the preview.
    void Daysheet();
    // The title lines as Daysheet writes them.
    QStringList TitleLines() const;

    TDaysheetOptionSet OptionSet;
    TDaysheetData *datDaysheet = nullptr;
    TMemDataSet *cdsDaysheet = nullptr;
    TMemDataSet *cdsVisitDetails = nullptr;
    TDaysheetTotals ReportTotals;
    TDaysheetTotals ProviderTotals;

    TQRBand *bndColumnHeader = nullptr;
    TQRGroup *grpProvider = nullptr;
    TQRBand *bndProviderFooter = nullptr;
    TQRChildBand *bndVisitInfo = nullptr;
    TQRMemo *mmoVisitInfo = nullptr;
    TQRCheckBox *chkNewPatient = nullptr;
    TQRBand *bndSummary = nullptr;
    TQRItemsPrintable *rtfNote = nullptr;
    TQRMemo *mmoOffice = nullptr;
    TQRBand *bndPageFooter = nullptr;

private:
    class TLookups;
    void DetailBeforePrint();
    void AddTotalsBlock(TQRCustomBand *Band, const TDaysheetTotals *Totals, bool ProviderAR);
    Currency AccountsReceivable(int DoctorID);

    std::unique_ptr<TLookups> FLookups;
    QString FDescription;
    // The provider whose group prints now: its footer prints once the next group's row is read.
    int FGroupDoctorID = 0;
    QString FGroupDoctorName;
    QSet<int> FCountedPatients;
    QHash<int, Currency> FAR;
    std::unique_ptr<QTextDocument> FNote;
    std::unique_ptr<TRVStyle> FNoteStyle;
};

class TfrmDaysheetOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmDaysheetOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmDaysheetOptions(TComponent *AOwner);
    ~TfrmDaysheetOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    void UpdateButtons() override;
    bool CheckValidity() override;
    void Print(bool Preview) override;

    TDaysheetCriteria Criteria() const;
    void PatientOptionClick();
    void bbnLockTransClick();
    void stsDaysheetStartProcessing();

    QTabWidget *pgeMain = nullptr;
    TKelDatePicker *dtpStartDate = nullptr;
    TKelDatePicker *dtpEndDate = nullptr;
    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;
    QRadioButton *rdoNoGrouping = nullptr;
    QRadioButton *rdoGroupByProvider = nullptr;
    QCheckBox *chkShowExtraVisitInfo = nullptr;
    QCheckBox *chkShowVisitDetails = nullptr;
    QCheckBox *chkMaskCreditCardNumbers = nullptr;
    QCheckBox *chkTotalAR = nullptr;
    QCheckBox *chkVisits = nullptr;
    QCheckBox *chkPayments = nullptr;
    QCheckBox *chkWriteOffs = nullptr;
    QCheckBox *chkAdjustments = nullptr;
    QCheckBox *chkMiscCharges = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TReportCriteriaLocationFrame *fraLocation = nullptr;
    TZOLTReportCriteriaUserFrame *fraUser = nullptr;
    TfrmZOLTRichViewEditSubform *frmNote = nullptr;
    TKelButton *bbnLockTrans = nullptr;
    TKelStatus *stsDaysheet = nullptr;

private:
    std::array<QCheckBox *, 9> SettingBoxes() const;

    std::unique_ptr<TZOLTDataList> FSettings;
    TfrmDaysheet *FReport = nullptr;
};

class TDaysheetWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TDaysheetWrapper();
};
