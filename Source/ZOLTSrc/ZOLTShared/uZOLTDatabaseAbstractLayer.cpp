/*
 * Runs SQL through the back-end class registered in DefaultIntfClass and presents the rows as a
 * forward-only dataset. A query creates its back-end object in its constructor and hands it the
 * SQL text, parameters and execution. Opening copies the field definitions and maps the fields,
 * after which GetRecord moves the back end's cursor and GetFieldData reads its current row.
 * Connections hold no transaction of their own: they and InDefaultTrans work on the control in
 * DefaultTrans. Outside the designer, a back-end class must be registered before the first query
 * is constructed.
 */
#include "uZOLTDatabaseAbstractLayer.h"

#include "uZOLTLogFile.h"

#include "DB/MemDataSet.h"
#include "Log/CodeSiteDestination.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <charconv>

Q_LOGGING_CATEGORY(lcZOLTDAL, "kelva.dal")

KV_DEFINE_CLASS(TZOLTAbstractQueryInterface, TComponent)
KV_DEFINE_CLASS(TZOLTAbstractQuery, TUniDirectionalDataSet)
KV_DEFINE_CLASS(TZOLTAbstractConnection, TComponent)
KV_DEFINE_CLASS(TZOLTDALManager, TComponent)

namespace {

// The connection every query works on. Made on first use, so no unit's start-up depends on
// the order in which the units of a library start.
TZOLTAbstractConnection &GlobalConnection() {
    static const std::unique_ptr<TZOLTAbstractConnection> Connection =
        std::make_unique<TZOLTAbstractConnection>();
    return *Connection;
}

// The unit's start-up: the global connection exists from the start, and the globals outlive
// every unit that touches them from its own start-up or finalisation.
const struct TDatabaseAbstractLayerUnit {
    // Each call completes a function-local static before this object itself is complete, so those
    // statics are destroyed after it and the destructor below can still use DefaultTrans.
    TDatabaseAbstractLayerUnit() {
        DefaultIntfClass();
        DefaultTrans();
        GlobalConnection();
    }
    // From here on InTransaction answers false and the other transaction calls raise.
    ~TDatabaseAbstractLayerUnit() { DefaultTrans() = nullptr; }
} DatabaseAbstractLayerUnit;

// Operation only names the caller in the message, as in "TZOLTAbstractConnection.Commit: no
// transaction control is registered".
IZOLTTransControl &TransControl(const char *Operation) {
    if (!DefaultTrans())
        throw Exception(QStringLiteral("TZOLTAbstractConnection.%1: no transaction control is "
                                       "registered")
                            .arg(QLatin1String(Operation)));
    return *DefaultTrans();
}

} // namespace

TZOLTAbstractQueryInterfaceClass &DefaultIntfClass() {
    static TZOLTAbstractQueryInterfaceClass Class = nullptr;
    return Class;
}

TInterfacePtr<IZOLTTransControl> &DefaultTrans() {
    static TInterfacePtr<IZOLTTransControl> Trans;
    return Trans;
}

void InDefaultTrans(const std::function<void()> &Work) {
    // A local copy, so commit and rollback reach the control that was started even if Work changes
    // DefaultTrans.
    TInterfacePtr<IZOLTTransControl> Trans = DefaultTrans();
    // Only the outermost call starts a transaction. A nested call finds one open, gets Started =
    // false and leaves both commit and rollback to the outer call, which the rethrown exception
    // reaches.
    const bool Started = Trans && !Trans->InTransaction();
    if (Started)
        Trans->StartTransaction();
    try {
        Work();
        if (Started)
            Trans->Commit();
    } catch (...) {
        // The exception may come from Commit itself, so the transaction is rolled back only if it
        // is still open.
        if (Started && Trans->InTransaction())
            Trans->Rollback();
        throw;
    }
}

