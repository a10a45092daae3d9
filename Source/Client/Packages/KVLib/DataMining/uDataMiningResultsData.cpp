/*
 * Stores a data-mining run under one generated ID: a header with the criteria, a DatMinRS row per
 * result, and the columns and values behind each match. BeginRun picks the ID, WritePatientsFound
 * may then put interim patients under it, and StoreRun writes the rest in one go. WriteRows works
 * on sorted patient sets and returns the row IDs that WriteColumnsAndValues hangs the values on.
 * FStoredRows remembers which rows the run holds, so a replacing write touches only the
 * differences; when that is in doubt it is reset, and the next replacing write starts with a full
 * delete.
 */
#include "uDataMiningResultsData.h"

#include "uDataMiningInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <iterator>

KV_DEFINE_CLASS(TdatDataMiningResultsData, TComponent)

namespace {

Q_LOGGING_CATEGORY(lcDataMining, "kelva.datamining")

// Sets of up to every patient are sorted with the C library's routines, whose cost does not
// depend on how the program was built.
int CompareDataMiningPatients(const void *L, const void *R) {
    const int A = *static_cast<const int *>(L);
    const int B = *static_cast<const int *>(R);
    // Yields -1, 0 or 1, so 3 against 7 gives 0 - 1 = -1. Subtracting the IDs instead could
    // overflow for values far apart.
    return (A > B) - (A < B);
}

// Takes both the vectors and the QLists used below. The empty check keeps a possibly null data
// pointer away from qsort.
template <class TPatients> void SortDataMiningPatients(TPatients &Patients) {
    if (!Patients.empty())
        std::qsort(Patients.data(), size_t(Patients.size()), sizeof(int),
                   CompareDataMiningPatients);
}

// Sorted must be in the order of CompareDataMiningPatients, or the binary search misses entries.
// Duplicates do no harm, since any one of them answers the question.
bool HasDataMiningPatient(const std::vector<int> &Sorted, int Patient) {
    return !Sorted.empty() && std::bsearch(&Patient, Sorted.data(), Sorted.size(), sizeof(int),
                                           CompareDataMiningPatients);
}

TZOLTAbstractQuery *NewDataMiningStatement(TComponent *Owner, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SQL()->SetText(SQL);
    return Query;
}

// SQL must name the run through a :DataMiningID parameter, the only one bound here.
void RunForDataMiningID(const QString &SQL, const QString &DataMiningID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(SQL);
    Query.ParamByName(QStringLiteral("DataMiningID"))->SetAsString(DataMiningID);
    Query.ExecSQL();
}

} // namespace

