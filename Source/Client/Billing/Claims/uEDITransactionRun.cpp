/*
 * Runs one claim profile from start to end: reads its row, writes and optionally compresses a
 * claim file, lets the profile's script do the transfer, then passes the response files the script
 * collected to their readers. TEDITransactionRun is a thin front over TImpl, whose Execute fixes
 * the order; each step leaves its result in TImpl's fields for the next. The run's own files live
 * in one temporary folder that is removed when Execute ends, so a response that cannot be read is
 * moved out before then. Such a failure marks the run as having errors but lets the other
 * responses go on.
 */
#include "uEDITransactionRun.h"

#include "uANSIX12v5010FuncAck.h"
#include "uClaimData.h"
#include "uClaimSvcClient.h"
#include "uClaimsScriptEngine.h"
#include "uClaimsTransfer.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLT.TempFile.Lib.h"
#include "uInsuranceData.h"
#include "uZOLTCompressInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcEDITransaction, "kelva.billing.editransaction")

QString EtText(const char *Source) {
    // The context is fixed here, so a text chosen at run time from the TResponseTexts table is
    // looked up in the same place as a literal.
    return QCoreApplication::translate("uEDITransaction", Source);
}

// The class name the run's failure messages begin with.
const QString EtClassName = QStringLiteral("TfrmEDITransaction");
constexpr int EtClaimStatesChanged = 46;
constexpr char EtHidden[] = "****";

enum class TResponseKind { FuncAck, AuditTrail, Remit };

// The texts are held untranslated and go through EtText where they are shown. NotFound begins with
// a colon because CallReader puts the class name in front of it.
struct TResponseTexts {
    const char *Preparing;
    const char *Retrieved;
    const char *Parsing;
    const char *Complete;
    const char *NotFound;
    // The kind stored beside the file's hash.
    const char *Code;
};

// The tables are static, so the returned reference stays valid after the call. The null Preparing
// of FuncAck makes ReadResponses leave that row out.
const TResponseTexts &TextsOf(TResponseKind Kind) {
    static const TResponseTexts FuncAck{nullptr,
                                        "Retrieved %1 new functional acknowledgement(s)",
                                        "Parsing new functional acknowledgements (%1 of %2)",
                                        "Functional acknowledgement retrieval complete",
                                        ": FuncAck type not found!",
                                        "F"};
    static const TResponseTexts AuditTrail{"Preparing to check for audit trails",
                                           "Retrieved %1 new audit trail(s)",
                                           "Parsing new audit trails (%1 of %2)",
                                           "Audit trail retrieval complete",
                                           ": Audit type not found!",
                                           "A"};
    static const TResponseTexts Remit{"Preparing to check for remits", "Retrieved %1 new remit(s)",
                                      "Parsing new remits (%1 of %2)", "Remit retrieval complete",
                                      ": Remit type not found!",       "R"};
    return Kind == TResponseKind::FuncAck      ? FuncAck
           : Kind == TResponseKind::AuditTrail ? AuditTrail
                                               : Remit;
}

// The claim profile as the run reads it once.
struct TRunProfile {
    int ID = 0;
    QString Name;
    QString ClaimParams;
    bool Test = false;
    QString InsurancePayorID;
    QString ClaimFormat;
    QString ClaimCompression;
    QString CommScript;
    // The values as the database holds them; RunScript compares them with the clear ones to find
    // out which were sealed.
    QString StoredTokens;
    QString AuditTrailFormat;
    QString AuditTrailCompression;
    QString RemitFormat;
    QString RemitCompression;
    // The number the next file of the stored day takes, not the last one used. It counts only
    // while SubmissionDayDate is today; otherwise the seed replaces it.
    int DaySubmissionNumber = 0;
    int DaySubmissionSeed = 0;
    double SubmissionDayDate = 0;
    bool HasDayDate = false;
};

// The folder the writer and the compression write in while the run prepares its file: they
// write at the default temporary path.
class TTempPathScope {
public:
    // The initialiser reads the old path before the body replaces it. The destructor puts it back,
    // also when the writer throws.
    explicit TTempPathScope(const QString &Folder)
        : FBefore(ZOLTTempFileLib().DefaultTempPath()) {
        ZOLTTempFileLib().SetDefaultTempPath(Folder);
    }
    ~TTempPathScope() { ZOLTTempFileLib().SetDefaultTempPath(FBefore); }
    // A copy would restore the path a second time, perhaps over one set later, so copying is ruled
    // out.
    TTempPathScope(const TTempPathScope &) = delete;
    TTempPathScope &operator=(const TTempPathScope &) = delete;

private:
    QString FBefore;
};

