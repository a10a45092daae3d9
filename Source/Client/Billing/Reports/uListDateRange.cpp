/*
 * Builds a group box for choosing between all dates and a custom range, with a combo box for the
 * date field the range applies to. The constructor creates the controls and ties the range panel's
 * visibility to the custom button. The accessors read the controls on each call and keep no copy.
 * StartDate and EndDate return the pickers' dates even while all dates is chosen, so a caller has
 * to ask AllDates first.
 */
#include "uListDateRange.h"

#include "KelDatePicker.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString LdrText(const char *Source) {
    return QCoreApplication::translate("uListDateRange", Source);
}

} // namespace

TListDateRange::TListDateRange(TComponent *Owner, QWidget *Parent, const QStringList &FilterFields)
    : QGroupBox(LdrText("Dates"), Parent) {
    setObjectName(QStringLiteral("grpDates"));
    auto *Dates = new QVBoxLayout(this);
    rdoAllDates = new QRadioButton(LdrText("Include all dates"), this);
    rdoAllDates->setObjectName(QStringLiteral("rdoAllDates"));
    rdoCustomDates = new QRadioButton(LdrText("Specify custom date range"), this);
    rdoCustomDates->setObjectName(QStringLiteral("rdoCustomDates"));
    rdoAllDates->setChecked(true);
    Dates->addWidget(rdoAllDates);
    Dates->addWidget(rdoCustomDates);
    pnlCustomDates = new QWidget(this);
    pnlCustomDates->setObjectName(QStringLiteral("pnlCustomDates"));
    auto *Range = new QGridLayout(pnlCustomDates);
    Range->setContentsMargins(18, 0, 0, 0);
    fdpStartDate = new TKelDatePicker(Owner);
    fdpStartDate->setParent(pnlCustomDates);
    fdpStartDate->setObjectName(QStringLiteral("fdpStartDate"));
    fdpStartDate->SetSelectedDate(Date());
    fdpEndDate = new TKelDatePicker(Owner);
    fdpEndDate->setParent(pnlCustomDates);
    fdpEndDate->setObjectName(QStringLiteral("fdpEndDate"));
    fdpEndDate->SetSelectedDate(Date());
    cboDateFilterField = new QComboBox(pnlCustomDates);
    cboDateFilterField->setObjectName(QStringLiteral("cboDateFilterField"));
    cboDateFilterField->addItems(FilterFields);
    Range->addWidget(new QLabel(LdrText("Start Date"), pnlCustomDates), 0, 0);
    Range->addWidget(fdpStartDate, 0, 1);
    Range->addWidget(new QLabel(LdrText("End Date"), pnlCustomDates), 1, 0);
    Range->addWidget(fdpEndDate, 1, 1);
    Range->addWidget(new QLabel(LdrText("Filter by"), pnlCustomDates), 2, 0);
    Range->addWidget(cboDateFilterField, 2, 1);
    Range->setColumnStretch(1, 1);
    Dates->addWidget(pnlCustomDates);
    // The connection below reacts only to later changes of the button, so the starting state, with
    // all dates checked, has to be set by hand.
    pnlCustomDates->setVisible(false);
    connect(rdoCustomDates, &QRadioButton::toggled, pnlCustomDates, &QWidget::setVisible);
}

bool TListDateRange::AllDates() const {
    return rdoAllDates->isChecked();
}

TDateTime TListDateRange::StartDate() const {
    return DateOf(fdpStartDate->SelectedDate());
}

// DateOf drops the time, so an end date of 15 March means 15 March at 00:00. A caller that wants
// the whole last day has to allow for that.
TDateTime TListDateRange::EndDate() const {
    return DateOf(fdpEndDate->SelectedDate());
}
