#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The medication record's rebuild with numeric quantities and refills (schema 101) keeps each
// stored text that is no number in ChMedNotConverted. A line for each of those not yet named,
// for the server's log; each is given once.
QStringList TakeMedicationsNotConverted(const QSqlDatabase &db);
