#pragma once

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TdatClaimData;
class TdatClaimsScriptEngine;

// The dial-up entries the transmission scripts of one workshop asked to hang up (their
// RASDIALER.AddToDisconnectList), in the order asked, each once; hung up when the workshop closes.
class TEDIRASManagement {
public:
    void Add(const QStringList &EntryNames);
    const QStringList &Entries() const { return FEntries; }
    bool IsEmpty() const { return FEntries.isEmpty(); }
    // Each entry in turn: Step gets its name, its place from 1 and the count, and what came of
    // it. Dial-up networking does not exist here, so nothing is connected to hang up.
    void HangUpAll(const std::function<void(const QString &Entry, int Index, int Count,
                                            const QString &Result)> &Step);

private:
    QStringList FEntries;
};

// The character of a run's day number in a file name: 0 to 9, then A to Z for 10 to 35; empty
// for any other number, which cannot name a file of its own.
QString EDIDayNumberChar(int DayNumber);
// Name with its first "#" replaced by the day number's character; a name without "#" stays as it
// is. Raises for a day number without a character when the name has a "#", so that no run reuses
// an earlier run's file name.
QString EDISubstituteDayNumber(const QString &Name, int DayNumber);

// One electronic claim profile's transmission run, without a window: writes the claim file of the
// ready claims in a private run folder, compresses it, runs the profile's script, records the
// batch when the script reports it sent, and reads what the script fetched. The folder is removed
// at the end, also after an error; a response that cannot be read is kept in the quarantine
// folder and named in an error row. Raises for what stops a run (a script that does not compile
// or fails, a writer's error, an unknown profile format); the clean-up has run by then.
class TEDITransactionRun {
public:
    // Takes the claim list (may be null).
    TEDITransactionRun(int ClaimProfileID, std::unique_ptr<TdatClaimData> Claims,
                       TEDIRASManagement *RASMgr);
    ~TEDITransactionRun();
    TEDITransactionRun(const TEDITransactionRun &) = delete;
    TEDITransactionRun &operator=(const TEDITransactionRun &) = delete;

    // Write and send the claims; without it only responses are fetched.
    bool TransmitClaims = false;
    // Icon 0 information, 1 warning, 2 error; the text with any secret token value hidden.
    std::function<void(int Icon, const QString &Text)> OnMessage;
    // 0 to 100.
    std::function<void(int Progress)> OnProgress;
    // The day the run counts its day number by; the system date when empty.
    std::function<TDateTime()> Today;
    // Where unreadable responses are kept (made 0700); the user's data folder when empty.
    QString QuarantinePath;
    // Called on the engine before the script compiles (host-key questions, known-hosts file).
    std::function<void(TdatClaimsScriptEngine &Engine)> PrepareEngine;

    void Execute();

    // A response was not read.
    bool CompletedWithErrors() const { return FErrors; }
    // The run's folder while it runs ("" before and after).
    const QString &RunFolder() const { return FRunFolder; }
    // The quarantine folder in use.
    QString QuarantineFolder() const;

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
    QString FRunFolder;
    bool FErrors = false;
    friend class TImpl;
};
