/*
 * Builds a fixed list of qualifier codes and captions and copies it into paired string lists for a
 * drop-down. The table feeds the list's constructor, one shared holder owns the list, and the
 * choices function reads it through that holder.
 */
#include "EDI/uANSIInclude.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

namespace {

// Order matters twice: it is the order handed to the list, and the header picks items by position,
// so a row added in the middle shifts the named items after it.
constexpr TEDIConstEntry InsIDQualEntries[] = {
    {"0B", "State License Number"},
    {"1A", "Blue Cross Provider Number"},
    {"1B", "Blue Shield Provider Number"},
    {"1C", "Medicare Provider Number"},
    {"1D", "Medicaid Provider Number"},
    {"1G", "Provider UPIN Number"},
    {"1J", "Facility ID Number"},
    {"FH", "Clinic Number"},
    {"G2", "Provider Commercial Number"},
    {"G5", "Provider Site Number"},
    {"LU", "Location Number"},
    {"SY", "Social Security Number"},
    {"1H", "CHAMPUS Identification Number"},
    {"EI", "Employer's Identification Number"},
    {"B3", "Preferred Provider Organization Number"},
    {"BQ", "Health Maintenance Organization Number"},
    {"U3", "Unique Supplier Identification Number"},
    {"X5", "State Industrial Accident Provider Number"},
    {"ZZ", "Mutually Defined"},
};

} // namespace

TANSIConstsInsIDQual::TANSIConstsInsIDQual()
    : TEDIConstListStr("uANSIInclude", InsIDQualEntries, true) {}

TANSIConstsInsIDQual::~TANSIConstsInsIDQual() = default;

TANSIConsts::TANSIConsts()
    : InsIDQual(std::make_unique<TANSIConstsInsIDQual>()) {}

TANSIConsts::~TANSIConsts() = default;

TANSIConsts &ANSIConsts() {
    static TANSIConsts Instance;
    return Instance;
}

void ANSIInsIDQualChoices(TStrings &Codes, TStrings &Captions, bool WithNone) {
    ANSIConsts().InsIDQual->FillList(Codes, Captions);
    if (WithNone) {
        // Both inserts go to index 0, so a code and its caption keep the same index.
        Codes.Insert(0, QString());
        Captions.Insert(0, QCoreApplication::translate("uANSIInclude", "< None >"));
    }
}
