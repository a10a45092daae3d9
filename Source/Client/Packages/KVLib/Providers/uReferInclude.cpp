/*
 * Holds the fixed code and caption tables for referral priorities, time frames and appointment
 * states. The Fill functions copy a table into two parallel lists for a chooser, and the Get
 * functions turn a stored code back into its translated caption.
 */
#include "uReferInclude.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

namespace {

QString RefIncText(const char *Source) {
    return QCoreApplication::translate("uReferInclude", Source);
}

struct TCodeCaption {
    const char *Code;
    const char *Caption;
};

// The table order is the order in the lists, highest priority first.
const TCodeCaption Priorities[] = {
    {"4", "Very High"}, {"3", "High"}, {"2", "Normal"}, {"1", "Low"}, {"0", "Very Low"}};
const TCodeCaption Timeframes[] = {{"I", "Immediate"},     {"T", "Tomorrow"},
                                   {"W", "Within 1 Week"}, {"M", "Within 1 Month"},
                                   {"Y", "Within 1 Year"}, {"N", "Not Specified"}};

// N is taken from the array, so a table can grow without a count to update. Each pass adds to both
// lists, so equal indexes belong together; Codes and Captions must be two different lists.
template <size_t N>
void Fill(const TCodeCaption (&List)[N], TStrings *Codes, TStrings *Captions) {
    Codes->Clear();
    Captions->Clear();
    for (const TCodeCaption &Item : List) {
        Codes->Add(QLatin1String(Item.Code));
        Captions->Add(RefIncText(Item.Caption));
    }
}

} // namespace

EReferDocNotFound::EReferDocNotFound(const QString &Message, int AReferDocID)
    : Exception(Message)
    , ReferDocID(AReferDocID) {}

EReferDocNotFound::~EReferDocNotFound() = default;

void FillReferPriority(TStrings *Codes, TStrings *Captions) {
    Fill(Priorities, Codes, Captions);
}

void FillReferTimeframe(TStrings *Codes, TStrings *Captions) {
    Fill(Timeframes, Codes, Captions);
}

QString GetReferTimeframeName(const QByteArray &Code) {
    // The empty test has to come first, since at(0) needs a character. Case counts: "W" gives
    // "Within 1 Week", "w" gives "Unknown".
    if (!Code.isEmpty())
        for (const TCodeCaption &Item : Timeframes)
            if (Code.at(0) == Item.Code[0])
                return RefIncText(Item.Caption);
    return RefIncText("Unknown");
}

QString GetReferApptStatusName(const QString &Code) {
    const TCodeCaption Statuses[] = {{"C", "Patient Needs to Call"},
                                     {"H", "Has Appointment"},
                                     {"N", "No Appointment Information"},
                                     {"P", "Pending"}};
    // Compares the whole code, unlike the time frame look-up: "H" matches, "HX" does not.
    for (const TCodeCaption &Item : Statuses)
        if (Code == QLatin1String(Item.Code))
            return RefIncText(Item.Caption);
    return RefIncText("Unknown");
}
