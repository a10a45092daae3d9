/*
 * Carries the SQL of the abstract query layer to the server's legacy data service. A query object
 * re-reads its markers and parameters whenever its text changes, and builds a request from them.
 * Reads go out at once through one shared client and fill a memory table. Writes are queued in
 * that client and sent together at commit, or straight away when no transaction is open; a
 * rollback just drops the queue. A static object registers the query class and makes the client at
 * load, and takes both back at unload.
 */
#include "uLegacyData.h"

#include "KVSvrCoreBatch_Intf.h"
#include "KVSvrCore_Intf.h"

#include "uZOLTServiceList.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "RO/Proxy.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TLegacyDataSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TLegacyQueryInterface, TZOLTAbstractQueryInterface)

namespace {

// Both have constant initial values, so they are set before any constructor of a static object
// runs. A call from another file's start-up code therefore finds them ready.
TLegacyDataSvcClient *Client = nullptr;
bool ClientFinalized = false;

// -- reading SQL texts: quoted texts, quoted names and comments are passed over whole, so a
// "?" or a table name inside them is never taken for a marker or a table.

enum class TTokenKind { Word, Name, Text, Symbol, End };

// Start is the first character of the token and End the one after its last, both as positions in
// the whole SQL text. Value stays empty for a quoted text, since its callers only need to step
// over it.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    qsizetype Start = 0;
    qsizetype End = 0;
    QString Value; // a word or name without its quotes; a symbol's character
};

// Reads forward only, one token per call of Next. It keeps a reference to the text, not a copy, so
// the string must outlive the reader and must not change while it is read.
class TSQLTokens {
public:
    explicit TSQLTokens(const QString &Text)
        : FText(Text) {}

    TToken Next() {
        SkipBlanksAndComments();
        TToken Token;
        Token.Start = FPos;
        // At the end of the text the default kind, End, is returned, and again on every further
        // call, so a caller may read past the end.
        if (FPos >= FText.size()) {
            Token.End = FPos;
            return Token;
        }
        const QChar C = FText[FPos];
        if (C == u'\'') {
            Token.Kind = TTokenKind::Text;
            SkipQuoted(u'\'');
        } else if (C == u'"' || C == u'[') {
            Token.Kind = TTokenKind::Name;
            SkipQuoted(C == u'"' ? u'"' : u']');
            // Drops the two quotes: for [Order Details] at position 0, FPos is 15 after the
            // closing bracket, and mid(1, 13) gives Order Details.
            Token.Value = FText.mid(Token.Start + 1, FPos - Token.Start - 2);
        } else if (IsWordChar(C)) {
            Token.Kind = TTokenKind::Word;
            while (FPos < FText.size() && IsWordChar(FText[FPos]))
                ++FPos;
            Token.Value = FText.mid(Token.Start, FPos - Token.Start);
        } else {
            Token.Kind = TTokenKind::Symbol;
            Token.Value = C;
            ++FPos;
        }
        Token.End = FPos;
        return Token;
    }

private:
    // The point belongs to a word, so dbo.Patient is one token, and so does the colon, which keeps
    // a named parameter such as :ID whole. "?" is left out and so comes back as a symbol.
    static bool IsWordChar(QChar C) {
        return C.isLetterOrNumber() || C == u'_' || C == u'.' || C == u'$' || C == u'#' ||
               C == u'@' || C == u':';
    }
    // Starts on the opening quote and ends just after the closing one. In 'O''Brien' the quote at
    // position 2 is followed by another, so reading goes on at 4 and ends at 10. An unclosed quote
    // runs to the end of the text.
    void SkipQuoted(QChar Close) {
        ++FPos;
        while (FPos < FText.size()) {
            if (FText[FPos] == Close) {
                // A doubled closing quote stands for itself.
                if (FPos + 1 < FText.size() && FText[FPos + 1] == Close) {
                    FPos += 2;
                    continue;
                }
                ++FPos;
                return;
            }
            ++FPos;
        }
    }
    // Loops because blanks and comments may follow each other in any order. A comment that is
    // never closed takes the rest of the text.
    void SkipBlanksAndComments() {
        while (FPos < FText.size()) {
            if (FText[FPos].isSpace()) {
                ++FPos;
            } else if (FText.mid(FPos, 2) == QLatin1String("--")) {
                const qsizetype End = FText.indexOf(u'\n', FPos);
                FPos = End < 0 ? FText.size() : End + 1;
            } else if (FText.mid(FPos, 2) == QLatin1String("/*")) {
                const qsizetype End = FText.indexOf(QLatin1String("*/"), FPos + 2);
                FPos = End < 0 ? FText.size() : End + 2;
            } else {
                return;
            }
        }
    }

