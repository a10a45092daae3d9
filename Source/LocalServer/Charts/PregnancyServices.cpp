/*
 * Serves a pregnancy's record: its table definitions are built from the columns the database
 * schema declares, then registered with a service that adds its own saving and deleting.
 * StoredColumns turns a stored table into fields and a column list, and the table builders below
 * wrap those in SELECTs by pregnancy or by patient. PregnancyKind gathers the tables once into a
 * shared record kind, which RegisterPregnancyServices hands to the server. A save passes through
 * the rights check, the write lock and the signature check before the generic update writes it; a
 * delete clears the dependent tables before the pregnancy itself.
 */
#include "PregnancyServices.h"

#include "ChartsServices.h"
#include "DoctorServices.h"
#include "LocalDataChanges.h"
#include "LocalDatabase.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "PregnancySignatures.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "uPregnancyInclude.h"
#include "uZOLTSharedResourceStrings.h"

#include "DA/DADataStreamer.h"
#include "RO/Exceptions.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

namespace {

using T = TDADataType;

const QString PregnanciesDataID = QStringLiteral("Pregnancies");
const QString PregnancyTable = QStringLiteral("CHPRGNCY");
// Must equal what EditorTable makes of PregnancyTable, "PEditor_" plus the stored name: both the
// rights check in UpdateData and GuardedMainTable find the main table by this text.
const QString MainTable = QStringLiteral("PEditor_CHPRGNCY");
const QString VisitsTable = QStringLiteral("CHPRGNCYDTAIL");
const QString ContactsTable = QStringLiteral("CHPRGNCYPOSTDTAIL");
// What belongs to a pregnancy, deleted ahead of it.
const char *const PregnancyParts[] = {"CHPRGNCY1",     "CHPRGNCY2",     "CHPRGNCY3",
                                      "CHPRGNCY4",     "CHPRGNCY5",     "CHPRGNCYPOST1",
                                      "CHPRGNCYPOST2", "CHPRGNCYDTAIL", "CHPRGNCYPOSTDTAIL"};

// A column's field as schema 135 declares it: VARCHAR(n) text of n characters, TEXT a memo.
TDAServerField FieldOfColumn(const TLocalTable &table, const TLocalColumn &column) {
    // Anchored at both ends, so only a plain VARCHAR with a length matches: "varchar(35)",
    // uppercased below, gives a string field of length 35. Static, so the pattern is compiled once
    // and not for each column.
    static const QRegularExpression text(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const QString type = column.DeclaredType.toUpper();
    TDAServerField field;
    if (const QRegularExpressionMatch m = text.match(type); m.hasMatch())
        field = ServerField(column.Name, T::datString, m.captured(1).toInt());
    else if (type == QLatin1String("TEXT"))
        field = ServerField(column.Name, T::datMemo);
    else if (type == QLatin1String("INTEGER"))
        field = ServerField(column.Name, T::datInteger);
    else if (type == QLatin1String("FLOAT"))
        field = ServerField(column.Name, T::datFloat);
    else if (column.Kind == TLocalColumnKind::Date)
        field = ServerField(column.Name, T::datDateTime);
    else
        throw Exception(QStringLiteral("The column %1.%2 has a type the pregnancy service does "
                                       "not serve: %3")
                            .arg(table.Name, column.Name, column.DeclaredType));
    // The table's own key and the two owning IDs must be filled in. Key names are compared without
    // regard to case, the two literals exactly.
    field.Required = table.KeyFields.contains(column.Name, Qt::CaseInsensitive) ||
                     column.Name == QLatin1String("PREGNANCYID") ||
                     column.Name == QLatin1String("PATIENTID");
    if (column.Name == QLatin1String("PATIENTID"))
        field.Caption = QStringLiteral("Patient");
    return field;
}

// Gives a reference into the schema, so it holds only as long as the schema does. A missing table
// throws here, which spares the callers a null check.
const TLocalTable &StoredTable(const TLocalSchema &schema, const QString &name) {
    const TLocalTable *table = schema.FindTable(name);
    if (!table)
        throw Exception(QStringLiteral("The database has no table %1").arg(name));
    return *table;
}

// Every column of the stored table, the fields in the table's order; the SELECT's columns
// qualified with the alias.
TDAServerTable StoredColumns(const TLocalTable &stored, const QString &alias,
                             QStringList &columns) {
    // Appends to the caller's column list without clearing it, so callers pass an empty one.
    // UpdateTable and KeyFields come from the stored table; a builder whose rows are not to be
    // written has to clear UpdateTable itself.
    TDAServerTable table;
    table.UpdateTable = stored.Name;
    table.KeyFields = stored.KeyFields;
    table.Aliases = {alias};
    for (const TLocalColumn &column : stored.Columns) {
        table.Fields.push_back(FieldOfColumn(stored, column));
        // With alias t, PREGNANCYID becomes "t.PREGNANCYID AS PREGNANCYID": the result column
        // keeps the bare name the field was declared with, even where a join brings in further
        // tables.
        columns << QStringLiteral("%1.%2 AS %2").arg(alias, column.Name);
    }
    return table;
}

// One pregnancy's rows of the table; with no PREGNANCYID given, none.
TDAServerTable EditorTable(const TLocalSchema &schema, const QString &name,
                           const QString &order = QString()) {
    QStringList columns;
    TDAServerTable table = StoredColumns(StoredTable(schema, name), QStringLiteral("t"), columns);
    table.Name = QStringLiteral("PEditor_") + name;
    table.Source = QStringLiteral("SELECT %1 FROM %2 t WHERE t.PREGNANCYID = :PREGNANCYID")
                       .arg(columns.join(QStringLiteral(", ")), name);
    // The order goes into the SQL as it stands, so it must be column text from the code and not a
    // value from a request.
    if (!order.isEmpty())
        table.Source += QStringLiteral(" ORDER BY ") + order;
    return table;
}

// The progress visits with their provider's name.
TDAServerTable VisitsEditorTable(const TLocalSchema &schema) {
    QStringList columns;
    TDAServerTable table =
        StoredColumns(StoredTable(schema, VisitsTable), QStringLiteral("t"), columns);
    table.Name = QStringLiteral("PEditor_") + VisitsTable;
    // The second alias belongs to the Doctors join below. That join is a LEFT JOIN, so a visit
    // whose DOCTORID matches no provider is still listed, with null name columns.
    // PREGNANCYDETAILID settles the order of visits that share a RECORDDATE.
    table.Aliases << QStringLiteral("d");
    table.Source =
        QStringLiteral("SELECT %1, d.FirstName AS FIRSTNAME, d.MiddleName AS MIDDLENAME, "
                       "d.LastName AS LASTNAME, d.NameAlias AS NAMEALIAS, %2 AS FULLNAME FROM %3 t "
                       "LEFT JOIN Doctors d ON d.DoctorID = t.DOCTORID WHERE t.PREGNANCYID = "
                       ":PREGNANCYID ORDER BY t.RECORDDATE, t.PREGNANCYDETAILID")
            .arg(columns.join(QStringLiteral(", ")), DoctorFullNameSql(), VisitsTable);
    // These names come from Doctors and not from the visits table, so they can't be written back
    // with a visit.
    table.Fields.push_back(ReadOnlyField("FIRSTNAME", T::datString, 15));
    table.Fields.push_back(ReadOnlyField("MIDDLENAME", T::datString, 15));
    table.Fields.push_back(ReadOnlyField("LASTNAME", T::datString, 20));
    table.Fields.push_back(ReadOnlyField("NAMEALIAS", T::datString, 15));
    // The progress editor copies the chosen provider's name into the row it adds.
    table.Fields.push_back(
        Captioned(ClientFilledField("FULLNAME", T::datString, 75), "Doctor Full Name"));
    return table;
}

// Makes an SQL literal by doubling the quotes inside: O'Neil becomes 'O''Neil'. Needed because the
// captions are built into the SELECT's text and not bound as parameters.
QString SqlText(const QString &text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The caption of the column's code: none for no code, "Unknown" for a code of no item.
QString CaptionSql(const TZOLTConstListStr &list, const QString &column) {
    // One WHEN for each list item, then the blank test, then the fallback. With a single item A
    // named Alpha, code A gives Alpha, B gives the unknown caption, and null or '' gives ''. A
    // null code equals no item, so it falls through to the coalesce test.
    QString sql = QStringLiteral("CASE");
    for (int i = 0; i < list.Count(); ++i)
        sql += QStringLiteral(" WHEN %1 = %2 THEN %3")
                   .arg(column, SqlText(list.Item(i)->ID), SqlText(list.Item(i)->Name));
    return sql + QStringLiteral(" WHEN coalesce(%1, '') = '' THEN '' ELSE %2 END")
                     .arg(column, SqlText(sZOLTUnknown()));
}

// The list of a patient's pregnancies, with captions beside the delivery and anesthesia codes. It
// sorts by the actual delivery date, or the estimated one while there is no actual date, latest
// first; PREGNANCYID keeps ties in a fixed order.
TDAServerTable PregnanciesByPatientTable(const TLocalSchema &schema) {
    QStringList columns;
    TDAServerTable table =
        StoredColumns(StoredTable(schema, PregnancyTable), QStringLiteral("p"), columns);
    table.Name = QStringLiteral("PregnanciesByPatient");
    // StoredColumns named the pregnancy table as the one to update. Clearing it and marking the
    // fields read-only makes this a list for display; edits go through the PEditor_ tables.
    table.UpdateTable.clear();
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    const TPregnancyConsts &consts = PregnancyConsts();
    table.Source =
        QStringLiteral("SELECT %1, %2 AS DELIVERYTYPENAME, %3 AS ANESTHESIANAME FROM %4 p WHERE "
                       "p.PATIENTID = :PATIENTID ORDER BY coalesce(p.ACTUALDELIVERYDATE, "
                       "p.ESTIMATEDDELIVERYDATE) DESC, p.PREGNANCYID")
            .arg(columns.join(QStringLiteral(", ")),
                 CaptionSql(*consts.DeliveryTypes, QStringLiteral("p.DELIVERYTYPE")),
                 CaptionSql(*consts.AnesthesiaTypes, QStringLiteral("p.ANESTHESIA")),
                 PregnancyTable);
    table.Fields.push_back(ReadOnlyField("DELIVERYTYPENAME", T::datString, 50));
    table.Fields.push_back(ReadOnlyField("ANESTHESIANAME", T::datString, 50));
    return table;
}

// Made from the first server's database, whose schema every server of the process shares.
const TLocalRecordKind &PregnancyKind(const TLocalSchema &schema) {
    // The initializer runs on the first call only, and the schema passed to later calls is not
    // looked at. Capturing it by reference is sound because the lambda runs at once and is not
    // kept. If a builder throws, nothing is stored and the next call tries again.
    static const TLocalRecordKind Kind = [&schema] {
        auto service = std::make_shared<TDAServiceSchema>();
        service->ServiceName = QStringLiteral("PregnanciesSvc");
        service->Tables.push_back(EditorTable(schema, PregnancyTable));
        for (const char *section : {"CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5",
                                    "CHPRGNCYPOST1", "CHPRGNCYPOST2"})
            service->Tables.push_back(EditorTable(schema, QLatin1String(section)));
        service->Tables.push_back(VisitsEditorTable(schema));
        service->Tables.push_back(EditorTable(
            schema, ContactsTable, QStringLiteral("t.CONTACTDATE, t.PREGNANCYPOSTDETAILID")));
        service->Tables.push_back(PregnanciesByPatientTable(schema));

        TLocalRecordKind kind;
        kind.DataID = PregnanciesDataID;
        kind.PermissionKey = PregnanciesDataID;
        kind.Schema = service;
        kind.GuardedMainTable = MainTable;
        return kind;
    }();
    return Kind;
}

// Overrides only the save and the delete; the remaining calls are left to the record kind template
// and the default implementation beneath it.
class TPregnanciesService final : public TRecordKindService<TPregnanciesSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The signatures are checked and stamped before the generic service writes the changes,
    // and nothing else writes in between.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // Comes ahead of the lock and the parsing, so a caller without the rights is turned away
        // before holding up other writers.
        RecordKindCheckDeltaRights(Server(), Kind(), Session(), aDelta, MainTable);
        const QMutexLocker writing(&LocalWriteLock());
        std::vector<std::unique_ptr<TDADelta>> deltas;
        try {
            // A null stream is read as empty bytes. Reader errors are rethrown as EROException
            // with the same message.
            deltas = TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas();
        } catch (const Exception &e) {
            throw EROException(e.Message());
        }
        TPregnancySignatures signatures(Server().Database().Database(), SessionUserID(),
                                        [this] { return ChartsSignatureNow(Server()); });
        // Check works on the parsed deltas themselves, so they are serialized again afterwards
        // whatever the outcome: the result carries either the issues or the stamps.
        const bool passed = signatures.Check(deltas);
        TDAStreamWriter writer;
        for (const std::unique_ptr<TDADelta> &delta : deltas)
            writer.WriteDelta(*delta);
        // Refused: the failed changes with their issues, the others pending, nothing written.
        if (!passed)
            return std::make_unique<TROBinaryMemoryStream>(writer.Finish());
        // The generic update gets this stream and not aDelta, which still holds the changes as the
        // client sent them, without the stamps. The write lock stays held until that call returns.
        TROBinaryMemoryStream checked(writer.Finish());
        return TRecordKindService::UpdateData(&checked);
    }

    void DeletePregnancy(const QString &PregnancyID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Looked up first because a DELETE that matches no row succeeds silently; an unknown ID
        // would otherwise pass for a deleted pregnancy.
        if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM CHPRGNCY WHERE PREGNANCYID = ?"),
                         {PregnancyID})
                 .next())
            throw EROException(QStringLiteral("There is no pregnancy %1.").arg(PregnancyID));
        // A table name can't be a bound parameter, so it is put into the text from the fixed list,
        // while the ID is bound. A new table with rows of a pregnancy has to join PregnancyParts,
        // or its rows stay behind here.
        for (const char *table : PregnancyParts)
            LocalSqlRun(
                db,
                QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID = ?").arg(QLatin1String(table)),
                {PregnancyID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHPRGNCY WHERE PREGNANCYID = ?"),
                    {PregnancyID});
        // Reached only when every DELETE went through; an exception before it leaves the whole
        // deletion uncommitted.
        transaction.Commit();
    }
};

} // namespace

// PregnancyKind builds its tables here, so a database lacking one of them, or with a column type
// FieldOfColumn doesn't know, fails at registration and not at a client's first request. The main
// table and its parts are each marked as written by the service only.
void RegisterPregnancyServices(TLocalServer &server) {
    AddRelatedDataIDColumn(PregnancyTable, QStringLiteral("PATIENTID"), QStringLiteral("PATIENT"));
    TSqlExecutor::WrittenByServiceOnly(PregnancyTable);
    for (const char *table : PregnancyParts)
        TSqlExecutor::WrittenByServiceOnly(QLatin1String(table));
    RegisterRecordKind(server, PregnancyKind(server.Database().Schema()),
                       RecordKindServiceFactory<TPregnanciesService>());
}