// setPermissions replaces the whole set, so any access that group or others had is dropped, not
// just left unextended.
void OwnerOnly(const QString &File) {
    QFile::setPermissions(File, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Feeds the file to the hash as a stream instead of loading it whole, and throws when it cannot be
// opened or read. The name plays no part: a renamed copy gives the same 64 hex digits and so
// counts as the same response.
QString Sha256Of(const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(EtText("Cannot read %1: %2").arg(FileName, File.errorString()));
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    if (!Hash.addData(&File))
        throw Exception(EtText("Cannot read %1: %2").arg(FileName, File.errorString()));
    return QString::fromLatin1(Hash.result().toHex());
}

// The writer's validation messages, kept for the run's list.
class TRunMsgs : public TZOLTInterfacedObject, public IEDIMsgs {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIMsgs)

public:
    explicit TRunMsgs(std::function<void(int Icon, const QString &Text)> Row)
        : FRow(std::move(Row)) {}
    // Errors become icon 2, warnings 1 and the rest 0. Values follow the text in brackets: the
    // message "Bad code" with the values A1 and B2 is shown as "Bad code (A1,B2)".
    void AddMsg(int, TEDIMsgType MsgType, const QString &Msg, TStringList *Values) override {
        const int Icon = MsgType == TEDIMsgType::mtError     ? 2
                         : MsgType == TEDIMsgType::mtWarning ? 1
                                                             : 0;
        // Counted here and not in Row, which drops a repeated text: two equal errors in succession
        // show one row but count as two.
        if (Icon == 2)
            ++Errors;
        QString Text = Msg;
        if (Values && Values->Count() > 0)
            Text += QStringLiteral(" (") + Values->CommaText() + QLatin1Char(')');
        FRow(Icon, Text);
    }
    int Errors = 0;

private:
    std::function<void(int Icon, const QString &Text)> FRow;
};

} // namespace

// -- the hang-up list

void TEDIRASManagement::Add(const QStringList &EntryNames) {
    // Names keep the order in which they first came. The comparison is case-sensitive, so two
    // spellings of one name that differ in case are both kept.
    for (const QString &Name : EntryNames)
        if (!Name.isEmpty() && !FEntries.contains(Name))
            FEntries << Name;
}

// Goes through the entries in order and reports each to Step with an index from 1 and, when a
// disconnect was asked for, an empty Result. The list is not emptied, so a second call visits the
// same entries again.
void TEDIRASManagement::HangUpAll(
    const std::function<void(const QString &Entry, int Index, int Count, const QString &Result)>
        &Step) {
    TClaimsTransferHost Host;
    TRASDialer Dialer(Host);
    const int Count = int(FEntries.size());
    for (int i = 0; i < Count; ++i) {
        const QString &Entry = FEntries[i];
        QString Result;
        if (Dialer.IsConnected(Entry))
            Dialer.Disconnect(Entry);
        else
            Result = EtText("Dial-up networking is not supported on this system.");
        if (Step)
            Step(Entry, i + 1, Count, Result);
    }
}

// -- the day number

QString EDIDayNumberChar(int DayNumber) {
    // One character for each of the 36 values: 7 gives "7", 10 gives "A", 12 gives "C" and 35
    // gives "Z". A negative number or one above 35 gives an empty string, which
    // EDISubstituteDayNumber turns into an exception.
    if (DayNumber >= 0 && DayNumber <= 9)
        return QString(QChar(u'0' + DayNumber));
    if (DayNumber >= 10 && DayNumber <= 35)
        return QString(QChar(u'A' + (DayNumber - 10)));
    return {};
}

// Replaces the first # only: "CLM#.TXT" with day number 11 becomes "CLMB.TXT". A name without #
// comes back unchanged before the number is looked at, so the limit of 36 does not apply to it.
QString EDISubstituteDayNumber(const QString &Name, int DayNumber) {
    const qsizetype At = Name.indexOf(u'#');
    if (At < 0)
        return Name;
    const QString Char = EDIDayNumberChar(DayNumber);
    if (Char.isEmpty())
        throw Exception(EtText("The claim profile has sent its 36 files of today (day numbers 0 "
                               "to 9 and A to Z); a file named \"%1\" would repeat an earlier "
                               "name.  Send the claims tomorrow.")
                            .arg(Name));
    return Name.left(At) + Char + Name.mid(At + 1);
}

// -- the run

class TEDITransactionRun::TImpl {
public:
    // Takes over Claims, which may be null. RASMgr is only borrowed: it may be null, and otherwise
    // has to outlive the run.
    TImpl(TEDITransactionRun &Run, int ClaimProfileID, std::unique_ptr<TdatClaimData> Claims,
          TEDIRASManagement *RASMgr)
        : FRun(Run)
        , FProfileID(ClaimProfileID)
        , FClaims(std::move(Claims))
        , FRASMgr(RASMgr) {}

    void Execute();

