/*
 * Stores data-mining runs in four tables: a header with the criteria in DatMinMN, columns in
 * DATAMININGCOLUMNS, patients in DatMinRS and matched values in DATAMININGVALUES. FDataMiningID
 * ties the rows together, and each write or delete acts on the run it names, so BeginRun or
 * NewResults has to come first. After BeginRun, StoreRun writes the run whole; after NewResults,
 * which already inserts the header, WritePatientsFound fills in just the patients. The insert
 * statements are built once in the constructor and reused for each row.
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

KV_DEFINE_CLASS(TdatDataMiningResultsData, TComponent)

namespace {

Q_LOGGING_CATEGORY(lcDataMining, "kelva.datamining")

TZOLTAbstractQuery *NewDataMiningStatement(TComponent *Owner, const QString &SQL) {
    // The owner frees the statement, which is why the destructor of the data class has nothing to
    // do.
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SQL()->SetText(SQL);
    return Query;
}

// The SQL must contain a :DataMiningID parameter, since the ID is bound by that name before the
// statement runs.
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
    qryInsertResult = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DatMinRS (DataMiningID, DataMiningResultID, PatientID) "
                             "VALUES (:DataMiningID, :DataMiningResultID, :PatientID)"));
    // Only the patient insert takes the passed connection; null leaves the statement as it was
    // constructed.
    if (Connection)
        qryInsertResult->SetConnection(Connection);
    qryInsertValue = NewDataMiningStatement(
        this, QStringLiteral("INSERT INTO DATAMININGVALUES (DATAMININGVALUEID, DATAMININGID, "
                             "DATAMININGRESULTID, DATAMININGCOLUMNID, STRINGVALUE, "
                             "DATETIMEVALUE, INTEGERVALUE, FLOATVALUE) VALUES "
                             "(:DATAMININGVALUEID, :DATAMININGID, :DATAMININGRESULTID, "
                             ":DATAMININGCOLUMNID, :STRINGVALUE, :DATETIMEVALUE, :INTEGERVALUE, "
                             ":FLOATVALUE)"));
    // The four value parameters get their types up front because a row fills at most one of them.
    // The others are sent as Null, and a Null carries no type of its own.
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

// Only changes the ID in memory; no row exists until a header or results are written. Rows of the
// previous run stay stored but can no longer be reached through this object.
void TdatDataMiningResultsData::BeginRun() {
    FDataMiningID = ZOLTLib::CreateGUIDAsString();
}

// Inserts a header itself, so calling it after NewResults would add a second header under the same
// ID. Header, columns, patients and values share one transaction and are committed together at the
// end.
void TdatDataMiningResultsData::StoreRun(TStream &Criteria, const TDataMiningResultList &List) {
    TZOLTTransaction Transaction;
    ClearResults();
    InsertHeader(Criteria);
    WriteResultList(List, false);
    Transaction.Commit();
}

// Replaces the patient list under the existing header, without columns or values. Deleting and
// refilling share one transaction, so the old list is not given up before the new one is complete.
void TdatDataMiningResultsData::WritePatientsFound(const TDataMiningResultList &List) {
    TZOLTTransaction Transaction;
    ClearResults();
    WriteResultList(List, true);
    Transaction.Commit();
}

void TdatDataMiningResultsData::InsertHeader(TStream &Criteria) {
    TMemoryStream Blob;
    // The criteria are copied into memory first because the blob parameter takes bytes, not a
    // stream.
    Blob.LoadFromStream(Criteria);
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID, DataMiningXML) VALUES "
        "(:DataMiningID, :RunDate, :RunTime, :UserID, :DataMiningXML)"));
    const TZOLTGlobals *Globals = ZOLTGlobals();
    Query.ParamByName(QStringLiteral("DataMiningID"))->SetAsString(FDataMiningID);
    Query.ParamByName(QStringLiteral("RunDate"))->SetAsDate(Date());
    Query.ParamByName(QStringLiteral("RunTime"))->SetAsDateTime(Time());
    // Without globals or a login the run is stored under user -1.
    Query.ParamByName(QStringLiteral("UserID"))
        ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : -1);
    Query.ParamByName(QStringLiteral("DataMiningXML"))->SetAsBlob(Blob.Bytes());
    Query.ExecSQL();
}

void TdatDataMiningResultsData::WriteResultList(const TDataMiningResultList &List,
                                                bool PatientsOnly) {
    using T = TDataMiningMatchedDataDataType;
    const TColumnDict &Columns = *List.ColumnDict();
    if (!PatientsOnly) {
        // The dictionary key becomes DATAMININGCOLUMNID, and the values below store the same key
        // as their ColumnID; that is how a stored value finds its caption and type again.
        for (const QString &ID : Columns.Keys()) {
            const TColumn *Column = Columns.Find(ID);
            qryInsertColumn->ParamByName(QStringLiteral("DATAMININGCOLUMNID"))->SetAsString(ID);
            qryInsertColumn->ParamByName(QStringLiteral("DATAMININGID"))
                ->SetAsString(FDataMiningID);
            qryInsertColumn->ParamByName(QStringLiteral("COLUMNNAME"))
                ->SetAsString(Column->Caption);
            qryInsertColumn->ParamByName(QStringLiteral("COLUMNDATATYPE"))
                ->SetAsString(DataMiningDataTypeCode(Column->DataType));
            qryInsertColumn->ExecSQL();
        }
    }
    int Values = 0;
    for (int I = 0; I < List.Count(); ++I) {
        const TDataMiningResult *Result = List.Items(I);
        // Each result gets its own ID, which its value rows repeat, so values hang on the result
        // row and not on the patient number.
        const QString ResultID = ZOLTLib::CreateGUIDAsString();
        qryInsertResult->ParamByName(QStringLiteral("DataMiningID"))->SetAsString(FDataMiningID);
        qryInsertResult->ParamByName(QStringLiteral("DataMiningResultID"))->SetAsString(ResultID);
        qryInsertResult->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Result->PatientID);
        qryInsertResult->ExecSQL();
        if (PatientsOnly)
            continue;
        const TMatchedDataList &Data = *Result->MatchedDataList();
        for (int V = 0; V < Data.Count(); ++V) {
            const TMatchedData *Value = Data.Items(V);
            const TColumn *Column = Columns.Find(Value->ColumnID);
            // The column's type decides which field is filled, so all values of a known column
            // land in the same one. The value's own type counts only when its column is not in the
            // dictionary. For example, an integer 7 in an mmftFloat column goes to FLOATVALUE, and
            // the other three fields stay Null.
            const T Type = Column ? Column->DataType : Value->DataType;
            auto Param = [this](const char *Name) {
                return qryInsertValue->ParamByName(QLatin1String(Name));
            };
            Param("DATAMININGVALUEID")->SetAsString(ZOLTLib::CreateGUIDAsString());
            Param("DATAMININGID")->SetAsString(FDataMiningID);
            Param("DATAMININGRESULTID")->SetAsString(ResultID);
            Param("DATAMININGCOLUMNID")->SetAsString(Value->ColumnID);
            // The statement is reused, so its parameters still hold the previous row. Without
            // clearing, an integer row after a string row would also store the old STRINGVALUE.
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
            // Runs for a Null value too: the row then records that the result had this column,
            // with all four value fields Null.
            qryInsertValue->ExecSQL();
            ++Values;
        }
    }
    // Logged before the caller commits, so this line alone does not prove that the run was stored.
    // With PatientsOnly the value count is 0.
    qCInfo(lcDataMining) << "MatchedData: run" << FDataMiningID << "stored" << List.Count()
                         << "results with" << Values << "values";
}

// Removes just the patient rows; the header stays, so the list can be filled again under the same
// run.
void TdatDataMiningResultsData::ClearResults() {
    TZOLTTransaction Transaction;
    RunForDataMiningID(QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID"),
                       FDataMiningID);
    Transaction.Commit();
}

// Clears one run, the current one, from all four tables, not the runs of others. FDataMiningID
// keeps its value afterwards.
void TdatDataMiningResultsData::ClearAll() {
    TZOLTTransaction Transaction;
    RunForDataMiningID(QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = :DataMiningID"),
                       FDataMiningID);
    RunForDataMiningID(QStringLiteral("DELETE FROM DatMinMN WHERE DataMiningID = :DataMiningID"),
                       FDataMiningID);
    RunForDataMiningID(
        QStringLiteral("DELETE FROM DATAMININGCOLUMNS WHERE DATAMININGID = :DataMiningID"),
        FDataMiningID);
    RunForDataMiningID(
        QStringLiteral("DELETE FROM DATAMININGVALUES WHERE DATAMININGID = :DataMiningID"),
        FDataMiningID);
    Transaction.Commit();
}
