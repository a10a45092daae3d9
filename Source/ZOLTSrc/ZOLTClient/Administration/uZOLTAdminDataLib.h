#pragma once

#include "KVLibGlobal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class TClientDataSet;
class TComponent;
class TDataSet;
class TStringList;

// What the user administration windows share about their data: client datasets over SQL texts
// of the main connection, name lists and one transaction for several datasets.

// Lines of the first column, or "first=second" lines with WithIDs, of the query's rows.
KVLIB_EXPORT void ZOLTAdminFillNames(const QString &SQL, TStringList &List, bool WithIDs);
// The fields are the rows' key for the provider (found again by them alone) and written.
KVLIB_EXPORT void ZOLTAdminMarkKey(TDataSet *DataSet, const QStringList &KeyFields);
// A client dataset named Name (owned by Owner, with its query and provider) over the SQL text,
// keyed by KeyFields; not opened.
KVLIB_EXPORT TClientDataSet *ZOLTAdminNewClientData(TComponent *Owner, const QString &Name,
                                                    const QString &SQL,
                                                    const QStringList &KeyFields);
// The current record's integer key; one from the counter of KeyField in CounterTable first when
// it has none (0 or less).
KVLIB_EXPORT int ZOLTAdminEnsureKey(TDataSet *DataSet, const QString &KeyField,
                                    const QString &CounterTable);
// The current record taken into edit from browse, the controls' values into it, its key made
// (ZOLTAdminEnsureKey) and posted; the key.
KVLIB_EXPORT int ZOLTAdminPostWithKey(TDataSet *DataSet, const QString &KeyField,
                                      const QString &CounterTable);
// One transaction of the database layer for a block of code: started when made unless one is
// open, committed by Commit only when this object started it, rolled back when it goes
// uncommitted. Inside a transaction the statements reach the server only with the commit, so
// client datasets applied inside one keep their change logs until the outermost transaction
// commits (MergeOnCommit): a save that failed at the commit can be tried again unchanged.
class KVLIB_EXPORT TZOLTTransaction {
public:
    TZOLTTransaction();
    ~TZOLTTransaction();
    TZOLTTransaction(const TZOLTTransaction &) = delete;
    TZOLTTransaction &operator=(const TZOLTTransaction &) = delete;

    void Commit();
    bool Started() const { return FStarted; }

    // The dataset's change log is merged once the outermost transaction of these objects
    // commits, and kept when it rolls back; merged at once when none is open. The dataset must
    // live until then.
    static void MergeOnCommit(TClientDataSet *DataSet);

private:
    bool FStarted = false;
    bool FCommitted = false;
};

// Runs Action in one transaction of the database layer: started here unless one is open (and then
// only committed here); a failure rolls back what this call started and is raised again.
KVLIB_EXPORT void ZOLTAdminInTransaction(const std::function<void()> &Action);
// Applies the pending changes of each open dataset in the order given, in one transaction of
// the database layer (started here unless one is open, and then only committed here). Any
// failure rolls back what this call started and raises with the first row's error; the
// datasets then keep their changes pending, so the same call can be tried again.
KVLIB_EXPORT void ZOLTAdminApplyInTransaction(std::initializer_list<TClientDataSet *> DataSets);