    // A row unless empty or the same as the last; the progress always moves.
    void Row(int Icon, const QString &Text) {
        // Secrets are masked before the comparison with the last row, so neither the list nor
        // FLastRow holds one, and two texts that differ only in a secret count as the same row.
        QString Shown = Text;
        for (const QString &Secret : FSecrets)
            Shown.replace(Secret, QLatin1String(EtHidden));
        if (!Shown.isEmpty() && Shown != FLastRow) {
            FLastRow = Shown;
            if (FRun.OnMessage)
                FRun.OnMessage(Icon, Shown);
        }
        // Pending events are handled inside this call, so the window repaints during a long run.
        // It also means that clicks and other handlers can run while the transaction is half done.
        QCoreApplication::processEvents();
    }
    void Progress(int Value) {
        if (FRun.OnProgress)
            FRun.OnProgress(Value);
    }
    // The third argument is left as it came, so this sink never changes the flag. The lambda holds
    // this and must not be called after the TImpl is gone.
    TZOLTStatusProc StatusSink() {
        return [this](int Value, const QString &Text, bool &) {
            Progress(Value);
            Row(0, Text);
        };
    }

private:
    bool ReadProfile();
    void PrepareClaimFile();
    void StoreDayCounter();
    void RunScript();
    void RecordBatch();
    void ReadResponses(TResponseKind Kind, const std::vector<TClaimsScriptResponse> &Entries);
    void ReadEntry(TResponseKind Kind, const TClaimsScriptResponse &Entry);
    bool ReadFile(TResponseKind Kind, const QString &FileType, const QString &FileName,
                  const QString &OrigFileName);
    void CallReader(TResponseKind Kind, const QString &FileType, const QString &FileName,
                    const QString &OrigFileName);
    void Failed(const QString &FileName, const QString &Problem);
    bool InRunFolder(const QString &FileName) const;
    void RemoveIfOurs(const QString &FileName) const;
    QStringList ExtractArchive(const TInterfacePtr<IZOLTCompressIntf> &Unpacker,
                               const QString &Archive);

    TEDITransactionRun &FRun;
    int FProfileID;
    // Null when the run has no claims to send; released when Execute ends.
    std::unique_ptr<TdatClaimData> FClaims;
    TEDIRASManagement *FRASMgr;
    TRunProfile FProfile;
    std::unique_ptr<TdatClaimsScriptEngine> FEngine;
    // Kept without a trailing slash, which the prefix test in InRunFolder relies on. Empty outside
    // Execute.
    QString FFolder;
    QString FLastRow;
    // Clear token values that Row masks. They are gathered before the script is compiled, so its
    // compile messages are covered too.
    QStringList FSecrets;
    // The file as the writer made it. It stays the uncompressed one even when an archive is sent,
    // because UpdateClaimStatus is given this name.
    QString FClaimFile;
    // What the script transmits: FClaimFile or the archive made from it. Empty means that there is
    // nothing to send, and both the day counter and RecordBatch go by that.
    QString FFileToSend;
    // The same number goes to the writer as SUBNUM and later to UpdateClaimStatus, which ties the
    // claims to the file they went out in.
    int FSubNum = 0;
    int FNewDayNumber = 0;
    TDateTime FNewDayDate;
    int FExtracts = 0;
};

// Copies what the run needs, because the query belongs to the local Insurance object and is gone
// on return. False means that the lookup found no profile; Execute then goes straight to its
// closing row.
bool TEDITransactionRun::TImpl::ReadProfile() {
    TdatInsuranceData Insurance;
    if (!Insurance.LookupClaimProfile(FProfileID))
        return false;
    TZOLTAbstractQuery &Q = *Insurance.qryClmProfl;
    const auto Str = [&Q](const char *Name) {
        return Q.FieldByName(QLatin1String(Name))->AsString();
    };
    FProfile.ID = FProfileID;
    FProfile.Name = Str("CLAIMPROFILENAME");
    FProfile.ClaimParams = Str("CLAIMPARAMS");
    // Only an exact capital T makes a test run; a blank, a null read as blank or a small t makes a
    // live one.
    FProfile.Test = Str("CLAIMPROFILETEST") == u"T";
    FProfile.InsurancePayorID = Str("INSURANCEPAYORID");
    FProfile.ClaimFormat = Str("CLAIMFORMAT");
    FProfile.ClaimCompression = Str("CLAIMCOMPRESSION");
    FProfile.CommScript = Str("COMMSCRIPT");
    FProfile.StoredTokens = Str("COMMTOKENVALS");
    FProfile.AuditTrailFormat = Str("AUDITTRAILFORMAT");
    FProfile.AuditTrailCompression = Str("AUDITTRAILCOMPRESSION");
    FProfile.RemitFormat = Str("REMITFORMAT");
    FProfile.RemitCompression = Str("REMITCOMPRESSION");
    FProfile.DaySubmissionNumber =
        Q.FieldByName(QStringLiteral("DAYSUBMISSIONNUMBER"))->AsInteger();
    FProfile.DaySubmissionSeed = Q.FieldByName(QStringLiteral("DAYSUBMISSIONSEED"))->AsInteger();
    TField *DayDate = Q.FieldByName(QStringLiteral("SUBMISSIONDAYDATE"));
    // Without a stored date PrepareClaimFile starts from the seed, whatever DAYSUBMISSIONNUMBER
    // holds.
    FProfile.HasDayDate = !DayDate->IsNull();
    FProfile.SubmissionDayDate = FProfile.HasDayDate ? DayDate->AsDateTime().Value() : 0;
    return true;
}