    const QString &FText;
    qsizetype FPos = 0;
};

// Matches unquoted words only, in any case: From is the keyword, while [From] is a name and is not
// taken for it.
bool IsWord(const TToken &Token, const char *Word) {
    return Token.Kind == TTokenKind::Word &&
           Token.Value.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

QString TableToken(const TToken &Token) {
    return Token.Kind == TTokenKind::Word || Token.Kind == TTokenKind::Name ? Token.Value
                                                                            : QString();
}

// Finds the one table a statement works on, or gives an empty string. INTO after INSERT and FROM
// after DELETE may be left out. A SELECT has a table only if its FROM list holds a single name; a
// join, a comma or a subquery in place of the table gives the empty string.
QString TableNameFromSQL(const QString &SQL) {
    TSQLTokens Tokens(SQL);
    const TToken First = Tokens.Next();
    if (IsWord(First, "UPDATE"))
        return TableToken(Tokens.Next());
    if (IsWord(First, "INSERT")) {
        TToken Token = Tokens.Next();
        if (IsWord(Token, "INTO"))
            Token = Tokens.Next();
        return TableToken(Token);
    }
    if (IsWord(First, "DELETE")) {
        TToken Token = Tokens.Next();
        if (IsWord(Token, "FROM"))
            Token = Tokens.Next();
        return TableToken(Token);
    }
    if (!IsWord(First, "SELECT"))
        return QString();
    // Only a FROM outside all parentheses counts. In SELECT (SELECT MAX(X) FROM B) FROM A the
    // first FROM is met at depth 1 and skipped, the second at depth 0, so the table is A.
    int Depth = 0;
    for (TToken Token = Tokens.Next(); Token.Kind != TTokenKind::End; Token = Tokens.Next()) {
        if (Token.Kind == TTokenKind::Symbol && Token.Value == u"(")
            ++Depth;
        else if (Token.Kind == TTokenKind::Symbol && Token.Value == u")")
            --Depth;
        else if (Depth == 0 && IsWord(Token, "FROM"))
            break;
    }
    // A SELECT without FROM has used up its tokens by now, so this reads End and the name is
    // empty.
    const QString Table = TableToken(Tokens.Next());
    if (Table.isEmpty())
        return QString();
    // Another table in the FROM list makes it a query of several tables.
    Depth = 0;
    for (TToken Token = Tokens.Next(); Token.Kind != TTokenKind::End; Token = Tokens.Next()) {
        if (Token.Kind == TTokenKind::Symbol && Token.Value == u"(") {
            ++Depth;
        } else if (Token.Kind == TTokenKind::Symbol && Token.Value == u")") {
            --Depth;
        } else if (Depth == 0) {
            if ((Token.Kind == TTokenKind::Symbol && Token.Value == u",") || IsWord(Token, "JOIN"))
                return QString();
            // These words end the FROM list. Without the stop, the comma in ORDER BY X, Y would be
            // taken for a second table.
            if (IsWord(Token, "WHERE") || IsWord(Token, "GROUP") || IsWord(Token, "ORDER") ||
                IsWord(Token, "HAVING") || IsWord(Token, "UNION") || IsWord(Token, "LIMIT") ||
                (Token.Kind == TTokenKind::Symbol && Token.Value == u";"))
                break;
        }
    }
    return Table;
}

// The "?" markers of a statement, outside quoted texts, names and comments.
QList<qsizetype> MarkerPositions(const QString &SQL) {
    QList<qsizetype> Positions;
    TSQLTokens Tokens(SQL);
    for (TToken Token = Tokens.Next(); Token.Kind != TTokenKind::End; Token = Tokens.Next())
        if (Token.Kind == TTokenKind::Symbol && Token.Value == u"?")
            Positions.append(Token.Start);
    return Positions;
}

void AddParameter(TLegacySQL &Request, const QString &Name, const Variant &Value) {
    DataParameter *Parameter = Request.RequestInfo()->Parameters()->Add();
    Parameter->SetName(Name);
    Parameter->SetValue(Value);
}

// Builds a request whose parameters go by their own names, for a text that already holds named
// parameters. Null Params means a statement without any.
std::unique_ptr<TLegacySQL> RequestOf(const QString &SQL, const TParams *Params) {
    auto Request = std::make_unique<TLegacySQL>();
    Request->SetSQL(SQL);
    if (Params)
        for (int I = 0; I < Params->Count(); ++I)
            AddParameter(*Request, Params->Items(I)->Name(), Params->Items(I)->Value());
    return Request;
}

// The library's start-up: the back end is registered and the client (with the transaction in
// DefaultTrans) exists from then on. Its finalisation frees the client, before the globals it
// touched are gone (they were made first).
const struct TLegacyDataUnit {
    TLegacyDataUnit() {
        // These two results are dropped on purpose: the calls make the globals exist before this
        // object is complete. Static objects are destroyed in reverse order, so the globals are
        // still there in the destructor below.
        ZOLTServiceList();
        DefaultTrans();
        DefaultIntfClass() = &TLegacyQueryInterface::StaticClassInfo();
        LegacyDataSvcClient();
    }
    ~TLegacyDataUnit() {
        // Set before the client goes, so that a later LegacyDataSvcClient() throws instead of
        // making a new client during unload.
        ClientFinalized = true;
        // Cleared only if it still points at this client; a transaction control set by someone
        // else is left alone. The cast gives the address of the interface part, which is what
        // DefaultTrans holds.
        if (DefaultTrans().get() == static_cast<IZOLTTransControl *>(Client))
            DefaultTrans() = nullptr;
        delete Client;
        Client = nullptr;
        if (DefaultIntfClass() == &TLegacyQueryInterface::StaticClassInfo())
            DefaultIntfClass() = nullptr;
    }
} LegacyDataUnit;

} // namespace

