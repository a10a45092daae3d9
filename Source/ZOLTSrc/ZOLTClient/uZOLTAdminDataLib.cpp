/*
 * Gives administration code its data access: name lists filled from a query, a client data set
 * chained to its query through a provider, keys drawn from the globals' counter, and several data
 * sets applied as one transaction. The key fields marked when a query opens are what its provider
 * later uses to find the row to update.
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

// Rows are appended to List, which is not cleared first.
void ZOLTAdminFillNames(const QString &SQL, TStringList &List, bool WithIDs) {
    TZOLTAbstractQuery Query;
    TStringList Lines;
    Lines.Add(SQL);
    Query.SetSQL(Lines);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString Name = Query.Fields()[0]->AsString();
        // With IDs the query must return a second column; a row of Smith and 7 becomes "Smith=7".
        List.Add(WithIDs ? Name + QLatin1Char('=') + Query.Fields()[1]->AsString() : Name);
    }
    Query.Close();
}

void ZOLTAdminMarkKey(TDataSet *DataSet, const QStringList &KeyFields) {
    // Names the data set does not have are skipped, and flags already set are kept.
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
    // The marking waits for the open, when the fields can be found. The names are captured by copy
    // because the handler outlives this call.
    Query->AfterOpen = [KeyFields](TDataSet *DataSet) { ZOLTAdminMarkKey(DataSet, KeyFields); };
    auto *Provider = new TDataSetProvider(Owner);
    Provider->SetDataSet(Query);
    // Updates locate their row by the key fields alone, so they depend on the marks set after the
    // open.
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *Data = new TClientDataSet(Owner);
    Data->SetName(Name);
    Data->SetProvider(Provider);
    return Data;
}

int ZOLTAdminEnsureKey(TDataSet *DataSet, const QString &KeyField, const QString &CounterTable) {
    TField *Key = DataSet->FieldByName(KeyField);
    // Zero or less counts as no key yet. A row with key 42 keeps it and draws no number from the
    // counter.
    if (Key->AsInteger() <= 0)
        Key->SetAsInteger(ZOLTGlobals()->NextAutonumberID(KeyField, CounterTable));
    return Key->AsInteger();
}

int ZOLTAdminPostWithKey(TDataSet *DataSet, const QString &KeyField, const QString &CounterTable) {
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
    // Brings what the controls still hold into the record before the key is tested and the row
    // posted.
    DataSet->UpdateRecord();
    const int Key = ZOLTAdminEnsureKey(DataSet, KeyField, CounterTable);
    DataSet->Post();
    return Key;
}

void ZOLTAdminInTransaction(const std::function<void()> &Action) {
    TInterfacePtr<IZOLTTransControl> &Trans = DefaultTrans();
    // Only the call that starts the transaction ends it. A nested call finds one open, just runs
    // its action and leaves commit or rollback to the outer call.
    const bool Started = Trans && !Trans->InTransaction();
    if (Started)
        Trans->StartTransaction();
    try {
        Action();
        if (Started)
            Trans->Commit();
    } catch (...) {
        // The transaction may have ended before the exception arrives, so it is rolled back only
        // if still open.
        if (Started && Trans->InTransaction())
            Trans->Rollback();
        throw;
    }
}

void ZOLTAdminApplyInTransaction(std::initializer_list<TClientDataSet *> DataSets) {
    std::vector<TClientDataSet *> Applied;
    ZOLTAdminInTransaction([&] {
        // Inside a transaction the statements only reach the server with the commit, so the
        // change logs are merged after it: a refused batch leaves every change pending for the
        // next try.
        const bool Batched = DefaultTrans() && DefaultTrans()->InTransaction();
        for (TClientDataSet *Data : DataSets) {
            if (!Data || !Data->Active())
                continue;
            // Settles a row still being edited, so this must come before the delta is taken.
            Data->CheckBrowseMode();
            const TDelta Delta = Data->Delta();
            if (Delta.IsEmpty())
                continue;
            TDataSetProvider *Provider = Data->Provider();
            if (!Provider)
                throw Exception(QStringLiteral("Missing data provider or data packet"));
            std::vector<TResolveResult> Results;
            // Any error raises the first message that is not empty, and the exception keeps the
            // later data sets from being applied.
            if (Provider->ApplyUpdates(Delta, 0, Results) > 0) {
                QString Error;
                for (const TResolveResult &Result : Results)
                    if (Error.isEmpty())
                        Error = Result.ErrorMessage;
                throw Exception(Error);
            }
            if (Batched)
                Applied.push_back(Data);
            else
                Data->MergeChangeLog();
        }
    });
    // Reached only when no data set failed and a commit made by this call went through.
    for (TClientDataSet *Data : Applied)
        Data->MergeChangeLog();
}
