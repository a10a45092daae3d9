/*
 * Serves the EDI profile records and keeps the passwords among their token values sealed in the
 * database. RegisterEDIProfileServices publishes the record kind, guards the profile tables and
 * offers active profiles as a selection list; the service class then answers client calls by
 * checking a permission bit and reading the definition tables. Apart from that,
 * PrepareEDIProfileSql installs a function and triggers on an SQL executor, so that token values
 * written through it get sealed. Sealing and opening share one line walker and differ only in the
 * function applied to each secret value.
 */
#include "EDIProfileServices.h"

#include "EDIFileServices.h"
#include "LocalMail.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"
#include "SqlExecutor.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

using T = TDADataType;

// One ID serves as data ID, permission key, guard key and selection source, so changing it moves
// all four together.
const QString ProfilesDataID = QStringLiteral("EDIPROFILES");

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const TLocalRecordKind &EDIProfileKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("EDIProfileSvc");
        TDAServerTable manager;
        manager.Name = QStringLiteral("EDIProfileManager");
        // The aliases must match the declared field names below. EDIPROFILETOKENVALS is not
        // selected, so this table does not hand token values to a client.
        manager.Source = QStringLiteral(
            "SELECT EDIProfileID AS EDIPROFILEID, EDIPROFILETYPEID, EDIProfileName AS "
            "EDIPROFILENAME, EDIProfileInactive AS EDIPROFILEINACTIVE FROM EDIPROFILES");
        manager.KeyFields = {QStringLiteral("EDIPROFILEID")};
        manager.Fields = {ServerField("EDIPROFILEID", T::datString, 32, true),
                          ServerField("EDIPROFILETYPEID", T::datString, 32),
                          ServerField("EDIPROFILENAME", T::datString, 30),
                          ServerField("EDIPROFILEINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = ProfilesDataID;
        kind.PermissionKey = ProfilesDataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Expects the ID in the first column and the name in the second, and keeps the order of the query.
// No rows give an empty list, not a null pointer.
std::unique_ptr<TZOLTIDNamePairList> Pairs(QSqlQuery rows) {
    auto list = std::make_unique<TZOLTIDNamePairList>();
    while (rows.next()) {
        TZOLTIDNamePair *pair = list->Add();
        pair->SetID(rows.value(0).toString());
        pair->SetName(rows.value(1).toString());
    }
    return list;
}

class TEDIProfileService final : public TRecordKindService<TEDIProfileSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void Delete(const QString &EDIProfileID) override {
        CheckPermission(8);
        // The formats and the type rows go with it (foreign keys).
        LocalSqlRun(Db(), QStringLiteral("DELETE FROM EDIPROFILES WHERE EDIProfileID = ?"),
                    {EDIProfileID});
        // Runs even when no profile had that ID; the agents then merely fetch an unchanged
        // configuration.
        RefreshConfiguration();
    }

    std::unique_ptr<TZOLTIDNamePairList> GetFormatList(bool IncludeParsers, bool IncludeGenerators,
                                                       const QString &EDIDataTypeID) override {
        CheckPermission(1);
        const QString type = EDIDataTypeID.trimmed();
        // The flags are bound as 1 or 0 and switch each half of the OR on or off: parsers only
        // gives the rows with IsParser 'T', and both flags off gives an empty list. A blank type
        // asks for the formats of all types, and a format without a type is listed for every type.
        return Pairs(
            LocalSqlRun(Db(),
                        QStringLiteral("SELECT FormatID, FormatName FROM EDIFormatDefs WHERE "
                                       "((IsParser = 'T' AND ?) OR (IsGenerator = 'T' AND ?)) AND "
                                       "(EDIDataTypeID = '' OR ? = '' OR EDIDataTypeID = ?) "
                                       "ORDER BY SortOrder, FormatName"),
                        {IncludeParsers ? 1 : 0, IncludeGenerators ? 1 : 0, type, type}));
    }

    std::unique_ptr<TZOLTParamCollItemsRO> GetFormatOptions(const QString &FormatID,
                                                            bool IsParser) override {
        CheckPermission(1);
        return Options(IsParser ? QStringLiteral("P") : QStringLiteral("G"), FormatID);
    }

    std::unique_ptr<TZOLTIDNamePairList> GetListenerList() override {
        CheckPermission(1);
        return Pairs(LocalSqlRun(Db(), QStringLiteral("SELECT ListenerID, ListenerName FROM "
                                                      "EDIListenerDefs ORDER BY SortOrder, "
                                                      "ListenerName")));
    }

    std::unique_ptr<TZOLTParamCollItemsRO> GetListenerOptions(const QString &ID) override {
        CheckPermission(1);
        return Options(QStringLiteral("L"), ID);
    }

    void ProcessFiles(const QString &EDIProfileID, TEDIFiles *EDIFiles) override {
        ProcessEDIFiles(Server(), Session(), EDIProfileID, EDIFiles);
    }

    void ForceEDIClientConfigRefresh() override {
        // Called after a profile was saved: adding or editing is what changes the configuration.
        try {
            // Either right is enough: a refusal for editing is swallowed and the right to add is
            // tried, whose refusal does reach the caller.
            CheckPermission(4);
        } catch (const EZOLTPermissionDenied &) {
            CheckPermission(2);
        }
        RefreshConfiguration();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }

    void RefreshConfiguration() {
        // Raised inside the statement, without a separate read, so two refreshes in a row cannot
        // write the same number.
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE EDIClientConfigVersion SET Version = Version + 1"));
    }

    // The kind is part of the lookup because the same ID may stand for a parser ("P"), a generator
    // ("G") and a listener ("L"), each with its own options.
    std::unique_ptr<TZOLTParamCollItemsRO> Options(const QString &ownerKind, const QString &id) {
        QSqlQuery rows = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT ID, DisplayText, ParamType, Hint, ChoiceValues, ChoiceDescs, "
                           "Required FROM EDIOptionDefs WHERE OwnerKind = ? AND OwnerID = ? "
                           "ORDER BY SortOrder"),
            {ownerKind, id.trimmed()});
        auto items = std::make_unique<TZOLTParamCollItemsRO>();
        while (rows.next()) {
            TZOLTParamCollItemRO *item = items->Add();
            item->SetID(rows.value(0).toString());
            item->SetDisplayText(rows.value(1).toString());
            // The stored number is cast as it is, so the values of the enum must stay in step with
            // EDIOptionDefs.
            item->SetParamType(static_cast<TZOLTParamCollItemTypeRO>(rows.value(2).toInt()));
            item->SetHint(rows.value(3).toString());
            item->SetChoiceValues(rows.value(4).toString());
            item->SetChoiceDescs(rows.value(5).toString());
            item->SetRequired(rows.value(6).toString() == QLatin1String("T"));
        }
        return items;
    }
};

} // namespace

