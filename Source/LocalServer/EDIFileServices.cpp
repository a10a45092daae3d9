/*
 * Keeps interchange files in the EDIFiles table, judges each by reading it to its end, and serves
 * the list, the contents and the reprocessing of stored files to clients. An incoming file is
 * checked against its profile and format, inserted, read with the format's reader, marked "P" or
 * "E", and only when "P" handed to the importer set for its profile type. Outgoing files skip the
 * reading and are stored as "P" at once. The importer registry is shared by the whole process, so
 * an importer must be set before files of its type arrive. Viewing asks for permission bit 1,
 * processing for bit 4.
 */
#include "EDIFileServices.h"

#include "EPrescribingMessages.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uNCPDP.h"
#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QUuid>

#include <QHash>

#include <cmath>

namespace {

using T = TDADataType;

// Serves both as the permission name asked of the session's group and as the DataID of the record
// kind, so the two change together.
const QString EDIFilesKey = QStringLiteral("EDI Files");

QSqlDatabase EDIFileDb(TLocalServer &server) {
    return server.Database().Database();
}

// The reader's message when the bytes do not read whole; empty when they do.
QString EDIFileReadFault(const QString &readerKind, const QByteArray &bytes) {
    // QBuffer wants a pointer to a non-const array, so the const parameter is copied; Qt shares
    // the bytes, which makes the copy cheap.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    try {
        if (readerKind == QLatin1String("X12")) {
            TANSIX12v5010Reader reader(device);
            TANSIX12v5010Segment segment;
            // The segments are thrown away: the loop runs only so that a reader raises its
            // exception wherever in the file the bad part lies.
            while (reader.Next(segment)) {
            }
        } else if (readerKind == QLatin1String("HL7")) {
            TZOLTHL7Reader reader(device);
            THL7Segment segment;
            while (reader.Next(segment)) {
            }
        } else if (readerKind == QLatin1String("XML")) {
            return EPrescribingMessages::XmlFault(bytes);
        } else {
            // Every reader kind other than X12, HL7 and XML ends up here, so a new kind needs its
            // own branch above or its files are read as NCPDP. Input that raises nothing but
            // yields no records still counts as a fault.
            TNCPDPScript script;
            script.ReadFromDevice(device);
            if (script.RecordCount() == 0)
                return QStringLiteral("The file holds no NCPDP segments");
        }
    } catch (const Exception &e) {
        // An empty result means success to the caller, so an exception without a message must be
        // given some text or the file would be marked "P".
        return e.Message().isEmpty() ? QStringLiteral("The file could not be read") : e.Message();
    }
    return QString();
}

// The table lives in a function so that it is built on first use, whichever code registers first.
// It belongs to the process, not to one TLocalServer.
QHash<QString, TEDIFileImporter> &EDIFileImporters() {
    static QHash<QString, TEDIFileImporter> importers;
    return importers;
}

// What a parser format contributes to processing; ReaderKind picks the branch in EDIFileReadFault.
struct TEDIFormat {
    QString Name;
    QString ReaderKind;
};

// Gives nothing for an unknown ID, for a format not flagged as a parser and for one without a
// reader kind, so callers need a single test to refuse all three.
std::optional<TEDIFormat> EDIParserFormat(TLocalServer &server, const QString &formatID) {
    QSqlQuery q = LocalSqlRun(EDIFileDb(server),
                              QStringLiteral("SELECT FormatName, ReaderKind FROM EDIFormatDefs "
                                             "WHERE FormatID = ? AND IsParser = 'T'"),
                              {formatID.trimmed()});
    if (!q.next() || q.value(1).toString().isEmpty())
        return std::nullopt;
    return TEDIFormat{q.value(0).toString(), q.value(1).toString()};
}

// Cut to 20 characters, the length the SERVERVERSION field declares; "1.0" stands in when the
// application sets no version.
QString EDIServerVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return (version.isEmpty() ? QStringLiteral("1.0") : version).left(20);
}

