/*
 * Keeps the table of remit remark codes: searches it, checks edits, deletes a code and exports the
 * whole table as XML. Edits come through the editor table and pass SoundRemark, searches run the
 * manager table's query with parameters built by the service, and the delete and the export use
 * SQL of their own. Registration puts one permission key on the service and on the guard for
 * clients' SQL, and gives each service the same shared file transfers.
 */
#include "RemitRemarkServices.h"

#include "LocalFileTransfers.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <deque>

namespace {

using T = TDADataType;

const QString RemarksKey = QStringLiteral("Remit Remarks");
const QString CodeField = QStringLiteral("REMITREMARKCODE");
constexpr int CodeLimit = 30;

// The code is the key the user typed: required, within its column, not taken, never renamed
// (remittances name it); a code goes through DeleteRemitRemark alone.
void SoundRemark(TDARuleRow &row) {
    // Each path adds at most one issue and then stops, so a later check can rely on the earlier
    // ones having passed.
    if (row.ChangeType() == TDAChangeType::ctDelete) {
        row.AddIssue(CodeField, QStringLiteral("A remit remark is deleted from the manager."));
        return;
    }
    const QString code = row.Value(CodeField).AsString();
    // Trimming serves this blank test alone: the length, rename and duplicate checks take the code
    // as typed, so surrounding spaces count.
    if (code.trimmed().isEmpty()) {
        row.AddIssue(CodeField, QStringLiteral("Remit Remark Code is required"));
        return;
    }
    if (code.size() > CodeLimit) {
        row.AddIssue(
            CodeField,
            QStringLiteral("Remit Remark Code may be at most %1 characters").arg(CodeLimit));
        return;
    }
    // An update leaves before the duplicate query, which would find the very row being edited and
    // refuse a mere change of description. The comparison is case-sensitive: turning "ab1" into
    // "AB1" counts as a rename.
    if (row.ChangeType() == TDAChangeType::ctUpdate) {
        if (row.HasField(CodeField) && row.OldValue(CodeField).AsString() != code)
            row.AddIssue(CodeField, QStringLiteral("A remit remark code cannot be changed.  Add "
                                                   "the new code and delete the old one."));
        return;
    }
    QSqlQuery taken =
        LocalSqlRun(row.Database(),
                    QStringLiteral("SELECT 1 FROM REMITREMARKS WHERE REMITREMARKCODE = ?"), {code});
    if (taken.next())
        row.AddIssue(CodeField,
                     QStringLiteral("The remit remark code \"%1\" already exists.").arg(code));
}

TDAServerTable RemarkEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitRemarkEditor");
    table.Source = QStringLiteral("REMITREMARKS");
    table.KeyFields = {CodeField};
    table.Fields = {Captioned(ServerField("REMITREMARKCODE", T::datString, CodeLimit, true),
                              "Remit Remark Code"),
                    ServerField("REMITREMARKDESC", T::datMemo)};
    table.Rules = {&SoundRemark};
    return table;
}

TDAServerTable RemarkManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitRemarkManager");
    // COALESCE lets a null pattern count as no filter; compared with '' directly it would give
    // null, not true. The code is upper-cased before LIKE, so the pattern must arrive in upper
    // case, with a literal % or _ escaped by a backslash. The pattern AB finds both AB1 and XAB.
    table.Source = QStringLiteral(
        "SELECT REMITREMARKCODE, REMITREMARKDESC FROM REMITREMARKS WHERE :ShowAll = 1 OR "
        "COALESCE(:CodePattern, '') = '' OR upper(REMITREMARKCODE) LIKE '%' || :CodePattern || '%' "
        "ESCAPE '\\' ORDER BY "
        "REMITREMARKCODE");
    table.KeyFields = {CodeField};
    table.Fields = {ReadOnlyField("REMITREMARKCODE", T::datString, CodeLimit),
                    ReadOnlyField("REMITREMARKDESC", T::datMemo)};
    return table;
}

class TRemitRemarkService final : public TRecordKindService<TRemitRemarkSvc_DefaultImpl> {
public:
    TRemitRemarkService(TLocalServer &server, const TLocalRecordKind &kind,
                        TROServerSession &session, std::shared_ptr<TLocalFileTransfers> transfers)
        : TRecordKindService(server, kind, session)
        , FTransfers(std::move(transfers)) {}

