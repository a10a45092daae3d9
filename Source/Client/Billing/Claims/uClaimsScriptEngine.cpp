/*
 * Compiles claim transmission scripts and gives them the objects they work with: logging, file
 * transfer, HTTP, XML, the claim file and the lists of received files. CompileScript lets
 * TClaimsScriptTokens::Prepare settle the token values first, then hands the prepared text to the
 * base engine. The API wrapper added in the constructor declares the names to the compiler from
 * tables and binds the same names to C++ for the run, so tables and bindings must change together.
 * What a script reports ends up in the engine's own fields, such as ClaimFileSent and the three
 * file lists.
 */
#include "uClaimsScriptEngine.h"

#include "uClaimsTransfer.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "ZOLT.XML.Lib.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptCompiler.h"
#include "Script/ScriptRuntime.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrlQuery>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <optional>

KV_DEFINE_CLASS(TdatClaimsScriptEngine, TdatZOLTScriptEngine)

namespace {

QString CseTr(const char *Source) {
    return QCoreApplication::translate("uClaimsScriptEngine", Source);
}

// Names are compared without case, so {host} finds an entry HOST; of two entries with the same
// name the first wins. Prepare takes -1 as "these braces hold no token", and also uses the search
// to see whether Outside already has a name.
int TokenIndex(const TStrings &Values, const QString &Name) {
    for (int i = 0; i < Values.Count(); ++i)
        if (Values.Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Outside a literal a value becomes code: only a number or a name may stand there, never what
// ends a statement, a string, a comment or a line.
bool UnsafeOutsideLiteral(const QString &Value) {
    // An empty value would leave a hole in the statement: x := {Port}; would turn into an
    // assignment of nothing. It is refused like a bad character.
    if (Value.isEmpty())
        return true;
    // Letters and digits are Unicode's, so an accented letter passes too. The value ftp.host-1
    // passes; "a b" fails at the space and "a;b" at the semicolon.
    for (const QChar C : Value)
        if (!C.isLetterOrNumber() && C != QLatin1Char('_') && C != QLatin1Char('.') &&
            C != QLatin1Char('-') && C != QLatin1Char('+'))
            return true;
    return false;
}

// A compiler message never carries a token's value, even one quoted from a literal.
QString WithoutValues(QString Text, const TStrings *Values) {
    // The value gives way to its token's name: with Dir=outbox, a message that quotes outbox shows
    // {Dir} instead. Values of one character are left alone, since replacing each 1 or x would
    // make the message unreadable. A null Values leaves the text as it is.
    for (int i = 0; Values && i < Values->Count(); ++i) {
        const QString Value = Values->ValueFromIndex(i);
        if (Value.size() >= 2)
            Text.replace(Value, QLatin1Char('{') + Values->Names(i) + QLatin1Char('}'));
    }
    return Text;
}

} // namespace

// One pass over the script that tells literals, comments and code apart. In a literal a token's
// value is put in at once; in code the token stays and its name and value go to Outside, which
// CompileScript passes on as the token values. The first value that may not stand in code ends the
// pass with false and sets Problem, Line and Column, both counted from 1. On success Line and
// Column are not written, so only a false result gives them a meaning.
bool TClaimsScriptTokens::Prepare(const QString &Script, const TStrings &Values, QString &Prepared,
                                  TStringList &Outside, QString &Problem, int &Line, int &Column) {
    Prepared.clear();
    Outside.Clear();
    Problem.clear();
    bool InLiteral = false;
    bool InLineComment = false;
    int CurrentLine = 1;
    qsizetype LineStart = 0;
    for (qsizetype i = 0; i < Script.size(); ++i) {
        const QChar C = Script[i];
        // Handled before the line comment test, so the newline that ends a comment is already read
        // as code. LineStart is the index of the new line's first character, which gives that
        // character column 1.
        if (C == QLatin1Char('\n')) {
            InLineComment = false;
            ++CurrentLine;
            LineStart = i + 1;
        }
        if (InLineComment) {
            Prepared += C;
            continue;
        }
        // A comment is copied as it stands: a quote in it starts no string.
        const auto CopyComment = [&](qsizetype End) {
            // End is one past the comment's last character, or negative for a comment that is
            // never closed, which then runs to the end of the script. Newlines are counted here
            // because the main loop does not see the copied characters, and a later Problem would
            // otherwise name too small a line.
            const qsizetype Stop = End < 0 ? Script.size() : End;
            for (qsizetype j = i; j < Stop; ++j)
                if (Script[j] == QLatin1Char('\n')) {
                    ++CurrentLine;
                    LineStart = j + 1;
                }
            Prepared += Script.mid(i, Stop - i);
            // The loop's own ++i then lands on the first character after the comment.
            i = Stop - 1;
        };
        // A doubled quote needs no case of its own: it flips the state twice. In 'it''s' the s is
        // again inside the literal.
        if (C == QLatin1Char('\'')) {
            InLiteral = !InLiteral;
        } else if (!InLiteral && C == QLatin1Char('/') && i + 1 < Script.size() &&
                   Script[i + 1] == QLatin1Char('/')) {
            // Only the state changes here; this slash is copied at the end of the loop body and
            // the rest of the line by the branch at its top. A quote or brace in the comment
            // therefore has no effect on the pass.
            InLineComment = true;
        } else if (!InLiteral && C == QLatin1Char('(') && i + 1 < Script.size() &&
                   Script[i + 1] == QLatin1Char('*')) {
            // The search starts behind the opening pair, so its star cannot also serve as the star
            // of the closing pair, as it would in (*).
            const qsizetype Close = Script.indexOf(QStringLiteral("*)"), i + 2);
            CopyComment(Close < 0 ? -1 : Close + 2);
            continue;
        } else if (C == QLatin1Char('{')) {
            const qsizetype Close = Script.indexOf(QLatin1Char('}'), i + 1);
            // Braces are a token only if the text between them is exactly a name in Values. With
            // an entry Host, {Host} is a token while { Host } with blanks is not. Without a
            // closing brace Close is -1 and the lookup is left out.
            const int Index = Close > i ? TokenIndex(Values, Script.mid(i + 1, Close - i - 1)) : -1;
            if (Index >= 0) {
                // The name is taken as the list spells it, so {HOST} and {host} lead to the same
                // entry in Outside and the same name in a message.
                const QString Name = Values.Names(Index);
                const QString Value = Values.ValueFromIndex(Index);
                if (InLiteral) {
                    // Doubling the quotes keeps the value inside its literal: it's goes in as
                    // it''s, which the script reads as it's again.
                    Prepared += QString(Value).replace(QLatin1Char('\''), QStringLiteral("''"));
                } else {
                    if (UnsafeOutsideLiteral(Value)) {
                        Problem = CseTr("The value of the token {%1} can only be used inside a "
                                        "string: outside one it may hold only letters, digits "
                                        "and . _ + -")
                                      .arg(Name);
                        // The position is that of the opening brace. In a line that reads x :=
                        // {Port}; the brace has offset 5, so Column is 6.
                        Line = CurrentLine;
                        Column = int(i - LineStart) + 1;
                        return false;
                    }
                    // A token used several times in code is entered once. The script text keeps
                    // the token as written, braces included; only Outside carries the value.
                    if (TokenIndex(Outside, Name) < 0)
                        Outside.Add(Name + QLatin1Char('=') + Value);
                    Prepared += Script.mid(i, Close - i + 1);
                }
                i = Close;
                continue;
            }
            // In code, braces that name no token are an ordinary comment and are copied whole. In
            // a literal they are plain text: the brace falls through to be copied and the pass
            // goes on with the next character.
            if (!InLiteral) {
                CopyComment(Close < 0 ? -1 : Close + 1);
                continue;
            }
        }
        Prepared += C;
    }
    return true;
}

// -- the script API

namespace {

using Script::TScriptCall;

// The engine's objects as the script reaches them.
class TClaimsScriptObject : public Script::TScriptObject {
public:
    // Keeps only a reference, so the engine must outlive the object. It does, as the wrapper that
    // owns these objects is itself held in the engine's FWrappers.
    explicit TClaimsScriptObject(TdatClaimsScriptEngine &Engine)
        : FEngine(Engine) {}
    TdatClaimsScriptEngine &Engine() const { return FEngine; }

private:
    TdatClaimsScriptEngine &FEngine;
};

// Without a StatusProc nothing happens and Cancel keeps the value the caller gave it. MessageType
// is 0 for information, 1 for a warning and 2 for an error, as the TLog bindings pass it.
void Report(TdatClaimsScriptEngine &Engine, int MessageType, int Progress, const QString &Text,
            bool &Cancel) {
    if (Engine.StatusProc)
        Engine.StatusProc(MessageType, Progress, Text, Cancel);
}

// Whether a file of that name (any case) is in Table under Column, received in the last 60 days.
bool ReceivedLately(const char *Table, const char *NameColumn, const char *DateColumn,
                    const QString &Filename) {
    TZOLTAbstractQuery Query;
    // Table and column names cannot be bound as parameters, so they are formatted into the text;
    // that holds only while callers pass fixed names, as the constructor does. The file name comes
    // from the script and is bound.
    Query.SQL()->SetText(
        QStringLiteral("SELECT Count(*) AS CNT FROM %1 WHERE UPPER(%2) = "
                       ":FILENAME AND %3 >= :SINCE")
            .arg(QLatin1String(Table), QLatin1String(NameColumn), QLatin1String(DateColumn)));
    Query.ParamByName(QStringLiteral("FILENAME"))->SetAsString(Filename.toUpper());
    // Date() has no time of day, so the span starts at midnight 60 days back and a file received
    // at any hour of that day still counts.
    Query.ParamByName(QStringLiteral("SINCE"))->SetAsDateTime(TDateTime(Date()) - 60);
    Query.Open();
    const bool Found = Query.Fields().Fields(0)->AsInteger() > 0;
    Query.Close();
    return Found;
}

// Adds the slash only where it is missing: /tmp gives /tmp/, and /tmp/ stays as it is. SaveInDir
// relies on it to join a directory and a file name.
QString WithSlash(const QString &Path) {
    return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// One script class as the compiler is told about it, in Pascal declarations. The text gives a
// member no behaviour: that comes from a binding under the same class and member name.
struct TClaimsScriptClass {
    const char *Name;
    std::vector<const char *> Methods;
    std::vector<const char *> Properties = {};
};

const std::vector<TClaimsScriptClass> &ClaimsScriptClasses() {
    // Built on the first call and kept. The order of parameters in a declaration fixes the
    // argument numbers its binding reads: the Port of ConnectWithPort is the fourth parameter, so
    // its binding takes it with Int(3).
    static const std::vector<TClaimsScriptClass> Classes = {
        {"TLog",
         {"procedure Information(Msg: string);", "procedure Warning(Msg: string);",
          "procedure Error(Msg: string);"}},
        {"TFTP",
         {"function Connect(Addr, User, Pwd: string; Passive: boolean): boolean;",
          "function Connected: boolean;", "function Put(FileName: string): boolean;",
          "function ChDir(Dir: string): boolean;", "function Get(FileName, Dest: string): boolean;",
          "function List(ADest: TStringList; ASpec: string): boolean;", "procedure Disconnect;"}},
        {"TSFTP",
         {"function ConnectWithPort(Addr, User, Pwd: string; Port: integer): boolean;",
          "function Connect(Addr, User, Pwd: string; Passive: boolean): boolean;",
          "function Connected: boolean;", "function Put(FileName: string): boolean;",
          "function ChDir(Dir: string; Relative: boolean): boolean;",
          "function Delete(FileName: string): boolean;",
          "function Get(FileName, Dest: string): boolean;",
          "function List(ADest: TStringList; ASpec: string): boolean;",
          "function ListDirectories(ADest: TStringList; ASpec: string): boolean;",
          "procedure Disconnect;"}},
        {"TAsync",
         {"function SelectDevice(DeviceName: string): boolean;",
          "function Dial(PhoneNumber: string): boolean;", "procedure Disconnect;",
          "function ZmodemUpload(Filename: string): boolean;",
          "function ZmodemDownload(Dest: string; ARcvdFiles: TStringList): boolean;",
          "function YmodemUpload(Filename: string): boolean;",
          "function YmodemDownload(Dest: string; ARcvdFiles: TStringList): boolean;",
          "function YmodemGUpload(Filename: string): boolean;",
          "function YmodemGDownload(Dest: string; ARcvdFiles: TStringList): boolean;",
          "function WaitFor(SomeStr: string; TimeOutSec: integer): boolean;",
          "function Send(SomeStr: string): boolean;", "procedure SetLogging(Val: boolean);"}},
        {"TRASDialer",
         {"function Dial(EntryName: string): boolean;",
          "function IsConnected(EntryName: string): boolean;",
          "procedure Disconnect(EntryName: string);",
          "procedure AddToDisconnectList(EntryName: string);"}},
        {"TClaimFile",
         {"function Filename: string;",
          "function SaveInDir(Path: string; ShowSaveDlg: boolean): boolean;",
          "function Available: boolean;", "procedure SentSuccessfully;"}},
        {"TSystemObj",
         {"function TempPath: string;",
          "procedure UpdateStatus(Progress: integer; Status: string; var Cancel: boolean);",
          "function AuditTrailInDatabase(Filename: string): boolean;",
          "function RemitInDatabase(Filename: string): boolean;",
          "function FuncAckInDatabase(Filename: string): boolean;"}},
        {"THTTPMultiPartFormData",
         {"procedure AddFormField(const FieldName, FieldValue: string);",
          "procedure AddStream(const FieldName: string; Stream: TStream; const ContentType: "
          "string);",
          "procedure AddFile(const FieldName, FileName, ContentType: string);"}},
        {"THTTP",
         {"function Get(const URL: string): string;",
          "function Post(const URL: string; MultiPartData: THTTPMultiPartFormData): string; "
          "overload;",
          "function Post(const URL: string; StringList: TStringList): string; overload;",
          "function Post(const URL: string; Stream: TStream): string; overload;"}},
        {"TXMLElement",
         {"function CreateChildElement(const ElementName: string): TXMLElement;",
          "procedure CreateChildText(const Text: string);",
          "function SelectSingleElement(const ElemName: string): TXMLElement;",
          "function SelectElements(const SearchStr: string): TXMLElementList;",
          "function Text: string;"}},
        {"TXMLElementList",
         {"function Add(AObject: TXMLElement): Integer;",
          "function Extract(Item: TXMLElement): TXMLElement;",
          "function Remove(AObject: TXMLElement): Integer;",
          "function IndexOf(AObject: TXMLElement): Integer;",
          "procedure Insert(Index: Integer; AObject: TXMLElement);", "function First: TXMLElement;",
          "function Last: TXMLElement;"},
         {"property Items[Index: Integer]: TXMLElement read write"}},
        {"TXML",
         {"procedure Clear;", "procedure Init(SomeStr: string);",
          "function DocumentElement: TXMLElement;", "procedure SaveToFile(const FileName: string);",
          "procedure LoadFromFile(const FileName: string);",
          "procedure SaveToStream(Stream: TStream);", "procedure LoadFromStream(Stream: TStream);",
          "procedure SaveToStringList(StringList: TStringList);",
          "procedure LoadFromStringList(StringList: TStringList);"},
         {"property FormattedOutput: Boolean read write"}},
        {"TFuncAcks",
         {"procedure Add(const Filename: string);",
          "procedure AddWithType(const Filename, FileType: string);"}},
        {"TRemits",
         {"procedure Add(const Filename: string);",
          "procedure AddWithType(const Filename, FileType, Compression: string);"}},
        {"TAuditTrails",
         {"procedure Add(const Filename: string);",
          "procedure AddWithType(const Filename, FileType, Compression: string);"}},
    };
    return Classes;
}

// Variable, class: the engine's objects, in the order they are made.
const std::pair<const char *, const char *> ClaimsScriptGlobals[] = {
    {"LOG", "TLog"},
    {"ASYNC", "TAsync"},
    {"FTP", "TFTP"},
    {"SFTP", "TSFTP"},
    {"CLAIMFILE", "TClaimFile"},
    {"SYSTEM", "TSystemObj"},
    {"RASDIALER", "TRASDialer"},
    {"AUDITTRAILS", "TAuditTrails"},
    {"REMITS", "TRemits"},
    {"FUNCACKS", "TFuncAcks"},
    {"HTTP", "THTTP"},
};

// Each entry goes to AddConstant as it stands, so it must be a full declaration in script syntax,
// with the quotes around the value.
const char *const ClaimsScriptConstants[] = {
    "ftANSIX12v4010_835 = '19A3603712904F67887EC9C2D8ABDB70'",
    "ftANSIX12v4010_997 = 'E453401AF80E4F5F949B291B298B7224'",
    "ftBCBSAuditTrail = 'C935DD569D5543EF927EFC09F7A80094'",
    "ftANSIX12v5010_277CA = '5BB8A021C5F344CE945D9B27563DAC63'",
    "ftANSIX12v5010_835 = '541AD1C5D51F4C9F8ABFD2658DCC5EEA'",
    "ftANSIX12v5010_999 = 'D37ECB1905D846DBB15B62619DF45AF1'",
    "ftPlainText = 'D0DADAA369584EB0B3B71B0D782D7EFB'",
    "ctNone = 'N'",
    "ctZip = 'Z'",
};

// Declarations only. BindFunctions has to bind each of them under the same name, and reads the
// arguments by their position here.
const char *const ClaimsScriptFunctions[] = {
    "function ExtractFileName(const FileName: string): string;",
    "function ExtractFileExt(const FileName: string): string;",
    "function CopyFile(Source, Dest: string; FailIfExists: boolean): boolean;",
    "procedure Pause(milliseconds: Cardinal);",
    "function IncludeTrailingPathDelimiter(const S: string): string;",
    "function FileExists(const FileName: string): Boolean;",
    "function DirectoryExists(const Directory: string): Boolean;",
};

// A form the script fills and posts; the body is made when it is sent.
class TClaimsMultiPart final : public Script::TScriptObject {
public:
    // What a part is follows from its members, tested in this order when the form is sent: Data
    // set makes it a stream, even one of no bytes; otherwise a FileName makes it a file; otherwise
    // it is a field.
    struct TPart {
        QString Name;
        QString FileName; // a file's path; empty for a field and a stream
        QString Value;    // a field's value
        QString ContentType;
        // A stream's bytes, taken when it is added: the script may free the stream before it
        // posts the form.
        std::optional<QByteArray> Data;
    };
    std::vector<TPart> Parts;
};

// The engine's HTTP client (Accept "text/html, */*"). Certificates are always verified: a peer
// whose certificate does not check out is an error, never a warning.
QString
HttpSend(const QString &Url,
         const std::function<QNetworkReply *(QNetworkAccessManager &, QNetworkRequest &)> &Send) {
    // Every request has a manager of its own, so cookies and open connections do not carry over
    // from one script call to the next.
    QNetworkAccessManager Manager;
    QNetworkRequest Request{QUrl(Url)};
    Request.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed, but not from https down to http.
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *Reply = Send(Manager, Request);
    // The local loop makes the request look synchronous to the script, while other events,
    // painting among them, are still handled.
    QEventLoop Loop;
    QObject::connect(Reply, &QNetworkReply::finished, &Loop, &QEventLoop::quit);
    // A reply may be finished before the loop starts. Its signal would then not come again and
    // exec would wait for good, so the state is tested first.
    if (!Reply->isFinished())
        Loop.exec();
    const QByteArray Body = Reply->readAll();
    const QNetworkReply::NetworkError Error = Reply->error();
    const QString Text = Reply->errorString();
    Reply->deleteLater();
    // Qt numbers its connection and proxy errors below ContentAccessDenied (201). A refused
    // connection is 1 and throws; a page that is not found is 203, so the script gets the server's
    // answer as the result.
    if (Error != QNetworkReply::NoError &&
        Error <
            QNetworkReply::ContentAccessDenied) // transport faults; an HTTP status keeps its body
        throw Exception(QStringLiteral("HTTP request to %1 failed: %2").arg(Url, Text));
    return QString::fromUtf8(Body);
}

// The whole content of the script's stream argument, whatever its position; the position is
// left where it was.
QByteArray StreamBytes(TScriptCall &Call, int Index, const char *Member) {
    TStream *Stream = Script::ScriptStream(Call.Object(Index));
    // The lines below use Stream without another test, so they rely on Raise not returning. The
    // other nil, range and file checks of the bindings rely on the same.
    if (!Stream)
        Call.Runtime.Raise(QStringLiteral("%1: the stream is nil.").arg(QLatin1String(Member)));
    // Position is restored afterwards so that a script which goes on reading or writing the stream
    // does not notice. A stream of 10 bytes standing at 4 gives all 10 and stands at 4 again.
    const qint64 Position = Stream->Position();
    Stream->SetPosition(0);
    const QByteArray Bytes = Stream->ReadBytes();
    Stream->SetPosition(Position);
    return Bytes;
}

void BindHttp(Script::TScriptExec &Exec, Script::TScriptClassImporter &Classes) {
    const QString Form = QStringLiteral("THTTPMultiPartFormData");
    Classes.Factory(Form, [] { return std::make_unique<TClaimsMultiPart>(); });
    Classes.Method(Form, QStringLiteral("AddFormField"), [](TScriptCall &Call) {
        // The braces fill Name, FileName, Value and ContentType in that order. Data stays unset,
        // which keeps the part from being taken for a stream.
        Call.SelfAs<TClaimsMultiPart>()->Parts.push_back({Call.Str(0), {}, Call.Str(1), {}});
    });
    Classes.Method(Form, QStringLiteral("AddFile"), [](TScriptCall &Call) {
        Call.SelfAs<TClaimsMultiPart>()->Parts.push_back(
            {Call.Str(0), Call.Str(1), {}, Call.Str(2)});
    });
    Classes.Method(Form, QStringLiteral("AddStream"), [](TScriptCall &Call) {
        TClaimsMultiPart::TPart Part{Call.Str(0), {}, {}, Call.Str(2)};
        Part.Data = StreamBytes(Call, 1, "THTTPMultiPartFormData.AddStream");
        Call.SelfAs<TClaimsMultiPart>()->Parts.push_back(std::move(Part));
    });
    const QString Http = QStringLiteral("THTTP");
    // Runs a request and returns its text, or turns an Exception from it into a script error with
    // the same message. The bindings capture Guard by value because they are called after BindHttp
    // has returned and its locals are gone.
    const auto Guard = [](TScriptCall &Call, const std::function<QString()> &Run) {
        try {
            Call.ReturnStr(Run());
        } catch (const Exception &E) {
            Call.Runtime.Raise(E.Message());
        }
    };
    Classes.Method(Http, QStringLiteral("Get"), [Guard](TScriptCall &Call) {
        Guard(Call, [&] {
            return HttpSend(Call.Str(0),
                            [](QNetworkAccessManager &M, QNetworkRequest &R) { return M.get(R); });
        });
    });
    // One binding serves the three declared overloads of Post. It goes by the object's real class:
    // first a string list, then a stream, then a multipart form.
    Classes.Method(Http, QStringLiteral("Post"), [Guard](TScriptCall &Call) {
        Script::TScriptObject *Data = Call.Object(1);
        if (TStringList *Fields = Script::ScriptStringList(Data)) {
            // Each Name=Value line of the list becomes one pair: the lines a=1 and b=2 are sent as
            // a=1&b=2.
            QUrlQuery Query;
            for (int i = 0; i < Fields->Count(); ++i)
                Query.addQueryItem(Fields->Names(i), Fields->ValueFromIndex(i));
            const QByteArray Body = Query.toString(QUrl::FullyEncoded).toUtf8();
            Guard(Call, [&] {
                return HttpSend(Call.Str(0), [&Body](QNetworkAccessManager &M, QNetworkRequest &R) {
                    R.setHeader(QNetworkRequest::ContentTypeHeader,
                                QStringLiteral("application/x-www-form-urlencoded"));
                    return M.post(R, Body);
                });
            });
            return;
        }
        if (Script::ScriptStream(Data)) {
            // The bytes are read before Guard, so a nil stream raises its own error and no request
            // is started. Body lives until HttpSend returns, which lets the inner lambda hold it
            // by reference.
            const QByteArray Body = StreamBytes(Call, 1, "THTTP.Post");
            Guard(Call, [&] {
                return HttpSend(Call.Str(0), [&Body](QNetworkAccessManager &M, QNetworkRequest &R) {
                    R.setHeader(QNetworkRequest::ContentTypeHeader,
                                QStringLiteral("application/octet-stream"));
                    return M.post(R, Body);
                });
            });
            return;
        }
        // The cast gives null both for a nil argument and for an object of another class, so both
        // end in this error.
        auto *Multi = dynamic_cast<TClaimsMultiPart *>(Data);
        if (!Multi)
            Call.Runtime.Raise(QStringLiteral("THTTP.Post: nothing to send."));
        Guard(Call, [&] {
            return HttpSend(Call.Str(0), [Multi](QNetworkAccessManager &M, QNetworkRequest &R) {
                // The form's parts become a real request body only here. A file added with AddFile
                // is therefore read when the form is posted and must still exist then, unlike a
                // stream, whose bytes were taken when it was added.
                auto *Body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
                for (const TClaimsMultiPart::TPart &Part : Multi->Parts) {
                    QHttpPart Piece;
                    QString Disposition = QStringLiteral("form-data; name=\"%1\"").arg(Part.Name);
                    if (Part.Data) {
                        Piece.setBody(*Part.Data);
                        if (!Part.ContentType.isEmpty())
                            Piece.setHeader(QNetworkRequest::ContentTypeHeader, Part.ContentType);
                    } else if (Part.FileName.isEmpty()) {
                        Piece.setBody(Part.Value.toUtf8());
                    } else {
                        QFile File(Part.FileName);
                        if (!File.open(QIODevice::ReadOnly))
                            throw Exception(
                                QStringLiteral("The file %1 cannot be read.").arg(Part.FileName));
                        Piece.setBody(File.readAll());
                        // Only the file's own name is sent; the directory it lies in on this
                        // machine is left out.
                        Disposition += QStringLiteral("; filename=\"%1\"")
                                           .arg(QFileInfo(Part.FileName).fileName());
                        Piece.setHeader(QNetworkRequest::ContentTypeHeader,
                                        Part.ContentType.isEmpty()
                                            ? QStringLiteral("application/octet-stream")
                                            : Part.ContentType);
                    }
                    Piece.setHeader(QNetworkRequest::ContentDispositionHeader, Disposition);
                    Body->append(Piece);
                }
                QNetworkReply *Reply = M.post(R, Body);
                // The multipart body has to live until the reply is done with it. As the reply's
                // child it is freed together with it.
                Body->setParent(Reply);
                return Reply;
            });
        });
    });
    (void)Exec;
}

// -- XML: one wrapper per element, made on first use and kept by the engine (a script may still
// hold a handle to it); a reload or a cleared or freed document retires its wrappers, which then
// refuse every call.
class TClaimsXML;
class TClaimsXMLElement final : public Script::TScriptObject {
public:
    QDomElement Element;
    TClaimsXML *Owner = nullptr; // valid while not retired
    bool Retired = false;
};

class TClaimsXMLElementList final : public Script::TScriptObject {
public:
    // The elements are borrowed: taking one out or freeing the list leaves the wrapper in the
    // pool. An entry may outlast its document's content; the list still returns it, but a call on
    // the element then raises an error.
    QList<TClaimsXMLElement *> Items;
};

class TClaimsXML final : public Script::TScriptObject {
public:
    // The pool keeps the wrappers after the document is gone, with Owner still pointing here.
    // Marking them now is what makes Live refuse them before Owner is used.
    ~TClaimsXML() override { Retire(); }
    void Retire() {
        for (TClaimsXMLElement *Wrapper : std::as_const(Wrappers))
            Wrapper->Retired = true;
        Wrappers.clear();
    }
    void Load(const QString &Text) {
        // Done before the text is parsed. If the parser throws, Document keeps its old content but
        // the old handles are already retired, so the script has to ask for DocumentElement again.
        Retire();
        // Blank text gives an empty document without going to the parser; Clear depends on this.
        Document = Text.trimmed().isEmpty() ? QDomDocument() : ZOLTXMLLib::XMLFromString(Text);
    }
    // The argument is the indent: 2 blanks for each level, while -1 adds no white space at all.
    // Formatted has no effect on loading.
    QString Save() const { return Document.toString(Formatted ? 2 : -1); }

    QDomDocument Document;
    bool Formatted = false;
    // By element, for the life of the document's content.
    QList<TClaimsXMLElement *> Wrappers;
    // Owns every wrapper any document made, so a stale handle never points at freed memory.
    std::vector<std::unique_ptr<TClaimsXMLElement>> *Pool = nullptr;
};

// The element's one wrapper, made on first use.
TClaimsXMLElement *XmlWrap(TClaimsXML &Doc, const QDomElement &Element) {
    // A null element becomes nil for the script, for example the document element of an empty
    // document.
    if (Element.isNull())
        return nullptr;
    // Two QDomElements of one node compare equal.
    for (TClaimsXMLElement *Found : std::as_const(Doc.Wrappers))
        if (Found->Element == Element)
            return Found;
    // The pool owns the wrapper and the document only lists it. Having one wrapper for each
    // element lets a list's IndexOf, Remove and Extract, which compare pointers, recognise an
    // element the script reached by another way.
    auto Wrapper = std::make_unique<TClaimsXMLElement>();
    Wrapper->Element = Element;
    Wrapper->Owner = &Doc;
    // Taken before the move below, which leaves Wrapper empty.
    TClaimsXMLElement *Made = Wrapper.get();
    Doc.Pool->push_back(std::move(Wrapper));
    Doc.Wrappers << Made;
    return Made;
}

// Where an element stands: the indexes among its sibling elements, from the document element
// down (empty for the document element itself).
QList<int> XmlPlace(const QDomElement &Element) {
    // The climb stops at the element whose parent is the document, so the root gives an empty
    // list. If the root holds b and c, and d is the only child of c, then d gives 1, 0. Text and
    // comments are not counted, so they do not shift an index.
    QList<int> Place;
    for (QDomElement At = Element; !At.parentNode().isNull() && At.parentNode().isElement();
         At = At.parentNode().toElement()) {
        int Index = 0;
        for (QDomElement Before = At.previousSiblingElement(); !Before.isNull();
             Before = Before.previousSiblingElement())
            ++Index;
        Place.prepend(Index);
    }
    return Place;
}

QList<int> XmlPlace(xmlNodePtr Node) {
    // The same count over a libxml2 tree. Both versions have to agree, since XmlSelect takes a
    // place from one tree and walks it in the other; xmlPreviousElementSibling skips text and
    // comments just as previousSiblingElement does.
    QList<int> Place;
    for (xmlNodePtr At = Node; At->parent && At->parent->type == XML_ELEMENT_NODE;
         At = At->parent) {
        int Index = 0;
        for (xmlNodePtr Before = xmlPreviousElementSibling(At); Before;
             Before = xmlPreviousElementSibling(Before))
            ++Index;
        Place.prepend(Index);
    }
    return Place;
}

// Stands in for libxml2's default handler, which writes to the error output. A bad expression
// still shows, as XmlSelect gets no result and throws.
void XmlQuiet(void *, xmlErrorPtr) {}

// The elements that the XPath 1.0 expression (predicates and functions included, as the
// framework's XML layer answers a select) finds from From. libxml2 evaluates it on a reading of
// the document's text, and each element it finds is found again in the document by its place.
QList<QDomElement> XmlSelect(const QDomElement &From, const QString &Expression) {
    const QDomElement Root = From.ownerDocument().documentElement();
    // The document is written out and read again for each select, so changes the script made since
    // the last one are seen. With -1 no indentation is added, which an expression could otherwise
    // match as text.
    const QByteArray Text = From.ownerDocument().toString(-1).toUtf8();
    // Declared before Context and Result and therefore freed after them, as both point into this
    // tree. The options keep the parser off the network and stop it printing errors and warnings.
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> Doc(
        xmlReadMemory(Text.constData(), int(Text.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    xmlNodePtr Start = Doc ? xmlDocGetRootElement(Doc.get()) : nullptr;
    // Goes down from the root along the place of From: 1, 0 means the second child element, then
    // its first. If a step is missing, or the text could not be parsed, Start becomes null and
    // stays null up to the check below.
    for (const int Index : XmlPlace(From)) {
        Start = Start ? xmlFirstElementChild(Start) : nullptr;
        for (int i = 0; Start && i < Index; ++i)
            Start = xmlNextElementSibling(Start);
    }
    if (!Start)
        throw Exception(QStringLiteral("The XML document cannot be searched."));
    const std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> Context(
        xmlXPathNewContext(Doc.get()), &xmlXPathFreeContext);
    // Relative expressions start at the element the script called: b finds its children named b.
    // An expression that begins with a slash still starts at the document.
    Context->node = Start;
    Context->error = &XmlQuiet;
    const QByteArray Path = Expression.toUtf8();
    const std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> Result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(Path.constData()), Context.get()),
        &xmlXPathFreeObject);
    // A faulty expression gives no result, and one such as count(b) gives a number; both are
    // refused. An expression that is valid but finds nothing passes and gives an empty list.
    if (!Result || Result->type != XPATH_NODESET)
        throw Exception(
            QStringLiteral("The select expression \"%1\" does not name elements.").arg(Expression));
    QList<QDomElement> Found;
    // For a set without nodes nodesetval may be null, so it is part of the loop's condition.
    for (int i = 0; Result->nodesetval && i < Result->nodesetval->nodeNr; ++i) {
        xmlNodePtr Node = Result->nodesetval->nodeTab[i];
        // An expression may also find attributes or text, as @id does. They have no element to
        // return and are skipped.
        if (Node->type != XML_ELEMENT_NODE)
            continue;
        // The way back: the place of the node found, counted in the libxml2 tree, is walked in the
        // Qt document. The result is the live element, so a child the script adds to it becomes
        // part of its document.
        QDomElement At = Root;
        for (const int Index : XmlPlace(Node)) {
            At = At.firstChildElement();
            for (int k = 0; !At.isNull() && k < Index; ++k)
                At = At.nextSiblingElement();
        }
        if (!At.isNull())
            Found << At;
    }
    return Found;
}

void BindXml(Script::TScriptClassImporter &Classes,
             std::vector<std::unique_ptr<TClaimsXMLElement>> &Pool) {
    const QString Xml = QStringLiteral("TXML");
    // All documents share this one pool, which belongs to the API wrapper. A wrapper can thus
    // outlive the document it was made for.
    auto *PoolPtr = &Pool;
    Classes.Factory(Xml, [PoolPtr] {
        auto Doc = std::make_unique<TClaimsXML>();
        Doc->Pool = PoolPtr;
        return Doc;
    });
    const auto Doc = [](TScriptCall &Call) -> TClaimsXML & { return *Call.SelfAs<TClaimsXML>(); };
    const auto Load = [Doc](TScriptCall &Call, const QString &Text) {
        try {
            Doc(Call).Load(Text);
        } catch (const Exception &E) {
            Call.Runtime.Raise(E.Message());
        }
    };
    // Calls the document directly and not the guarded Load above: empty text never reaches the
    // parser, so there is no parse error to pass on.
    Classes.Method(Xml, QStringLiteral("Clear"), [Doc](TScriptCall &Call) { Doc(Call).Load({}); });
    Classes.Method(Xml, QStringLiteral("Init"),
                   [Load](TScriptCall &Call) { Load(Call, Call.Str(0)); });
    Classes.Method(Xml, QStringLiteral("LoadFromStringList"), [Load](TScriptCall &Call) {
        TStringList *Lines = Script::ScriptStringList(Call.Object(0));
        // A nil list counts as empty text and so clears the document.
        Load(Call, Lines ? Lines->Text() : QString());
    });
    Classes.Method(Xml, QStringLiteral("LoadFromFile"), [Load](TScriptCall &Call) {
        QFile File(Call.Str(0));
        if (!File.open(QIODevice::ReadOnly))
            Call.Runtime.Raise(QStringLiteral("The file %1 cannot be read.").arg(Call.Str(0)));
        Load(Call, QString::fromUtf8(File.readAll()));
    });
    Classes.Method(Xml, QStringLiteral("SaveToStringList"), [Doc](TScriptCall &Call) {
        if (TStringList *Lines = Script::ScriptStringList(Call.Object(0)))
            Lines->SetText(Doc(Call).Save());
    });
    Classes.Method(Xml, QStringLiteral("SaveToFile"), [Doc](TScriptCall &Call) {
        QFile File(Call.Str(0));
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Call.Runtime.Raise(QStringLiteral("The file %1 cannot be written.").arg(Call.Str(0)));
        File.write(Doc(Call).Save().toUtf8());
    });
    // Written at the stream's position, as a file would be; read from its start.
    Classes.Method(Xml, QStringLiteral("SaveToStream"), [Doc](TScriptCall &Call) {
        TStream *Stream = Script::ScriptStream(Call.Object(0));
        if (!Stream)
            Call.Runtime.Raise(QStringLiteral("TXML.SaveToStream: the stream is nil."));
        Stream->WriteBytes(Doc(Call).Save().toUtf8());
    });
    Classes.Method(Xml, QStringLiteral("LoadFromStream"), [Load](TScriptCall &Call) {
        Load(Call, QString::fromUtf8(StreamBytes(Call, 0, "TXML.LoadFromStream")));
    });
    // The assigned value is the last argument of a setter, hence Count() - 1.
    Classes.Property(
        Xml, QStringLiteral("FormattedOutput"),
        [Doc](TScriptCall &Call) { Call.ReturnBool(Doc(Call).Formatted); },
        [Doc](TScriptCall &Call) { Doc(Call).Formatted = Call.Bool(Call.Count() - 1); });
    Classes.Method(Xml, QStringLiteral("DocumentElement"), [Doc](TScriptCall &Call) {
        TClaimsXML &D = Doc(Call);
        // Borrowed means that the script gets a handle but does not own the object; the pool frees
        // it.
        Call.ReturnBorrowed(XmlWrap(D, D.Document.documentElement()));
    });

    // Elements: the document they came from is found again by their own document.
    const QString Element = QStringLiteral("TXMLElement");
    // Every TXMLElement method goes through here before it touches the element. Owner may point to
    // a freed document once Retired is set, so it must not be read before this check.
    const auto Live = [](TScriptCall &Call) -> TClaimsXMLElement & {
        auto *E = Call.SelfAs<TClaimsXMLElement>();
        if (E->Retired)
            Call.Runtime.Raise(QStringLiteral("The XML element belongs to a document that was "
                                              "cleared, reloaded or freed."));
        return *E;
    };
    Classes.Method(Element, QStringLiteral("Text"),
                   [Live](TScriptCall &Call) { Call.ReturnStr(Live(Call).Element.text()); });
    Classes.Method(Element, QStringLiteral("CreateChildElement"), [Live](TScriptCall &Call) {
        TClaimsXMLElement &E = Live(Call);
        // The new element belongs to the document but has no place in it until appendChild.
        // QDomElement is a handle on a shared node, so Child still refers to the element in the
        // tree afterwards.
        QDomElement Child = E.Owner->Document.createElement(Call.Str(0));
        E.Element.appendChild(Child);
        Call.ReturnBorrowed(XmlWrap(*E.Owner, Child));
    });
    Classes.Method(Element, QStringLiteral("CreateChildText"), [Live](TScriptCall &Call) {
        TClaimsXMLElement &E = Live(Call);
        E.Element.appendChild(E.Owner->Document.createTextNode(Call.Str(0)));
    });
    const auto Select = [](TScriptCall &Call, TClaimsXMLElement &E) {
        try {
            return XmlSelect(E.Element, Call.Str(0));
        } catch (const Exception &Error) {
            Call.Runtime.Raise(Error.Message());
        }
    };
    Classes.Method(
        Element, QStringLiteral("SelectSingleElement"), [Live, Select](TScriptCall &Call) {
            TClaimsXMLElement &E = Live(Call);
            const QList<QDomElement> Found = Select(Call, E);
            // No match gives nil, not an error, so a script can test for an optional element. An
            // expression that cannot be evaluated does raise.
            Call.ReturnBorrowed(Found.isEmpty() ? nullptr : XmlWrap(*E.Owner, Found.first()));
        });
    Classes.Method(Element, QStringLiteral("SelectElements"), [Live, Select](TScriptCall &Call) {
        TClaimsXMLElement &E = Live(Call);
        const QList<QDomElement> Found = Select(Call, E);
        // The list is a snapshot: elements added to the document later do not appear in it.
        auto List = std::make_unique<TClaimsXMLElementList>();
        for (const QDomElement &Each : Found)
            List->Items << XmlWrap(*E.Owner, Each);
        // The list is the script's; its elements stay the document's.
        Call.ReturnOwned(std::move(List));
    });

    const QString List = QStringLiteral("TXMLElementList");
    const auto Items = [](TScriptCall &Call) -> QList<TClaimsXMLElement *> & {
        return Call.SelfAs<TClaimsXMLElementList>()->Items;
    };
    const auto Arg = [](TScriptCall &Call, int i) { return Call.ObjectAs<TClaimsXMLElement>(i); };
    // Reading and writing Items accept 0 up to size - 1, so an empty list has no valid index. The
    // range is checked on the 64-bit value before it is narrowed to int.
    const auto At = [Items](TScriptCall &Call, qint64 Index) {
        if (Index < 0 || Index >= Items(Call).size())
            Call.Runtime.Raise(QStringLiteral("List index out of bounds (%1)").arg(Index));
        return int(Index);
    };
    Classes.Method(List, QStringLiteral("Add"), [Items, Arg](TScriptCall &Call) {
        Items(Call) << Arg(Call, 0);
        Call.ReturnInt(Items(Call).size() - 1);
    });
    Classes.Method(List, QStringLiteral("Extract"), [Items, Arg](TScriptCall &Call) {
        TClaimsXMLElement *Item = Arg(Call, 0);
        // The script gets the element back if it was in the list and nil if not. Only the first
        // occurrence is taken out.
        Call.ReturnBorrowed(Items(Call).removeOne(Item) ? Item : nullptr);
    });
    Classes.Method(List, QStringLiteral("Remove"), [Items, Arg](TScriptCall &Call) {
        const qsizetype At = Items(Call).indexOf(Arg(Call, 0));
        if (At >= 0)
            Items(Call).removeAt(At);
        // The result is the index the element had before it was removed, or -1 if it was not in
        // the list.
        Call.ReturnInt(At);
    });
    Classes.Method(List, QStringLiteral("IndexOf"), [Items, Arg](TScriptCall &Call) {
        Call.ReturnInt(Items(Call).indexOf(Arg(Call, 0)));
    });
    Classes.Method(List, QStringLiteral("Insert"), [Items, Arg](TScriptCall &Call) {
        const qint64 Index = Call.Int(0);
        // Unlike Items, Insert also accepts the size itself, which appends: a list of two takes 0,
        // 1 and 2.
        if (Index < 0 || Index > Items(Call).size())
            Call.Runtime.Raise(QStringLiteral("List index out of bounds (%1)").arg(Index));
        Items(Call).insert(Index, Arg(Call, 1));
    });
    Classes.Method(List, QStringLiteral("First"), [Items](TScriptCall &Call) {
        Call.ReturnBorrowed(Items(Call).isEmpty() ? nullptr : Items(Call).first());
    });
    Classes.Method(List, QStringLiteral("Last"), [Items](TScriptCall &Call) {
        Call.ReturnBorrowed(Items(Call).isEmpty() ? nullptr : Items(Call).last());
    });
    // Reading has the index as argument 0. Writing has the index as argument 0 and the new element
    // as argument 1.
    Classes.Property(
        List, QStringLiteral("Items"),
        [Items, At](TScriptCall &Call) { Call.ReturnBorrowed(Items(Call)[At(Call, Call.Int(0))]); },
        [Items, At, Arg](TScriptCall &Call) { Items(Call)[At(Call, Call.Int(0))] = Arg(Call, 1); });
}

// FTP, SFTP, ASYNC and RASDIALER: each member is the engine's transfer object's own, its answer
// returned as it is. A string list argument may be nil.
void BindTransfers(TdatClaimsScriptEngine &E, Script::TScriptClassImporter &Classes) {
    using TBind = std::function<void(TScriptCall &)>;
    // Registers pairs of member name and function under one class. The functions hold the transfer
    // objects by reference, so they can be called only while the engine keeps those objects.
    const auto Bind = [&Classes](const char *Class,
                                 std::initializer_list<std::pair<const char *, TBind>> Members) {
        for (const auto &[Name, Run] : Members)
            Classes.Method(QLatin1String(Class), QLatin1String(Name), Run);
    };
    const auto List = [](TScriptCall &Call, int i) -> TStrings * {
        return Script::ScriptStringList(Call.Object(i));
    };
    TFTP &Ftp = E.Ftp();
    Bind("TFTP",
         {{"Connect",
           [&Ftp](TScriptCall &C) {
               C.ReturnBool(Ftp.Connect(C.Str(0), C.Str(1), C.Str(2), C.Bool(3)));
           }},
          {"Connected", [&Ftp](TScriptCall &C) { C.ReturnBool(Ftp.Connected()); }},
          {"Put", [&Ftp](TScriptCall &C) { C.ReturnBool(Ftp.Put(C.Str(0))); }},
          {"ChDir", [&Ftp](TScriptCall &C) { C.ReturnBool(Ftp.ChDir(C.Str(0))); }},
          {"Get", [&Ftp](TScriptCall &C) { C.ReturnBool(Ftp.Get(C.Str(0), C.Str(1))); }},
          {"List", [&Ftp, List](TScriptCall &C) { C.ReturnBool(Ftp.List(List(C, 0), C.Str(1))); }},
          {"Disconnect", [&Ftp](TScriptCall &) { Ftp.Disconnect(); }}});
    // The argument numbers here follow the declarations in ClaimsScriptClasses. TSFTP.ChDir has a
    // second parameter, Relative, which TFTP.ChDir lacks, so the two cannot share a binding.
    TSFTP &Sftp = E.Sftp();
    Bind(
        "TSFTP",
        {{"ConnectWithPort",
          [&Sftp](TScriptCall &C) {
              C.ReturnBool(Sftp.ConnectWithPort(C.Str(0), C.Str(1), C.Str(2), int(C.Int(3))));
          }},
         {"Connect",
          [&Sftp](TScriptCall &C) {
              C.ReturnBool(Sftp.Connect(C.Str(0), C.Str(1), C.Str(2), C.Bool(3)));
          }},
         {"Connected", [&Sftp](TScriptCall &C) { C.ReturnBool(Sftp.Connected()); }},
         {"Put", [&Sftp](TScriptCall &C) { C.ReturnBool(Sftp.Put(C.Str(0))); }},
         {"ChDir", [&Sftp](TScriptCall &C) { C.ReturnBool(Sftp.ChDir(C.Str(0), C.Bool(1))); }},
         {"Delete", [&Sftp](TScriptCall &C) { C.ReturnBool(Sftp.Delete(C.Str(0))); }},
         {"Get", [&Sftp](TScriptCall &C) { C.ReturnBool(Sftp.Get(C.Str(0), C.Str(1))); }},
         {"List", [&Sftp, List](TScriptCall &C) { C.ReturnBool(Sftp.List(List(C, 0), C.Str(1))); }},
         {"ListDirectories",
          [&Sftp, List](TScriptCall &C) {
              C.ReturnBool(Sftp.ListDirectories(List(C, 0), C.Str(1)));
          }},
         {"Disconnect", [&Sftp](TScriptCall &) { Sftp.Disconnect(); }}});
    // The downloads have the target directory first and the list second, the other way round from
    // the List methods of TFTP and TSFTP, whose list comes first.
    TAsync &Async = E.Async();
    Bind(
        "TAsync",
        {{"SelectDevice", [&Async](TScriptCall &C) { C.ReturnBool(Async.SelectDevice(C.Str(0))); }},
         {"Dial", [&Async](TScriptCall &C) { C.ReturnBool(Async.Dial(C.Str(0))); }},
         {"Disconnect", [&Async](TScriptCall &) { Async.Disconnect(); }},
         {"ZmodemUpload", [&Async](TScriptCall &C) { C.ReturnBool(Async.ZmodemUpload(C.Str(0))); }},
         {"ZmodemDownload",
          [&Async, List](TScriptCall &C) {
              C.ReturnBool(Async.ZmodemDownload(C.Str(0), List(C, 1)));
          }},
         {"YmodemUpload", [&Async](TScriptCall &C) { C.ReturnBool(Async.YmodemUpload(C.Str(0))); }},
         {"YmodemDownload",
          [&Async, List](TScriptCall &C) {
              C.ReturnBool(Async.YmodemDownload(C.Str(0), List(C, 1)));
          }},
         {"YmodemGUpload",
          [&Async](TScriptCall &C) { C.ReturnBool(Async.YmodemGUpload(C.Str(0))); }},
         {"YmodemGDownload",
          [&Async, List](TScriptCall &C) {
              C.ReturnBool(Async.YmodemGDownload(C.Str(0), List(C, 1)));
          }},
         {"WaitFor",
          [&Async](TScriptCall &C) { C.ReturnBool(Async.WaitFor(C.Str(0), int(C.Int(1)))); }},
         {"Send", [&Async](TScriptCall &C) { C.ReturnBool(Async.Send(C.Str(0))); }},
         {"SetLogging", [&Async](TScriptCall &C) { Async.SetLogging(C.Bool(0)); }}});
    TRASDialer &Ras = E.RasDialer();
    Bind("TRASDialer",
         {{"Dial", [&Ras](TScriptCall &C) { C.ReturnBool(Ras.Dial(C.Str(0))); }},
          {"IsConnected", [&Ras](TScriptCall &C) { C.ReturnBool(Ras.IsConnected(C.Str(0))); }},
          {"Disconnect", [&Ras](TScriptCall &C) { Ras.Disconnect(C.Str(0)); }},
          {"AddToDisconnectList", [&Ras](TScriptCall &C) { Ras.AddToDisconnectList(C.Str(0)); }}});
}

class TClaimsScriptAPIWrapper final : public TZOLTScriptEnginePlugInWrapper {
public:
    // Makes one object for each entry of ClaimsScriptGlobals. ExecuteImport joins the two by
    // position, so FObjects[i] must stay the object of entry i.
    explicit TClaimsScriptAPIWrapper(TdatClaimsScriptEngine &Engine)
        : FEngine(Engine) {
        for (std::size_t i = 0; i < std::size(ClaimsScriptGlobals); ++i)
            FObjects.push_back(std::make_unique<TClaimsScriptObject>(Engine));
    }

    // Declares only the variables' names and classes. The objects behind them are attached at the
    // end of ExecuteImport, under the same names.
    void Compile(Script::TScriptComponent &Script) override {
        for (const auto &[Name, Class] : ClaimsScriptGlobals)
            Script.AddRegisteredVariable(QLatin1String(Name), QLatin1String(Class));
    }

    void CompileImport(Script::TScriptHost &Compiler) override {
        // All classes first: their members name one another.
        for (const TClaimsScriptClass &Class : ClaimsScriptClasses())
            Compiler.AddClass(QLatin1String(Class.Name));
        // The second pass can name any class. SelectElements of TXMLElement, for one, returns a
        // TXMLElementList, which stands later in the table.
        for (const TClaimsScriptClass &Class : ClaimsScriptClasses()) {
            for (const char *Method : Class.Methods)
                Compiler.AddMethod(QLatin1String(Class.Name), QLatin1String(Method));
            for (const char *Property : Class.Properties)
                Compiler.AddProperty(QLatin1String(Class.Name), QLatin1String(Property));
        }
        for (const char *Constant : ClaimsScriptConstants)
            Compiler.AddConstant(QLatin1String(Constant));
        for (const char *Function : ClaimsScriptFunctions)
            Compiler.AddFunction(QLatin1String(Function));
    }

    // The counterpart of CompileImport for the run: what is declared there gets its function here.
    // The functions hold the engine by reference and read its fields when called, so a
    // ClaimFilename or StatusProc set after the binding is still the one used.
    void ExecuteImport(Script::TScriptExec &Exec, Script::TScriptClassImporter &Classes) override {
        TdatClaimsScriptEngine &E = FEngine;
        BindFunctions(Exec);
        BindHttp(Exec, Classes);
        BindXml(Classes, FXmlPool);
        // Makes one binding for each message type. An answer in Cancel is dropped, as the TLog
        // procedures have no parameter to return it in; a script learns of a cancel through
        // UpdateStatus.
        const auto Log = [&E](int Type) {
            return [&E, Type](TScriptCall &Call) {
                bool Cancel = false;
                Report(E, Type, 0, Call.Str(0), Cancel);
            };
        };
        Classes.Method(QStringLiteral("TLog"), QStringLiteral("Information"), Log(0));
        Classes.Method(QStringLiteral("TLog"), QStringLiteral("Warning"), Log(1));
        Classes.Method(QStringLiteral("TLog"), QStringLiteral("Error"), Log(2));
        BindTransfers(E, Classes);
        const QString File = QStringLiteral("TClaimFile");
        Classes.Method(File, QStringLiteral("Filename"),
                       [&E](TScriptCall &Call) { Call.ReturnStr(E.ClaimFilename); });
        Classes.Method(File, QStringLiteral("Available"),
                       [&E](TScriptCall &Call) { Call.ReturnBool(!E.ClaimFilename.isEmpty()); });
        // The flag is set when the script says so. The bindings of Put and of the uploads do not
        // touch it, so a script that sends the file without this call leaves it unset.
        Classes.Method(File, QStringLiteral("SentSuccessfully"),
                       [&E](TScriptCall &) { E.ClaimFileSent = true; });
        Classes.Method(File, QStringLiteral("SaveInDir"), [&E](TScriptCall &Call) {
            Call.ReturnBool(SaveInDir(E, Call.Str(0), Call.Bool(1)));
        });
        const QString System = QStringLiteral("TSystemObj");
        Classes.Method(System, QStringLiteral("TempPath"),
                       [&E](TScriptCall &Call) { Call.ReturnStr(E.TempPath); });
        Classes.Method(System, QStringLiteral("UpdateStatus"), [&E](TScriptCall &Call) {
            // Cancel is a var parameter: its current value is read, offered to StatusProc and
            // written back as 0 or 1. Without a StatusProc the script gets back the value it
            // passed in.
            bool Cancel = Call.Value(2).I != 0;
            Report(E, 0, int(Call.Int(0)), Call.Str(1), Cancel);
            Call.Var(2).I = Cancel ? 1 : 0;
        });
        // Keeps a reference to the engine's function and not a copy, so a function put into
        // Received later is the one asked. If it is empty, the answer is false.
        const auto Check = [](std::function<bool(const QString &)> &Asked) {
            return [&Asked](TScriptCall &Call) { Call.ReturnBool(Asked && Asked(Call.Str(0))); };
        };
        Classes.Method(System, QStringLiteral("AuditTrailInDatabase"),
                       Check(E.Received.AuditTrail));
        Classes.Method(System, QStringLiteral("RemitInDatabase"), Check(E.Received.Remit));
        Classes.Method(System, QStringLiteral("FuncAckInDatabase"), Check(E.Received.FuncAck));
        const auto Lists = {std::pair{"TFuncAcks", &E.FuncAcks}, std::pair{"TRemits", &E.Remits},
                            std::pair{"TAuditTrails", &E.AuditTrails}};
        for (const auto &[Class, List] : Lists) {
            // Copied into a plain variable because, before C++20, a lambda may not capture a name
            // from a structured binding.
            auto *Target = List;
            Classes.Method(QLatin1String(Class), QStringLiteral("Add"),
                           [Target](TScriptCall &Call) {
                               Target->push_back({Call.Str(0), QString(), QString()});
                           });
            Classes.Method(QLatin1String(Class), QStringLiteral("AddWithType"),
                           [Target](TScriptCall &Call) {
                               // TFuncAcks.AddWithType is declared without the Compression
                               // parameter and passes two arguments, so its third text stays
                               // empty; the other two classes pass three.
                               Target->push_back({Call.Str(0), Call.Str(1),
                                                  Call.Count() > 2 ? Call.Str(2) : QString()});
                           });
        }
        for (std::size_t i = 0; i < std::size(ClaimsScriptGlobals); ++i)
            Exec.BindObject(QLatin1String(ClaimsScriptGlobals[i].first), FObjects[i].get());
    }

private:
    static void BindFunctions(Script::TScriptExec &Exec) {
        Exec.BindFunction(QStringLiteral("ExtractFileName"), [](TScriptCall &Call) {
            // Gives the part after the last slash: /out/claims.txt gives claims.txt, and a path
            // that ends in a slash gives an empty name.
            Call.ReturnStr(QFileInfo(Call.Str(0)).fileName());
        });
        Exec.BindFunction(QStringLiteral("ExtractFileExt"), [](TScriptCall &Call) {
            // The directory is cut off first, so a dot in it does not count: /in.d/claims gives
            // nothing. The dot belongs to the result, and only the last one matters: a.b.txt gives
            // .txt.
            const QString Name = QFileInfo(Call.Str(0)).fileName();
            const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
            Call.ReturnStr(Dot >= 0 ? Name.mid(Dot) : QString());
        });
        Exec.BindFunction(QStringLiteral("CopyFile"), [](TScriptCall &Call) {
            const QString Dest = Call.Str(1);
            // QFile::copy does not overwrite, so an existing target is dealt with first: with
            // FailIfExists the answer is false and nothing changes, otherwise the old file is
            // removed.
            if (QFile::exists(Dest)) {
                if (Call.Bool(2)) {
                    Call.ReturnBool(false);
                    return;
                }
                QFile::remove(Dest);
            }
            Call.ReturnBool(QFile::copy(Call.Str(0), Dest));
        });
        // The window keeps painting while the script waits.
        Exec.BindFunction(QStringLiteral("Pause"), [](TScriptCall &Call) {
            QElapsedTimer Clock;
            Clock.start();
            // Events are handled in short turns so that the clock is looked at often: with 500 ms
            // left a turn may take up to 21 ms, with 5 ms left up to 6. A pause of 0 ends at once.
            while (Clock.elapsed() < Call.Int(0))
                QCoreApplication::processEvents(
                    QEventLoop::AllEvents,
                    int(std::min<qint64>(20, Call.Int(0) - Clock.elapsed())) + 1);
        });
        Exec.BindFunction(QStringLiteral("IncludeTrailingPathDelimiter"),
                          [](TScriptCall &Call) { Call.ReturnStr(WithSlash(Call.Str(0))); });
        Exec.BindFunction(QStringLiteral("FileExists"), [](TScriptCall &Call) {
            // A directory is no file here, and a file is no directory for DirectoryExists, so for
            // one path at most one of the two is true.
            Call.ReturnBool(QFileInfo(Call.Str(0)).isFile());
        });
        Exec.BindFunction(QStringLiteral("DirectoryExists"), [](TScriptCall &Call) {
            Call.ReturnBool(QFileInfo(Call.Str(0)).isDir());
        });
    }

    // Saves a copy, so ClaimFilename still names the file for a later upload. Without the dialog
    // the copy keeps the claim file's own name in Path; with it the same path is only the proposal
    // and the user's choice counts.
    static bool SaveInDir(TdatClaimsScriptEngine &E, const QString &Path, bool ShowSaveDlg) {
        const QString Name = QFileInfo(E.ClaimFilename).fileName();
        QString Target = WithSlash(Path) + Name;
        if (ShowSaveDlg) {
            Target = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save Claim File"),
                                                  WithSlash(Path) + Name,
                                                  QStringLiteral("All Files (*)"));
            // The dialog was cancelled. The script gets false, as for a failed copy, but no
            // message is shown.
            if (Target.isEmpty())
                return false;
        }
        if (QFile::exists(Target))
            QFile::remove(Target);
        if (QFile::copy(E.ClaimFilename, Target))
            return true;
        // The user is told here and the script is told by the false result, so it need not report
        // the failure again.
        KelMsgBox(QCoreApplication::applicationName(), QStringLiteral("Error"),
                  QStringLiteral("The claim file could not be saved as %1.").arg(Target), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0, 0,
                  false);
        return false;
    }

    TdatClaimsScriptEngine &FEngine;
    std::vector<std::unique_ptr<TClaimsScriptObject>> FObjects;
    // Elements are only ever added, and retired ones stay, since the script may still hold a
    // handle to one. They are freed together with this wrapper.
    std::vector<std::unique_ptr<TClaimsXMLElement>> FXmlPool;
};

} // namespace

// TempPath is given its closing slash here, so a script can append a file name to it directly.
TdatClaimsScriptEngine::TdatClaimsScriptEngine(TComponent *AOwner)
    : TdatZOLTScriptEngine(AOwner)
    , TempPath(WithSlash(QDir::tempPath())) {
    // String lists, streams, files and the date routines, as transmission scripts use them.
    PSScript()->SetUnits(Script::suAllUnits);
    // The three checks are function objects, set here to search the database. They can be
    // replaced, as the script bindings look them up at each call.
    Received.AuditTrail = [](const QString &Name) {
        return ReceivedLately("AUDITTRL", "ORIGINALFILENAME", "AUDITTRAILDATERECEIVED", Name);
    };
    Received.Remit = [](const QString &Name) {
        return ReceivedLately("REMITS", "ORIGINALFILENAME", "REMITDATERECEIVED", Name);
    };
    // The batch's date, not the day the acknowledgement came.
    Received.FuncAck = [](const QString &Name) {
        return ReceivedLately("BillHist", "FAOrigFileName", "BILLINGHISTORYDATE", Name);
    };
    // Made before the four transfer objects, which are each given a reference to it.
    FTransferHost = std::make_unique<TClaimsTransferHost>();
    // StatusProc is set after the engine is made: it is looked up at each report.
    FTransferHost->Status = [this](int MessageType, int Progress, const QString &Text,
                                   bool &Cancel) {
        if (StatusProc)
            StatusProc(MessageType, Progress, Text, Cancel);
    };
    FFtp = std::make_unique<TFTP>(*FTransferHost);
    FSftp = std::make_unique<TSFTP>(*FTransferHost);
    FAsync = std::make_unique<TAsync>(*FTransferHost);
    FRasDialer = std::make_unique<TRASDialer>(*FTransferHost);
    // The wrapper stores a reference to this engine. It asks for the transfer objects only when
    // ExecuteImport runs, when the constructor has long made them.
    FWrappers.Add(std::make_unique<TClaimsScriptAPIWrapper>(*this));
}

TZOLTScriptEnginePlugInWrapperList *TdatClaimsScriptEngine::NeedPlugInWrapperList() {
    // The list stays the engine's; the caller gets a pointer to a member, which ends with the
    // engine.
    return &FWrappers;
}

TdatClaimsScriptEngine::~TdatClaimsScriptEngine() = default;

// Values used in literals are in the text before the base engine sees it; only those used as code
// are passed on, in Outside. If Prepare refuses a value, the compiler is not called and Msgs, if
// given, gets that one error with its position.
bool TdatClaimsScriptEngine::CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                                           const TStrings *TokenValues, bool CompileOnly) {
    // Without token values there is nothing to place, so the script goes to the base engine as it
    // is, and so does Msgs.
    if (!TokenValues || TokenValues->Count() == 0)
        return TdatZOLTScriptEngine::CompileScript(Script, Msgs, TokenValues, CompileOnly);
    QString Prepared, Problem;
    TStringList Outside;
    int Line = 0, Column = 0;
    if (!TClaimsScriptTokens::Prepare(Script, *TokenValues, Prepared, Outside, Problem, Line,
                                      Column)) {
        if (Msgs) {
            auto Message = std::make_unique<TZOLTCompilerMessage>();
            Message->Line = Line;
            Message->Column = Column;
            Message->ErrorType = QStringLiteral("Error");
            Message->CompilerMessage = Problem;
            Msgs->Add(std::move(Message));
        }
        return false;
    }
    // The messages are collected here first, because their text has to be cleared of token values
    // before the caller sees it. The result does not depend on whether Msgs was given.
    TZOLTCompilerMessageList Own;
    const bool Result = TdatZOLTScriptEngine::CompileScript(Prepared, &Own, &Outside, CompileOnly);
    for (int i = 0; Msgs && i < Own.Count(); ++i) {
        // Own keeps its messages, so each is copied; the copy is changed and handed over to Msgs.
        auto Message = std::make_unique<TZOLTCompilerMessage>(*Own.Items(i));
        // Uses all of TokenValues and not just Outside, since a message may also quote a literal
        // into which Prepare has put a value.
        Message->CompilerMessage = WithoutValues(Message->CompilerMessage, TokenValues);
        Msgs->Add(std::move(Message));
    }
    return Result;
}

bool TdatClaimsScriptEngine::CompileScript(const QString &Script, TStrings *Msgs,
                                           const TStrings *TokenValues, bool CompileOnly) {
    TZOLTCompilerMessageList Own;
    // Goes through the overload above, so the same token rules and the same clearing of values
    // apply; only the form of the messages differs, one text for each.
    const bool Result = CompileScript(Script, &Own, TokenValues, CompileOnly);
    for (int i = 0; Msgs && i < Own.Count(); ++i)
        Msgs->Add(Own.Items(i)->AsString());
    return Result;
}
