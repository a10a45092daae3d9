/*
 * Gives each fixed code of the scheduler a named member, and keeps most of them in lists that pair
 * the stored code with its caption. A list fills itself while it is constructed: every member
 * initialiser calls AddItem and keeps the returned item, so items are added in the order of
 * declaration. TAppointmentConsts gathers the lists, and AppointmentConsts() hands out the single
 * instance. Code can therefore name an entry directly or look it up in its list by a stored code.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConstHelper.h"

// The scheduler's fixed codes, shared by the scheduling module and the shared reports. The
// stored codes never change: appointments, events and slots keep them.

class KVLIB_EXPORT TAppointmentConstsEventTypeIDs {
public:
    // These are bare strings, not list items, so they have no captions and no look-up by code.
    const QString AbsoluteDate = QStringLiteral("A");
    const QString EveryXDays = QStringLiteral("B");
    const QString EveryXWeeks = QStringLiteral("C");
    const QString EveryXDayOfXMonth = QStringLiteral("D");
    const QString EveryXMonthXDay = QStringLiteral("E");
    const QString EveryXXDayOfXMonth = QStringLiteral("F");
};

// A code is unique only within its own list. "C" is Canceled by Patient here, Canceled among the
// recall statuses and Confirmed among the reminder statuses, so a stored code has to be looked up
// in the list it was saved from.
class KVLIB_EXPORT TAppointmentConstsAppointmentStatuses : public TZOLTConstListStr {
public:
    TZOLTConstItemStr *const Arrived = AddItem(QStringLiteral("A"), QStringLiteral("Arrived"));
    TZOLTConstItemStr *const BeingSeen = AddItem(QStringLiteral("B"), QStringLiteral("Being Seen"));
    // The letter need not be the caption's initial: the two cancellations are told apart as "O"
    // and "C".
    TZOLTConstItemStr *const CanceledByOffice =
        AddItem(QStringLiteral("O"), QStringLiteral("Canceled by Office"));
    TZOLTConstItemStr *const CanceledByPatient =
        AddItem(QStringLiteral("C"), QStringLiteral("Canceled by Patient"));
    TZOLTConstItemStr *const Checkout =
        AddItem(QStringLiteral("H"), QStringLiteral("Ready to Checkout"));
    TZOLTConstItemStr *const Deleted = AddItem(QStringLiteral("D"), QStringLiteral("Deleted"));
    TZOLTConstItemStr *const InRoom = AddItem(QStringLiteral("I"), QStringLiteral("In Room"));
    TZOLTConstItemStr *const NoShow = AddItem(QStringLiteral("N"), QStringLiteral("No Show"));
    TZOLTConstItemStr *const Rescheduled =
        AddItem(QStringLiteral("R"), QStringLiteral("Rescheduled"));
    TZOLTConstItemStr *const Scheduled = AddItem(QStringLiteral("S"), QStringLiteral("Scheduled"));
    // The caption is shorter than the member's name: "V" reads "Complete".
    TZOLTConstItemStr *const VisitComplete =
        AddItem(QStringLiteral("V"), QStringLiteral("Complete"));
    TZOLTConstItemStr *const WithNurse = AddItem(QStringLiteral("W"), QStringLiteral("With Nurse"));
};

// A list item that also carries the number of its weekday, so a day can be found by number as well
// as by its stored letter.
class KVLIB_EXPORT TAppointmentConstsDayOfWeekConstItemStr : public TZOLTConstItemStr {
public:
    TAppointmentConstsDayOfWeekConstItemStr(TZOLTConstList *List, const QString &AID,
                                            const QString &AName, int ADayNumber);
    ~TAppointmentConstsDayOfWeekConstItemStr() override;

    // 0 (Sunday) to 6 (Saturday).
    int DayNumber = 0;
};

// The days are all added as TItem, and the look-ups in the source file cast to that type without a
// check. A day added as a plain string item would break them.
class KVLIB_EXPORT TAppointmentConstsDaysOfWeek : public TZOLTConstListStr {
    using TItem = TAppointmentConstsDayOfWeekConstItemStr;

public:
    // The last argument becomes DayNumber. QDate::dayOfWeek() runs from Monday 1 to Sunday 7, so
    // its value modulo 7 gives this number: 7 % 7 = 0 for Sunday, 1 % 7 = 1 for Monday.
    TItem *const Sunday = AddItem<TItem>(QStringLiteral("U"), QStringLiteral("Sunday"), 0);
    TItem *const Monday = AddItem<TItem>(QStringLiteral("M"), QStringLiteral("Monday"), 1);
    TItem *const Tuesday = AddItem<TItem>(QStringLiteral("T"), QStringLiteral("Tuesday"), 2);
    TItem *const Wednesday = AddItem<TItem>(QStringLiteral("W"), QStringLiteral("Wednesday"), 3);
    // "T" is Tuesday's and "S" is Saturday's, so Thursday is "H" and Sunday "U".
    TItem *const Thursday = AddItem<TItem>(QStringLiteral("H"), QStringLiteral("Thursday"), 4);
    TItem *const Friday = AddItem<TItem>(QStringLiteral("F"), QStringLiteral("Friday"), 5);
    TItem *const Saturday = AddItem<TItem>(QStringLiteral("S"), QStringLiteral("Saturday"), 6);

    // nullptr when none.
    TItem *GetItemByDayNumber(int DayNumber) const;
    // The overrides narrow the return type, so a caller reads DayNumber without a cast.
    TItem *GetItemByID(const QString &ItemID) const override;
    TItem *GetItemByName(const QString &ItemName) const override;
};

class KVLIB_EXPORT TAppointmentConstsMonthsOfYear : public TZOLTConstListInt {
public:
    // Months count from 1, as the calendar does, while the weekday numbers above count from 0.
    TZOLTConstItemInt *const January = AddItem(1, QStringLiteral("January"));
    TZOLTConstItemInt *const February = AddItem(2, QStringLiteral("February"));
    TZOLTConstItemInt *const March = AddItem(3, QStringLiteral("March"));
    TZOLTConstItemInt *const April = AddItem(4, QStringLiteral("April"));
    TZOLTConstItemInt *const May = AddItem(5, QStringLiteral("May"));
    TZOLTConstItemInt *const June = AddItem(6, QStringLiteral("June"));
    TZOLTConstItemInt *const July = AddItem(7, QStringLiteral("July"));
    TZOLTConstItemInt *const August = AddItem(8, QStringLiteral("August"));
    TZOLTConstItemInt *const September = AddItem(9, QStringLiteral("September"));
    TZOLTConstItemInt *const October = AddItem(10, QStringLiteral("October"));
    TZOLTConstItemInt *const November = AddItem(11, QStringLiteral("November"));
    TZOLTConstItemInt *const December = AddItem(12, QStringLiteral("December"));
};

// The codes are stored: "Every Fifth" came after "Every Last", so the two are not in caption
// order.
class KVLIB_EXPORT TAppointmentConstsDayOfMonth : public TZOLTConstListInt {
public:
    // Only codes 1 to 4 equal the ordinal in the caption. 5 means the last one and 7 the fifth, so
    // a code must not be used as a week count, nor the list position as a code.
    TZOLTConstItemInt *const Every = AddItem(6, QStringLiteral("Every"));
    TZOLTConstItemInt *const EveryFirst = AddItem(1, QStringLiteral("Every First"));
    TZOLTConstItemInt *const EverySecond = AddItem(2, QStringLiteral("Every Second"));
    TZOLTConstItemInt *const EveryThird = AddItem(3, QStringLiteral("Every Third"));
    TZOLTConstItemInt *const EveryFourth = AddItem(4, QStringLiteral("Every Fourth"));
    TZOLTConstItemInt *const EveryFifth = AddItem(7, QStringLiteral("Every Fifth"));
    TZOLTConstItemInt *const EveryLast = AddItem(5, QStringLiteral("Every Last"));
};

// Units of a recall interval. "M" and "W" also occur among the weekdays, where they mean Monday
// and Wednesday.
class KVLIB_EXPORT TAppointmentConstsRecallUnits : public TZOLTConstListStr {
public:
    TZOLTConstItemStr *const Weeks = AddItem(QStringLiteral("W"), QStringLiteral("Weeks"));
    TZOLTConstItemStr *const Months = AddItem(QStringLiteral("M"), QStringLiteral("Months"));
    TZOLTConstItemStr *const Days = AddItem(QStringLiteral("D"), QStringLiteral("Days"));
};

class KVLIB_EXPORT TAppointmentConstsRecallStatuses : public TZOLTConstListStr {
public:
    TZOLTConstItemStr *const Scheduled = AddItem(QStringLiteral("S"), QStringLiteral("Scheduled"));
    TZOLTConstItemStr *const NeedsAppointment =
        AddItem(QStringLiteral("N"), QStringLiteral("Needs Appointment"));
    TZOLTConstItemStr *const Canceled = AddItem(QStringLiteral("C"), QStringLiteral("Canceled"));
};

// Where an appointment's reminder stands, apart from the status of the appointment itself: "C" is
// good news here, but a cancellation among the appointment statuses.
class KVLIB_EXPORT TAppointmentConstsAppointmentReminderStatuses : public TZOLTConstListStr {
public:
    TZOLTConstItemStr *const CalledNoConfirm =
        AddItem(QStringLiteral("O"), QStringLiteral("Called But No Confirmation"));
    TZOLTConstItemStr *const Confirmed = AddItem(QStringLiteral("C"), QStringLiteral("Confirmed"));
    TZOLTConstItemStr *const NotConfirmed =
        AddItem(QStringLiteral("N"), QStringLiteral("Not Confirmed"));
    TZOLTConstItemStr *const RemindedByMail =
        AddItem(QStringLiteral("R"), QStringLiteral("Reminder Mailed"));
};

class KVLIB_EXPORT TAppointmentConstsAppointmentResourceTypes : public TZOLTConstListStr {
public:
    // The member is called Doctor, but the caption users see is "Provider".
    TZOLTConstItemStr *const Doctor = AddItem(QStringLiteral("D"), QStringLiteral("Provider"));
    TZOLTConstItemStr *const Equipment = AddItem(QStringLiteral("E"), QStringLiteral("Equipment"));
    TZOLTConstItemStr *const Other = AddItem(QStringLiteral("O"), QStringLiteral("Other"));
    TZOLTConstItemStr *const Room = AddItem(QStringLiteral("R"), QStringLiteral("Room"));
};

// Built once per process, on first use; the library's unload frees it.
class KVLIB_EXPORT TAppointmentConsts : public TObject {
public:
    TAppointmentConsts();
    ~TAppointmentConsts() override;

    // The members are const, so the lists are filled during construction and then only read.
    const TAppointmentConstsEventTypeIDs EventTypeIDs;
    const TAppointmentConstsAppointmentStatuses AppointmentStatuses;
    const TAppointmentConstsDaysOfWeek DaysOfWeek;
    const TAppointmentConstsMonthsOfYear MonthsOfYear;
    const TAppointmentConstsDayOfMonth DayOfMonth;
    const TAppointmentConstsRecallUnits RecallUnits;
    const TAppointmentConstsRecallStatuses RecallStatuses;
    const TAppointmentConstsAppointmentReminderStatuses AppointmentReminderStatuses;
    const TAppointmentConstsAppointmentResourceTypes AppointmentResourceTypes;
};

// The reference is good until the library's static objects are destroyed; do not use it in code
// that runs later than that.
KVLIB_EXPORT const TAppointmentConsts &AppointmentConsts();
