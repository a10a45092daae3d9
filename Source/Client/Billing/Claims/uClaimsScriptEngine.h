#pragma once

#include "uEDIInclude.h"
#include "uZOLTScriptEnginePlugInInclude.h"
#include "uZOLTScriptEngine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TStrings;
class TStringList;
struct TClaimsTransferHost;
class TFTP;
class TSFTP;
class TAsync;
class TRASDialer;

// How a script's {Name} tokens take their values without rewriting the script: inside a string
// literal the value's quotes are doubled; elsewhere only a number or a name may stand (a quote,
// brace, line break or statement end is refused), the refusal naming the token, never the value.
struct TClaimsScriptTokens {
    // The script with every token inside a literal replaced; Outside gets the values of the
    // tokens left for the engine's own replacement. False with Problem set for a refused value.
    static bool Prepare(const QString &Script, const TStrings &Values, QString &Prepared,
                        TStringList &Outside, QString &Problem, int &Line, int &Column);
};

// A response file the script fetched: its name, reader (EDIID) and compression.
struct TClaimsScriptResponse {
    QString Filename;
    QString FileType;
    QString Compression;
};

// The already-received checks of SYSTEM: whether a file of that name (any case) came in within
// the last 60 days. The engine asks the server; tests hand their own.
struct TClaimsScriptReceived {
    std::function<bool(const QString &Filename)> AuditTrail, Remit, FuncAck;
};

// The host of the claim profiles' transmission scripts: the framework's engine with the claims
// API (LOG, SYSTEM, CLAIMFILE, the three response lists, the transfer objects, the file
// functions and the reader constants), compiled with the token rule above.
class TdatClaimsScriptEngine : public TdatZOLTScriptEngine {
    KV_CLASS(TdatClaimsScriptEngine, TdatZOLTScriptEngine)

public:
    explicit TdatClaimsScriptEngine(TComponent *AOwner = nullptr);
    ~TdatClaimsScriptEngine() override;

    // What the script reports (LOG, SYSTEM.UpdateStatus); dropped when unset.
    TEDIStatusProc StatusProc;
    // The claim file of the run; empty when no claims go out.
    QString ClaimFilename;
    // Set by CLAIMFILE.SentSuccessfully.
    bool ClaimFileSent = false;
    std::vector<TClaimsScriptResponse> AuditTrails, Remits, FuncAcks;
    TClaimsScriptReceived Received;
    // The temporary folder with its trailing "/", taken when the engine is made.
    QString TempPath;

    // What FTP, SFTP, ASYNC and RASDIALER report through and ask with. Its status goes to
    // StatusProc; a run with a user sets ConfirmHostKey to ClaimsTransferAskHostKey, an
    // unattended run leaves it empty and so refuses a server's unknown host key.
    TClaimsTransferHost &TransferHost() { return *FTransferHost; }
    TFTP &Ftp() { return *FFtp; }
    TSFTP &Sftp() { return *FSftp; }
    TAsync &Async() { return *FAsync; }
    // Its DisconnectList is the dial-up entries to hang up when the workshop closes.
    TRASDialer &RasDialer() { return *FRasDialer; }

    bool CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                       const TStrings *TokenValues, bool CompileOnly) override;
    bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                       bool CompileOnly) override;
    using TdatZOLTScriptEngine::CompileScript;

protected:
    TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList() override;

private:
    // The host outlives the transfer objects made with it.
    std::unique_ptr<TClaimsTransferHost> FTransferHost;
    std::unique_ptr<TFTP> FFtp;
    std::unique_ptr<TSFTP> FSftp;
    std::unique_ptr<TAsync> FAsync;
    std::unique_ptr<TRASDialer> FRasDialer;
    TZOLTScriptEnginePlugInWrapperList FWrappers;
};
