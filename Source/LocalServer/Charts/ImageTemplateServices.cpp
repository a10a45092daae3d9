/*
 * Keeps the image templates: an editor table for a single template, a list of all of them, and a
 * Delete that removes a template together with its picture. The editor's rule ties a picture to
 * its template by giving both the same ID, and Delete relies on that tie when it decides whether
 * the stored object may go. Database changes are committed first and the files are removed
 * afterwards.
 */
#include "ImageTemplateServices.h"

#include "FileServices.h"
#include "LocalObjectStore.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"

#include <QSqlQuery>

namespace {

const QString ImageTemplatesKey = QStringLiteral("ImageTemplates");
const QString ImageTemplateTable = QStringLiteral("CHIMAGETEMPLATE");

// A template's picture is kept under the template's own ID, so that its Delete can never
// remove an object of another record.
TDATableRule OwnPicture() {
    return [](TDARuleRow &row) {
        // A deleted row has no values left to check.
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        const QString objManID = row.Value(QStringLiteral("OBJMANID")).AsString().trimmed();
        // An empty OBJMANID is a template without a picture and passes. Capitals and small letters
        // are treated alike, as in Delete; the two comparisons must stay the same.
        if (!objManID.isEmpty() &&
            objManID.compare(row.Value(QStringLiteral("IMAGETEMPLATEID")).AsString(),
                             Qt::CaseInsensitive) != 0)
            row.AddIssue(QStringLiteral("OBJMANID"),
                         QStringLiteral("An image template's picture is kept under its own ID."));
        const QString flag = row.Value(QStringLiteral("IMAGETEMPLATEINACTIVE")).AsString();
        // The flag must be one of the two letters; an empty one is refused as well.
        if (flag != QLatin1String("T") && flag != QLatin1String("F"))
            row.AddIssue(QStringLiteral("IMAGETEMPLATEINACTIVE"),
                         QStringLiteral("Image Template Inactive is \"T\" or \"F\"."));
    };
}

// Builds both tables from one column list. The editor reads one template by its ID, can be written
// and carries the picture rule; the manager reads all templates by name and gets neither an update
// table nor a rule.
TDAServerTable ImageTemplateTableOf(const char *name, bool editor) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Source = QStringLiteral("SELECT IMAGETEMPLATEID, IMAGETEMPLATENAME, "
                                  "IMAGETEMPLATEINACTIVE, OBJMANID FROM CHIMAGETEMPLATE") +
                   (editor ? QStringLiteral(" WHERE IMAGETEMPLATEID = :IMAGETEMPLATEID")
                           : QStringLiteral(" ORDER BY IMAGETEMPLATENAME"));
    if (editor)
        table.UpdateTable = ImageTemplateTable;
    table.KeyFields = {QStringLiteral("IMAGETEMPLATEID")};
    table.Fields = {Captioned(ServerField("IMAGETEMPLATEID", TDADataType::datString, 32, true),
                              "Image Template ID"),
                    Captioned(ServerField("IMAGETEMPLATENAME", TDADataType::datString, 50),
                              "Image Template Name"),
                    Captioned(ServerField("IMAGETEMPLATEINACTIVE", TDADataType::datString, 1),
                              "Image Template Inactive"),
                    ServerField("OBJMANID", TDADataType::datString, 32)};
    if (editor)
        table.Rules = {OwnPicture()};
    return table;
}

// Made on the first call and then shared. The first table is the editor, and GuardedMainTable
// names it again, so the two texts must agree.
const TLocalRecordKind &ImageTemplateKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ImageTemplateSvc");
        schema->Tables = {ImageTemplateTableOf("ImageTemplateEditor", true),
                          ImageTemplateTableOf("ImageTemplateManager", false)};
        TLocalRecordKind result;
        result.DataID = ImageTemplatesKey;
        result.PermissionKey = ImageTemplatesKey;
        result.Schema = schema;
        result.GuardedMainTable = QStringLiteral("ImageTemplateEditor");
        return result;
    }();
    return kind;
}

class TImageTemplateService final : public TRecordKindService<TImageTemplateSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The row and its picture in one transaction; the picture's files once it has committed.
    void Delete(const QString &ID) override {
        // The right is checked first, before the store is opened or a row is read.
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalObjectStore store(Server().Database(), LocalObjectStoreFolder(Server()));
        // The store and the file list stand outside the block below because they are still needed
        // after the transaction has ended.
        QStringList files;
        {
            TLocalTransaction transaction(db);
            QSqlQuery row = LocalSqlRun(
                db,
                QStringLiteral("SELECT OBJMANID FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID = ?"),
                {ID});
            // An unknown ID ends here with a message, before anything is deleted.
            if (!row.next())
                throw EROException(QStringLiteral("The image template %1 does not exist.").arg(ID));
            const QString objManID = row.value(0).toString().trimmed();
            // Closes the read before the same table is written.
            row.finish();
            LocalSqlRun(db, QStringLiteral("DELETE FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID = ?"),
                        {ID});
            // Only an object kept under the template's own ID is deleted. If a row names another
            // object, the template goes and that object stays.
            if (!objManID.isEmpty() && objManID.compare(ID, Qt::CaseInsensitive) == 0)
                files = store.DeleteInTransaction(objManID);
            transaction.Commit();
        }
        // Removing files cannot be rolled back. Doing it before the commit could leave a template
        // whose picture is gone if the commit failed.
        store.RemoveFiles(files);
    }
};

} // namespace

void RegisterImageTemplateServices(TLocalServer &server) {
    // Keeps the clients' own SQL from writing the table, which would bypass the picture rule and
    // Delete.
    TSqlExecutor::WrittenByServiceOnly(ImageTemplateTable);
    RegisterRecordKind(server, ImageTemplateKind(),
                       RecordKindServiceFactory<TImageTemplateService>());
}