bool ZOLTLookupQuery(TZOLTAbstractQuery &Query,
                     const std::vector<std::pair<QString, Variant>> &Params, bool Reuse) {
    // With Reuse set and the query open on ID = 5, a call with 5 keeps the open result, while a
    // call with 6 closes and runs it again. A null parameter never counts as equal, so it forces a
    // new run. A reused query is not rewound: it stands wherever earlier reading left it.
    bool Same = Reuse && Query.Active();
    for (const auto &[Name, Value] : Params) {
        TParam *P = Query.ParamByName(Name);
        Same = Same && !P->IsNull() && P->Value() == Value;
    }
    if (!Same) {
        Query.Close();
        if (!Query.Prepared())
            Query.Prepare();
        for (const auto &[Name, Value] : Params)
            Query.ParamByName(Name)->SetValue(Value);
        Query.Open();
    }
    if (Query.Eof()) {
        // Closing also makes Active false, so the next call runs the query again even with Reuse;
        // a missing row is not remembered.
        Query.Close();
        return false;
    }
    return true;
}

bool &ZOLTDALLogging() {
    static bool Logging = false;
    return Logging;
}

QString ZOLTDALLogFileName() {
    return CodeSiteUserLogDirectory() + QStringLiteral("ZOLTDAL.LOG");
}

QString ZOLTSqlList(const QList<int> &Values) {
    // The longest int, -2147483648, takes 11 characters and its comma one more, hence 12 per
    // value, plus two for the brackets. The values 1 and -20 reserve 26 bytes and use 7,
    // "[1,-20]"; an empty list gives "[]". to_chars writes no terminator, so the length comes from
    // Out.
    QByteArray Text(Values.size() * 12 + 2, Qt::Uninitialized);
    char *Out = Text.data();
    char *const End = Out + Text.size();
    *Out++ = '[';
    for (qsizetype I = 0; I < Values.size(); ++I) {
        if (I > 0)
            *Out++ = ',';
        Out = std::to_chars(Out, End, Values[I]).ptr;
    }
    *Out++ = ']';
    return QString::fromLatin1(Text.constData(), Out - Text.constData());
}

QString ZOLTSqlList(const QStringList &Values) {
    // The JSON writer escapes quotes, backslashes and control characters.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(Values)).toJson(QJsonDocument::Compact));
}

// -- TZOLTAbstractQueryInterface ---------------------------------------------------------------

TZOLTAbstractQueryInterface::TZOLTAbstractQueryInterface(TComponent *AOwner)
    : TComponent(AOwner)
    , Params(std::make_unique<TParams>()) {}

TZOLTAbstractQueryInterface::~TZOLTAbstractQueryInterface() {
    Params.reset();
}

void TZOLTAbstractQueryInterface::SetConnection(TZOLTAbstractConnection *Value) {
    FConnection = Value;
}

TParam *TZOLTAbstractQueryInterface::ParamByName(const QString &Name) {
    return Params->ParamByName(Name);
}

TParam *TZOLTAbstractQueryInterface::ParamByIndex(int Index) {
    if (Index >= Params->Count())
        throw Exception(QStringLiteral("ParamByIndex: Parameter \"%1\" not found!").arg(Index));
    return Params->Items(Index);
}

TDataSet *TZOLTAbstractQueryInterface::GetDataSet() const {
    if (!FDataSet)
        throw Exception(Name() + QStringLiteral(": Connection has not been defined!"));
    return FDataSet;
}

int TZOLTAbstractQueryInterface::GetFieldCount() const {
    return GetDataSet()->FieldCount();
}

void TZOLTAbstractQueryInterface::Next() {
    GetDataSet()->Next();
}

// -- TZOLTAbstractQuery ------------------------------------------------------------------------

