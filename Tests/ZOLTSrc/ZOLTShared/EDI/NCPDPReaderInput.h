#pragma once

#include <QByteArray>
#include <QList>

// One input through the NCPDP SCRIPT file (every element and component read, the pretty form
// made) and the payer's audit-trail and eligibility files: each reads whole or raises the
// format's own error; anything else (a crash, another exception) is a fault.
void ReadNCPDPInput(const QByteArray &Input);
// Well-formed inputs to start from.
QList<QByteArray> NCPDPReaderSeeds();