// Makes the client on first use, which may come before LegacyDataUnit is constructed, and makes it
// the default transaction control in the same step.
TLegacyDataSvcClient &LegacyDataSvcClient() {
    if (!Client) {
        if (ClientFinalized)
            throw Exception(QStringLiteral("LegacyDataSvcClient: the client is finalised"));
        Client = new TLegacyDataSvcClient();
        DefaultTrans() = static_cast<IZOLTTransControl *>(Client);
    }
    return *Client;
}

// -- TLegacyDataSvcClient ----------------------------------------------------------------------

TLegacyDataSvcClient::TLegacyDataSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LegacyDataSvc")) {
    DABin2DataStreamer1 = new TDABin2DataStreamer(this);
    DABin2DataStreamer1->SetName(QStringLiteral("DABin2DataStreamer1"));
}

TLegacyDataSvcClient::~TLegacyDataSvcClient() = default;

TInterfacePtr<ILegacyDataSvc> TLegacyDataSvcClient::Svc() const {
    // The session re-points RemoteSvc at every connection change; a proxy made for the call
    // goes where the session is now.
    return RemoteSvc()->GetService<ILegacyDataSvc>();
}

// Tells the server nothing; from here on ExecSQL just queues. Calls are not counted, so a second
// start changes nothing and the first Commit or Rollback ends the transaction.
void TLegacyDataSvcClient::StartTransaction() {
    FInTransaction = true;
}

// With nothing queued no call is made. If sending fails, SendBatch has already emptied the queue
// before the exception leaves, so the same commit cannot be repeated without running the
// statements again.
void TLegacyDataSvcClient::Commit() {
    if (FPendingCount > 0)
        SendBatch(nullptr, nullptr);
    EndTransaction();
}

// Sends the ids along with the queued statements in one call. Unlike Commit it calls the server
// even when no statement is queued, since the ids alone are work to do.
void TLegacyDataSvcClient::CommitUpdatingAccounts(const std::vector<int> &TransactionIDs,
                                                  const std::vector<int> &PatientIDs) {
    TIntegerArray Transactions, Patients;
    for (const int ID : TransactionIDs)
        Transactions.Add(ID);
    for (const int ID : PatientIDs)
        Patients.Add(ID);
    SendBatch(&Transactions, &Patients);
    EndTransaction();
}