TZOLTAbstractQuery::TZOLTAbstractQuery(TComponent *AOwner)
    : TUniDirectionalDataSet(AOwner)
    , FSQL(std::make_unique<TStringList>()) {
    // In the designer the query stays without a back end, which is why the methods below test
    // FQueryInterface before using it.
    if (AOwner && AOwner->InState(TComponentStateItem::csDesigning))
        return;
    const TZOLTAbstractQueryInterfaceClass Class = DefaultIntfClass();
    // The class reference is plain type information, so its ancestry is checked before the
    // static_cast below relies on it.
    if (!Class || !Class->InheritsFrom(TZOLTAbstractQueryInterface::StaticClassInfo()))
        throw Exception(QStringLiteral("TZOLTAbstractQuery: no database back end is registered"));
    // Owned from the start: a refused back end goes with the half-made query.
    auto *Intf = static_cast<TZOLTAbstractQueryInterface *>(Class->Create(this));
    // Supports also fills IPrvSup, through which the PS methods forward their calls.
    if (!Supports(static_cast<TComponent *>(Intf), IPrvSup))
        throw Exception(QStringLiteral("QueryIntf does not support IProviderSupport"));
    FQueryInterface = Intf;
    FQueryInterface->SetConnection(&GlobalConnection());
    // The back end takes a copy of the still empty text. From here on SQL() returns the back end's
    // list, and FSQL serves only a query without one.
    FQueryInterface->SetSQL(*FSQL);
    // GetDataSet raises while the back end has no dataset, so a back end must have set FDataSet by
    // this point. The handler lets the query notice when its back end is closed by someone else.
    FQueryInterface->GetDataSet()->AfterClose = [this](TDataSet *) { BackEndClosed(); };
}

TZOLTAbstractQuery::~TZOLTAbstractQuery() {
    // The back end's dataset goes with it: close first, while both still exist.
    try {
        // Close can raise, and an exception leaving a destructor would end the program, so it is
        // swallowed.
        Close();
    } catch (...) {
    }
    FSQL.reset();
    // The interface reference is dropped before the object it points to is deleted. The deletion
    // is done here, while the query is still whole, and not left to the base destructor.
    IPrvSup = nullptr;
    delete FQueryInterface;
    FQueryInterface = nullptr;
}

TStrings *TZOLTAbstractQuery::SQL() const {
    return FQueryInterface ? FQueryInterface->GetSQL() : FSQL.get();
}

void TZOLTAbstractQuery::SetSQL(const TStrings &Value) {
    if (FQueryInterface)
        FQueryInterface->SetSQL(Value);
    else
        FSQL->Assign(Value);
}

TZOLTAbstractConnection *TZOLTAbstractQuery::Connection() const {
    return FQueryInterface ? FQueryInterface->Connection() : nullptr;
}

void TZOLTAbstractQuery::SetConnection(TZOLTAbstractConnection *) {}

bool TZOLTAbstractQuery::Prepared() const {
    return FQueryInterface && FQueryInterface->GetPrepared();
}

void TZOLTAbstractQuery::SetPrepared(bool Value) {
    if (FQueryInterface && FQueryInterface->GetPrepared() != Value)
        FQueryInterface->SetPrepared(Value);
}

TParam *TZOLTAbstractQuery::ParamByName(const QString &Name) const {
    return FQueryInterface ? FQueryInterface->ParamByName(Name) : nullptr;
}

TParam *TZOLTAbstractQuery::ParamByIndex(int Index) const {
    return FQueryInterface ? FQueryInterface->ParamByIndex(Index) : nullptr;
}

void TZOLTAbstractQuery::ExecSQL() {
    if (FQueryInterface)
        FQueryInterface->ExecSQL();
}

void TZOLTAbstractQuery::Prepare() {
    if (FQueryInterface)
        FQueryInterface->Prepare();
}

void TZOLTAbstractQuery::UnPrepare() {
    if (FQueryInterface)
        FQueryInterface->UnPrepare();
}

int TZOLTAbstractQuery::RowsAffected() const {
    return FQueryInterface ? FQueryInterface->GetRowAffected() : 0;
}

bool TZOLTAbstractQuery::CheckDefined(bool) const {
    return IsDefined();
}

int TZOLTAbstractQuery::RecordCount() const {
    return FQueryInterface ? FQueryInterface->GetDataSet()->RecordCount() : -1;
}

int TZOLTAbstractQuery::RecNo() const {
    return FQueryInterface ? FQueryInterface->GetDataSet()->RecNo() : 1;
}