TdatDataMiningResultsData::TdatDataMiningResultsData(TComponent *AOwner,
                                                     TZOLTAbstractConnection *Connection)
    : TComponent(AOwner) {
    qryInsertColumn = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DATAMININGCOLUMNS (DATAMININGCOLUMNID, DATAMININGID, "
                             "COLUMNNAME, COLUMNDATATYPE) VALUES (:DATAMININGCOLUMNID, "
                             ":DATAMININGID, :COLUMNNAME, :COLUMNDATATYPE)"));
    // The rows go as lists bound whole, each expanded by the server: one statement per set.
    qryInsertResults = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DatMinRS (DataMiningID, DataMiningResultID, PatientID) "
                             "SELECT :DataMiningID, hex(randomblob(16)), value FROM "
                             "json_each(:PatientIDs)"));
    // json_each numbers the elements of each array from 0, and the join on that key pairs them by
    // position: patients [12, 40] with IDs [a, b] give the rows (12, a) and (40, b). Both lists
    // must therefore have the same length and order; an element without a partner would drop out
    // of the join.
    qryInsertNamedResults = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DatMinRS (DataMiningID, DataMiningResultID, PatientID) "
                             "SELECT :DataMiningID, r.value, p.value FROM json_each(:PatientIDs) "
                             "p INNER JOIN json_each(:ResultIDs) r ON r.key = p.key"));
    qryDeletePatients = NewDataMiningStatement(
        this, QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID AND "
                             "PatientID IN (SELECT value FROM json_each(:PatientIDs))"));
    if (Connection)
        for (TZOLTAbstractQuery *Query :
             {qryInsertResults, qryInsertNamedResults, qryDeletePatients})
            Query->SetConnection(Connection);
    qryInsertValue = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DATAMININGVALUES (DATAMININGVALUEID, DATAMININGID, "
                             "DATAMININGRESULTID, DATAMININGCOLUMNID, STRINGVALUE, "
                             "DATETIMEVALUE, INTEGERVALUE, FLOATVALUE) VALUES "
                             "(:DATAMININGVALUEID, :DATAMININGID, :DATAMININGRESULTID, "
                             ":DATAMININGCOLUMNID, :STRINGVALUE, :DATETIMEVALUE, :INTEGERVALUE, "
                             ":FLOATVALUE)"));
    // At most one of these four parameters is filled for a value and the others go as Null, so
    // their types are declared once here instead of following from what is assigned.
    qryInsertValue->ParamByName(QStringLiteral("STRINGVALUE"))->SetDataType(TFieldType::ftString);
    qryInsertValue->ParamByName(QStringLiteral("DATETIMEVALUE"))
        ->SetDataType(TFieldType::ftDateTime);
    qryInsertValue->ParamByName(QStringLiteral("INTEGERVALUE"))->SetDataType(TFieldType::ftInteger);
    qryInsertValue->ParamByName(QStringLiteral("FLOATVALUE"))->SetDataType(TFieldType::ftFloat);
}

TdatDataMiningResultsData::~TdatDataMiningResultsData() = default;

void TdatDataMiningResultsData::NewResults(TStream &Criteria) {
    BeginRun();
    InsertHeader(Criteria);
}

// The row set becomes empty, not unknown: nothing can be stored under a fresh ID yet, so the first
// replacing write needs no delete.
void TdatDataMiningResultsData::BeginRun() {
    FDataMiningID = ZOLTLib::CreateGUIDAsString();
    FStoredRows = TPatientRows();
}

// WriteRows updates FStoredRows while Work is still running, before anything is committed. If Work
// or the commit throws, that set may describe rows that were never stored, so it is forgotten
// before the exception goes on to the caller.
void TdatDataMiningResultsData::InTransaction(const std::function<void()> &Work) {
    try {
        TZOLTTransaction Transaction;
        Work();
        Transaction.Commit();
        // Inside a caller's transaction the rows wait for a commit this object does not see.
        if (!Transaction.Started())
            FStoredRows.reset();
    } catch (...) {
        FStoredRows.reset();
        throw;
    }
}

// Needs a run ID from BeginRun or SetDataMiningID. WriteRows is evaluated as an argument, so the
// rows exist and have their IDs before any value refers to them. Patients left by
// WritePatientsFound are compared with List, not written twice.
void TdatDataMiningResultsData::StoreRun(TStream &Criteria, const TDataMiningResultList &List) {
    InTransaction([&] {
        InsertHeader(Criteria);
        WriteColumnsAndValues(List, WriteRows(List, false, true));
    });
}

// Can be called after each criterion: when an AND step shrinks the patients from {4, 6, 9} to {4,
// 9}, only the row of 6 is deleted and nothing is inserted.
void TdatDataMiningResultsData::WritePatientsFound(const TDataMiningResultList &List) {
    InTransaction([&] { WriteRows(List, true, true); });
}

