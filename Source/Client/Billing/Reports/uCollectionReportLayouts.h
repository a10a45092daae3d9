#pragma once

#include "uZOLTReportGeneric.h"

#include "RTL/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

class TMemDataSet;
class TQRCustomBand;
class TField;
class TdatInsuranceData;
class TdatPatientData;

// What both Collection report forms share: their tables are filled by the selection, and each
// rendering lays them out as a list of printed rows (a family, its members, their charges) so
// that the nested groups print from one pass. Counters and sums start again at every
// rendering, so a print from the preview shows the preview's figures.
class TfrmCollectionReportBase : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmCollectionReportBase, TfrmZOLTReportGeneric)

public:
    // One printed row: which band prints it and the values it shows.
    struct TPrintedRow {
        int Kind = 0;
        // Each value as it prints.
        QHash<QString, QString> Values;
    };

    explicit TfrmCollectionReportBase(TComponent *AOwner);
    ~TfrmCollectionReportBase() override;

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    // The description lines, then the print or the preview.
    void Run(const QStringList &Description, bool Preview);

    // The rows of the last rendering.
    const QList<TPrintedRow> &PrintedRows() const { return FRows; }

    // The address lines ("Address1" to "Address3": the second street line only when it is not
    // empty), "Phone", "Work", "Employer", "SSN", "BirthDate" and "DriversLicense" of a person.
    void AddPartyDetails(int PatientID, QHash<QString, QString> &Values);

    // The current row's fields as they print: money in the currency format, dates
    // "mm/dd/yyyy", the calculated LastFileMethodName and the last payments' dated amounts.
    static QHash<QString, QString> RowValues(TDataSet &Data);
    // "mm/dd/yyyy Electronic" or "mm/dd/yyyy Paper"; empty without a method.
    static QString LastFileMethodName(TField *Date, TField *Method);

    TdatPatientData *datPatientData = nullptr;

protected:
    // Builds FRows from the tables and resets the counters.
    virtual void LayOutRows() = 0;
    // A band printed for the rows of Kind only, and only while its Enabled holds.
    TQRCustomBand *AddRowBand(const QString &Name, int Kind, double Height,
                              const std::function<void()> &Printed = {});
    // A text of the current row.
    class TQRCustomLabel *AddValue(TQRCustomBand *Band, const QString &Field, double Left,
                                   double Top, double Width, bool Right = false);
    class TQRLabel *AddCaption(TQRCustomBand *Band, const QString &Name, const QString &Caption,
                               double Left, double Top, double Width, bool Right = false);
    // The party's detail block under a heading band: address lines, phones and identity.
    void AddPartyBlock(TQRCustomBand *Band, double Top, bool Employment);
    const QHash<QString, QString> &Current() const;
    // The summary band: "Grand Totals" and each caption with its value.
    void
    AddGrandTotals(std::initializer_list<std::pair<const char *, std::function<QString()>>> Totals);
    // "N/A" when the members are not itemized.
    static QString PatientCount(int Count, bool Itemized);
    struct TColumn {
        const char *Caption;
        const char *Field;
        double Left;
        double Width;
        bool Right;
    };
    // The member heading and rows with those columns, then the charges' heading, rows and
    // footer.
    void AddMemberBands(std::initializer_list<TColumn> Members, const QString &BalanceCaption);
    void AddTransactionColumns(TQRCustomBand *Header, TQRCustomBand *Rows,
                               const QString &BalanceCaption);

    QList<TPrintedRow> FRows;
    int FAt = -1;
    int FNext = 0;
};

// "Collection Report By Patient Balance": families, their members and their charges.
class TfrmCollectionReportByPatientBalance : public TfrmCollectionReportBase {
    Q_OBJECT
    KV_CLASS(TfrmCollectionReportByPatientBalance, TfrmCollectionReportBase)

public:
    struct TCollectionReportByPatientBalanceOptionSet {
        bool Preview = false;
        bool ItemizeFamilyMembers = true;
        bool ItemizeTransactions = true;
    };

    explicit TfrmCollectionReportByPatientBalance(TComponent *AOwner = nullptr);
    ~TfrmCollectionReportByPatientBalance() override;

    TCollectionReportByPatientBalanceOptionSet Options;
    TMemDataSet *cdsFamily = nullptr;
    TMemDataSet *cdsMember = nullptr;
    TMemDataSet *cdsTransaction = nullptr;

    int NumFamilies = 0;
    int NumPatients = 0;
    Currency PatBal;
    Currency InsBal;
    Currency Total;

protected:
    void LayOutRows() override;
};

// "Collection Report By Insurance Balance": companies, the families they owe for, their
// members and charges.
class TfrmCollectionReportByInsuranceBalance : public TfrmCollectionReportBase {
    Q_OBJECT
    KV_CLASS(TfrmCollectionReportByInsuranceBalance, TfrmCollectionReportBase)

public:
    struct TCollectionReportByInsuranceBalanceOptionSet {
        bool Preview = false;
        bool ItemizeFamilyMembers = true;
        bool ItemizeTransactions = true;
        bool ShowPatientAccounts = true;
        bool PrintRespPartyInfo = false;
    };

    explicit TfrmCollectionReportByInsuranceBalance(TComponent *AOwner = nullptr);
    ~TfrmCollectionReportByInsuranceBalance() override;

    TCollectionReportByInsuranceBalanceOptionSet Options;
    TMemDataSet *cdsInsurance = nullptr;
    TMemDataSet *cdsFamily = nullptr;
    TMemDataSet *cdsMember = nullptr;
    TMemDataSet *cdsTransaction = nullptr;
    TdatInsuranceData *datInsuranceData = nullptr;

    int NumInsurance = 0;
    int NumFamilies = 0;
    int NumPatients = 0;
    Currency Total;

protected:
    void LayOutRows() override;
};
