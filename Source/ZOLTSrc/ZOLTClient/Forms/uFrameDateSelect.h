#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "RTL/DateTime.h"

#include <QString>

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class TKelDatePicker;
class TParams;

// Report criteria: all dates, or a custom range from a start date to an end date, both days
// included.
class KVLIB_EXPORT TfraDateSelect : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraDateSelect, TZOLTFrame)

public:
    explicit TfraDateSelect(TComponent *AOwner = nullptr);
    ~TfraDateSelect() override;

    // "All Dates", or "Specific Date Range: 03/01/2015 - 03/31/2015".
    QString GenerateDesc() const;
    // Empty for all dates; otherwise "(Field >= :<prefix>Start AND Field < :<prefix>End)",
    // whose values AssignSQLParams binds. The end is the day after the end date, so that the
    // times of the last day are in the range.
    QString GenerateSQL(const QString &FieldName) const;
    // Binds GenerateSQL's parameters, adding those Params lacks; nothing for all dates.
    void AssignSQLParams(TParams &Params) const;
    // The bound values: the start date at midnight and the midnight after the end date.
    TDateTime SQLStartDate() const;
    TDateTime SQLEndDate() const;
    // Two frames of one window bind under different prefixes; "DateSelect" unless set.
    const QString &SQLParamPrefix() const { return FSQLParamPrefix; }
    void SetSQLParamPrefix(const QString &Value) { FSQLParamPrefix = Value; }
    QString StartParamName() const;
    QString EndParamName() const;

    bool AllDates() const;

    QGroupBox *boxDates;
    QRadioButton *rdoIncludeAllDates;
    QRadioButton *rdoCustomDateRange;
    QWidget *pnlDateRange;
    QLabel *lblStartDate;
    QLabel *lblEndDate;
    TKelDatePicker *fdpStartDate;
    TKelDatePicker *fdpEndDate;

    // The range's panel shows exactly while the custom range is chosen.
    void rdoIncludeAllDatesClick(TObject *Sender);

private:
    QString FSQLParamPrefix = QStringLiteral("DateSelect");
};