std::unique_ptr<TStream> TZOLTAbstractQuery::CreateBlobStream(TField *Field, TBlobStreamMode Mode) {
    // Field numbers start at 1 and the table at 0, so field 3 is found at index 2. A number of 0
    // or beyond the table gives no stream.
    if (!FQueryInterface || !Field || Field->FieldNo() <= 0 ||
        size_t(Field->FieldNo()) > FBackEndFields.size())
        return nullptr;
    return FQueryInterface->GetDataSet()->CreateBlobStream(FBackEndFields[Field->FieldNo() - 1],
                                                           Mode);
}

// A log that cannot be written must not stop the queries it logs: the failure is reported once,
// and again only after the log has been written in between.
void TZOLTAbstractQuery::WriteLog() const {
    // Static, so the flag is shared by all queries and a failing log gives one warning, not one
    // for each query object.
    static bool FailureReported = false;
    QString Text = SQL()->Text();
    // Puts the statement on a single log line; only CR LF pairs are replaced.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    try {
        TZOLTLogFile(ZOLTDALLogFileName()).WriteToLogFile(Text);
        FailureReported = false;
    } catch (const Exception &E) {
        if (!FailureReported)
            qCWarning(lcZOLTDAL).noquote() << "The query log cannot be written:" << E.Message();
        FailureReported = true;
    }
}

void TZOLTAbstractQuery::InternalOpen() {
    if (ZOLTDALLogging())
        WriteLog();
    if (!FQueryInterface)
        return;
    FIsOpen = true;
    FQueryInterface->Open();
    // The definitions are read once the back end is open, and their count sizes the field table
    // below.
    InternalInitFieldDefs();
    TDataSet *BackEnd = FQueryInterface->GetDataSet();
    FBackEndFields.assign(size_t(FieldDefs().Count()), nullptr);
    // Fields are placed by number, not by position: a field numbered 2 goes to index 1 even if it
    // comes first in Fields(). Fields without a positive number are left out, and a number that no
    // field has keeps a null entry, which GetFieldData checks for.
    for (TField *Field : BackEnd->Fields())
        if (Field->FieldNo() > 0 && size_t(Field->FieldNo()) <= FBackEndFields.size())
            FBackEndFields[size_t(Field->FieldNo() - 1)] = Field;
    // The cast is done once at open, so GetFieldData only tests a pointer for each value it reads.
    FBackEndMemory = dynamic_cast<const TMemDataSet *>(BackEnd);
    // The back end's Open already stands on the first row; the flag keeps GetRecord from skipping
    // it.
    FFirstTime = true;
}

void TZOLTAbstractQuery::InternalInitFieldDefs() {
    FieldDefs().Clear();
    if (!FQueryInterface)
        return;
    for (const TFieldDef &Source : FQueryInterface->GetDataSet()->FieldDefs()) {
        // Wide strings are presented as ftString and time stamps as ftDateTime, so users of the
        // query meet one text type and one date-time type for these.
        TFieldType Type = Source.DataType;
        if (Type == TFieldType::ftWideString)
            Type = TFieldType::ftString;
        else if (Type == TFieldType::ftTimeStamp)
            Type = TFieldType::ftDateTime;
        TFieldDef &Def = FieldDefs().Add(Source.Name, Type, Source.Size, Source.Required);
        Def.ReadOnly = Source.ReadOnly;
        Def.ProviderFlags = Source.ProviderFlags;
        // The number must be carried over unchanged, because GetFieldData uses it to find the
        // matching back-end field.
        Def.FieldNo = Source.FieldNo;
    }
}

void TZOLTAbstractQuery::InternalClose() {
    // Closing the back end fires AfterClose, which calls BackEndClosed; the flag makes it return
    // instead of closing the query a second time.
    FClosing = true;
    try {
        if (FQueryInterface) {
            TDataSet *BackEnd = FQueryInterface->GetDataSet();
            if (BackEnd->Active())
                BackEnd->Close();
        }
    } catch (...) {
        // The state is reset on failure as well, so no field pointers from the failed close stay
        // behind; the caller still gets the exception.
        FClosing = false;
        FIsOpen = false;
        FBackEndFields.clear();
        FBackEndMemory = nullptr;
        throw;
    }
    FClosing = false;
    FIsOpen = false;
    FBackEndFields.clear();
    FBackEndMemory = nullptr;
}

