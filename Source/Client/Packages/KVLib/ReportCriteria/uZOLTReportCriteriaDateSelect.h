#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"
#include "uZOLTReportCriteriaIncludeClient.h"

#include "RTL/DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class TKelDatePicker;
class TZOLTCriteriaDateSelect;
class TZOLTReportCriteriaDate;

// The frame's choice as values: reading and writing go to its controls.
class KVLIB_EXPORT TZOLTCriteriaDateSelectValues : public TObject {
public:
    explicit TZOLTCriteriaDateSelectValues(TZOLTCriteriaDateSelect *AOwner);
    ~TZOLTCriteriaDateSelectValues() override;

    bool IsAll() const;
    // True selects "All dates"; false leaves the choice as it is.
    void SetIsAll(bool Value);
    TDateTime StartDate() const;
    // A date of one's own: the range becomes "Custom".
    void SetStartDate(TDateTime Value);
    TDateTime EndDate() const;
    void SetEndDate(TDateTime Value);

private:
    TZOLTCriteriaDateSelect *FOwner;
};

// A report's date range: a named range ("This month", "Last quarter", ...) worked out from
// today, or two dates of the user's own ("Custom"). Weeks run Sunday to Saturday.
class KVLIB_EXPORT TZOLTCriteriaDateSelect : public TZOLTReportCriteriaFrame,
                                             public IZOLTReportCriteriaPersistent {
    Q_OBJECT
    KV_CLASS(TZOLTCriteriaDateSelect, TZOLTReportCriteriaFrame)
    KV_INTERFACES(TZOLTReportCriteriaFrame, IZOLTReportCriteriaPersistent)

public:
    // The framework's lowest and highest dates: the range of "All dates".
    static TDateTime AllStartDate();
    static TDateTime AllEndDate();

    explicit TZOLTCriteriaDateSelect(TComponent *AOwner);
    ~TZOLTCriteriaDateSelect() override;

    // The named ranges, then "Today" chosen.
    void SetDefaults() override;
    // Sets the dates of the chosen range; "Custom" keeps them.
    void UpdateFormInfo();

    void FillCriteria(TZOLTReportCriteriaDate *Criteria) const;
    bool IsAll() const;
    void All();
    void Today();
    void ThisMonth();
    void ThisYear();
    bool CheckValidity() const { return true; }
    void ReadSettings(TZOLTDataList *DataList) override;
    void WriteSettings(TZOLTDataList *DataList) override;

    TZOLTCriteriaDateSelectValues *Values() const { return FValues.get(); }

    // Today's date as the ranges count from it; the system date unless a test sets its own.
    std::function<TDateTime()> CurrentDate;

    QGroupBox *boxDates = nullptr;
    QLabel *lblDateRange = nullptr;
    QComboBox *cbxDateRange = nullptr;
    TKelDatePicker *fdpStartDate = nullptr;
    QLabel *lblTo = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;

private:
    void SelectCaption(const QString &Caption);
    // A date picker changed by hand.
    void DateChange();

    bool FUpdating = false;
    std::unique_ptr<TZOLTCriteriaDateSelectValues> FValues;
};
