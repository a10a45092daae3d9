/*
 * Turns a follow-up's type code, unit code and numbers into either a caption or a target date.
 * Both paths read the same two code lists, which are built together once and shared by every
 * caller. The type code picks the rule, and the unit code matters only for the single and range
 * types.
 */
#include "uFollowUpInclude.h"

#include <QCoreApplication>
#include <QDate>

namespace {

QString FollowUpText(const char *Source) {
    return QCoreApplication::translate("uFollowUpInclude", Source);
}

} // namespace

// The base list exists before these members are initialised, so AddItem can be called here.
// Members initialise in the order the header declares them, which is therefore the order of the
// items.
TFollowUpUnits::TFollowUpUnits()
    : Days(AddItem(QStringLiteral("D"), FollowUpText("day(s)")))
    , Months(AddItem(QStringLiteral("M"), FollowUpText("month(s)")))
    , Weeks(AddItem(QStringLiteral("W"), FollowUpText("week(s)")))
    , Years(AddItem(QStringLiteral("Y"), FollowUpText("year(s)"))) {}

TFollowUpUnits::~TFollowUpUnits() = default;

// The single and range items have empty captions because GetFollowUpType builds their text from
// the numbers and the unit. "D" means as directed here but days in the unit list, so the two codes
// must not be swapped.
TFollowUpType::TFollowUpType()
    : AsNeeded(AddItem(QStringLiteral("A"), FollowUpText("As needed")))
    , AsDirected(AddItem(QStringLiteral("D"), FollowUpText("As directed")))
    , NoImprovement(AddItem(QStringLiteral("N"), FollowUpText("If worsens or no improvement")))
    , AfterTests(AddItem(QStringLiteral("T"), FollowUpText("After tests have been completed")))
    , SingleUnit(AddItem(QStringLiteral("S"), QString()))
    , RangeUnit(AddItem(QStringLiteral("R"), QString()))
    , ExactDate(AddItem(QStringLiteral("X"), FollowUpText("Exact Date"))) {}

TFollowUpType::~TFollowUpType() = default;

TFollowUpConsts::TFollowUpConsts()
    : Units(std::make_unique<TFollowUpUnits>())
    , Types(std::make_unique<TFollowUpType>()) {}

TFollowUpConsts::~TFollowUpConsts() = default;

const TFollowUpConsts &FollowUpConsts() {
    // Built on the first call, so the captions keep the language in force at that moment.
    static const TFollowUpConsts Consts;
    return Consts;
}

QString GetFollowUpType(const QString &TypeCode, const QString &UnitCode, int Number1,
                        int Number2) {
    const TFollowUpConsts &C = FollowUpConsts();
    const QString Type = TypeCode.toUpper();
    const QString Unit = C.Units->GetItemName(UnitCode);
    if (Type == C.Types->SingleUnit->ID)
        return QString::number(Number1) + QLatin1Char(' ') + Unit;
    if (Type == C.Types->RangeUnit->ID)
        return QString::number(Number1) + QStringLiteral(" to ") + QString::number(Number2) +
               QLatin1Char(' ') + Unit;
    return C.Types->GetItemName(Type);
}

TDateTime GetFollowUpTargetDate(const QString &TypeCode, const QString &UnitCode, int Number1,
                                int Number2) {
    return GetFollowUpTargetDate(TypeCode, UnitCode, Number1, Number2, Date());
}

// The second number is ignored, so a range aims at its first number: "R", "W", 2, 3 from 1 March
// gives 15 March.
TDateTime GetFollowUpTargetDate(const QString &TypeCode, const QString &UnitCode, int Number1, int,
                                TDateTime Today) {
    const TFollowUpConsts &C = FollowUpConsts();
    const QString Type = TypeCode.toUpper();
    if (Type != C.Types->SingleUnit->ID && Type != C.Types->RangeUnit->ID)
        return TDateTime(0);
    const QDate Day = DateTimeToQDate(Today);
    // Unit codes are compared as given: "m" is no unit.
    if (UnitCode == C.Units->Days->ID)
        return QDateToDateTime(Day.addDays(Number1));
    // Widened before multiplying, so a large week count cannot overflow int.
    if (UnitCode == C.Units->Weeks->ID)
        return QDateToDateTime(Day.addDays(7 * qint64(Number1)));
    // A day the target month lacks becomes that month's last: 31 January plus one month is 28 or
    // 29 February.
    if (UnitCode == C.Units->Months->ID)
        return QDateToDateTime(Day.addMonths(Number1));
    if (UnitCode == C.Units->Years->ID)
        return QDateToDateTime(Day.addYears(Number1));
    return TDateTime(0);
}
