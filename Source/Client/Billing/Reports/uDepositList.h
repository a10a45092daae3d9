/*
 * Declares the options window for the deposit list, whose controls are created by the constructor
 * and whose settings live from FormCreate to FormDestroy.
 */
#pragma once

#include "uBillingReports.h"

#include <memory>

class QGroupBox;
class QRadioButton;
class TfraDateSelect;
class TZOLTDataList;

// "Deposit List": the server's payment totals per day, month or year, by type.
class TfrmDepositListOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmDepositListOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmDepositListOptions(TComponent *AOwner);
    // Defined in the .cpp, where TZOLTDataList is complete, because the unique_ptr cannot delete a
    // merely forward-declared type.
    ~TfrmDepositListOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void GetReportFromServer(QString &FileID) override;

    TfraDateSelect *fraDateSelect = nullptr;
    QGroupBox *grpGroupBy = nullptr;
    QRadioButton *rdoDay = nullptr;
    QRadioButton *rdoMonth = nullptr;
    QRadioButton *rdoYear = nullptr;

private:
    // Null before FormCreate and after FormDestroy.
    std::unique_ptr<TZOLTDataList> FSettings;
};