// Processing status and message of a stored file, read again with its format's reader.
void EDIStoreReadResult(TLocalServer &server, const QString &fileID, const QString &readerKind,
                        const QByteArray &bytes, bool reprocessed) {
    const QString fault = EDIFileReadFault(readerKind, bytes);
    // The row must exist already, as this only updates. A clean read writes a null message and so
    // clears an earlier fault. REPROCESSED is only ever raised here: with the flag false the old
    // value is kept, so a file once marked "T" stays marked.
    LocalSqlRun(EDIFileDb(server),
                QStringLiteral("UPDATE EDIFiles SET EDIFILESTATUS = ?, ERRORMSG = ?, "
                               "SERVERVERSION = ?, REPROCESSED = CASE WHEN ? THEN 'T' ELSE "
                               "REPROCESSED END WHERE EDIFILEID = ?"),
                {fault.isEmpty() ? QStringLiteral("P") : QStringLiteral("E"),
                 fault.isEmpty() ? QVariant() : QVariant(fault), EDIServerVersion(),
                 reprocessed ? 1 : 0, fileID});
}

// Built once, on the first call, and then shared; the services hold on to the same schema.
const TLocalRecordKind &EDIFileKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("EDIFileSvc");
        // The left joins keep files whose profile or format row is gone. The profile's present
        // name wins, and the name stored with the file is shown only when the profile no longer
        // gives one.
        TDAServerTable manager;
        manager.Name = QStringLiteral("EDIFileManager");
        // A filter template: %1 is the column, %2 the parameter name. With f.ERRORMSG and
        // ErrorPattern it becomes a test that passes when :ErrorPattern is empty, or when the
        // upper-cased message contains it. A null column counts as empty text, and a backslash in
        // the pattern makes the next wildcard literal.
        const QString contains = QStringLiteral(
            "(:%2 = '' OR UPPER(COALESCE(%1, '')) LIKE '%' || :%2 || '%' ESCAPE '\\')");
        // The day range is always bounded, so that the date index serves it.
        manager.Source =
            QStringLiteral(
                "SELECT f.EDIFILEID, f.EDITRANSID, f.EDITRANSDATE, f.EDITRANSTIME, "
                "f.SERVERVERSION, f.EDICLIENTPROFILETYPE, f.FORMATID, f.EDIFILESTATUS, "
                "f.EDIFILETYPE, f.ERRORMSG, f.ORIGINALFILENAME, f.REPROCESSED, f.CREATEDDATE, "
                "f.CREATEDTIME, f.EDIPROFILEID, COALESCE(p.EDIProfileName, f.EDIPROFILENAME) AS "
                "EDIPROFILENAME, d.FormatName AS EDIFILEFORMATTYPE FROM EDIFiles f LEFT JOIN "
                "EDIPROFILES p ON p.EDIProfileID = f.EDIPROFILEID LEFT JOIN EDIFormatDefs d ON "
                "d.FormatID = f.FORMATID WHERE f.CREATEDDATE >= :StartDate AND f.CREATEDDATE < "
                ":EndDate AND (:ShowAll = 1 OR ((:ProfileID = '' OR f.EDIPROFILEID = "
                ":ProfileID) AND %1 AND %2 AND %3 AND "
                "(:Status = '' OR f.EDIFILESTATUS = :Status) AND (:FileType = '' OR "
                "f.EDIFILETYPE = :FileType) AND (:Version = '' OR f.SERVERVERSION = :Version) "
                "AND (:Reprocessed = 0 OR (:Reprocessed = 1) = (f.REPROCESSED = 'T')))) ORDER "
                "BY f.CREATEDDATE DESC, f.CREATEDTIME DESC")
                .arg(contains.arg(QStringLiteral("f.ORIGINALFILENAME"),
                                  QStringLiteral("NamePattern")),
                     contains.arg(QStringLiteral("f.ERRORMSG"), QStringLiteral("ErrorPattern")),
                     // The bytes as text: a stored file is 8-bit interchange text.
                     contains.arg(QStringLiteral("CAST(f.EDIFILEDATA AS TEXT)"),
                                  QStringLiteral("DataPattern")));
        manager.KeyFields = {QStringLiteral("EDIFILEID")};
        // Same order as the SELECT above. EDIFILEDATA is left out on purpose of size: the contents
        // travel one file at a time through GetFileData.
        manager.Fields = {ReadOnlyField("EDIFILEID", T::datString, 32),
                          ReadOnlyField("EDITRANSID", T::datString, 32),
                          ReadOnlyField("EDITRANSDATE", T::datDateTime),
                          ReadOnlyField("EDITRANSTIME", T::datDateTime),
                          ReadOnlyField("SERVERVERSION", T::datString, 20),
                          ReadOnlyField("EDICLIENTPROFILETYPE", T::datString, 1),
                          ReadOnlyField("FORMATID", T::datString, 32),
                          ReadOnlyField("EDIFILESTATUS", T::datString, 1),
                          ReadOnlyField("EDIFILETYPE", T::datString, 1),
                          ReadOnlyField("ERRORMSG", T::datMemo),
                          ReadOnlyField("ORIGINALFILENAME", T::datString, 255),
                          ReadOnlyField("REPROCESSED", T::datString, 1),
                          ReadOnlyField("CREATEDDATE", T::datDateTime),
                          ReadOnlyField("CREATEDTIME", T::datDateTime),
                          ReadOnlyField("EDIPROFILEID", T::datString, 32),
                          ReadOnlyField("EDIPROFILENAME", T::datString, 30),
                          ReadOnlyField("EDIFILEFORMATTYPE", T::datString, 60)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = EDIFilesKey;
        // Checked by the service itself, with no default for a group without a value.
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// The day, or without one the first or past the last day a date can name (1 January 100,
// 31 December 9999).
Variant EDIFileDay(const TZOLTDateNullable *date, bool showAll, double add) {
    // The sign of add tells the two ends apart: 0 asks for the inclusive start, 1 for the
    // exclusive end. ShowAll ignores given dates as well, since the query applies the day range
    // even then.
    if (showAll || !date || date->IsNull())
        return Variant(TDateTime(add > 0 ? 2958466.0 : -657434.0));
    // For a date of 45000.75 the start becomes 45000 and the end 45001; as the query uses "less
    // than" for the end, files created on day 45000 are in.
    return Variant(TDateTime(std::floor(date->Value().Value()) + add));
}

class TEDIFileService final : public TRecordKindService<TEDIFileSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The general table read reaches the same rows as EDIFileManager, so it has to ask for the
    // same view permission before passing on.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        CheckEDIFilesPermission(Server(), Session(), 1);
        return TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
    }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        throw EROException(QStringLiteral("EDI files are changed only by processing them"));
    }

    std::unique_ptr<TROBinaryMemoryStream> EDIFileManager(TEDIFileManager *Search) override {
        CheckEDIFilesPermission(Server(), Session(), 1);
        TEDIFileManager empty;
        empty.SetShowAll(true);
        const TEDIFileManager &s = Search ? *Search : empty;
        // Three states for the query: 0 switches the filter off, 1 keeps rows marked "T", 2 keeps
        // rows holding another value.
        const int reprocessed = s.Reprocessed() == TZOLTBoolean::boolTrue    ? 1
                                : s.Reprocessed() == TZOLTBoolean::boolFalse ? 2
                                                                             : 0;
        // The names must match the parameters in the manager's SQL. An empty string turns its own
        // filter off, which is why the IDs and codes are trimmed first.
        return ReadTable(
            QStringLiteral("EDIFileManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("ProfileID"), Variant(s.EDIProfileID().trimmed())},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.OriginalFilename()))},
             {QStringLiteral("ErrorPattern"), Variant(LocalContainsPattern(s.ErrorMsgContains()))},
             {QStringLiteral("DataPattern"), Variant(LocalContainsPattern(s.FileDataContains()))},
             {QStringLiteral("StartDate"), EDIFileDay(s.StartDate(), s.ShowAll(), 0)},
             // The whole end day is in.
             {QStringLiteral("EndDate"), EDIFileDay(s.EndDate(), s.ShowAll(), 1)},
             {QStringLiteral("Status"), Variant(s.EDIFileStatus().trimmed())},
             {QStringLiteral("FileType"), Variant(s.EDIFileType().trimmed())},
             {QStringLiteral("Version"), Variant(s.ServerVersion().trimmed())},
             {QStringLiteral("Reprocessed"), Variant(reprocessed)}});
    }

    // Latin-1 maps each byte to one character, so byte E9 arrives as U+00E9 and no byte is lost
    // whatever the file's encoding. An unknown ID gives an empty string, just as a file without
    // data does.
    QString GetFileData(const QString &EDIFileID) override {
        CheckEDIFilesPermission(Server(), Session(), 1);
        QSqlQuery q = LocalSqlRun(
            EDIFileDb(Server()),
            QStringLiteral("SELECT EDIFILEDATA FROM EDIFiles WHERE EDIFILEID = ?"), {EDIFileID});
        return q.next() ? QString::fromLatin1(q.value(0).toByteArray()) : QString();
    }

    // Reads the stored bytes again and refreshes status, message, version and the reprocessed
    // mark. Importers are not run from here; that happens only in ProcessEDIFiles.
    void ReprocessFile(const QString &EDIFileID) override {
        CheckEDIFilesPermission(Server(), Session(), 4);
        TLocalTransaction transaction(EDIFileDb(Server()));
        QSqlQuery q = LocalSqlRun(EDIFileDb(Server()),
                                  QStringLiteral("SELECT EDIFILEDATA, FORMATID FROM EDIFiles "
                                                 "WHERE EDIFILEID = ?"),
                                  {EDIFileID});
        if (!q.next())
            throw EROException(QStringLiteral("There is no EDI file %1").arg(EDIFileID));
        const QByteArray bytes = q.value(0).toByteArray();
        const std::optional<TEDIFormat> format = EDIParserFormat(Server(), q.value(1).toString());
        // Looked up afresh, because the format definition may have changed since the file was
        // stored.
        if (!format)
            throw EROException(QStringLiteral("The file's format is not one this server reads"));
        EDIStoreReadResult(Server(), EDIFileID, format->ReaderKind, bytes, true);
        transaction.Commit();
    }
};

} // namespace