// Chooses the route by the number of parts. None or one goes in a single call; more go through the
// batch service, where three parts mean two LegacyBatchAdd calls and a LegacyBatchExec that
// carries the third. Null id arrays select the plain call. On success the caller has to call
// EndTransaction, as sent parts are left as null entries in FParts; on failure it is done here.
void TLegacyDataSvcClient::SendBatch(TIntegerArray *TransactionIDs, TIntegerArray *PatientIDs) {
    try {
        if (FParts.size() <= 1) {
            TLegacySQLArray Empty;
            TLegacySQLArray *Batch = FParts.empty() ? &Empty : FParts.front().get();
            if (TransactionIDs || PatientIDs)
                Svc()->LegacyExecSQLUpdatingAccounts(Batch, TransactionIDs, PatientIDs);
            else
                Svc()->LegacyExecSQL(Batch);
            return;
        }
        // The batch service sits beside this one, on the same channel and session.
        TRORemoteService Remote(RemoteSvc()->Message(), RemoteSvc()->Channel());
        Remote.SetServiceName(QStringLiteral("LegacyBatchSvc"));
        const TInterfacePtr<ILegacyBatchSvc> Service = Remote.GetService<ILegacyBatchSvc>();
        // Stands outside the inner try: if the batch cannot begin, there is no id to cancel.
        const QString BatchID = Service->LegacyBatchBegin();
        try {
            // Each part is freed once sent: the batch is over after this call anyway.
            for (size_t I = 0; I + 1 < FParts.size(); ++I) {
                Service->LegacyBatchAdd(BatchID, FParts[I].get());
                FParts[I].reset();
            }
            // LegacyBatchExec is always given both arrays, so an empty one stands in for a missing
            // one.
            TIntegerArray NoIDs;
            Service->LegacyBatchExec(BatchID, FParts.back().get(),
                                     TransactionIDs ? TransactionIDs : &NoIDs,
                                     PatientIDs ? PatientIDs : &NoIDs);
        } catch (...) {
            // The server drops the batch on a failed part or run; a part that never arrived
            // leaves it waiting, so it is told. Its own failure must not hide the first.
            try {
                Service->LegacyBatchCancel(BatchID);
            } catch (...) {
            }
            throw;
        }
    } catch (...) {
        EndTransaction();
        throw;
    }
}

void TLegacyDataSvcClient::Rollback() {
    EndTransaction();
}

// The common end of commit, rollback and failure. FReadsSeePending is cleared too, so the wish to
// read through the queue lasts for one transaction only.
void TLegacyDataSvcClient::EndTransaction() {
    FParts.clear();
    FLastPartBytes = 0;
    FPendingCount = 0;
    FInTransaction = false;
    FReadsSeePending = false;
}

// An ordinary read does not see the writes still queued here. Only inside a transaction, with
// FReadsSeePending set and something queued, are the queued statements sent along with the query.
std::unique_ptr<TROBinaryMemoryStream> TLegacyDataSvcClient::QueryData(TLegacySQL &Request) {
    if (!FInTransaction || !FReadsSeePending || FPendingCount == 0)
        return Svc()->GetLegacyData(&Request);
    if (FParts.size() == 1)
        return Svc()->GetLegacyDataAfter(FParts.front().get(), &Request);
    // Reading what a batch of several parts would leave takes the whole batch in one message,
    // as far as the message limit allows.
    TLegacySQLArray Whole;
    // The statements are copied, because the parts themselves must stay queued for the commit.
    for (const std::unique_ptr<TLegacySQLArray> &Part : FParts)
        for (int I = 0; I < Part->Count(); ++I)
            Whole.Add()->Assign(Part->GetItems(I));
    return Svc()->GetLegacyDataAfter(&Whole, &Request);
}

namespace {

// What a statement comes to in a message, roughly: the binary message writes texts as UTF-16,
// and each statement carries its request info and a parameter structure per value.
qint64 EstimatedBytes(const TLegacySQL &SQL) {
    // For a text of 40 characters with one parameter named P0 that holds a 10-character string:
    // 160 + 80 for the statement, 64 + 4 for the parameter and 20 for its value, 328 in all. A
    // number in its place would count 16.
    qint64 Bytes = 160 + 2 * SQL.SQL().size();
    const DataParameterArray *Parameters = SQL.RequestInfo()->Parameters();
    for (int I = 0; I < Parameters->Count(); ++I) {
        const DataParameter *Parameter = Parameters->GetItems(I);
        if (!Parameter)
            continue;
        Bytes += 64 + 2 * Parameter->Name().size();
        const QVariant &Value = Parameter->Value().Data();
        if (Value.typeId() == QMetaType::QString)
            Bytes += 2 * Value.toString().size();
        else if (Value.typeId() == QMetaType::QByteArray)
            Bytes += Value.toByteArray().size();
        else
            Bytes += 16;
    }
    return Bytes;
}

// Under the message's cap on the elements of one array.
constexpr int MaxPartStatements = 100000;

} // namespace

