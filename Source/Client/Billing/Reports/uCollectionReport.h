#pragma once

#include "uPeriodReports.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TBillingReportPatientBox;
class TInsuranceGroupSelectDataFrame;
class TInsuranceSelectDataFrame;
class TReportCriteriaDoctorFrame;
class TfrmCollectionReportByInsuranceBalance;
class TfrmCollectionReportByPatientBalance;

// What the Collection report selects by, as the options window was set.
struct TCollectionCriteria {
    enum class TAmounts { Minimum, Maximum, Both, All };
    enum class TSelectFrom { All, Patient, Insurance };
    enum class TSentToCollections { Any, Only, Not };

    bool ByInsurance = false;
    bool AllDates = true;
    TDateTime StartDate;
    TDateTime EndDate;
    TAmounts Amounts = TAmounts::All;
    Currency Minimum;
    Currency Maximum;
    TSelectFrom SelectFrom = TSelectFrom::All;
    int PatientID = 0;
    // The chosen company's key, or the group's when InsuranceGroup.
    bool InsuranceGroup = false;
    int InsuranceKey = -1;
    TSentToCollections SentToCollections = TSentToCollections::Any;
    // Below 0: all providers.
    int DoctorID = -1;
    // By patient: the insurance owed of a charge selects it too.
    bool PatientAndInsurance = false;
    bool ItemizeFamilyMembers = true;
    bool ItemizeTransactions = true;
    // By patient 0 "Patient ID", 1 "Patient Name", 2 "Balance"; by insurance 0 "Insurance
    // Name", 1 "Balance".
    int SortBy = 0;
};

// The selection: reads the posted charges with money owed and fills the tables of one of the
// two report forms.
class TCollectionReportSelection {
public:
    enum class TResult { Filled, Empty, Cancelled };

    // The charges of the criteria, with the columns the selection reads.
    static TReportSql ChargeSql(const TCollectionCriteria &Criteria);

    // Head ends with a column; the statement keeps the rows whose column holds the Key column
    // (TransactionID, PatientID) of a charge of the criteria.
    static TReportSql ChargeKeysSql(const QString &Head, const QString &Key,
                                    const TCollectionCriteria &Criteria, const QString &Tail);
    static void AddChargeConditions(TReportSql &Sql, const TCollectionCriteria &Criteria);

    static TResult Fill(const TCollectionCriteria &Criteria,
                        TfrmCollectionReportByPatientBalance &Report,
                        const TPeriodProgress &Progress);
    static TResult Fill(const TCollectionCriteria &Criteria,
                        TfrmCollectionReportByInsuranceBalance &Report,
                        const TPeriodProgress &Progress);
};

class TfrmCollectionReportOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmCollectionReportOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmCollectionReportOptions(TComponent *AOwner);
    ~TfrmCollectionReportOptions() override;

    bool CheckValidity() override;
    void Print(bool Preview) override;
    TCollectionCriteria CollectionCriteria() const;
    QStringList Description() const;
    // The shared groups onto the page shown, the amount captions for it.
    void pgeCollectionChange();
    void AmountsClick();
    void SelectFromClick();
    void InsuranceOptionClick();
    void ItemizeMembersClick(QCheckBox *Members, QCheckBox *Transactions);
    bool ByInsurance() const;

    QTabWidget *pgeCollection = nullptr;
    QWidget *tabByPatient = nullptr;
    QWidget *tabByInsurance = nullptr;
    QWidget *pnlShared = nullptr;

    QGroupBox *grpAmounts = nullptr;
    QRadioButton *rdoMinimum = nullptr;
    QRadioButton *rdoMaximum = nullptr;
    QRadioButton *rdoBoth = nullptr;
    QRadioButton *rdoAllAmounts = nullptr;
    QLabel *lblMinimum = nullptr;
    QLineEdit *edtMinimum = nullptr;
    QLabel *lblMaximum = nullptr;
    QLineEdit *edtMaximum = nullptr;

    QGroupBox *grpSelectFrom = nullptr;
    QRadioButton *rdoAllPatientsAndInsurance = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QRadioButton *rdoSpecificInsurance = nullptr;
    QComboBox *cboSentToCollections = nullptr;

    QGroupBox *grpPatientOptions = nullptr;
    TBillingReportPatientBox *PatientBox = nullptr;

    QGroupBox *grpInsuranceOptions = nullptr;
    QRadioButton *rdoInsuranceCompany = nullptr;
    QRadioButton *rdoInsuranceGroup = nullptr;
    TInsuranceSelectDataFrame *sdfInsurance = nullptr;
    TInsuranceGroupSelectDataFrame *sdfInsuranceGroup = nullptr;

    TReportCriteriaDoctorFrame *fraDoctor = nullptr;

    // By patient.
    QRadioButton *rdoPatientBalanceOnly = nullptr;
    QRadioButton *rdoPatientAndInsurance = nullptr;
    QCheckBox *chkPatItemizeFamilyMembers = nullptr;
    QCheckBox *chkPatItemizeTransactions = nullptr;
    QRadioButton *rdoSortPatientID = nullptr;
    QRadioButton *rdoSortPatientName = nullptr;
    QRadioButton *rdoSortPatientBalance = nullptr;

    // By insurance.
    QRadioButton *rdoSortInsuranceName = nullptr;
    QRadioButton *rdoSortInsuranceBalance = nullptr;
    QCheckBox *chkShowFamilyAccounts = nullptr;
    QCheckBox *chkInsItemizeFamilyMembers = nullptr;
    QCheckBox *chkPrintRespPartyInfo = nullptr;
    QCheckBox *chkInsItemizeTransactions = nullptr;

private:
    QVBoxLayout *FPatientLayout = nullptr;
    QVBoxLayout *FInsuranceLayout = nullptr;
};