void RegisterEDIProfileServices(TLocalServer &server) {
    RegisterRecordKind(server, EDIProfileKind(), RecordKindServiceFactory<TEDIProfileService>());
    for (const char *table :
         {"EDIPROFILES", "EDIProfileDetails", "EDIPROFILESELIGIBILITY", "EDIPROFILESDEMOSYNC"})
        TSqlExecutor::GuardTable(QLatin1String(table), ProfilesDataID,
                                 QLatin1String(table) == QLatin1String("EDIPROFILES"));

    // Active profiles, of one type when the request names it.
    TSelectDataSource source;
    source.DataID = ProfilesDataID;
    source.Table = QStringLiteral("EDIPROFILES");
    source.IDColumn = QStringLiteral("EDIProfileID");
    source.NameColumn = QStringLiteral("EDIProfileName");
    source.ActiveCondition = QStringLiteral("EDIProfileInactive <> 'T'");
    source.Parameters = {
        {QStringLiteral("TYPE"), QStringLiteral("EDIPROFILETYPEID = ?"), false, QString()}};
    AddSelectDataSource(source);
}

// Matches anywhere in the name, so "FtpPassword" and "LOGIN_PWD" are secrets, and so is "Compass".
// Sealing and opening both rely on this test: dropping a mark would leave values that are already
// stored sealed unopened.
bool IsSecretEDIToken(const QString &name) {
    for (const char *mark : {"PASS", "PWD", "SECRET"})
        if (name.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// Each line's value through Change when its name is a secret's; the other lines as they are.
QString EDITokensWithSecrets(const QString &tokens,
                             const std::function<QString(const QString &)> &change) {
    QStringList lines = tokens.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // The first "=" ends the name, so a value may hold more of them: "FTPPassword=a=b" splits
        // at 11 into the name and "a=b". A line without "=" or without a name stays untouched.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at <= 0 || !IsSecretEDIToken(line.left(at)))
            continue;
        QString value = line.mid(at + 1);
        // The carriage return belongs to the line end, so it is taken off before the change and
        // put back after it; otherwise it would be sealed as part of the password.
        const bool cr = value.endsWith(QLatin1Char('\r'));
        if (cr)
            value.chop(1);
        line = line.left(at + 1) + change(value) + (cr ? QStringLiteral("\r") : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString SealEDIProfileTokens(const QByteArray &key, const QString &tokens) {
    return EDITokensWithSecrets(tokens, [&key](const QString &value) {
        // An empty value stays empty, so an unset password can still be told from a set one.
        return value.isEmpty() ? value : LocalMail::SealPassword(key, value);
    });
}

QString OpenEDIProfileTokens(const QByteArray &key, const QString &tokens) {
    return EDITokensWithSecrets(tokens, [&key](const QString &value) {
        // A value that was never sealed is passed through, so rows stored in the clear still work.
        return LocalMail::IsSealed(value) ? LocalMail::OpenPassword(key, value) : value;
    });
}

void PrepareEDIProfileSql(TSqlExecutor &executor, const QByteArray &key) {
    // The key is captured by value because the function outlives this call. A null stays null, so
    // a profile without tokens gets none.
    executor.AddFunction(QStringLiteral("KVSEALEDITOKENS"), 1, [key](const QList<Variant> &a) {
        return VarIsClear(a[0]) ? Null : Variant(SealEDIProfileTokens(key, a[0].AsString()));
    });
    // After the row is written, so that its key is known; what is sealed already stays.
    const char *const sealings[][2] = {{"EDIProfilesSealInsert", "INSERT"},
                                       {"EDIProfilesSealUpdate", "UPDATE OF EDIPROFILETOKENVALS"}};
    // A TEMP trigger exists only on the connection that made it, so each executor that writes
    // profiles needs this call. The UPDATE in the insert trigger fires the update trigger too, so
    // the function meets values it has just sealed and must leave them alone.
    for (const auto &[name, when] : sealings)
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.EDIPROFILES BEGIN UPDATE "
                           "EDIPROFILES SET EDIPROFILETOKENVALS = "
                           "KVSEALEDITOKENS(NEW.EDIPROFILETOKENVALS) WHERE EDIProfileID = "
                           "NEW.EDIProfileID; END")
                .arg(QLatin1String(name), QLatin1String(when)));
}
