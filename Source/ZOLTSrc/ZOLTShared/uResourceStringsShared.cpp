/*
 * Looks the three names up through Qt's translators at each call, so a translator installed later
 * still takes effect.
 */
#include "uResourceStringsShared.h"

#include <QCoreApplication>

QString sPatient() {
    return QCoreApplication::translate("uResourceStringsShared", "Patient");
}

QString sProvider() {
    return QCoreApplication::translate("uResourceStringsShared", "Provider");
}

QString sOffice() {
    return QCoreApplication::translate("uResourceStringsShared", "Office");
}