void TdatDataMiningResultsData::InsertHeader(TStream &Criteria) {
    TMemoryStream Blob;
    Blob.LoadFromStream(Criteria);
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID, DataMiningXML) VALUES "
        "(:DataMiningID, :RunDate, :RunTime, :UserID, :DataMiningXML)"));
    const TZOLTGlobals *Globals = ZOLTGlobals();
    Query.ParamByName(QStringLiteral("DataMiningID"))->SetAsString(FDataMiningID);
    Query.ParamByName(QStringLiteral("RunDate"))->SetAsDate(Date());
    Query.ParamByName(QStringLiteral("RunTime"))->SetAsDateTime(Time());
    // The run is stored with user -1 when nobody is logged in.
    Query.ParamByName(QStringLiteral("UserID"))
        ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : -1);
    Query.ParamByName(QStringLiteral("DataMiningXML"))->SetAsBlob(Blob.Bytes());
    Query.ExecSQL();
}

// Works in three steps: collect the wanted patients, with Replace remove the stored ones that do
// not match, then insert what is missing. The returned list has one entry per result of List, so
// callers can look up by the same index.
QStringList TdatDataMiningResultsData::WriteRows(const TDataMiningResultList &List,
                                                 bool PatientsOnly, bool Replace) {
    // Patient sets are sorted vectors, one entry per row: runs hold up to every patient.
    auto HasValues = [&](const TDataMiningResult &Result) {
        // With PatientsOnly no result counts as having values, so Named stays empty and the server
        // names each new row.
        return !PatientsOnly && Result.MatchedDataList()->Count() > 0;
    };
    TPatientRows Wanted;
    Wanted.reserve(size_t(List.Count()));
    // Patients with values always get rows of their own: the values name the row.
    TPatientRows Named;
    for (int I = 0; I < List.Count(); ++I) {
        const TDataMiningResult &Result = *List.Items(I);
        // A patient on several results is entered several times; the comparison below relies on
        // these counts.
        Wanted.push_back(Result.PatientID);
        if (HasValues(Result))
            Named.push_back(Result.PatientID);
    }
    SortDataMiningPatients(Wanted);
    SortDataMiningPatients(Named);
    auto Run = [this](TZOLTAbstractQuery *Query, const QString &PatientIDs,
                      const QString &ResultIDs = QString()) {
        Query->ParamByName(QStringLiteral("DataMiningID"))->SetAsString(FDataMiningID);
        Query->ParamByName(QStringLiteral("PatientIDs"))->SetAsString(PatientIDs);
        // A null ResultIDs, the default, marks a statement without that parameter.
        if (!ResultIDs.isNull())
            Query->ParamByName(QStringLiteral("ResultIDs"))->SetAsString(ResultIDs);
        Query->ExecSQL();
    };

    // With Replace, the stored patients whose rows stay as they are.
    TPatientRows Kept;
    if (Replace) {
        TPatientRows Stored;
        // When the stored rows are known they are compared with List. Otherwise the run is emptied
        // and Stored stays empty, so nothing is kept and each result is inserted.
        if (FStoredRows) {
            Stored = std::move(*FStoredRows);
        } else {
            RunForDataMiningID(
                QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID"),
                FDataMiningID);
        }
        // Moving the vector out leaves the optional engaged, so it has to be reset explicitly. It
        // stays unknown until all statements below have succeeded.
        FStoredRows.reset();
        // A patient whose number of rows differs loses them all and gets List's: one walk
        // over both sorted sets.
        QList<int> Dropped;
        const int *W = Wanted.data();
        const int *const WEnd = W + Wanted.size();
        // With Stored {5, 5, 8, 9} and Wanted {5, 8, 8, 9}, patient 5 has 2 rows against 1 and
        // patient 8 has 1 against 2, so both are dropped, while 9 matches and is kept. A stored
        // patient missing from Wanted counts 0 there and is dropped too.
        for (const int *S = Stored.data(), *const SEnd = S + Stored.size(); S != SEnd;) {
            const int Patient = *S;
            const int *SNext = S;
            while (SNext != SEnd && *SNext == Patient)
                ++SNext;
            while (W != WEnd && *W < Patient)
                ++W;
            const int *WNext = W;
            while (WNext != WEnd && *WNext == Patient)
                ++WNext;
            // A patient with values is dropped even when the counts agree, because the values need
            // rows whose IDs are known here. Kept fills in ascending order, so it can be searched
            // without sorting.
            if (SNext - S != WNext - W || HasDataMiningPatient(Named, Patient))
                Dropped.append(Patient);
            else
                Kept.push_back(Patient);
            S = SNext;
            W = WNext;
        }
        // Must run before the inserts: the delete matches by run and patient alone and would take
        // the new rows as well.
        if (!Dropped.isEmpty())
            Run(qryDeletePatients, ZOLTSqlList(Dropped));
    }

    // Entries stay empty for kept patients and for rows the server names; neither has values to
    // attach.
    QStringList ResultIDs;
    ResultIDs.resize(List.Count());
    // Sized for the worst case, filled through the raw pointer and cut to the used length after
    // the loop. The list must not be resized or copied in between, or the pointer could go stale.
    QList<int> Unnamed(List.Count());
    int *NextUnnamed = Unnamed.data();
    QList<int> NamedPatients;
    QStringList NamedIDs;
    for (int I = 0; I < List.Count(); ++I) {
        const TDataMiningResult &Result = *List.Items(I);
        // Without Replace, Kept is empty and each result is inserted, even for patients already
        // stored.
        if (HasDataMiningPatient(Kept, Result.PatientID))
            continue;
        if (HasValues(Result)) {
            ResultIDs[I] = ZOLTLib::CreateGUIDAsString();
            NamedPatients << Result.PatientID;
            NamedIDs << ResultIDs[I];
        } else {
            *NextUnnamed++ = Result.PatientID;
        }
    }
    Unnamed.resize(NextUnnamed - Unnamed.constData());
    // Rows are kept by run and patient: in that order they are appended, not placed.
    SortDataMiningPatients(Unnamed);
    if (!Unnamed.isEmpty())
        Run(qryInsertResults, ZOLTSqlList(Unnamed));
    if (!NamedPatients.isEmpty())
        Run(qryInsertNamedResults, ZOLTSqlList(NamedPatients), ZOLTSqlList(NamedIDs));

    // After a replacing write the run holds exactly the wanted rows. After an adding write the
    // sets are merged with duplicates kept, so {3, 8} and {3, 5} become {3, 3, 5, 8}. If the
    // earlier rows were unknown, the total stays unknown.
    if (Replace) {
        FStoredRows = std::move(Wanted);
    } else if (FStoredRows) {
        TPatientRows Merged;
        Merged.reserve(FStoredRows->size() + Wanted.size());
        std::merge(FStoredRows->cbegin(), FStoredRows->cend(), Wanted.cbegin(), Wanted.cend(),
                   std::back_inserter(Merged));
        FStoredRows = std::move(Merged);
    }
    return ResultIDs;
}