// Takes over the statement and puts it in the last part, or in a new one when that part is full by
// bytes or by count. A statement is never split: one larger than the byte limit gets a part to
// itself.
void TLegacyDataSvcClient::ExecSQL(std::unique_ptr<TLegacySQL> SQL) {
    const qint64 Bytes = EstimatedBytes(*SQL);
    if (FParts.empty() ||
        (FParts.back()->Count() > 0 &&
         (FLastPartBytes + Bytes > FMaxPartBytes || FParts.back()->Count() >= MaxPartStatements))) {
        FParts.push_back(std::make_unique<TLegacySQLArray>());
        FLastPartBytes = 0;
    }
    FParts.back()->Add(SQL.release());
    FLastPartBytes += Bytes;
    ++FPendingCount;
    // Outside a transaction the statement is sent now, and Commit empties the queue again.
    if (!FInTransaction)
        Commit();
}

// -- TLegacyQueryInterface ---------------------------------------------------------------------

TLegacyQueryInterface::TLegacyQueryInterface(TComponent *AOwner)
    : TZOLTAbstractQueryInterface(AOwner) {
    FDataTable = new TDAMemDataTable(this);
    // Open reads the data set under this same name, DATA; change them together.
    FDataTable->SetName(QStringLiteral("DATA"));
    FDataTable->SetLogicalName(QStringLiteral("DATA"));
    FDataSet = FDataTable;
    FSQL = std::make_unique<TStringList>();
    // The handler already on the list is kept, and SQLChanged calls it first.
    FOldSQLChange = FSQL->OnChange;
    FSQL->OnChange = [this](TObject *Sender) { SQLChanged(Sender); };
}

TLegacyQueryInterface::~TLegacyQueryInterface() {
    // The list goes first because its change handler points back at this object. FDataSet is only
    // a second pointer to the table, so it is cleared and not deleted.
    FSQL.reset();
    FDataSet = nullptr;
    delete FDataTable;
    FDataTable = nullptr;
}

TStrings *TLegacyQueryInterface::GetSQL() {
    return FSQL.get();
}

void TLegacyQueryInterface::SetSQL(const TStrings &Value) {
    FSQL->Assign(Value);
}

// Keeps FText, FMarkers and Params in step with the text. Values set earlier survive an edit when
// the new text still has a parameter of that name; the others are dropped.
void TLegacyQueryInterface::SQLChanged(TObject *Sender) {
    if (FOldSQLChange)
        FOldSQLChange(Sender);
    // A statement run once per row is read once, not per row.
    FText = FSQL->Text();
    FMarkers = MarkerPositions(FText);
    TParams Fresh;
    Fresh.ParseSQL(FText, true);
    for (int I = 0; I < Fresh.Count(); ++I) {
        TParam *Param = Fresh.Items(I);
        if (const TParam *Old = Params->FindParam(Param->Name())) {
            // The parsed name is put aside and set back after Assign, so the parameter keeps the
            // spelling of the new text.
            const QString Name = Param->Name();
            Param->Assign(*Old);
            Param->SetName(Name);
        }
    }
    Params->Assign(Fresh);
}

void TLegacyQueryInterface::ExecSQL() {
    Execute(FText, FMarkers, Params.get());
}

// Fetches the rows and loads them into the memory table. A missing stream is an error, not an
// empty result.
void TLegacyQueryInterface::Open() {
    TLegacyDataSvcClient &Svc = LegacyDataSvcClient();
    const std::unique_ptr<TLegacySQL> Request = RequestOf(FText, Params.get());
    const std::unique_ptr<TROBinaryMemoryStream> Stream = Svc.QueryData(*Request);
    if (!Stream)
        throw Exception(QStringLiteral("TLegacyQueryInterface: the server sent no data"));
    // The streamer is shared by all queries of the client, so every Initialize needs its Finalize,
    // also when reading fails, and before the stream is freed.
    TDABin2DataStreamer &Streamer = *Svc.DABin2DataStreamer1;
    Streamer.Initialize(*Stream, TDAAdapterInitialization::aiRead);
    try {
        Streamer.ReadDataset(QStringLiteral("DATA"), *FDataTable, true);
    } catch (...) {
        Streamer.Finalize();
        throw;
    }
    Streamer.Finalize();
}