void TZOLTAbstractQuery::BackEndClosed() {
    // The back end reloads its table while the query opens; only a close of its own ends the
    // query.
    if (FClosing || State() == TDataSetState::dsOpening || !Active())
        return;
    // Leads to InternalClose, which leaves a back end that is no longer active alone and clears
    // the query's own state.
    Close();
}

bool TZOLTAbstractQuery::IsCursorOpen() const {
    return FQueryInterface && FIsOpen;
}

TGetResult TZOLTAbstractQuery::GetRecord(TGetMode Mode) {
    if (!FQueryInterface)
        return TGetResult::grEOF;
    TDataSet *BackEnd = FQueryInterface->GetDataSet();
    // With three rows, the first gmNext stays on row 1, the second and third move to rows 2 and 3,
    // and the fourth moves past the end and returns grEOF. An empty result gives grEOF at once.
    // Other modes only report where the back end stands.
    if (Mode == TGetMode::gmNext) {
        if (FFirstTime)
            FFirstTime = false;
        else
            BackEnd->Next();
    }
    return BackEnd->Eof() ? TGetResult::grEOF : TGetResult::grOK;
}

bool TZOLTAbstractQuery::GetFieldData(int FieldNo, Variant &Value) const {
    if (!FQueryInterface)
        return false;
    TDataSet *BackEnd = FQueryInterface->GetDataSet();
    // The back end's dataset can be closed independently of the query, so this raises instead of
    // reading from a closed one.
    if (!BackEnd->Active())
        throw Exception(ClassName() + QStringLiteral(":") + Name() +
                        QStringLiteral(": dataset closed!"));
    // False tells the caller there is no value: no current row, a number outside the table, or a
    // definition without a back-end field.
    if (BackEnd->Eof() || FieldNo <= 0 || size_t(FieldNo) > FBackEndFields.size() ||
        !FBackEndFields[size_t(FieldNo - 1)])
        return false;
    const TField *Field = FBackEndFields[size_t(FieldNo - 1)];
    // A memory back end is read directly, without going through the field object; others are asked
    // through the field, where a clear variant counts as null.
    if (FBackEndMemory)
        return FBackEndMemory->ReadCurrentValue(Field, Value);
    Value = Field->Value();
    return !VarIsClear(Value);
}

// Provider support is the back end's.

void TZOLTAbstractQuery::PSEndTransaction(bool Commit) {
    IPrvSup->PSEndTransaction(Commit);
}

void TZOLTAbstractQuery::PSExecute() {
    IPrvSup->PSExecute();
}

int TZOLTAbstractQuery::PSExecuteStatement(const QString &ASQL, TParams *AParams) {
    return IPrvSup->PSExecuteStatement(ASQL, AParams);
}

void TZOLTAbstractQuery::PSGetAttributes(QList<QPair<QString, Variant>> &List) {
    IPrvSup->PSGetAttributes(List);
}

QString TZOLTAbstractQuery::PSGetDefaultOrder() {
    return IPrvSup->PSGetDefaultOrder();
}

std::vector<TIndexDef> TZOLTAbstractQuery::PSGetIndexDefs(TIndexOptions Options) {
    return IPrvSup->PSGetIndexDefs(Options);
}

QString TZOLTAbstractQuery::PSGetKeyFields() {
    return IPrvSup->PSGetKeyFields();
}

// Not forwarded, unlike its neighbours: a provider gets no parameter list from the query, and
// PSSetParams ignores the one it is given.
TParams *TZOLTAbstractQuery::PSGetParams() {
    return nullptr;
}

QString TZOLTAbstractQuery::PSGetQuoteChar() {
    return IPrvSup->PSGetQuoteChar();
}

QString TZOLTAbstractQuery::PSGetTableName() {
    return IPrvSup->PSGetTableName();
}

EUpdateError TZOLTAbstractQuery::PSGetUpdateException(const Exception &E) {
    return IPrvSup->PSGetUpdateException(E);
}

bool TZOLTAbstractQuery::PSInTransaction() {
    return IPrvSup->PSInTransaction();
}

bool TZOLTAbstractQuery::PSIsSQLBased() {
    return IPrvSup->PSIsSQLBased();
}

