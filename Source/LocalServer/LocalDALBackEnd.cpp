/*
 * Runs the database layer's queries on one of two paths, fixed when the query object is created.
 * Inside a TClientSqlScope the query picks up the thread's TSqlExecutor and exchanges commands and
 * a binary data stream with it; elsewhere it runs on a QSqlDatabase obtained from the installed
 * provider. Installing sets both that provider and the default query class, and a scope refuses to
 * open until that class is in place. The provider is shared by the process, while the current
 * executor belongs to one thread.
 */
#include "LocalDALBackEnd.h"
#include "SqlExecutor.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/MemDataSet.h"
#include "RO/Types.h"
#include "RTL/Strings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace {

std::function<QSqlDatabase()> &BackEnd() {
    static std::function<QSqlDatabase()> database;
    return database;
}

// The provider is asked anew for each statement, so it may hand each thread its own connection.
// With none installed the result is an invalid connection.
QSqlDatabase BackEndDatabase() {
    return BackEnd() ? BackEnd()() : QSqlDatabase();
}

// Per thread, so a scope opened on one thread leaves queries created on the others on the direct
// path.
thread_local TSqlExecutor *ClientSql = nullptr;

// Copies names and values in parameter order; a null AParams gives a command without parameters.
TSqlCommand ClientCommand(const QString &SQL, const TParams *AParams) {
    TSqlCommand Command;
    Command.SQL = SQL;
    for (int I = 0; AParams && I < AParams->Count(); ++I)
        Command.Parameters.append({AParams->Items(I)->Name(), AParams->Items(I)->Value()});
    return Command;
}

class TLocalDALQueryInterface : public TZOLTAbstractQueryInterface, public IProviderSupport {
    KV_CLASS(TLocalDALQueryInterface, TZOLTAbstractQueryInterface)
    KV_INTERFACES(TZOLTAbstractQueryInterface, IProviderSupport)

public:
    // The executor is read once, here. A query created inside a scope keeps using it after the
    // scope ends, so the executor must outlive the query, which does not own it.
    explicit TLocalDALQueryInterface(TComponent *AOwner = nullptr)
        : TZOLTAbstractQueryInterface(AOwner)
        , FClient(ClientSql) {
        if (FClient) {
            FClientTable = new TDAMemDataTable(this);
            FDataSet = FClientTable;
        } else {
            FTable = new TMemDataSet(this);
            FDataSet = FTable;
        }
        // Each change of the text rebuilds the parameters but keeps the values already set under
        // the same names. Going from ":A, :B" to ":B, :C" drops A, carries B's value over and
        // leaves C fresh.
        FSQL.OnChange = [this](TObject *) {
            TParams Fresh;
            Fresh.ParseSQL(FSQL.Text(), true);
            for (int I = 0; I < Fresh.Count(); ++I)
                if (const TParam *Old = Params->FindParam(Fresh[I]->Name())) {
                    // The name is saved before Assign and put back after it, so the parameter
                    // keeps the new text's spelling whatever Assign copies.
                    const QString Name = Fresh[I]->Name();
                    Fresh[I]->Assign(*Old);
                    Fresh[I]->SetName(Name);
                }
            Params->Assign(Fresh);
        };
    }
    ~TLocalDALQueryInterface() override { FDataSet = nullptr; }

    TStrings *GetSQL() override { return &FSQL; }
    void SetSQL(const TStrings &Value) override { FSQL.Assign(Value); }
    // Nothing is prepared ahead: Run prepares the statement at each execution, so the prepare
    // calls have no work to do.
    bool GetPrepared() override { return true; }
    void SetPrepared(bool) override {}
    int GetRowAffected() override { return FRowsAffected; }
    void Prepare() override {}
    void UnPrepare() override {}
    void ExecSQL() override {
        if (FClient) {
            FRowsAffected = int(FClient->ExecuteHere(ClientCommand(FSQL.Text(), Params.get())));
            return;
        }
        QSqlQuery Q = Run(FSQL.Text(), Params.get());
        FRowsAffected = Q.numRowsAffected();
    }
    void Open() override {
        if (FClient) {
            TROBinaryMemoryStream Stream(
                FClient->QueryHere(ClientCommand(FSQL.Text(), Params.get())));
            TDABin2DataStreamer Streamer;
            Streamer.Initialize(Stream, TDAAdapterInitialization::aiRead);
            // Finalize has to run on both paths, as the streamer is still attached to the local
            // Stream when reading throws.
            try {
                Streamer.ReadDataset(QStringLiteral("DATA"), *FClientTable, true);
            } catch (...) {
                Streamer.Finalize();
                throw;
            }
            Streamer.Finalize();
            return;
        }
        QSqlQuery Q = Run(FSQL.Text(), Params.get());
        // The rows are read first: a column's type is that of its values.
        const QSqlRecord Record = Q.record();
        const int Columns = Record.count();
        std::vector<std::vector<Variant>> Rows;
        // Types only move upwards: integer, float, text, blob. A column holding 1, 2.5 and "ab"
        // goes from ftLargeint to ftFloat to ftString, and a later number leaves it text.
        std::vector<TFieldType> Types(size_t(Columns), TFieldType::ftUnknown);
        // Starts at 1 so that a text column never gets size 0; "ab" and "abcde" give 5.
        std::vector<int> Sizes(size_t(Columns), 1);
        while (Q.next()) {
            std::vector<Variant> Row;
            Row.reserve(size_t(Columns));
            for (int C = 0; C < Columns; ++C) {
                const QVariant V = Q.value(C);
                TFieldType &T = Types[size_t(C)];
                switch (V.metaType().id()) {
                case QMetaType::QByteArray:
                    T = TFieldType::ftBlob;
                    break;
                case QMetaType::QString:
                    if (T != TFieldType::ftBlob)
                        T = TFieldType::ftString;
                    Sizes[size_t(C)] = std::max(Sizes[size_t(C)], int(V.toString().size()));
                    break;
                case QMetaType::Double:
                    if (T == TFieldType::ftUnknown || T == TFieldType::ftLargeint)
                        T = TFieldType::ftFloat;
                    break;
                default:
                    // A null that reaches this branch says nothing about the column, so its type
                    // stays open for later rows.
                    if (!V.isNull() && T == TFieldType::ftUnknown)
                        T = TFieldType::ftLargeint;
                    break;
                }
                Row.push_back(Variant::FromQVariant(V));
            }
            Rows.push_back(std::move(Row));
        }
        FTable->Close();
        FTable->FieldDefs().Clear();
        // A column whose type is still unknown, as in an empty result, becomes text of size 1, so
        // the table has its fields even without rows.
        for (int C = 0; C < Columns; ++C) {
            const TFieldType T =
                Types[size_t(C)] == TFieldType::ftUnknown ? TFieldType::ftString : Types[size_t(C)];
            FTable->FieldDefs().Add(Record.fieldName(C), T,
                                    T == TFieldType::ftString ? Sizes[size_t(C)] : 0);
        }
        FTable->CreateDataSet();
        for (const auto &Row : Rows)
            FTable->AppendRecord(Row);
        // Appending moves the cursor along, so it is put back for the caller to read from the
        // first row.
        FTable->First();
    }