// Answers 1 whatever the statement does; inside a transaction it has only been queued at this
// point.
int TLegacyQueryInterface::PSExecuteStatement(const QString &ASQL, TParams *AParams) {
    // A provider sends one text per row of a table: its markers are found once.
    if (ASQL != FProviderText) {
        FProviderText = ASQL;
        FProviderMarkers = MarkerPositions(ASQL);
    }
    Execute(ASQL, FProviderMarkers, AParams);
    return 1;
}

// Turns positional markers into named parameters. INSERT INTO T VALUES (?, ?) with two parameters
// is sent as INSERT INTO T VALUES (:P0, :P1), with the values under P0 and P1. Without markers,
// the text and the parameters' own names go as they are. Markers must belong to this very ASQL,
// since they are positions in it.
void TLegacyQueryInterface::Execute(const QString &ASQL, const QList<qsizetype> &Markers,
                                    TParams *AParams) {
    std::unique_ptr<TLegacySQL> Request;
    if (Markers.isEmpty()) {
        Request = RequestOf(ASQL, AParams);
    } else {
        // Positional markers, as a provider writes them: the parameters go by number, and the
        // markers (outside quoted texts) name them.
        Request = std::make_unique<TLegacySQL>();
        const int Count = AParams ? AParams->Count() : 0;
        // The list of names only grows and is used again by later statements.
        while (FParameterNames.size() < Count)
            FParameterNames << QStringLiteral("P%1").arg(FParameterNames.size());
        for (int I = 0; I < Count; ++I)
            AddParameter(*Request, FParameterNames[I], AParams->Items(I)->Value());
        // A provider's rows repeat one text: it is numbered once, and every statement of them
        // shares that one string.
        if (ASQL != FNumberedFrom || Count != FNumberedCount) {
            QString Text;
            qsizetype From = 0;
            // Copies the text between markers and writes a name in place of each "?"; From then
            // stands one past the marker. It stops at the shorter of the two lists.
            for (int I = 0; I < Count && I < Markers.size(); ++I) {
                Text += QStringView(ASQL).mid(From, Markers[I] - From);
                Text += u':' + FParameterNames[I];
                From = Markers[I] + 1;
            }
            Text += QStringView(ASQL).mid(From);
            FNumberedFrom = ASQL;
            FNumberedCount = Count;
            FNumberedText = Text;
        }
        Request->SetSQL(FNumberedText);
    }
    LegacyDataSvcClient().ExecSQL(std::move(Request));
}

// The transaction is the shared client's, not this query's: statements of other queries run
// meanwhile join the same queue.
void TLegacyQueryInterface::PSStartTransaction() {
    LegacyDataSvcClient().StartTransaction();
}

void TLegacyQueryInterface::PSEndTransaction(bool Commit) {
    if (Commit)
        LegacyDataSvcClient().Commit();
    else
        LegacyDataSvcClient().Rollback();
}

bool TLegacyQueryInterface::PSInTransaction() {
    return LegacyDataSvcClient().InTransaction();
}

// Reads the table from the statement text; the result is empty when the text does not name exactly
// one.
QString TLegacyQueryInterface::PSGetTableName() {
    return TableNameFromSQL(FSQL->Text());
}

// The rest is the memory table's.

void TLegacyQueryInterface::PSGetAttributes(QList<QPair<QString, Variant>> &List) {
    // FDataSet is the table made in the constructor, so these calls work until the destructor
    // clears it.
    FDataSet->PSGetAttributes(List);
}

TPSCommandType TLegacyQueryInterface::PSGetCommandType() {
    return FDataSet->PSGetCommandType();
}

QString TLegacyQueryInterface::PSGetDefaultOrder() {
    return FDataSet->PSGetDefaultOrder();
}

std::vector<TIndexDef> TLegacyQueryInterface::PSGetIndexDefs(TIndexOptions Options) {
    return FDataSet->PSGetIndexDefs(Options);
}

QString TLegacyQueryInterface::PSGetKeyFields() {
    return FDataSet->PSGetKeyFields();
}

EUpdateError TLegacyQueryInterface::PSGetUpdateException(const Exception &E) {
    return FDataSet->PSGetUpdateException(E);
}

void TLegacyQueryInterface::PSReset() {
    FDataSet->PSReset();
}

bool TLegacyQueryInterface::PSUpdateRecord(TUpdateKind UpdateKind, const TDelta &Delta,
                                           int Record) {
    return FDataSet->PSUpdateRecord(UpdateKind, Delta, Record);
}
