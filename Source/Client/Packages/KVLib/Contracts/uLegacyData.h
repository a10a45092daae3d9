#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ILegacyDataSvc;
class TDABin2DataStreamer;
class TDAMemDataTable;
class TIntegerArray;
class TLegacySQL;
class TLegacySQLArray;
class TROBinaryMemoryStream;
class TStringList;

// The back end of the database layer: every SQL text of the client goes to the server's legacy
// data service. A query is sent at once and its rows come back as a data stream with the
// dataset "DATA"; a statement is sent at once outside a transaction, or kept in the client's
// batch, which Commit sends in one call. Loading the library registers the back end in
// DefaultIntfClass and its transaction in DefaultTrans.

// The service client of "LegacyDataSvc", one per process, and the global transaction: a
// transaction is a batch of statements held here until Commit. One level, no nesting; every
// query and connection shares it. A batch larger than one message may carry (a big file's rows)
// is held in parts of at most MaxPartBytes and sent part by part under one server batch, which
// the server runs with the last part in one transaction.
class KVLIB_EXPORT TLegacyDataSvcClient : public TZOLTROSvcClientDataModule,
                                          public IZOLTTransControl {
    KV_CLASS(TLegacyDataSvcClient, TZOLTROSvcClientDataModule)
    KV_INTERFACES(TZOLTROSvcClientDataModule, IZOLTTransControl)

public:
    explicit TLegacyDataSvcClient(TComponent *AOwner = nullptr);
    ~TLegacyDataSvcClient() override;

    // A proxy on the channel and message the session has now.
    TInterfacePtr<ILegacyDataSvc> Svc() const;
    TDABin2DataStreamer *DABin2DataStreamer1 = nullptr;

    bool InTransaction() override { return FInTransaction; }
    // Sends nothing; a second call changes nothing.
    void StartTransaction() override;
    // Sends the batch in one call when it holds a statement; then the transaction is over and
    // the batch empty, also when the server refused it (its error goes to the caller).
    void Commit() override;
    // Forgets the batch; the server hears nothing.
    void Rollback() override;
    // Commit, with the owed amounts of the charges and the balances of the patients recalculated
    // on the server from what the batch stored, in the same server transaction: all of it is
    // stored, or nothing. One call, however many lines the batch holds.
    void CommitUpdatingAccounts(const std::vector<int> &TransactionIDs,
                                const std::vector<int> &PatientIDs);

    // Appends the statement to the batch, and commits at once outside a transaction.
    void ExecSQL(std::unique_ptr<TLegacySQL> SQL);
    int PendingCount() const { return FPendingCount; }
    // What one part of the batch may come to on the wire, by estimate; well under the message
    // limit (64 MB), since the estimate is rough.
    static constexpr qint64 DefaultMaxPartBytes = 16 * 1024 * 1024;
    qint64 MaxPartBytes() const { return FMaxPartBytes; }
    void SetMaxPartBytes(qint64 Value) { FMaxPartBytes = Value; }
    // The parts the pending batch is held in (1 when it fits one message).
    int PendingParts() const { return int(FParts.size()); }

    // While set in a transaction, a query is answered as the pending batch would leave the
    // database, nothing of it kept (a save that recalculates what it writes, then commits
    // both at once). Cleared when the transaction ends.
    void SetReadsSeePending(bool Value) { FReadsSeePending = Value; }
    // The rows of one query, as the rule above says.
    std::unique_ptr<TROBinaryMemoryStream> QueryData(TLegacySQL &Request);

private:
    void EndTransaction();
    // Sends the batch: one call when it is one part, else the parts under one server batch,
    // the last with the accounts to recalculate (none for a plain commit).
    void SendBatch(TIntegerArray *TransactionIDs, TIntegerArray *PatientIDs);

    std::vector<std::unique_ptr<TLegacySQLArray>> FParts;
    qint64 FLastPartBytes = 0;
    int FPendingCount = 0;
    qint64 FMaxPartBytes = DefaultMaxPartBytes;
    bool FInTransaction = false;
    bool FReadsSeePending = false;
};

// The process's client, made on the first call (the library makes it when it loads), which
// also stores it in DefaultTrans.
KVLIB_EXPORT TLegacyDataSvcClient &LegacyDataSvcClient();

// The back end every TZOLTAbstractQuery creates.
class KVLIB_EXPORT TLegacyQueryInterface : public TZOLTAbstractQueryInterface,
                                           public IProviderSupport {
    KV_CLASS(TLegacyQueryInterface, TZOLTAbstractQueryInterface)
    KV_INTERFACES(TZOLTAbstractQueryInterface, IProviderSupport)

public:
    explicit TLegacyQueryInterface(TComponent *AOwner = nullptr);
    ~TLegacyQueryInterface() override;

    // Every change of the text rebuilds the parameters from its ":Name" markers; a parameter
    // whose name stays keeps its value.
    TStrings *GetSQL() override;
    void SetSQL(const TStrings &Value) override;
    bool GetPrepared() override { return true; }
    void SetPrepared(bool) override {}
    int GetRowAffected() override { return 0; }
    void Prepare() override {}
    void UnPrepare() override {}
    void ExecSQL() override;
    // Asks the server at once, also inside a transaction: the statements still in the batch
    // are not seen, unless the client was told to (SetReadsSeePending).
    void Open() override;

    // One statement. "?" markers (a provider's statements) become ":P0", ":P1"... with the
    // parameters in order; otherwise the parameters keep their names. Reports 1 row.
    int PSExecuteStatement(const QString &ASQL, TParams *AParams) override;
    void PSStartTransaction() override;
    void PSEndTransaction(bool Commit) override;
    bool PSInTransaction() override;
    bool PSIsSQLBased() override { return true; }
    bool PSIsSQLSupported() override { return true; }
    // The one table the text reads or writes; empty for a join or a list of tables.
    QString PSGetTableName() override;
    QString PSGetQuoteChar() override { return QString(); }
    QString PSGetCommandText() override { return QString(); }
    TParams *PSGetParams() override { return nullptr; }
    void PSExecute() override {}
    void PSSetParams(TParams *) override {}
    void PSSetCommandText(const QString &) override {}
    void PSGetAttributes(QList<QPair<QString, Variant>> &List) override;
    TPSCommandType PSGetCommandType() override;
    QString PSGetDefaultOrder() override;
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions Options) override;
    QString PSGetKeyFields() override;
    EUpdateError PSGetUpdateException(const Exception &E) override;
    void PSReset() override;
    bool PSUpdateRecord(TUpdateKind UpdateKind, const TDelta &Delta, int Record) override;

private:
    void SQLChanged(TObject *Sender);
    void Execute(const QString &ASQL, const QList<qsizetype> &Markers, TParams *AParams);

    std::unique_ptr<TStringList> FSQL;
    // The text of FSQL and its "?" markers, as of its last change.
    QString FText;
    QList<qsizetype> FMarkers;
    std::function<void(TObject *)> FOldSQLChange;
    TDAMemDataTable *FDataTable = nullptr;
    // The provider's last statement text and its markers; the last text numbered (from, count,
    // result); the parameter names "P0", "P1"...
    QString FProviderText;
    QList<qsizetype> FProviderMarkers;
    QString FNumberedFrom;
    int FNumberedCount = -1;
    QString FNumberedText;
    QStringList FParameterNames;
};