// Throws rather than returning a result, so callers put it before any work. Any bit other than 1
// is worded as "process" in the message.
void CheckEDIFilesPermission(TLocalServer &server, const TROServerSession &session, int bit) {
    if (!GroupPermissions::SessionHolds(server, session, EDIFilesKey, bit))
        throw EZOLTPermissionDenied(
            QStringLiteral("You may not %1 EDI files")
                .arg(bit == 1 ? QStringLiteral("view") : QStringLiteral("process")));
}

// The whole batch is one transaction: a refused file throws before Commit, also for the files
// ahead of it. A file that merely fails to read does not throw; it is stored with "E" and the
// batch goes on. With null files the permission and profile are still checked.
void ProcessEDIFiles(TLocalServer &server, const TROServerSession &session,
                     const QString &profileID, const TEDIFiles *files) {
    CheckEDIFilesPermission(server, session, 4);
    QSqlDatabase db = EDIFileDb(server);
    TLocalTransaction transaction(db);
    if (profileID.trimmed().isEmpty())
        throw EROException(QStringLiteral("No EDI profile was chosen."));
    QSqlQuery profile = LocalSqlRun(
        db,
        QStringLiteral(
            "SELECT EDIProfileName, EDIPROFILETYPEID FROM EDIPROFILES WHERE EDIProfileID = ?"),
        {profileID.trimmed()});
    if (!profile.next())
        throw EROException(QStringLiteral("The EDI profile \"%1\" is unknown.").arg(profileID));
    const QString profileName = profile.value(0).toString();
    const QString profileType = profile.value(1).toString();
    // Both values are copied out by now, so the read statement is released before the writes
    // begin.
    profile.finish();
    // Taken once, so all files of a batch carry the same creation day and time. 45000.75 is stored
    // as day 45000 and time 0.75; the whole day is what the list's date range compares.
    const TDateTime now = Now();
    const double day = std::floor(now.Value());
    for (int i = 0; files && i < files->Count(); ++i) {
        const TEDIFile *file = files->GetItems(i);
        if (file->FormatID().trimmed().isEmpty())
            throw EROException(
                QStringLiteral("No format was chosen for \"%1\".").arg(file->EDIFileName()));
        const std::optional<TEDIFormat> format = EDIParserFormat(server, file->FormatID());
        if (!format)
            throw EROException(QStringLiteral("The format \"%1\" is not one this server reads.")
                                   .arg(file->FormatID()));
        const QString compression = file->EDIFileCompressionType().trimmed();
        if (!compression.isEmpty() && compression != QLatin1String("N"))
            throw EROException(QStringLiteral("Compressed EDI files are not supported."));
        // The caller may bring its own ID; otherwise a UUID is written as 32 hexadecimal digits
        // without braces or dashes, which also meets the length check below.
        QString id = file->EDIFileID().trimmed();
        if (id.isEmpty())
            id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        if (id.size() != 32)
            throw EROException(
                QStringLiteral("The EDI file ID \"%1\" is not 32 characters.").arg(id));
        // Runs inside the transaction, so it also catches an ID used twice within the same batch.
        if (LocalSqlRun(db, QStringLiteral("SELECT 1 FROM EDIFiles WHERE EDIFILEID = ?"), {id})
                .next())
            throw EROException(QStringLiteral("The EDI file %1 is stored already.").arg(id));
        const QByteArray bytes = file->EDIFileData() ? file->EDIFileData()->Bytes() : QByteArray();
        // The row goes in as "E" first, and the read result that follows sets the real status. The
        // profile name is copied so that the list can still show it after the profile is gone.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, FORMATID, EDIFILESTATUS, "
                                   "EDIFILETYPE, ORIGINALFILENAME, CREATEDDATE, CREATEDTIME, "
                                   "EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA) VALUES (?, ?, 'E', "
                                   "'I', ?, ?, ?, ?, ?, ?)"),
                    {id, file->FormatID().trimmed(), file->EDIFileName().left(255), day,
                     now.Value() - day, profileID.trimmed(), profileName, bytes});
        EDIStoreReadResult(server, id, format->ReaderKind, bytes, false);
        const TEDIFileImporter importer = EDIFileImporters().value(profileType);
        // The status is read back from the row because EDIStoreReadResult returns nothing. A
        // profile type without an importer yields an empty one, and the file is then just stored.
        if (importer && LocalSqlRun(db,
                                    QStringLiteral("SELECT 1 FROM EDIFiles WHERE EDIFILEID = ? AND "
                                                   "EDIFILESTATUS = 'P'"),
                                    {id})
                            .next()) {
            // Works on the same connection before the commit, so an exception here stops the whole
            // batch. A returned report goes into ERRORMSG while the status stays "P": a message on
            // a "P" file is therefore the importer's, not a read fault.
            const QString report = importer(db, profileID.trimmed(), id, bytes);
            if (!report.isEmpty())
                LocalSqlRun(db,
                            QStringLiteral("UPDATE EDIFiles SET ERRORMSG = ? WHERE EDIFILEID = ?"),
                            {report, id});
        }
    }
    transaction.Commit();
}

