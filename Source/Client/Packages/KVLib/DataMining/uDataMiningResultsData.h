#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TDataMiningResultList;
class TStream;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// Stores a data-mining run and its results, so that later criteria and reports can use them.
class KVLIB_EXPORT TdatDataMiningResultsData : public TComponent {
    KV_CLASS(TdatDataMiningResultsData, TComponent)

public:
    // The result rows go through Connection (nullptr: the default one).
    TdatDataMiningResultsData(TComponent *AOwner, TZOLTAbstractConnection *Connection);
    ~TdatDataMiningResultsData() override;

    // A new run with the whole criteria stream as its blob.
    void NewResults(TStream &Criteria);
    // A new run ID, nothing written yet: mining can restrict criteria through DatMinRS under it
    // before StoreRun writes the run.
    void BeginRun();
    // The header with the criteria stream, then the results with their columns and values, in
    // one transaction (rows already under the run ID replaced), so a run is stored whole or not.
    void StoreRun(TStream &Criteria, const TDataMiningResultList &List);
    // The patients, and unless PatientsOnly the columns and each value in the value column of
    // its column's type. Values are never logged: they are patients' data.
    void WriteResultList(const TDataMiningResultList &List, bool PatientsOnly);
    // The run's result rows, in one transaction.
    void ClearResults();
    // The whole run, in one transaction; the ID is kept.
    void ClearAll();
    // The patients of List alone under the run ID, in one transaction: what the later criteria
    // of an AND branch may select among. Only the patients that changed are written.
    void WritePatientsFound(const TDataMiningResultList &List);

    QString DataMiningID() const { return FDataMiningID; }
    // The run ClearResults and ClearAll work on.
    void SetDataMiningID(const QString &Value) {
        FDataMiningID = Value;
        FStoredRows.reset();
    }

private:
    // Patient IDs, sorted, one per row.
    using TPatientRows = std::vector<int>;

    void InsertHeader(TStream &Criteria);
    // Queues the result rows of List, one per result, as whole lists: with Replace the run's
    // rows become List's (a patient whose rows already match stays untouched), else they are
    // added. The results that carry values (unless PatientsOnly) get row IDs of the client's,
    // answered by result index (empty elsewhere); the server names the other rows.
    QStringList WriteRows(const TDataMiningResultList &List, bool PatientsOnly, bool Replace);
    void WriteColumnsAndValues(const TDataMiningResultList &List, const QStringList &ResultIDs);
    // Work in one transaction; what the run holds stays known only when it commits here.
    void InTransaction(const std::function<void()> &Work);

    // The rows under the run ID as written by this object; none when unknown.
    std::optional<TPatientRows> FStoredRows;

    QString FDataMiningID;
    TZOLTAbstractQuery *qryInsertColumn = nullptr;
    TZOLTAbstractQuery *qryInsertResults = nullptr;
    TZOLTAbstractQuery *qryInsertNamedResults = nullptr;
    TZOLTAbstractQuery *qryDeletePatients = nullptr;
    TZOLTAbstractQuery *qryInsertValue = nullptr;
};