// Leaves FFileToSend empty when no file came about, and the run then goes on without one. Throws
// when a name is used up for today, when the writer reported errors or when the file cannot be
// used, which ends the run before anything is sent.
void TEDITransactionRun::TImpl::PrepareClaimFile() {
    // The day number: the seed on a new day.
    const TDateTime Today(std::floor((FRun.Today ? FRun.Today() : TDateTime(Date())).Value()));
    int DayNumber = 0;
    // floor drops the time of day, so two runs on one day compare equal. With seed 1 and a stored
    // number 4 dated today, this run uses 4 and stores 5; if the stored date is another day, it
    // uses 1 and stores 2.
    if (!FProfile.HasDayDate || std::floor(FProfile.SubmissionDayDate) != Today.Value()) {
        DayNumber = FProfile.DaySubmissionSeed;
    } else {
        DayNumber = FProfile.DaySubmissionNumber;
    }
    // Held back here and written by StoreDayCounter once there is a file to send, so a run that
    // writes none uses up no day number.
    FNewDayNumber = DayNumber + 1;
    FNewDayDate = Today;

    TStringList Params;
    Params.SetText(FProfile.ClaimParams);
    // Both names get the day's character before anything is written or counted.
    const QString FileName =
        EDISubstituteDayNumber(Params.Values(QStringLiteral("FILENAME")), DayNumber);
    const QString CompFileName =
        EDISubstituteDayNumber(Params.Values(QStringLiteral("COMPFILENAME")), DayNumber);
    FSubNum = ZOLTGlobals()->NextAutonumberID(QStringLiteral("EDICOUNT"), QString());
    Params.SetValues(QStringLiteral("TEST"),
                     FProfile.Test ? QStringLiteral("T") : QStringLiteral("F"));
    // The plain number goes here, while the file name carries its character: day number 12 gives
    // SUBDAYNUM 12 and a C in FILENAME. These settings replace values of the same name from the
    // profile's parameters.
    Params.SetValues(QStringLiteral("SUBDAYNUM"), QString::number(DayNumber));
    Params.SetValues(QStringLiteral("SUBNUM"), QString::number(FSubNum));
    Params.SetValues(QStringLiteral("FILENAME"), FileName);
    Params.SetValues(QStringLiteral("INSURANCEPAYORID"), FProfile.InsurancePayorID);
    const TInterfacePtr<IZOLTCompressIntf> Compress =
        ZOLTGetCompressIntf(FProfile.ClaimCompression);

    Row(0, EtText("Preparing claim file"));
    const TInterfacePtr<IEDIClaim> Writer = GetEDIClaimIntf(FProfile.ClaimFormat);
    // A warning and not an exception: the script still runs and can collect responses.
    if (!Writer) {
        Row(1, EtText("The claim format of the profile is not registered; no claim file was "
                      "written."));
        return;
    }
    TRunMsgs *Msgs =
        NewInterfaced<TRunMsgs>([this](int Icon, const QString &Text) { Row(Icon, Text); });
    // Holds a reference of the run's own. Msgs is a plain pointer that is read again after the
    // writer has returned, and the object must not go away when the writer lets go of it.
    const TInterfacePtr<IEDIMsgs> KeepMsgs(Msgs);
    TStringList Ret;
    {
        const TTempPathScope InFolder(FFolder);
        Writer->PrepareClaimFile(Params, Ret, FClaims.get(), StatusSink(), Msgs);
    }
    const QString Written = Ret.Values(QStringLiteral("FILENAME"));
    // Tested before the file is looked at, so a file that was written despite errors is not sent
    // either. Warnings do not stop the run.
    if (Msgs->Errors > 0)
        throw Exception(EtText("The claim file has %1 error(s) and was not sent; correct the "
                               "claims named above and send them again.")
                            .arg(Msgs->Errors));
    // A writer that names no file, or one that does not exist, is not treated as an error; there
    // is just nothing to send.
    if (Written.isEmpty() || !QFileInfo(Written).isFile())
        return;
    // The clean-up removes the run's folder alone, so a claim file written elsewhere would stay on
    // the disk after the run.
    if (!InRunFolder(Written))
        throw Exception(EtText("The claim file %1 was written outside the run's folder.")
                            .arg(QFileInfo(Written).fileName()));
    OwnerOnly(Written);
    FClaimFile = Written;
    FFileToSend = Written;
    if (Compress) {
        // Checked only when the profile compresses. The exception leaves before StoreDayCounter,
        // so the same day number is still free once the profile is corrected.
        if (CompFileName.trimmed().isEmpty())
            throw Exception(EtText("Compressed claim filename in claim profile is blank.  Please "
                                   "update the claim profile to include a compressed claim "
                                   "filename."));
        const QString Archive = ClaimRunFilePath(FFolder, CompFileName);
        TStringList Files;
        Files.Add(FClaimFile);
        Compress->AddFiles(Files, Archive, [this](int Value, const QString &Text, bool &) {
            Progress(Value);
            Row(0, Text);
        });
        OwnerOnly(Archive);
        FFileToSend = Archive;
    }
}

