#pragma once

#include "RTL/DateTime.h"

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QRadioButton;
class TComponent;
class TKelDatePicker;

// The date group of the server-side payment and remittance lists: all dates, or a custom range
// with the date it filters by; the range and the filter show only while the custom one is
// chosen.
class TListDateRange : public QGroupBox {
public:
    TListDateRange(TComponent *Owner, QWidget *Parent, const QStringList &FilterFields);

    bool AllDates() const;
    TDateTime StartDate() const;
    TDateTime EndDate() const;

    QRadioButton *rdoAllDates = nullptr;
    QRadioButton *rdoCustomDates = nullptr;
    QWidget *pnlCustomDates = nullptr;
    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QComboBox *cboDateFilterField = nullptr;
};
