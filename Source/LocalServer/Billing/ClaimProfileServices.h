#pragma once

#include <QByteArray>
#include <QString>

class TLocalServer;
class TSqlExecutor;
struct TROServerSession;

// Claim profiles (ClmProfl, "Claim Profiles"): the client's SQL writes them with the session's
// rights of "Claim Profiles" (add, edit, delete); a transmission script (COMMSCRIPT) is set only
// with the edit right, and every change of it is logged (ClmProflScriptLog) with the user and
// the script's SHA-256.
// The secret token values of COMMTOKENVALS (names with "PASS", "PWD" or "SECRET") are stored
// sealed with the installation's key whatever the client wrote; a client reads the sealed text,
// which comes back unchanged when the user kept the value. Only the transmission run, for a
// session holding "Transmit / Print Claims", gets them open (ClaimProfileTokensForRun).
void RegisterClaimProfileServices(TLocalServer &server);
void PrepareClaimProfileSql(TSqlExecutor &executor, const QByteArray &key);

// The profile's token values with the secrets opened; raises EZOLTPermissionDenied without the
// execute right of "Transmit / Print Claims", EROException for an unknown profile.
QString ClaimProfileTokensForRun(TLocalServer &server, const TROServerSession &session,
                                 qint32 claimProfileID);
