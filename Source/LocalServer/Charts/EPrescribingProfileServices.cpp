/*
 * Puts three profile tables under the one right EDIPROFILES, through a static call that needs no
 * server object.
 */
#include "EPrescribingProfileServices.h"

#include "SqlExecutor.h"

#include <QString>

void RegisterEPrescribingProfileServices(TLocalServer &) {
    for (const char *table :
         {"EDIPROFILESEPRESCRIBE", "EDIPROFILESMEDHIST", "EDIPROFILESPRESCRIPTIONBENEFITS"})
        TSqlExecutor::GuardTable(QLatin1String(table), QStringLiteral("EDIPROFILES"), false);
}
