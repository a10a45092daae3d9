/*
 * Supplies the administration windows with name lists, editable client datasets, key numbers and
 * transactions. A dataset from ZOLTAdminNewClientData collects changes in its change log, and
 * ZOLTAdminApplyInTransaction sends the logs of several datasets as one unit. TZOLTTransaction
 * objects may be nested: only the one that started the transaction commits it or rolls it back. A
 * shared list holds the datasets whose logs may be merged only after that commit.
 */
#include "uZOLTAdminDataLib.h"

#include "uZOLTGlobals.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <vector>

void ZOLTAdminFillNames(const QString &SQL, TStringList &List, bool WithIDs) {
    TZOLTAbstractQuery Query;
    TStringList Lines;
    Lines.Add(SQL);
    Query.SetSQL(Lines);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString Name = Query.Fields()[0]->AsString();
        // With IDs an entry reads like "Admins=3", so the SQL must then return the name first and
        // the ID second. Entries are appended to what the list already holds.
        List.Add(WithIDs ? Name + QLatin1Char('=') + Query.Fields()[1]->AsString() : Name);
    }
    Query.Close();
}

void ZOLTAdminMarkKey(TDataSet *DataSet, const QStringList &KeyFields) {
    // Names the dataset doesn't have are skipped, and flags already set on a field are kept.
    for (const QString &Name : KeyFields)
        if (TField *Field = DataSet->FindField(Name))
            Field->SetProviderFlags(Field->ProviderFlags() |
                                    ProviderFlag(TProviderFlag::pfInUpdate) |
                                    ProviderFlag(TProviderFlag::pfInKey));
}

TClientDataSet *ZOLTAdminNewClientData(TComponent *Owner, const QString &Name, const QString &SQL,
                                       const QStringList &KeyFields) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    TStringList Lines;
    Lines.Add(SQL);
    Query->SetSQL(Lines);
    // The key is marked after each opening, when the query's fields exist. With upWhereKeyOnly the
    // provider finds the row to update by these key fields alone.
    Query->AfterOpen = [KeyFields](TDataSet *DataSet) { ZOLTAdminMarkKey(DataSet, KeyFields); };
    auto *Provider = new TDataSetProvider(Owner);
    Provider->SetDataSet(Query);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *Data = new TClientDataSet(Owner);
    Data->SetName(Name);
    Data->SetProvider(Provider);
    return Data;
}

int ZOLTAdminEnsureKey(TDataSet *DataSet, const QString &KeyField, const QString &CounterTable) {
    TField *Key = DataSet->FieldByName(KeyField);
    // A key of 0 or below counts as not yet assigned and draws a new number; a key of 17 is kept
    // and uses up none. The dataset must be in edit or insert state, since the field may be
    // written.
    if (Key->AsInteger() <= 0)
        Key->SetAsInteger(ZOLTGlobals()->NextAutonumberID(KeyField, CounterTable));
    return Key->AsInteger();
}

int ZOLTAdminPostWithKey(TDataSet *DataSet, const QString &KeyField, const QString &CounterTable) {
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
    // Brings in what the bound controls hold before the key is checked and the record posted.
    DataSet->UpdateRecord();
    const int Key = ZOLTAdminEnsureKey(DataSet, KeyField, CounterTable);
    DataSet->Post();
    return Key;
}

namespace {

// The datasets waiting for the outermost transaction's commit, and whether one is open.
struct TZOLTTransactionState {
    bool Outermost = false;
    std::vector<TClientDataSet *> Pending;
};

TZOLTTransactionState &TransactionState() {
    static TZOLTTransactionState State;
    return State;
}

} // namespace

TZOLTTransaction::TZOLTTransaction() {
    TInterfacePtr<IZOLTTransControl> &Trans = DefaultTrans();
    // Inside a running transaction FStarted stays false, which turns this object's Commit and
    // destructor into no-ops and leaves the outcome to whoever started it.
    if (Trans && !Trans->InTransaction()) {
        Trans->StartTransaction();
        FStarted = true;
        TransactionState().Outermost = true;
        TransactionState().Pending.clear();
    }
}

TZOLTTransaction::~TZOLTTransaction() {
    if (!FStarted || FCommitted)
        return;
    // The waiting datasets are dropped unmerged, so their changes stay pending and can be applied
    // again.
    TransactionState().Outermost = false;
    TransactionState().Pending.clear();
    TInterfacePtr<IZOLTTransControl> &Trans = DefaultTrans();
    // A rollback that fails must not hide the error that unwinds.
    try {
        if (Trans && Trans->InTransaction())
            Trans->Rollback();
    } catch (...) {
    }
}

void TZOLTTransaction::Commit() {
    if (!FStarted || FCommitted)
        return;
    // If this throws, FCommitted is still false and the destructor attempts the rollback.
    DefaultTrans()->Commit();
    FCommitted = true;
    TZOLTTransactionState &State = TransactionState();
    State.Outermost = false;
    // Only pointers are queued, so each dataset has to live until the outermost commit.
    const std::vector<TClientDataSet *> Pending = std::move(State.Pending);
    State.Pending.clear();
    for (TClientDataSet *Data : Pending)
        Data->MergeChangeLog();
}

void TZOLTTransaction::MergeOnCommit(TClientDataSet *DataSet) {
    TZOLTTransactionState &State = TransactionState();
    if (State.Outermost)
        State.Pending.push_back(DataSet);
    else
        DataSet->MergeChangeLog();
}

// An exception from Action skips the commit, and the destructor then rolls back if this object
// started the transaction.
void ZOLTAdminInTransaction(const std::function<void()> &Action) {
    TZOLTTransaction Transaction;
    Action();
    Transaction.Commit();
}

void ZOLTAdminApplyInTransaction(std::initializer_list<TClientDataSet *> DataSets) {
    TZOLTTransaction Transaction;
    {
        // Inside a transaction the statements only reach the server with the commit, so the
        // change logs are merged after it: a refused batch leaves every change pending for the
        // next try.
        for (TClientDataSet *Data : DataSets) {
            if (!Data || !Data->Active())
                continue;
            // Posts an edit still in progress, so that it is part of the delta read next.
            Data->CheckBrowseMode();
            const TDelta Delta = Data->Delta();
            if (Delta.IsEmpty())
                continue;
            TDataSetProvider *Provider = Data->Provider();
            if (!Provider)
                throw Exception(QStringLiteral("Missing data provider or data packet"));
            std::vector<TResolveResult> Results;
            // With 0 errors allowed, the first refused change makes the whole call fail; the
            // exception carries the first message that isn't empty.
            if (Provider->ApplyUpdates(Delta, 0, Results) > 0) {
                QString Error;
                for (const TResolveResult &Result : Results)
                    if (Error.isEmpty())
                        Error = Result.ErrorMessage;
                throw Exception(Error);
            }
            TZOLTTransaction::MergeOnCommit(Data);
        }
    }
    Transaction.Commit();
}