// One importer per profile type: a second call replaces the first, and an empty importer removes
// it. The type ID is matched exactly as EDIPROFILES holds it.
void SetEDIFileImporter(const QString &profileTypeID, TEDIFileImporter importer) {
    if (importer)
        EDIFileImporters().insert(profileTypeID, std::move(importer));
    else
        EDIFileImporters().remove(profileTypeID);
}

// Stores a reply to a file already held. The new row is selected from the answered one, taking
// over its format and keeping its ID in EDITRANSID, so answersFileID must name a stored file. No
// permission is checked and no transaction opened; both are left to the caller.
QString StoreOutgoingEDIFile(const QSqlDatabase &db, const QString &profileID,
                             const QString &answersFileID, const QString &fileName,
                             const QByteArray &bytes) {
    const QString id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    const TDateTime now = Now();
    const double day = std::floor(now.Value());
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, EDITRANSID, FORMATID, "
                               "EDIFILESTATUS, EDIFILETYPE, ORIGINALFILENAME, CREATEDDATE, "
                               "CREATEDTIME, EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA, "
                               "SERVERVERSION) SELECT ?, ?, f.FORMATID, 'P', 'O', ?, ?, ?, ?, "
                               "(SELECT EDIProfileName FROM EDIPROFILES WHERE EDIProfileID = ?), "
                               "?, ? FROM EDIFiles f WHERE f.EDIFILEID = ?"),
                {id, answersFileID, fileName.left(255), day, now.Value() - day, profileID,
                 profileID, bytes, EDIServerVersion(), answersFileID});
    return id;
}

// For an outgoing file that answers none: the caller names the format, which is not checked here,
// and EDITRANSID is not set.
QString StoreOutgoingEDIFileOfFormat(const QSqlDatabase &db, const QString &profileID,
                                     const QString &formatID, const QString &fileName,
                                     const QByteArray &bytes) {
    const QString id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    const TDateTime now = Now();
    const double day = std::floor(now.Value());
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, FORMATID, EDIFILESTATUS, "
                               "EDIFILETYPE, ORIGINALFILENAME, CREATEDDATE, CREATEDTIME, "
                               "EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA, SERVERVERSION) VALUES "
                               "(?, ?, 'P', 'O', ?, ?, ?, ?, (SELECT EDIProfileName FROM "
                               "EDIPROFILES WHERE EDIProfileID = ?), ?, ?)"),
                {id, formatID, fileName.left(255), day, now.Value() - day, profileID, profileID,
                 bytes, EDIServerVersion()});
    return id;
}

void RegisterEDIFileServices(TLocalServer &server) {
    RegisterRecordKind(server, EDIFileKind(), RecordKindServiceFactory<TEDIFileService>());
}
