/*
 * Empties the state and city results and answers false for every code given.
 */
#include "uZipcodeEditor.h"

bool LookUpZipcode(QWidget *, const QString &Zipcode, bool, QString &State, QString &City) {
    State.clear();
    City.clear();
    const QString Code = Zipcode.trimmed();
    if (Code.size() != 5 && Code.size() != 9)
        return false;
    return false;
}
