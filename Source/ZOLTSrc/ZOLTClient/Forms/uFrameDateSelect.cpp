/*
 * Lets the user choose all dates or a start and an end date, and turns the choice into a
 * description, an SQL condition and the parameter values for it. The condition carries parameter
 * names only, built from the frame's prefix; AssignSQLParams binds the dates under the same names,
 * so the prefix must not change between the two calls. The radio buttons are the one record of the
 * choice: the description, the condition and the binding each ask AllDates first.
 */
#include "uFrameDateSelect.h"

#include "KelDatePicker.h"

#include "DB/DB.h"

#include "RTL/FormatUtils.h"

#include "UI/Guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {
const TClassRegistrar FrameDateSelectClasses({&TfraDateSelect::StaticClassInfo()});

// A radio button with the enter and exit events the frame's highlighting hangs on.
class TDateSelectRadioButton : public QRadioButton, public TControl {
public:
    TDateSelectRadioButton(TComponent *AOwner, const QString &Caption)
        : QRadioButton(Caption)
        , TControl(AOwner, this) {
        // Checked by the user or by code, as the forms expect of OnClick.
        connect(this, &QRadioButton::toggled, this, [this](bool checked) {
            // A change toggles both buttons, one off and one on; only the one switched on clicks,
            // so a change gives a single OnClick.
            if (checked)
                Guarded([&] { Click(); });
        });
    }
};

QString DateText(TDateTime Value) {
    return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Value);
}
} // namespace

KV_DEFINE_CLASS(TfraDateSelect, TZOLTFrame)

TfraDateSelect::TfraDateSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    SetName(QStringLiteral("fraDateSelect"));
    resize(320, 105);
    boxDates = new QGroupBox(QStringLiteral("Dates"), this);
    boxDates->setObjectName(QStringLiteral("boxDates"));
    // Kept in locals of the full type, because the public QRadioButton members do not reach
    // OnClick or the TControl side used below.
    auto *rdoAll = new TDateSelectRadioButton(this, QStringLiteral("Include all dates"));
    auto *rdoCustom = new TDateSelectRadioButton(this, QStringLiteral("Specify custom date range"));
    rdoIncludeAllDates = rdoAll;
    rdoCustomDateRange = rdoCustom;
    rdoIncludeAllDates->setObjectName(QStringLiteral("rdoIncludeAllDates"));
    rdoCustomDateRange->setObjectName(QStringLiteral("rdoCustomDateRange"));
    // Checked before OnClick is assigned: the handler uses pnlDateRange, which does not exist yet.
    // The panel is hidden by hand further down to match.
    rdoIncludeAllDates->setChecked(true);

    pnlDateRange = new QWidget(boxDates);
    pnlDateRange->setObjectName(QStringLiteral("pnlDateRange"));
    lblStartDate = new QLabel(QStringLiteral("&Start Date"), pnlDateRange);
    lblEndDate = new QLabel(QStringLiteral("&End Date"), pnlDateRange);
    fdpStartDate = new TKelDatePicker(this);
    fdpEndDate = new TKelDatePicker(this);
    fdpStartDate->SetName(QStringLiteral("fdpStartDate"));
    fdpEndDate->SetName(QStringLiteral("fdpEndDate"));
    auto *rangeLayout = new QGridLayout(pnlDateRange);
    rangeLayout->setContentsMargins(18, 0, 0, 0);
    for (auto [row, label, picker] :
         {std::tuple{0, lblStartDate, fdpStartDate}, std::tuple{1, lblEndDate, fdpEndDate}}) {
        picker->SetAbleToClear(false);
        picker->SetButtonTabStop(false);
        // The buddy makes the label's mnemonic work: Alt+S and Alt+E move the focus to the
        // pickers.
        label->setBuddy(picker);
        rangeLayout->addWidget(label, row, 0);
        rangeLayout->addWidget(picker, row, 1);
    }
    rangeLayout->setColumnStretch(2, 1);
    pnlDateRange->setVisible(false);

    auto *boxLayout = new QVBoxLayout(boxDates);
    boxLayout->addWidget(rdoIncludeAllDates);
    boxLayout->addWidget(rdoCustomDateRange);
    boxLayout->addWidget(pnlDateRange);
    boxLayout->addStretch();
    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(boxDates);

    for (TControl *control :
         std::initializer_list<TControl *>{rdoAll, rdoCustom, fdpStartDate, fdpEndDate})
        WireParentHandlers(control);
    rdoAll->OnClick = [this](TObject *Sender) { rdoIncludeAllDatesClick(Sender); };
    rdoCustom->OnClick = [this](TObject *Sender) { rdoIncludeAllDatesClick(Sender); };
}

TfraDateSelect::~TfraDateSelect() = default;

bool TfraDateSelect::AllDates() const {
    return rdoIncludeAllDates->isChecked();
}

void TfraDateSelect::rdoIncludeAllDatesClick(TObject *) {
    // Reads the button's state and not the sender, so both radio buttons can share this handler.
    pnlDateRange->setVisible(rdoCustomDateRange->isChecked());
}

QString TfraDateSelect::GenerateDesc() const {
    if (AllDates())
        return QStringLiteral("All Dates");
    // Shows the end date as the user picked it, not the later bound that SQLEndDate gives.
    return QStringLiteral("Specific Date Range: ") + DateText(fdpStartDate->SelectedDate()) +
           QStringLiteral(" - ") + DateText(fdpEndDate->SelectedDate());
}

QString TfraDateSelect::StartParamName() const {
    return FSQLParamPrefix + QStringLiteral("Start");
}

QString TfraDateSelect::EndParamName() const {
    return FSQLParamPrefix + QStringLiteral("End");
}

TDateTime TfraDateSelect::SQLStartDate() const {
    // Any time of day in the picker's value is dropped, so the whole first day is in the range.
    return DateOf(fdpStartDate->SelectedDate());
}

TDateTime TfraDateSelect::SQLEndDate() const {
    // A TDateTime counts in days, so adding 1 gives the next midnight. An end date of 03/31/2015
    // becomes 04/01/2015 00:00: 23:59 on the 31st still passes the "<" test, midnight of the 1st
    // does not.
    return TDateTime(double(DateOf(fdpEndDate->SelectedDate())) + 1);
}

// With the default prefix and the field "VisitDate" the result is "(VisitDate >= :DateSelectStart
// AND VisitDate < :DateSelectEnd)". FieldName goes in as it stands, so it must be valid in the
// query. For an empty result the caller has to leave out the joining AND as well.
QString TfraDateSelect::GenerateSQL(const QString &FieldName) const {
    if (AllDates())
        return QString();
    return QStringLiteral("(%1 >= :%2 AND %1 < :%3)")
        .arg(FieldName, StartParamName(), EndParamName());
}

void TfraDateSelect::AssignSQLParams(TParams &Params) const {
    if (AllDates())
        return;
    for (auto [name, value] :
         {std::pair{StartParamName(), SQLStartDate()}, std::pair{EndParamName(), SQLEndDate()}}) {
        // A parameter that is already there is reused, so a second run overwrites the dates and
        // adds no duplicates. Its type is set again in case it was created with another one.
        TParam *param = Params.FindParam(name);
        if (!param)
            param = Params.CreateParam(TFieldType::ftDateTime, name, TParamType::ptInput);
        param->SetDataType(TFieldType::ftDateTime);
        param->SetAsDateTime(value);
    }
}