    void PSEndTransaction(bool) override {}
    void PSExecute() override {}
    int PSExecuteStatement(const QString &SQL, TParams *AParams) override {
        return Run(SQL, AParams).numRowsAffected();
    }
    void PSGetAttributes(QList<QPair<QString, Variant>> &) override {}
    QString PSGetCommandText() override { return FSQL.Text(); }
    TPSCommandType PSGetCommandType() override { return TPSCommandType::ctSelect; }
    QString PSGetDefaultOrder() override { return {}; }
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions) override { return {}; }
    QString PSGetKeyFields() override { return {}; }
    TParams *PSGetParams() override { return Params.get(); }
    QString PSGetQuoteChar() override { return {}; }
    QString PSGetTableName() override { return {}; }
    // Only the message text is carried into the new error.
    EUpdateError PSGetUpdateException(const Exception &E) override {
        return EUpdateError(E.Message());
    }
    bool PSInTransaction() override { return false; }
    bool PSIsSQLBased() override { return true; }
    bool PSIsSQLSupported() override { return true; }
    void PSReset() override {}
    void PSSetCommandText(const QString &) override {}
    void PSSetParams(TParams *) override {}
    void PSStartTransaction() override {}
    bool PSUpdateRecord(TUpdateKind, const TDelta &, int) override { return false; }

private:
    // Prepares, binds and executes in one go; a failure in preparing or executing becomes an
    // Exception with the driver's text. The query comes back positioned before its first row.
    static QSqlQuery Run(const QString &SQL, const TParams *AParams) {
        QSqlQuery Q(BackEndDatabase());
        // Must precede execution. The rows can then be walked only once, with next(), which is how
        // Open reads them.
        Q.setForwardOnly(true);
        if (!Q.prepare(SQL))
            throw Exception(Q.lastError().text());
        for (int I = 0; AParams && I < AParams->Count(); ++I) {
            const TParam *P = AParams->Items(I);
            // Parameter names are stored without the colon that Qt's named placeholders carry.
            Q.bindValue(QLatin1Char(':') + P->Name(), P->Value().ToQVariant());
        }
        if (!Q.exec())
            throw Exception(Q.lastError().text());
        return Q;
    }

    TSqlExecutor *FClient;
    TMemDataSet *FTable = nullptr;
    TDAMemDataTable *FClientTable = nullptr;
    TStringList FSQL;
    int FRowsAffected = 0;
};

KV_DEFINE_CLASS(TLocalDALQueryInterface, TZOLTAbstractQueryInterface)

} // namespace

// The lambda holds a handle to the same connection, so every caller gets that one. Qt ties a
// connection to a thread; work on several threads needs the overload taking a function.
void InstallLocalDALBackEnd(const QSqlDatabase &db) {
    InstallLocalDALBackEnd([db] { return db; });
}

void InstallLocalDALBackEnd(std::function<QSqlDatabase()> database) {
    BackEnd() = std::move(database);
    DefaultIntfClass() = &TLocalDALQueryInterface::StaticClassInfo();
}

// Null outside a TClientSqlScope on the calling thread.
TSqlExecutor *ClientSqlExecutor() {
    return ClientSql;
}

// The check comes before ClientSql is set: a constructor that throws gets no destructor call, so
// nothing would restore the pointer afterwards.
TClientSqlScope::TClientSqlScope(TSqlExecutor &executor)
    : FOuter(ClientSql) {
    if (DefaultIntfClass() != &TLocalDALQueryInterface::StaticClassInfo())
        throw Exception(QStringLiteral("The server's database layer is not installed"));
    ClientSql = &executor;
}

// Brings back the enclosing scope's executor, or null for the outermost. Nested scopes must
// therefore end in reverse order, on the thread that opened them.
TClientSqlScope::~TClientSqlScope() {
    ClientSql = FOuter;
}

// The default class is reset only while it is still this one, so a class installed by other code
// stays; the provider is dropped either way.
void RemoveLocalDALBackEnd() {
    if (DefaultIntfClass() == &TLocalDALQueryInterface::StaticClassInfo())
        DefaultIntfClass() = nullptr;
    BackEnd() = nullptr;
}