// Number and date are written in one statement because the number is valid only for its date: a
// new number beside an old date would be dropped for the seed in the next run.
void TEDITransactionRun::TImpl::StoreDayCounter() {
    TZOLTAbstractQuery Update;
    Update.SQL()->SetText(QStringLiteral(
        "UPDATE ClmProfl SET DaySubmissionNumber = :DaySubmissionNumber, SubmissionDayDate = "
        ":SubmissionDayDate WHERE ClaimProfileID = :ClaimProfileID"));
    Update.ParamByName(QStringLiteral("DaySubmissionNumber"))->SetAsInteger(FNewDayNumber);
    Update.ParamByName(QStringLiteral("SubmissionDayDate"))->SetAsDateTime(FNewDayDate);
    Update.ParamByName(QStringLiteral("ClaimProfileID"))->SetAsInteger(FProfileID);
    Update.ExecSQL();
}

// Runs with or without a claim file, since the script is also what fills the three response lists.
// The engine is kept in FEngine because RecordBatch and ReadResponses read its results afterwards.
void TEDITransactionRun::TImpl::RunScript() {
    FEngine = std::make_unique<TdatClaimsScriptEngine>();
    FEngine->StatusProc = [this](int Kind, int Value, const QString &Text, bool &) {
        Progress(Value);
        // Kinds 1 and 2 keep their warning and error icons and any other kind is shown as plain
        // information. The icon affects the row alone, not FErrors.
        Row(Kind == 1 || Kind == 2 ? Kind : 0, Text);
    };
    FEngine->ClaimFilename = FFileToSend;
    FEngine->TempPath = FFolder + QLatin1Char('/');
    FEngine->TransferHost().ConfirmHostKey = ClaimsTransferAskHostKey;
    // Called after the defaults above are set, so the callback can replace the file, the folder or
    // the host key check.
    if (FRun.PrepareEngine)
        FRun.PrepareEngine(*FEngine);

    // The clear values exist for the compile only; a row that quotes one hides it.
    TStringList Tokens;
    // Without stored tokens the server is not asked at all, and the script is compiled with an
    // empty list.
    if (!FProfile.StoredTokens.trimmed().isEmpty()) {
        TClaimSvcClient Client;
        Tokens.SetText(Client.ClaimSvc()->GetClaimProfileTokenValues(FProfileID));
        TStringList Stored;
        Stored.SetText(FProfile.StoredTokens);
        for (int i = 0; i < Tokens.Count(); ++i) {
            const QString Value = Tokens.ValueFromIndex(i);
            // Upper case makes the name tests ignore case: "FtpPassword" contains PASS and is
            // masked. A token named HOST whose clear value equals the stored one is not a secret
            // and stays readable in the rows.
            const QString Name = Tokens.Names(i).toUpper();
            // The server's rule for a secret, or a value it keeps sealed.
            const bool Secret =
                Name.contains(QLatin1String("PASS")) || Name.contains(QLatin1String("PWD")) ||
                Name.contains(QLatin1String("SECRET")) || Value != Stored.Values(Tokens.Names(i));
            // An empty value must stay out: replacing an empty string matches at every position
            // and would fill each row with the mask.
            if (!Value.isEmpty() && Secret)
                FSecrets << Value;
        }
    }
    TStringList Msgs;
    const bool Compiled = FEngine->CompileScript(FProfile.CommScript, &Msgs, &Tokens, false);
    // Cleared before the result is tested, so the values are dropped on the failing path as well.
    // The copies in FSecrets stay, since later rows still need masking.
    Tokens.Clear();
    if (!Compiled)
        FEngine->RaiseCompileException();
    // A script that fails ends the run here: no claim status is changed and no collected response
    // is read.
    if (!FEngine->ExecuteScript(true))
        FEngine->RaiseExecuteException();
    // The engine is gone when Execute ends, so the names are handed over now for a later
    // HangUpAll.
    if (FRASMgr)
        FRASMgr->Add(FEngine->RasDialer().DisconnectList());
}

// Needs RunScript to have run, since it reads ClaimFileSent from the engine. A file that was not
// sent gives a warning and leaves the claims as they were; the responses are still read after it.
void TEDITransactionRun::TImpl::RecordBatch() {
    if (FFileToSend.isEmpty())
        return;
    if (!FEngine->ClaimFileSent) {
        Row(1, EtText("The claim file could not be sent."));
        return;
    }
    // A test profile sends its file like any other but leaves the status of the claims alone.
    if (!FProfile.Test && FClaims)
        FClaims->UpdateClaimStatus(FClaimFile, QStringLiteral("E"), FProfileID, FSubNum,
                                   StatusSink());
    Row(0, EtText("The claim file was sent."));
}

bool TEDITransactionRun::TImpl::InRunFolder(const QString &FileName) const {
    const QString Path = QFileInfo(FileName).absoluteFilePath();
    return !FFolder.isEmpty() && Path.startsWith(FFolder + QLatin1Char('/'));
}

// What the script collected outside the run's folder is the user's: read, never deleted.
void TEDITransactionRun::TImpl::RemoveIfOurs(const QString &FileName) const {
    if (InRunFolder(FileName))
        QFile::remove(FileName);
}