    std::unique_ptr<TROBinaryMemoryStream>
    RemitRemarkManager(TRemitRemarkManagerSearch *Search) override {
        CheckPermission(1);
        // No search object means everything, and ShowAll overrides a code that was also filled in.
        // A code of blanks becomes an empty pattern, which lists the whole table as well.
        const bool all = !Search || Search->ShowAll();
        const QString code = all ? QString() : Search->RemarkCode().trimmed();
        return ReadTable(QStringLiteral("RemitRemarkManager"),
                         {{QStringLiteral("ShowAll"), Variant(all ? 1 : 0)},
                          {QStringLiteral("CodePattern"),
                           Variant(code.isEmpty() ? QString() : LocalContainsPattern(code))}});
    }

    void DeleteRemitRemark(const QString &RemitRemarkID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery deleted =
            LocalSqlRun(db, QStringLiteral("DELETE FROM REMITREMARKS WHERE REMITREMARKCODE = ?"),
                        {RemitRemarkID});
        // Zero rows means that the code is not in the table, and the throw skips the commit. The
        // message repeats at most 30 characters of what the client sent.
        if (deleted.numRowsAffected() != 1)
            throw EROException(QStringLiteral("The remit remark code \"%1\" does not exist.")
                                   .arg(RemitRemarkID.left(CodeLimit)));
        deleted.finish();
        transaction.Commit();
    }

    QString RemitRemarkDataDump() override {
        CheckPermission(1);
        if (!FTransfers)
            throw EROException(QStringLiteral("This server keeps no file transfers."));
        // This names the namespace, although the method is called the same: left of :: C++ looks
        // up namespaces and types and passes over functions.
        const QByteArray xml = RemitRemarkDataDump::Write(Server().Database().Database());
        return FTransfers->QueueBytes(
            xml, QStringLiteral("The remit remark export could not be written."));
    }

private:
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

// The kinds outlive every server (RegisterRecordKind keeps a reference).
std::deque<TLocalRecordKind> &RemarkKinds() {
    // A deque keeps its elements in place when emplace_back adds another; a vector could move them
    // and leave earlier registrations with dangling references.
    static std::deque<TLocalRecordKind> kinds;
    return kinds;
}

} // namespace

QByteArray RemitRemarkDataDump::Write(const QSqlDatabase &db) {
    QSqlQuery rows = LocalSqlRun(db, QStringLiteral("SELECT REMITREMARKCODE, REMITREMARKDESC FROM "
                                                    "REMITREMARKS ORDER BY REMITREMARKCODE"));
    // The rows are collected first because Count is an attribute of the root and must be written
    // before the first child. An empty table gives Count 0 and no children.
    QList<std::pair<QString, QString>> remarks;
    while (rows.next())
        remarks.append({rows.value(0).toString(), rows.value(1).toString()});
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("urn:kelva:remit-remark-export:1"));
    w.writeStartElement(QStringLiteral("RemitRemarks"));
    w.writeAttribute(QStringLiteral("Count"), QString::number(remarks.size()));
    for (const auto &[code, text] : remarks) {
        w.writeStartElement(QStringLiteral("RemitRemark"));
        w.writeAttribute(QStringLiteral("Code"), code);
        w.writeCharacters(text);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

void RegisterRemitRemarkSvc(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers) {
    TSqlExecutor::GuardTable(QStringLiteral("REMITREMARKS"), RemarksKey, true);
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("RemitRemarkSvc");
    schema->Tables = {RemarkEditor(), RemarkManager()};
    // The kind is filled in its final place in the deque, since a local variable would be gone
    // once this function returns.
    TLocalRecordKind &kind = RemarkKinds().emplace_back();
    kind.DataID = RemarksKey;
    kind.PermissionKey = RemarksKey;
    kind.GuardedMainTable = QStringLiteral("RemitRemarkEditor");
    kind.Schema = schema;
    RegisterRecordKind(
        server, kind,
        [transfers](TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session) {
            // Here server and kind are the factory's own parameters, hiding the outer names. The
            // one capture is transfers, held by value, so the object lives at least as long as the
            // factory.
            return TInterfacePtr<IInterface>(
                NewInterfaced<TRemitRemarkService>(server, kind, session, transfers));
        });
}