bool TZOLTAbstractQuery::PSIsSQLSupported() {
    return IPrvSup->PSIsSQLSupported();
}

void TZOLTAbstractQuery::PSReset() {
    IPrvSup->PSReset();
}

void TZOLTAbstractQuery::PSSetCommandText(const QString &CommandText) {
    IPrvSup->PSSetCommandText(CommandText);
}

void TZOLTAbstractQuery::PSSetParams(TParams *) {}

void TZOLTAbstractQuery::PSStartTransaction() {
    IPrvSup->PSStartTransaction();
}

bool TZOLTAbstractQuery::PSUpdateRecord(TUpdateKind UpdateKind, const TDelta &Delta, int Record) {
    return IPrvSup->PSUpdateRecord(UpdateKind, Delta, Record);
}

// -- TZOLTAbstractConnection -------------------------------------------------------------------

TZOLTAbstractConnection::TZOLTAbstractConnection(TComponent *AOwner)
    : TComponent(AOwner)
    , FParams(std::make_unique<TStringList>()) {}

TZOLTAbstractConnection::~TZOLTAbstractConnection() = default;

// The control is shared, so a transaction started through one connection shows as open on all of
// them.
bool TZOLTAbstractConnection::InTransaction() const {
    return DefaultTrans() && DefaultTrans()->InTransaction();
}

void TZOLTAbstractConnection::StartTransaction() {
    TransControl("StartTransaction").StartTransaction();
}

void TZOLTAbstractConnection::Commit() {
    TransControl("Commit").Commit();
}

void TZOLTAbstractConnection::Rollback() {
    TransControl("Rollback").Rollback();
}

TStrings *TZOLTAbstractConnection::Params() const {
    return FParams.get();
}

void TZOLTAbstractConnection::GetFieldNames(const QString &, TStrings &List) const {
    List.Clear();
}

// -- TZOLTDALManager ---------------------------------------------------------------------------

TZOLTDALManager::TZOLTDALManager(TComponent *AOwner)
    : TComponent(AOwner) {}

TZOLTDALManager::~TZOLTDALManager() {
    ReleasePackages();
}

void TZOLTDALManager::AddConnection(std::unique_ptr<TZOLTAbstractConnection> Conn) {
    if (!Conn)
        return;
    // Checked before the list changes. When it raises, the manager is unchanged, but the
    // connection passed in is destroyed with the parameter that owns it.
    if (IndexOfConnection(Conn->DALConnectionName()) >= 0)
        throw Exception(ClassName() + QStringLiteral(": A connection named \"") +
                        Conn->DALConnectionName() + QStringLiteral("\" already exists!"));
    Conn->Manager = this;
    Connections.push_back(std::move(Conn));
}

// The manager keeps ownership, so the pointer is valid until DeleteConnection or ReleasePackages
// removes the connection. Adding others does not move it, since the vector holds pointers.
TZOLTAbstractConnection *TZOLTDALManager::FindConnection(const QString &ConnName) const {
    const int Index = IndexOfConnection(ConnName);
    if (Index < 0)
        throw Exception(ClassName() + QStringLiteral(": Connection \"") + ConnName +
                        QStringLiteral("\" not found!"));
    return Connections[size_t(Index)].get();
}

// Compares the names the connections have now, so one renamed after being added is found under its
// new name. Returns -1 when none matches, which AddConnection, FindConnection and DeleteConnection
// rely on.
int TZOLTDALManager::IndexOfConnection(const QString &ConnName) const {
    for (size_t I = 0; I < Connections.size(); ++I)
        if (Connections[I]->DALConnectionName() == ConnName)
            return int(I);
    return -1;
}

void TZOLTDALManager::DeleteConnection(const QString &ConnName) {
    const int Index = IndexOfConnection(ConnName);
    // Erasing the entry destroys the connection and shifts later ones down, so an index obtained
    // earlier may no longer fit.
    if (Index >= 0)
        Connections.erase(Connections.begin() + Index);
}

// The manager stays usable afterwards, and the names can be added again.
void TZOLTDALManager::ReleasePackages() {
    Connections.clear();
}