// Adds to what the run already holds and opens no transaction of its own. After a failure it is
// unclear which statements took effect, so the known rows are forgotten.
void TdatDataMiningResultsData::WriteResultList(const TDataMiningResultList &List,
                                                bool PatientsOnly) {
    try {
        const QStringList ResultIDs = WriteRows(List, PatientsOnly, false);
        if (!PatientsOnly)
            WriteColumnsAndValues(List, ResultIDs);
    } catch (...) {
        FStoredRows.reset();
        throw;
    }
}

// ResultIDs must come from WriteRows for this same List with PatientsOnly false; only then does
// each result with values have an ID at its index.
void TdatDataMiningResultsData::WriteColumnsAndValues(const TDataMiningResultList &List,
                                                      const QStringList &ResultIDs) {
    using T = TDataMiningMatchedDataDataType;
    const TColumnDict &Columns = *List.ColumnDict();
    for (const QString &ID : Columns.Keys()) {
        const TColumn *Column = Columns.Find(ID);
        qryInsertColumn->ParamByName(QStringLiteral("DATAMININGCOLUMNID"))->SetAsString(ID);
        qryInsertColumn->ParamByName(QStringLiteral("DATAMININGID"))->SetAsString(FDataMiningID);
        qryInsertColumn->ParamByName(QStringLiteral("COLUMNNAME"))->SetAsString(Column->Caption);
        qryInsertColumn->ParamByName(QStringLiteral("COLUMNDATATYPE"))
            ->SetAsString(DataMiningDataTypeCode(Column->DataType));
        qryInsertColumn->ExecSQL();
    }
    int Values = 0;
    for (int I = 0; I < List.Count(); ++I) {
        const TMatchedDataList &Data = *List.Items(I)->MatchedDataList();
        for (int V = 0; V < Data.Count(); ++V) {
            const TMatchedData *Value = Data.Items(V);
            const TColumn *Column = Columns.Find(Value->ColumnID);
            // The column's type decides where a value goes, and the value's own type counts only
            // if its column is not in the dictionary. A value left at the default string type
            // under an integer column is stored in INTEGERVALUE.
            const T Type = Column ? Column->DataType : Value->DataType;
            auto Param = [this](const char *Name) {
                return qryInsertValue->ParamByName(QLatin1String(Name));
            };
            Param("DATAMININGVALUEID")->SetAsString(ZOLTLib::CreateGUIDAsString());
            Param("DATAMININGID")->SetAsString(FDataMiningID);
            Param("DATAMININGRESULTID")->SetAsString(ResultIDs.at(I));
            Param("DATAMININGCOLUMNID")->SetAsString(Value->ColumnID);
            // The statement is reused for each value, so without this a string following a float
            // would be stored with the previous float beside it.
            for (const char *Name : {"STRINGVALUE", "DATETIMEVALUE", "INTEGERVALUE", "FLOATVALUE"})
                Param(Name)->Clear();
            // A Null value stays Null in its column too.
            if (!VarIsClear(Value->Value)) {
                switch (Type) {
                case T::mmdtString:
                    Param("STRINGVALUE")->SetAsString(Value->Value.AsString());
                    break;
                case T::mmdtInteger:
                    Param("INTEGERVALUE")->SetAsInteger(Value->Value.AsInteger());
                    break;
                case T::mmftDateTime:
                    Param("DATETIMEVALUE")->SetAsDateTime(Value->Value.AsDateTime());
                    break;
                case T::mmftFloat:
                    Param("FLOATVALUE")->SetAsFloat(Value->Value.AsDouble());
                    break;
                }
            }
            qryInsertValue->ExecSQL();
            ++Values;
        }
    }
    qCInfo(lcDataMining) << "MatchedData: run" << FDataMiningID << "stored" << List.Count()
                         << "results with" << Values << "values";
}

void TdatDataMiningResultsData::ClearResults() {
    InTransaction([this] {
        RunForDataMiningID(
            QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID"),
            FDataMiningID);
    });
    // Still set only if the transaction committed here, and then the run is known to be empty. An
    // unknown set stays unknown, which costs the next replacing write one delete.
    if (FStoredRows)
        FStoredRows->clear();
}

// Removes the run from all four tables or, if a statement throws, leaves through the exception
// before the row set is touched.
void TdatDataMiningResultsData::ClearAll() {
    InTransaction([this] {
        for (const char *SQL : {"DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID",
                                "DELETE FROM DatMinMN WHERE DataMiningID = :DataMiningID",
                                "DELETE FROM DATAMININGCOLUMNS WHERE DATAMININGID = :DataMiningID",
                                "DELETE FROM DATAMININGVALUES WHERE DATAMININGID = :DataMiningID"})
            RunForDataMiningID(QLatin1String(SQL), FDataMiningID);
    });
    if (FStoredRows)
        FStoredRows->clear();
}
