/*
 * Builds the list of relatives from a table of code and caption pairs when the constants object is
 * constructed.
 */
#include "FamilyHealthHistory.Include.Shared.h"

TFamilyMembersConsts::TFamilyMembersConsts(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    // The loop adds the rows from top to bottom, so their order here is the list's order. Captions
    // go in as written, without translation.
    static const char *const Members[][2] = {
        {"MOM", "Mother"},
        {"DAD", "Father"},
        {"BRO", "Brother"},
        {"SIS", "Sister"},
        {"SON", "Son"},
        {"DAU", "Daughter"},
        {"ANT", "Aunt"},
        {"UNC", "Uncle"},
        {"PGM", "Paternal Grandmother"},
        {"PGF", "Paternal Grandfather"},
        {"MGM", "Maternal Grandmother"},
        {"MGF", "Maternal Grandfather"},
    };
    for (const auto &Member : Members)
        Add(QLatin1String(Member[0]), QLatin1String(Member[1]));
}

TFamilyMembersConsts::~TFamilyMembersConsts() = default;

TFamilyHealthHistoryConsts::TFamilyHealthHistoryConsts()
    : FamilyMembers(new TFamilyMembersConsts(this)) {}

TFamilyHealthHistoryConsts::~TFamilyHealthHistoryConsts() = default;