// Moves a file of the run's folder to the quarantine folder, because the clean-up would delete it.
// A file from elsewhere stays where it is, and the row names that place. It does not throw, so the
// caller goes on with the next file; FErrors turns the closing row into an error.
void TEDITransactionRun::TImpl::Failed(const QString &FileName, const QString &Problem) {
    FRun.FErrors = true;
    QString Kept = FileName;
    if (InRunFolder(FileName) && QFileInfo(FileName).isFile()) {
        const QString Folder = FRun.QuarantineFolder();
        QDir().mkpath(Folder);
        // The execute bit is what lets the owner enter the folder on Unix; read and write alone
        // would not do.
        QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        const QString Stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        QString Target =
            QDir(Folder).filePath(Stamp + QLatin1Char('-') + QFileInfo(FileName).fileName());
        // Two files of one name can fail within the same second. The first becomes stamp-a.txt,
        // the next stamp-2-a.txt, then stamp-3-a.txt.
        for (int n = 2; QFile::exists(Target); ++n)
            Target = QDir(Folder).filePath(Stamp + QStringLiteral("-%1-").arg(n) +
                                           QFileInfo(FileName).fileName());
        if (QFile::rename(FileName, Target) || QFile::copy(FileName, Target)) {
            OwnerOnly(Target);
            Kept = Target;
        }
    }
    qCWarning(lcEDITransaction).noquote() << "response not read:" << Kept << Problem;
    Row(2, EtText("%1 could not be read and was kept as %2: %3")
               .arg(QFileInfo(FileName).fileName(), Kept, Problem));
}

// Picks the reader by kind and then by FileType. A type without a reader throws, which ReadFile
// handles like any failed file: the hash is taken back and the file is kept aside. OrigFileName is
// the name the file arrived under, for an extracted file that of its archive.
void TEDITransactionRun::TImpl::CallReader(TResponseKind Kind, const QString &FileType,
                                           const QString &FileName, const QString &OrigFileName) {
    const TZOLTStatusProc Status = StatusSink();
    switch (Kind) {
    case TResponseKind::FuncAck: {
        const TInterfacePtr<IEDIFuncAck> Reader = GetEDIFuncAckIntf(FileType);
        if (!Reader)
            throw Exception(EtClassName + QLatin1String(TextsOf(Kind).NotFound));
        Reader->ProcessFuncAckFile(FileName, OrigFileName, FProfileID, Status);
        break;
    }
    case TResponseKind::AuditTrail: {
        const TInterfacePtr<IEDIAuditTrail> Reader = GetEDIAuditTrailIntf(FileType);
        if (!Reader)
            throw Exception(EtClassName + QLatin1String(TextsOf(Kind).NotFound));
        Reader->ParseAuditTrailFile(FileName, OrigFileName, FProfileID, Status);
        break;
    }
    case TResponseKind::Remit: {
        const TInterfacePtr<IEDIRemit> Reader = GetEDIRemitIntf(FileType);
        if (!Reader)
            throw Exception(EtClassName + QLatin1String(TextsOf(Kind).NotFound));
        Reader->ParseRemitFile(FileName, OrigFileName, FProfileID, Status);
        break;
    }
    }
}

// One file: skipped when the server read the same bytes before; else its reader's rows and the
// file's hash are stored together.
bool TEDITransactionRun::TImpl::ReadFile(TResponseKind Kind, const QString &FileType,
                                         const QString &FileName, const QString &OrigFileName) {
    try {
        const QString Hash = Sha256Of(FileName);
        {
            TZOLTAbstractQuery Seen;
            Seen.SQL()->SetText(QStringLiteral(
                "SELECT ReadOn FROM ResponseFileHashes WHERE FileSHA256 = :FileSHA256"));
            Seen.ParamByName(QStringLiteral("FileSHA256"))->SetAsString(Hash);
            Seen.Open();
            // Returns true, so the caller removes the file as if it had just been read. The lookup
            // goes by content alone: the same bytes collected by another profile are skipped too.
            if (!Seen.Eof()) {
                const QDate On =
                    DateTimeToQDate(Seen.FieldByName(QStringLiteral("ReadOn"))->AsDateTime());
                Row(0, EtText("%1 was already read on %2; it is not read again.")
                           .arg(OrigFileName, QLocale().toString(On, QLocale::ShortFormat)));
                return true;
            }
        }
        // The hash first, in a statement of its own: the readers write in transactions of their
        // own, and a file whose hash is stored is never read again, so it posts at most once.
        // A reader's failure takes the hash back.
        {
            TZOLTAbstractQuery Mark;
            Mark.SQL()->SetText(QStringLiteral(
                "INSERT INTO ResponseFileHashes (FileSHA256, FileName, FileKind, ClaimProfileID, "
                "ReadOn) VALUES (:FileSHA256, :FileName, :FileKind, :ClaimProfileID, :ReadOn)"));
            Mark.ParamByName(QStringLiteral("FileSHA256"))->SetAsString(Hash);
            Mark.ParamByName(QStringLiteral("FileName"))->SetAsString(OrigFileName);
            Mark.ParamByName(QStringLiteral("FileKind"))
                ->SetAsString(QLatin1String(TextsOf(Kind).Code));
            Mark.ParamByName(QStringLiteral("ClaimProfileID"))->SetAsInteger(FProfileID);
            Mark.ParamByName(QStringLiteral("ReadOn"))->SetAsDateTime(Now());
            Mark.ExecSQL();
        }
        try {
            CallReader(Kind, FileType, FileName, OrigFileName);
        } catch (...) {
            // Runs for an abort as well, because the catch above takes everything; the file can
            // then be read in a later run. The exception is thrown on, and the outer handlers
            // decide what becomes of it.
            TZOLTAbstractQuery Unmark;
            Unmark.SQL()->SetText(
                QStringLiteral("DELETE FROM ResponseFileHashes WHERE FileSHA256 = :FileSHA256"));
            Unmark.ParamByName(QStringLiteral("FileSHA256"))->SetAsString(Hash);
            Unmark.ExecSQL();
            throw;
        }
        return true;
    } catch (const EAbort &) {
        // An abort ends the whole run instead of counting as a failure of this file. This handler
        // has to stand before the one for Exception, which would otherwise take it.
        throw;
    } catch (const Exception &E) {
        Failed(FileName, E.Message());
        return false;
    }
}

// Each entry by its name alone, into a folder of its own inside the run's: an archive never
// chooses where its files go.
QStringList
TEDITransactionRun::TImpl::ExtractArchive(const TInterfacePtr<IZOLTCompressIntf> &Unpacker,
                                          const QString &Archive) {
    TStringList Members;
    Unpacker->ListFiles(Members, Archive, {});
    // The counter gives each archive its own folder, extract-1, extract-2 and so on, so equal
    // names in two archives do not meet.
    const QString Into = QDir(FFolder).filePath(QStringLiteral("extract-%1").arg(++FExtracts));
    QDir().mkpath(Into);
    QStringList Files;
    for (int i = 0; i < Members.Count(); ++i) {
        const QString Member = Members[i];
        // Backslashes become slashes first, because fileName() splits at a backslash only on
        // Windows. "in\2\a.txt" gives "a.txt", and an entry ending in a separator gives an empty
        // name.
        const QString Base = QFileInfo(QString(Member).replace(u'\\', u'/')).fileName();
        // Such an entry is reported and left out while the others are still extracted; FErrors
        // makes the run close with errors.
        if (Base.isEmpty() || Base == u"." || Base == u"..") {
            Row(2, EtText("The entry \"%1\" of %2 names no file; it was not read.")
                       .arg(Member, QFileInfo(Archive).fileName()));
            FRun.FErrors = true;
            continue;
        }
        TMemoryStream Stream;
        Unpacker->ExtractFileToStream(Member, Archive, Stream, {});
        QString Target = QDir(Into).filePath(Base);
        // With the folders cut off, entries can collide: "a/r.txt" and "b/r.txt" become "r.txt"
        // and "2-r.txt".
        for (int n = 2; QFile::exists(Target); ++n)
            Target = QDir(Into).filePath(QStringLiteral("%1-%2").arg(n).arg(Base));
        QFile Out(Target);
        // NewOnly makes the open fail if the file already exists, so no earlier entry is
        // overwritten.
        if (!Out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw Exception(EtText("Cannot write %1: %2").arg(Target, Out.errorString()));
        // Set while the file is still empty, so the content is never on the disk under wider
        // permissions.
        OwnerOnly(Target);
        const QByteArray Bytes(static_cast<const char *>(Stream.Memory()), int(Stream.Size()));
        if (Out.write(Bytes) != Bytes.size())
            throw Exception(EtText("Cannot write %1: %2").arg(Target, Out.errorString()));
        Out.close();
        Files << Target;
    }
    return Files;
}

// The entry's own type wins over the profile's format, and so does its compression for audit
// trails and remits. An acknowledgement takes no compression from either place.
void TEDITransactionRun::TImpl::ReadEntry(TResponseKind Kind, const TClaimsScriptResponse &Entry) {
    // InRunFolder and the messages work on this path, so a relative name from the script is
    // resolved once, here.
    const QString FileName = QFileInfo(Entry.Filename).absoluteFilePath();
    // An acknowledgement without a type is a 999: the reader that is registered.
    QString FileType = Entry.FileType;
    if (FileType.isEmpty())
        FileType = Kind == TResponseKind::FuncAck ? QLatin1String(ANSIX12v5010::FuncAck999EDIID)
                   : Kind == TResponseKind::AuditTrail ? FProfile.AuditTrailFormat
                                                       : FProfile.RemitFormat;
    if (!QFileInfo(FileName).isFile()) {
        Failed(FileName, EtText("the file does not exist."));
        return;
    }
    QString Compression;
    if (Kind != TResponseKind::FuncAck)
        Compression = !Entry.Compression.isEmpty()        ? Entry.Compression
                      : Kind == TResponseKind::AuditTrail ? FProfile.AuditTrailCompression
                                                          : FProfile.RemitCompression;
    const TInterfacePtr<IZOLTCompressIntf> Unpacker = ZOLTGetCompressIntf(Compression);
    // No unpacker means a plain file, which is read as it stands. If reading fails, ReadFile has
    // already dealt with the file, so there is nothing left to remove.
    if (!Unpacker) {
        if (ReadFile(Kind, FileType, FileName, QFileInfo(FileName).fileName()))
            RemoveIfOurs(FileName);
        return;
    }
    QStringList Files;
    try {
        // The whole archive is unpacked before its first file is read. If an entry cannot be
        // extracted, nothing from the archive has been posted yet, and the archive is kept aside
        // as one file.
        Files = ExtractArchive(Unpacker, FileName);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &E) {
        Failed(FileName, E.Message());
        return;
    }
    bool All = true;
    // Each extracted file is hashed by itself, so an archive that comes again with one new file
    // has just that one read. One that fails does not stop those after it.
    for (const QString &File : Files)
        if (ReadFile(Kind, FileType, File, QFileInfo(FileName).fileName()))
            QFile::remove(File);
        else
            All = false;
    if (All)
        RemoveIfOurs(FileName);
}

// With no entries it still reports a count of 0 and the closing text. The loop is skipped then, so
// CalcPercent is not called with a total of 0.
void TEDITransactionRun::TImpl::ReadResponses(TResponseKind Kind,
                                              const std::vector<TClaimsScriptResponse> &Entries) {
    const TResponseTexts &Texts = TextsOf(Kind);
    if (Texts.Preparing)
        Row(0, EtText(Texts.Preparing));
    const int Count = int(Entries.size());
    Row(0, EtText(Texts.Retrieved).arg(Count));
    for (int i = 0; i < Count; ++i) {
        Row(0, EtText(Texts.Parsing).arg(i + 1).arg(Count));
        Progress(int(ZOLTLib::CalcPercent(std::uint32_t(i + 1), std::uint32_t(Count))));
        ReadEntry(Kind, Entries[std::size_t(i)]);
    }
    Row(0, EtText(Texts.Complete));
}

// The steps depend on this order: the script needs the finished file, and the batch and the
// responses need the script's results. An exception from writing or sending passes to the caller
// without the closing row or the message to the application; a response that cannot be read does
// not stop the run.
void TEDITransactionRun::TImpl::Execute() {
    Progress(0);
    // A destructor does this so that it happens on an exception too. The engine goes before the
    // folder, because its temporary path and claim file lie inside it.
    struct TCleanUp {
        TImpl &Self;
        ~TCleanUp() {
            Self.FEngine.reset();
            Self.FClaims.reset();
            if (!Self.FFolder.isEmpty())
                QDir(Self.FFolder).removeRecursively();
            Self.FFolder.clear();
            Self.FRun.FRunFolder.clear();
        }
    } CleanUp{*this};
    if (ReadProfile()) {
        QString Folder = ZOLTTempFileLib().MakeTempDir();
        // A path ending in a slash would make InRunFolder look for "/tmp/r//", which no file in
        // the folder starts with.
        while (Folder.endsWith(u'/'))
            Folder.chop(1);
        FFolder = Folder;
        FRun.FRunFolder = Folder;
        // Without claims, or with transmitting turned off, no file is written, but the script
        // still runs and responses are still read.
        if (FRun.TransmitClaims && FClaims && FClaims->cdsClaims->RecordCount() > 0) {
            PrepareClaimFile();
            // Stored now: a later failure never reuses this run's name.
            if (!FFileToSend.isEmpty())
                StoreDayCounter();
        }
        RunScript();
        // Comes before the responses, so that a status set by a reader would not be overwritten by
        // the "E" set here.
        RecordBatch();
        ReadResponses(TResponseKind::FuncAck, FEngine->FuncAcks);
        ReadResponses(TResponseKind::AuditTrail, FEngine->AuditTrails);
        ReadResponses(TResponseKind::Remit, FEngine->Remits);
    }
    Row(FRun.FErrors ? 2 : 0, FRun.FErrors ? EtText("EDI transaction completed with errors.")
                                           : EtText("EDI transaction complete."));
    AppMessage(nullptr, QString(), EtClaimStatesChanged, 0, 0);
}

TEDITransactionRun::TEDITransactionRun(int ClaimProfileID, std::unique_ptr<TdatClaimData> Claims,
                                       TEDIRASManagement *RASMgr)
    : FImpl(std::make_unique<TImpl>(*this, ClaimProfileID, std::move(Claims), RASMgr)) {}

// Defaulted here, where TImpl is complete; the unique_ptr cannot delete it where it is only
// declared.
TEDITransactionRun::~TEDITransactionRun() = default;

void TEDITransactionRun::Execute() {
    FErrors = false;
    FImpl->Execute();
}

// A set QuarantinePath wins; otherwise the folder lies in the user's local application data, where
// the clean-up of the run does not reach. The folder is only named here, and Failed creates it
// when it is first needed.
QString TEDITransactionRun::QuarantineFolder() const {
    if (!QuarantinePath.isEmpty())
        return QuarantinePath;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/EDIQuarantine");
}
