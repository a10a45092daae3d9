// The pregnancy record on KVLocalServer through the pregnancy service's data tables, as the
// editor reads and saves it: the whole record in one call and one transaction, the patient's
// list with the captions of its codes, the signatures the server stamps and keeps, the rights
// it checks, DeletePregnancy, the "Pregnancies" events a second session hears, and the due
// date list's right and range.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "NotedDataChanges.h"
#include "QStringPrinting.h"

#include "KVSvrCharts_Intf.h"
#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/EventReceiver.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// These names serve three ends: the key in TPregnancyRecord's map, the logical table name after
// the prefix PEditor_, and the table name in the SQL of the checks. The order matters too. Save
// hands the tables over in it, with the contacts last, and RowCounts and NoRows list by it so that
// their results can be compared. A name that ends in DTAIL marks a table with many rows to a
// pregnancy, which AddAll fills apart from the others.
const char *const StoredTables[] = {
    "CHPRGNCY",  "CHPRGNCY1",     "CHPRGNCY2",     "CHPRGNCY3",     "CHPRGNCY4",
    "CHPRGNCY5", "CHPRGNCYPOST1", "CHPRGNCYPOST2", "CHPRGNCYDTAIL", "CHPRGNCYPOSTDTAIL"};
// Joined from the provider, never stored.
const QStringList ProviderName{"FIRSTNAME", "MIDDLENAME", "LASTNAME", "NAMEALIAS", "FULLNAME"};
// The server is started at this moment with a clock step of 0, so the signature test can work out
// the exact stamp from the same text.
const QString ClockStart = QStringLiteral("2025-03-04T10:00:00.000");

// Pads n to 32 upper-case hex digits: 0x101 becomes 29 zeros and then 101. The tests share one
// database, so each takes numbers of its own to keep its records apart.
QString NewKey(int n) {
    return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')).toUpper();
}

// The key of a pregnancy's nth visit ("V") or contact ("C").
QString RowKey(const QString &pregnancyID, char kind, int n) {
    // Again 32 characters: the kind, eight decimal digits and the last 23 of the pregnancy's key.
    // Contact 20 of pregnancy 0x102 is C00000020, then 20 zeros and 102. The zero padding makes
    // the order of the texts the order of the numbers.
    return QLatin1Char(kind) + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) +
           pregnancyID.right(23);
}

// A value of a field that its column takes: checks and codes "T", texts with letters beyond
// ASCII up to the width, memos of two lines.
Variant SampleValue(const TField &field, int row) {
    // The field's index goes into the numbers and dates, so two fields swapped on the way to the
    // database or back would show. Field 2 of row 20, for example, gets the date 45000 + 2 + 20 =
    // 45022.
    switch (field.DataType()) {
    case TFieldType::ftInteger:
    case TFieldType::ftSmallint:
    case TFieldType::ftLargeint:
        return Variant(row * 1000 + field.Index());
    case TFieldType::ftFloat:
        return Variant(field.Index() + 0.25);
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        return Variant(TDateTime(45000 + field.Index() + row));
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
        // The line break and the letters outside Latin-1 are there to show that a memo comes back
        // unchanged.
        return Variant(
            QStringLiteral("Zeile eins für %1\r\n東京 %2").arg(field.FieldName()).arg(row));
    default:
        // A text field of one character takes "T", which also suits the checks that accept nothing
        // but "T", "F" or no value.
        if (field.Size() == 1)
            return Variant(QStringLiteral("T"));
        // The text is cut after the name and row are filled in, so the finished value never
        // exceeds the field's width.
        return Variant(
            QStringLiteral("Ærø %1 %2").arg(field.FieldName()).arg(row).left(field.Size()));
    }
}

// Matches by the end of the name, so the prefixed signatures, such as PESIGNEDUSERID and
// GSIHSIGNEDDATETIME, are found as well as the plain ones.
bool IsSignatureField(const QString &name) {
    return name.endsWith(QLatin1String("SIGNEDUSERID")) ||
           name.endsWith(QLatin1String("SIGNEDDATETIME"));
}

// The ten editor tables of one pregnancy on a session: read in one call, saved in one.
struct TPregnancyRecord {
    // Only sets up the tables; nothing is read before Open. The adapter keeps a pointer to Service
    // and the tables one to Adapter, so a record must stay where it was constructed.
    TPregnancyRecord(TSession &session, const QString &pregnancyID)
        : Service(session.Message, session.Channel)
        , ID(pregnancyID) {
        Service.SetServiceName(QStringLiteral("PregnanciesSvc"));
        Adapter.SetRemoteService(&Service);
        for (const char *name : StoredTables) {
            auto table = std::make_unique<TDAMemDataTable>();
            table->SetLogicalName(QStringLiteral("PEditor_") + QLatin1String(name));
            table->SetRemoteDataAdapter(&Adapter);
            // The key is given as a parameter of each table, so all ten read the rows of the same
            // pregnancy. A key that is not stored yet opens them empty, which is how the tests
            // start a new record.
            table->Params().Add(QStringLiteral("PREGNANCYID"))->SetValue(Variant(pregnancyID));
            Tables[QLatin1String(name)] = std::move(table);
        }
    }
    // Collects every table and fills them with one call. The map's alphabetical order is used
    // here, which does not matter for reading.
    void Open() {
        std::vector<TDADataTable *> all;
        for (auto &[name, table] : Tables)
            all.push_back(table.get());
        Adapter.Fill(all);
    }
    // Goes through StoredTables and not through the map, so the tables reach the adapter in the
    // listed order. When the call raises, the changes stay in the tables and Save can be called
    // again.
    void Save() {
        std::vector<TDADataTable *> all;
        for (const char *name : StoredTables) {
            TDAMemDataTable &table = *Tables[QLatin1String(name)];
            // AddRow and SetFields leave their row in editing; without this Post the last change
            // to a table would not be among its updates.
            if (table.Editing())
                table.Post();
            all.push_back(&table);
        }
        Adapter.ApplyUpdates(all);
    }
    // The name has to be one of StoredTables, since the constructor makes entries for those and
    // for no others.
    TDAMemDataTable &operator[](const char *name) { return *Tables[QLatin1String(name)]; }

    // A row of sample values in every field that is written, the pregnancy's key in place.
    void AddRow(const char *name, int row, const QString &key = QString()) {
        TDAMemDataTable &table = (*this)[name];
        // Nothing is posted at the end of AddRow. The next Append or Save finishes the row, and
        // until then a caller can go on to set fields, as AddAll does with the doctor.
        table.Append();
        for (int f = 0; f < table.FieldCount(); ++f) {
            TField &field = *table.Fields()[f];
            // Skipped are the fields that cannot be written, the signatures, so that a new record
            // starts unsigned, and the provider's names, which the server joins in.
            if (field.ReadOnly() || IsSignatureField(field.FieldName()) ||
                ProviderName.contains(field.FieldName()))
                continue;
            field.SetValue(SampleValue(field, row));
        }
        // Has to follow the loop, which put a sample text in this field as in any other.
        table.FieldByName(QStringLiteral("PREGNANCYID"))->SetAsString(ID);
        // In the two detail tables the first field is the row's own key, and it needs a different
        // value for each row. The sections are added without a key.
        if (!key.isEmpty())
            table.Fields()[0]->SetAsString(key);
    }
    // A whole record: the pregnancy of the patient, its seven sections, visits and contacts.
    void AddAll(int patientID, int visits, int contacts, int doctorID) {
        for (const char *name : StoredTables) {
            const QString table = QLatin1String(name);
            // Visits and contacts are added in the loops below, as many as asked for; the other
            // tables get one row each.
            if (table.endsWith(QLatin1String("DTAIL")))
                continue;
            AddRow(name, 0);
        }
        (*this)["CHPRGNCY"].FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(patientID);
        for (int v = 1; v <= visits; ++v) {
            // Rows count from 1, so the sample values differ from row to row and from the
            // sections, which use row 0.
            AddRow("CHPRGNCYDTAIL", v, RowKey(ID, 'V', v));
            (*this)["CHPRGNCYDTAIL"]
                .FieldByName(QStringLiteral("DOCTORID"))
                ->SetAsInteger(doctorID);
            (*this)["CHPRGNCYDTAIL"]
                .FieldByName(QStringLiteral("FULLNAME"))
                ->SetAsString(QStringLiteral("as the editor shows it"));
        }
        // Uses the kind C, so a contact and a visit of the same number never share a key.
        for (int c = 1; c <= contacts; ++c)
            AddRow("CHPRGNCYPOSTDTAIL", c, RowKey(ID, 'C', c));
    }
    // Each table's rows in key order, each a line of its fields (the joined provider aside).
    std::map<QString, QStringList> Contents() {
        // Runs through every table and so moves its current row; a caller that wants a certain row
        // afterwards has to go to it again.
        std::map<QString, QStringList> contents;
        for (auto &[name, table] : Tables) {
            QStringList rows;
            for (table->First(); !table->Eof(); table->Next()) {
                QStringList fields;
                for (int f = 0; f < table->FieldCount(); ++f)
                    if (!ProviderName.contains(table->Fields()[f]->FieldName()))
                        fields << table->Fields()[f]->FieldName() + u'=' +
                                      VarToStr(table->Fields()[f]->Value());
                rows << fields.join(u'|');
            }
            // A line starts with the first field, which is the row's key in the detail tables.
            // Sorting the lines thus makes two records comparable whatever order their rows were
            // read in.
            rows.sort();
            contents[name] = rows;
        }
        return contents;
    }

    // Declared in the order of use: the tables are destroyed first, then the adapter they point
    // to, and last the service that the adapter points to.
    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    QString ID;
    std::map<QString, std::unique_ptr<TDAMemDataTable>> Tables;
};

// One server serves the whole suite, with two patients, a doctor and two user groups added once,
// while the administrator's session is new for each test. Records therefore stay in the database
// from test to test, which is why each test works under its own keys from NewKey. SavedRecord
// makes the usual starting point, As logs in the users with fewer rights, and RowCounts reads the
// database past the server to show what was really stored or removed.
class PregnanciesService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A step of 0 keeps the server's clock at ClockStart, however long the tests run.
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--clock-start"), ClockStart,
                                         QStringLiteral("--clock-step"), QStringLiteral("0")});
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) VALUES "
                               "(31, 'Ana', 'Silva', 'F'), (32, 'Bea', 'Moreau', 'F')"));
        // The four parts of the name let a test tell the server's joined name, "Helen R Whitfield,
        // MD", from a text sent by a client.
        db.Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, "
                               "NAMESUFFIX) VALUES (5, 'Helen', 'R', 'Whitfield', 'MD')"));
        // A midwife may do everything but delete; the reception only looks.
        db.Exec(QStringLiteral("INSERT INTO UserGroups (GroupID, GroupName) VALUES (41, "
                               "'Midwives'), (42, 'Reception')"));
        // With 7 the midwife's edits go through and her DeletePregnancy is refused; with 1 the
        // reception can open a record, but its additions and edits are refused.
        db.Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (41, 'Pregnancies', 7), (42, "
                               "'Pregnancies', 1)"));
        // Both users get the administrator's password, and As relies on that when it logs them in.
        LocalServerLogin::AddUserWithAdministratorPassword(db, 41, QStringLiteral("midwife"), 41);
        LocalServerLogin::AddUserWithAdministratorPassword(db, 42, QStringLiteral("reception"), 42);
        // Looked up and not written as a number, because it is compared with the signer that the
        // server stamps.
        AdminID = db.Rows(QStringLiteral("SELECT UserID FROM Users WHERE UserName = 'admin'"))
                      .value(0)
                      .toInt();
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        Admin = std::make_unique<TSession>(*Server);
        ASSERT_TRUE(Admin->LoggedIn);
    }
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. A
    // failed login is reported with the user's name and the session is returned all the same.
    static std::unique_ptr<TSession> As(const char *userName) {
        auto session = std::make_unique<TSession>(*Server, QLatin1String(userName),
                                                  LocalServerLogin::AdministratorPassword(*Server));
        EXPECT_TRUE(session->LoggedIn) << userName;
        return session;
    }
    // The rows of the pregnancy in each stored table.
    static QStringList RowCounts(const QString &pregnancyID) {
        // Gives one entry per table, such as "CHPRGNCYDTAIL 2". Filtering for a blank and a 0 then
        // finds the empty tables and no others: a count such as 10 has no blank before its 0.
        TDatabaseFile db(Server->DatabaseFile());
        QStringList counts;
        for (const char *table : StoredTables)
            counts << QStringLiteral("%1 %2")
                          .arg(QLatin1String(table))
                          .arg(db.Rows(QStringLiteral(
                                           "SELECT count(*) FROM %1 WHERE PREGNANCYID = '%2'")
                                           .arg(QLatin1String(table), pregnancyID))
                                   .value(0));
        return counts;
    }
    // Has the form and order of RowCounts, so the two lists can be compared directly.
    static QStringList NoRows() {
        QStringList counts;
        for (const char *table : StoredTables)
            counts << QStringLiteral("%1 0").arg(QLatin1String(table));
        return counts;
    }
    // A record with all its sections, unsigned, saved by the administrator.
    QString SavedRecord(int n, int patientID = 31) {
        // Opening the unused key comes first, because AddRow goes by the fields of the opened
        // tables. The record has two visits and one contact, and later tests expect exactly these
        // numbers.
        const QString id = NewKey(n);
        TPregnancyRecord record(*Admin, id);
        record.Open();
        record.AddAll(patientID, 2, 1, 5);
        record.Save();
        return id;
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline int AdminID = 0;
    std::unique_ptr<TSession> Admin;
};

} // namespace

TEST_F(PregnanciesService, AWholeRecordIsSavedInOneCallAndReadBackAsSaved) {
    const QString id = NewKey(0x101);
    TPregnancyRecord record(*Admin, id);
    record.Open();
    // Sixty visits and twenty contacts go with the sections in the same call, so the test covers a
    // long record and not just one row a table.
    record.AddAll(31, 60, 20, 5);
    record.Save();
    // Taken after Save, so it is the client's copy as the save left it.
    const std::map<QString, QStringList> saved = record.Contents();
    // Without these counts two empty records would pass the comparison below.
    EXPECT_EQ(saved.at(QStringLiteral("CHPRGNCYDTAIL")).size(), 60);
    EXPECT_EQ(saved.at(QStringLiteral("CHPRGNCYPOSTDTAIL")).size(), 20);

    TPregnancyRecord again(*Admin, id);
    again.Open();
    // The second record has read everything from the server, so equality here covers the way there
    // and back.
    EXPECT_EQ(again.Contents(), saved);
    // The provider's name is the server's, joined; what the client showed is never stored.
    TDAMemDataTable &visits = again["CHPRGNCYDTAIL"];
    visits.First();
    // AddAll had put another text in this field before saving.
    EXPECT_EQ(visits.FieldByName(QStringLiteral("FULLNAME"))->AsString(), "Helen R Whitfield, MD");
    EXPECT_EQ(visits.FieldByName(QStringLiteral("LASTNAME"))->AsString(), "Whitfield");
    // Stored as the clients read it with SQL: text, numbers and day numbers.
    TDatabaseFile db(Server->DatabaseFile());
    // Contact 20 has the date 45000 + 2 + 20 = 45022, the day number that SampleValue gives to the
    // field of index 2.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT CONTACTCOMMENTS, CONTACTDATE FROM "
                                     "CHPRGNCYPOSTDTAIL WHERE PREGNANCYPOSTDETAILID = '%1'")
                          .arg(RowKey(id, 'C', 20))),
              QStringList{"Zeile eins für CONTACTCOMMENTS\r\n東京 20|45022"});
    // The table has no such column, so the name shown by the client has no place to be stored.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('CHPRGNCYDTAIL') WHERE "
                                     "name = 'FULLNAME'")),
              QStringList());

    // A check holds "T", "F" or nothing.
    again["CHPRGNCY"].Edit();
    again["CHPRGNCY"].FieldByName(QStringLiteral("PRETERMLABOR"))->SetAsString(QStringLiteral("Y"));
    // The refusal names the field, and the stored value is still the "T" that SampleValue gave it.
    const QString refused = Raised([&] { again.Save(); });
    EXPECT_TRUE(refused.contains(u"PRETERMLABOR")) << refused.toStdString();
    EXPECT_EQ(
        db.Rows(
            QStringLiteral("SELECT PRETERMLABOR FROM CHPRGNCY WHERE PREGNANCYID = '%1'").arg(id)),
        QStringList{"T"});
}

TEST_F(PregnanciesService, AFailureOnTheLastContactStoresNothingOfTheRecord) {
    const QString id = NewKey(0x102);
    {
        // The trigger fires for the twentieth contact alone. The contacts are the last table in
        // StoredTables and this is the last row added, so the rest of the record goes ahead of the
        // failure.
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("CREATE TRIGGER InjectedFailure BEFORE INSERT ON "
                               "CHPRGNCYPOSTDTAIL WHEN NEW.PREGNANCYPOSTDETAILID = '%1' BEGIN "
                               "SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(RowKey(id, 'C', 20)));
    }
    TPregnancyRecord record(*Admin, id);
    record.Open();
    record.AddAll(31, 60, 20, 5);
    const QString raised = Raised([&] { record.Save(); });
    {
        // The trigger goes before the checks: the second save below needs it gone, and so do the
        // later tests on this database.
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("DROP TRIGGER InjectedFailure"));
    }
    EXPECT_TRUE(raised.startsWith(u"EDAApplyUpdateFailed")) << raised.toStdString();
    EXPECT_TRUE(raised.contains(u"injected failure")) << raised.toStdString();
    // Not even the sections sent before the failing row remain, which shows that the whole call is
    // one transaction.
    EXPECT_EQ(RowCounts(id), NoRows());
    // The changes stay with the client, and go once the failure is gone.
    record.Save();
    // The same object is saved again with nothing entered anew, so its changes must have outlived
    // the failed call.
    EXPECT_NE(RowCounts(id), NoRows());
}

TEST_F(PregnanciesService, APatientsListNamesTheDeliveryAndAnesthesiaCodes) {
    struct TCase {
        const char *Delivery, *Anesthesia, *DeliveryName, *AnesthesiaName;
    };
    // The order here is the order expected in the list. The last case has a delivery code without
    // a caption, which shows as Unknown, and an empty anesthesia code, which stays empty.
    const TCase cases[] = {{"V", "E", "Vaginal", "Epidural"},
                           {"C", "G", "C-Section", "General"},
                           {"U", "N", "Vacuum", "None"},
                           {"S", "O", "Spontaneous Miscarriage or Abortion", "Other"},
                           {"Q", "", "Unknown", ""}};
    // Counts up before each use, so the keys run from 0x111 to 0x115. The same n gives the dates
    // 44827 down to 44823, each case one day older than the one before it.
    int n = 0x110;
    for (const TCase &c : cases) {
        TPregnancyRecord record(*Admin, NewKey(++n));
        record.Open();
        // The pregnancy's own row is enough for the list; the sections are left out.
        record.AddRow("CHPRGNCY", 0);
        TDAMemDataTable &row = record["CHPRGNCY"];
        // The tests above save their records for patient 31, so at this point patient 32 has just
        // these five and the list can be compared whole.
        row.FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(32);
        row.FieldByName(QStringLiteral("DELIVERYTYPE"))->SetAsString(QLatin1String(c.Delivery));
        row.FieldByName(QStringLiteral("ANESTHESIA"))->SetAsString(QLatin1String(c.Anesthesia));
        row.FieldByName(QStringLiteral("ACTUALDELIVERYDATE"))->SetAsDateTime(TDateTime(45100 - n));
        record.Save();
    }
    // The list is not one of the editor's tables, so it gets a service and an adapter of its own.
    // Both are declared before the table and outlive it.
    TRORemoteService service(Admin->Message, Admin->Channel);
    service.SetServiceName(QStringLiteral("PregnanciesSvc"));
    TDARemoteDataAdapter adapter;
    adapter.SetRemoteService(&service);
    TDAMemDataTable list;
    list.SetLogicalName(QStringLiteral("PregnanciesByPatient"));
    list.SetRemoteDataAdapter(&adapter);
    list.Params().Add(QStringLiteral("PATIENTID"))->SetValue(Variant(32));
    list.Open();
    QStringList shown;
    for (list.First(); !list.Eof(); list.Next())
        shown << list.FieldByName(QStringLiteral("DELIVERYTYPENAME"))->AsString() + u'/' +
                     list.FieldByName(QStringLiteral("ANESTHESIANAME"))->AsString();
    // Newest delivery first.
    EXPECT_EQ(shown, QStringList({"Vaginal/Epidural", "C-Section/General", "Vacuum/None",
                                  "Spontaneous Miscarriage or Abortion/Other", "Unknown/"}));
    // Checks just that the list has this field; FindField gives null for a name it does not know.
    EXPECT_NE(list.FindField(QStringLiteral("DISCHARGED")), nullptr);
}

namespace {

// What one signing or editing change does to the labs (CHPRGNCY4) of a saved record, on a
// session that sent the values given.
struct TSignatureCase {
    // Goes into the trace of a failing check, so the report tells which case it was.
    const char *What;
    // SetFields does not look at this, nor at What or Refusal; calls that pass their table
    // directly leave it empty.
    const char *Table;
    // Field=value pairs the change sets; an empty value clears the field.
    std::vector<std::pair<const char *, const char *>> Set;
    // Empty: saved; else a text of the refusal.
    const char *Refusal;
};

// Begins a row when the table has none and otherwise edits the current one. The row is left in
// editing for Save to post.
void SetFields(TDAMemDataTable &table, const TSignatureCase &c) {
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
    for (const auto &[name, value] : c.Set) {
        TField &field = *table.FieldByName(QLatin1String(name));
        // A value of "" stands for clearing the field, not for storing an empty text.
        if (!*value)
            field.Clear();
        else if (field.DataType() == TFieldType::ftDateTime)
            field.SetAsDateTime(TDateTime(QString::fromLatin1(value).toDouble()));
        else
            field.SetAsString(QLatin1String(value));
    }
}

} // namespace

// Signed first by the administrator; the changes that follow come from the midwife.
TEST_F(PregnanciesService, TheServerStampsSignaturesAndKeepsSignedSectionsAsSigned) {
    // Saved without signatures, so what is stamped below comes from this test.
    const QString id = SavedRecord(0x120);
    {
        TPregnancyRecord record(*Admin, id);
        record.Open();
        // A forged signer and moment: the server's own go in their place.
        SetFields(record["CHPRGNCY4"],
                  {"sign",
                   "",
                   {{"SIGNEDUSERID", "77"}, {"SIGNEDDATETIME", "30000.5"}, {"ILBLOODTYPERES", "O"}},
                   ""});
        // This table holds two signatures. Just the examination is signed here, and the screening
        // stays open for the checks further down.
        SetFields(record["CHPRGNCY2"],
                  {"sign", "", {{"PESIGNEDUSERID", "77"}, {"PESIGNEDDATETIME", "30000.5"}}, ""});
        // This time the signer is given without a moment, and the server has to supply it as well.
        SetFields(record["CHPRGNCYPOST1"],
                  {"sign", "", {{"SIGNEDUSERID", "9"}, {"SIGNEDDATETIME", ""}}, ""});
        // Three sections are signed in one save, and all three have to carry the same frozen
        // moment.
        record.Save();
        // The client holds what the server stored.
        EXPECT_EQ(record["CHPRGNCY4"].FieldByName(QStringLiteral("SIGNEDUSERID"))->AsInteger(),
                  AdminID);
    }
    // Turns the start text into the day number that the server stores, with the time of day as its
    // fraction.
    const double stamp =
        QDateTimeToDateTime(QDateTime::fromString(ClockStart, Qt::ISODateWithMs)).Value();
    TDatabaseFile db(Server->DatabaseFile());
    // The signer, and whether the moment is the server's clock.
    const auto signature = [&](const char *table, const char *prefix) {
        // The moments are compared to within 1e-9 of a day, under a tenth of a millisecond, since
        // stored fractions need not match to the last digit. A row reads as signer|1 when both are
        // right.
        const QStringList row =
            db.Rows(QStringLiteral("SELECT %2SIGNEDUSERID, abs(%2SIGNEDDATETIME - %4) < 1e-9 FROM "
                                   "%1 WHERE PREGNANCYID = '%3'")
                        .arg(QLatin1String(table), QLatin1String(prefix), id)
                        .arg(stamp, 0, 'f', 10));
        return row.value(0);
    };
    const QString stamped = QStringLiteral("%1|1").arg(AdminID);
    EXPECT_EQ(signature("CHPRGNCY4", ""), stamped);
    EXPECT_EQ(signature("CHPRGNCY2", "PE"), stamped);
    EXPECT_EQ(signature("CHPRGNCYPOST1", ""), stamped);
    // Signer and moment are both empty, which shows that signing the examination did not sign the
    // screening in the same row.
    EXPECT_EQ(signature("CHPRGNCY2", "GSIH"), "|");

    // The refused changes come first and the permitted ones last. A refusal is given as the field,
    // an equals sign and the message. A moved signing time is reported under the signer's field,
    // and the signature of part 1 also freezes fields such as DELIVERYTYPE in CHPRGNCY, while
    // DISCHARGED in that same row stays open.
    const TSignatureCase cases[] = {
        {"edit a signed lab",
         "CHPRGNCY4",
         {{"ILBLOODTYPERES", "A"}},
         "ILBLOODTYPERES=The signed labs of this pregnancy cannot be changed."},
        {"edit the signed labs' comments",
         "CHPRGNCY4",
         {{"LABCOMMENTS", "later"}},
         "LABCOMMENTS=The signed labs of this pregnancy cannot be changed."},
        {"unsign the labs",
         "CHPRGNCY4",
         {{"SIGNEDUSERID", ""}, {"SIGNEDDATETIME", ""}},
         "SIGNEDUSERID=The signed labs of this pregnancy cannot be unsigned."},
        {"change the signer",
         "CHPRGNCY4",
         {{"SIGNEDUSERID", "41"}},
         "SIGNEDUSERID=The signature of the labs of this pregnancy cannot be changed."},
        {"move the signing time",
         "CHPRGNCY4",
         {{"SIGNEDDATETIME", "45000.25"}},
         "SIGNEDUSERID=The signature of the labs of this pregnancy cannot be changed."},
        {"edit the signed examination",
         "CHPRGNCY2",
         {{"PEHEIGHT", "61"}},
         "PEHEIGHT=The signed physical examination of this pregnancy cannot be changed."},
        {"change a delivery detail after part 1 is signed",
         "CHPRGNCY",
         {{"DELIVERYTYPE", "C"}},
         "DELIVERYTYPE=The signed postpartum part 1 of this pregnancy cannot be changed."},
        {"time the unsigned screening",
         "CHPRGNCY2",
         {{"GSIHSIGNEDDATETIME", "45000.5"}},
         "GSIHSIGNEDDATETIME=The signing time of the genetic screening and infection history "
         "of this pregnancy is set by the server when someone signs."},
        {"move a visit to another pregnancy",
         "CHPRGNCYDTAIL",
         {{"PREGNANCYID", "X"}},
         "PREGNANCYID=A row of a pregnancy stays with it"},
        // What the signatures do not freeze stays editable.
        {"edit the unsigned screening beside the signed examination",
         "CHPRGNCY2",
         {{"GSTHALASSEMIA", "F"}, {"GSCOMMENTS", "reviewed again"}},
         ""},
        {"edit the unsigned education", "CHPRGNCY5", {{"PREGREQUESTS", "doula"}}, ""},
        {"discharge after part 1 is signed", "CHPRGNCY", {{"DISCHARGED", "F"}}, ""},
        {"edit the unsigned part 2", "CHPRGNCYPOST2", {{"LABSTUDIES", "CBC"}}, ""},
    };
    // The midwife has the right to edit, so the refusals here come from the signatures and not
    // from her permissions.
    const auto midwife = As("midwife");
    for (const TSignatureCase &c : cases) {
        SCOPED_TRACE(c.What);
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE PREGNANCYID = '%2'")
                                .arg(QLatin1String(c.Table), id);
        // The whole row is kept as text, so a refused change that altered any column would show. A
        // visit moved to another pregnancy would drop out of this query and show too.
        const QStringList before = db.Rows(sql);
        // A new record for every case: a refused change stays in the client's tables and would
        // otherwise be sent again with the next one.
        TPregnancyRecord record(*midwife, id);
        record.Open();
        SetFields(record[c.Table], c);
        const QString raised = Raised([&] { record.Save(); });
        if (!*c.Refusal) {
            // This is the text that Raised gives when nothing was thrown.
            EXPECT_EQ(raised, "no exception");
            EXPECT_NE(db.Rows(sql), before);
            continue;
        }
        EXPECT_TRUE(raised.contains(QLatin1String(c.Refusal))) << raised.toStdString();
        EXPECT_EQ(db.Rows(sql), before);
    }
    // Signed rows and the contacts of a signed part 1 are neither deleted nor added.
    TPregnancyRecord record(*midwife, id);
    record.Open();
    // Two deletions go into one save, and the answer has to name both: the contact, frozen by part
    // 1, and the signed labs.
    record["CHPRGNCYPOSTDTAIL"].First();
    record["CHPRGNCYPOSTDTAIL"].Delete();
    record["CHPRGNCY4"].Delete();
    const QString raised = Raised([&] { record.Save(); });
    EXPECT_TRUE(raised.contains(
        u"PREGNANCYID=The signed postpartum part 1 of this pregnancy cannot be changed."))
        << raised.toStdString();
    EXPECT_TRUE(
        raised.contains(u"SIGNEDUSERID=The signed labs of this pregnancy cannot be deleted."))
        << raised.toStdString();
    // Neither deletion was carried out: the labs' row, both visits and the contact are still
    // there.
    EXPECT_EQ(RowCounts(id).join(u' '),
              QStringLiteral("CHPRGNCY 1 CHPRGNCY1 1 CHPRGNCY2 1 CHPRGNCY3 1 CHPRGNCY4 1 "
                             "CHPRGNCY5 1 CHPRGNCYPOST1 1 CHPRGNCYPOST2 1 CHPRGNCYDTAIL 2 "
                             "CHPRGNCYPOSTDTAIL 1"));
}

// A client whose rows were read before another session signed sends them as it read them.
TEST_F(PregnanciesService, AStaleSessionNeitherSignsAgainNorEditsWhatWasSignedMeanwhile) {
    const QString id = SavedRecord(0x130);
    const auto midwife = As("midwife");
    TPregnancyRecord stale(*midwife, id);
    // Read while the labs are unsigned, so this session goes on believing that nobody has signed.
    stale.Open();
    {
        TPregnancyRecord record(*Admin, id);
        record.Open();
        // The value is just a request to sign; the server puts in the user of the session, as the
        // last check shows.
        SetFields(record["CHPRGNCY4"], {"sign", "", {{"SIGNEDUSERID", "1"}}, ""});
        record.Save();
    }
    // Seen from this client it is a first signature. The server can refuse it only by looking at
    // the stored row, not at what the client read.
    SetFields(stale["CHPRGNCY4"], {"sign too", "", {{"SIGNEDUSERID", "41"}}, ""});
    const QString raised = Raised([&] { stale.Save(); });
    EXPECT_TRUE(raised.contains(u"Another session signed the labs of this pregnancy first."))
        << raised.toStdString();
    TDatabaseFile db(Server->DatabaseFile());
    EXPECT_EQ(
        db.Rows(
            QStringLiteral("SELECT SIGNEDUSERID FROM CHPRGNCY4 WHERE PREGNANCYID = '%1'").arg(id)),
        QStringList{QString::number(AdminID)});
}

TEST_F(PregnanciesService, AddsEditsAndReadsNeedTheirRightsOnTheServer) {
    const QString id = SavedRecord(0x140);
    const auto reception = As("reception");
    // The reception reads, but a client that skips the editor's check writes nothing.
    TPregnancyRecord read(*reception, id);
    read.Open();
    // The two visits of SavedRecord are read, so the refusals that follow are about writing and
    // not about access as a whole.
    EXPECT_EQ(read["CHPRGNCYDTAIL"].RecordCount(), 2);
    read["CHPRGNCY5"].Edit();
    read["CHPRGNCY5"].FieldByName(QStringLiteral("PREGREQUESTS"))->SetAsString(QStringLiteral("x"));
    EXPECT_EQ(Raised([&] { read.Save(); }),
              "EZOLTPermissionDenied: You may not edit records of Pregnancies");
    // The key is new, so every row is an addition, and the refusal speaks of adding where the one
    // above speaks of editing.
    TPregnancyRecord added(*reception, NewKey(0x141));
    added.Open();
    added.AddAll(31, 1, 0, 5);
    EXPECT_EQ(Raised([&] { added.Save(); }),
              "EZOLTPermissionDenied: You may not add records of Pregnancies");
    EXPECT_EQ(RowCounts(NewKey(0x141)), NoRows());

    // A user without any value for the key reads nothing.
    TDatabaseFile db(Server->DatabaseFile());
    // The group is created without a row in GroupPermissions, which differs from a stored value
    // that is too low.
    db.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (43, "
                           "'Billing')"));
    LocalServerLogin::AddUserWithAdministratorPassword(db, 43, QStringLiteral("biller"), 43);
    const auto biller = As("biller");
    TPregnancyRecord none(*biller, id);
    // The refusal comes on opening the tables, before any row reaches the client.
    EXPECT_EQ(Raised([&] { none.Open(); }),
              "EZOLTPermissionDenied: You may not view records of Pregnancies");

    // The client's SQL reads the record and writes none of it.
    const auto data = CoLegacyDataSvc::Create(Admin->Message, Admin->Channel);
    for (const char *table : StoredTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(
            Raised([&] {
                LocalServerLogin::ExecuteSQL(
                    *data, QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID = '%2'")
                               .arg(QLatin1String(table), id));
            }),
            QStringLiteral("EZOLTPermissionDenied: The table \"%1\" is written by the server only.")
                .arg(QLatin1String(table)));
    }
    // An empty filter result means that no table lost all its rows of this record.
    EXPECT_EQ(RowCounts(id).filter(QStringLiteral(" 0")), QStringList());
}

TEST_F(PregnanciesService, DeletePregnancyRemovesEverythingOfItUnderTheDeleteRight) {
    const QString id = SavedRecord(0x150);
    // A second full record, to show that the deletion keeps to its own key.
    const QString other = SavedRecord(0x151);
    const auto midwife = As("midwife");
    // The midwife may edit this record, yet deleting it needs a right of its own.
    EXPECT_EQ(Raised([&] {
                  CoPregnanciesSvc::Create(midwife->Message, midwife->Channel)->DeletePregnancy(id);
              }),
              "EZOLTPermissionDenied: You may not delete records of Pregnancies");
    EXPECT_EQ(RowCounts(id).filter(QStringLiteral(" 0")), QStringList());

    const auto pregnancies = CoPregnanciesSvc::Create(Admin->Message, Admin->Channel);
    pregnancies->DeletePregnancy(id);
    // One call clears the sections, visits and contacts together with the pregnancy's own row.
    EXPECT_EQ(RowCounts(id), NoRows());
    EXPECT_EQ(RowCounts(other).filter(QStringLiteral(" 0")), QStringList());
    EXPECT_EQ(Raised([&] { pregnancies->DeletePregnancy(id); }),
              QStringLiteral("EROException: There is no pregnancy %1.").arg(id));
}

TEST_F(PregnanciesService, ASecondSessionHearsEachChangeOfAPregnancyAsItsPatients) {
    // Saved before the listener registers, so the three lines expected below do not include this
    // addition.
    const QString id = SavedRecord(0x160, 31);
    TSession listener(*Server);
    ASSERT_TRUE(listener.LoggedIn);
    TInterfacePtr<TNotedDataChanges> noted(NewInterfaced<TNotedDataChanges>());
    TROEventReceiver receiver;
    receiver.SetMessage(listener.Message);
    receiver.SetChannel(listener.Channel);
    receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
    receiver.RegisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), noted.get());
    auto ids = std::make_unique<TZOLTStringArray>();
    // Names the kind of data to hear about. The array remains owned here, as the call is given a
    // plain pointer.
    ids->Add(QStringLiteral("Pregnancies"));
    CoZOLTEventSvc::Create(listener.Message, listener.Channel)->RegisterGeneralDataIDs(ids.get());

    // A visit alone changed, then the pregnancy deleted; another patient's record beside it.
    TPregnancyRecord record(*Admin, id);
    record.Open();
    record["CHPRGNCYDTAIL"].First();
    record["CHPRGNCYDTAIL"].Edit();
    // The change is in a visit, but the event has to carry the key of the pregnancy and its
    // patient.
    record["CHPRGNCYDTAIL"].FieldByName(QStringLiteral("WEIGHT"))->SetAsInteger(150);
    record.Save();
    const QString other = SavedRecord(0x161, 32);
    CoPregnanciesSvc::Create(Admin->Message, Admin->Channel)->DeletePregnancy(id);
    // Polled once after all three actions, so the events must have been kept for this session in
    // the order they happened.
    receiver.Poll();
    // The leading number is 1 for the edit, 0 for the new record and 2 for the deletion. The new
    // record wrote to ten tables and still gives a single line.
    EXPECT_EQ(noted->Lines, QStringList({QStringLiteral("1 Pregnancies %1 [PATIENT 31]").arg(id),
                                         QStringLiteral("0 Pregnancies %1 [PATIENT 32]").arg(other),
                                         QStringLiteral("2 Pregnancies %1 [PATIENT 31]").arg(id)}));
    receiver.UnregisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), noted.get());
}

// The due date list needs its execute right on the server too, whatever the window checked; a
// range without a due date in it is the report's "no data".
TEST_F(PregnanciesService, TheDueDateListNeedsItsExecuteRightAndSaysWhenNothingIsDue) {
    {
        TDatabaseFile db(Server->DatabaseFile());
        // Written straight to the database, as the report needs a due date and not a full record.
        // No actual delivery date is given, so the row stays in the report when delivered
        // pregnancies are excluded. REPLACE lets the insert work whether or not the key is still
        // in use.
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO CHPRGNCY (PREGNANCYID, PATIENTID, "
                               "ESTIMATEDDELIVERYDATE, DOCTORID, LOCATIONID, PASTINFOONLY, "
                               "RECORDDELETED, TUBALSTERILIZATION, DISCHARGED) VALUES ('%1', 32, "
                               "46000, 5, 1, 'F', 'F', 'F', 'F')")
                    .arg(NewKey(0x160)));
    }
    // Wide open except for delivered pregnancies, so at first the permission alone decides the
    // outcome; the dates are narrowed after that.
    TPregnancyDueDateOptions options;
    options.Dates()->SetAllDates(true);
    options.Doctor()->SetAllDoctors(true);
    options.Location()->SetAllLocations(true);
    options.SetExcludeDeliveredPregnancies(true);
    // Overwrites the value of the reception's group, so the steps below can raise it one after
    // another.
    const auto Grant = [](int value) {
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (42, 'PREGNANCYDUEDATE', %1)")
                    .arg(value));
    };
    // Logged in before the first Grant and never again, so the server has to look at the current
    // value on each call and not at the one from the login.
    const auto reception = As("reception");
    const auto reports = CoReportsChartsSvc::Create(reception->Message, reception->Channel);
    // A value of 1, which is enough to read pregnancies, is refused here just like 0.
    for (const int value : {0, 1}) {
        Grant(value);
        EXPECT_EQ(Raised([&] { reports->PregnancyDueDate(&options); }),
                  "EZOLTPermissionDenied: The report needs the permission \"Pregnancy Due Date "
                  "Report\".")
            << value;
    }
    // The first value that lets the report through, on the same session and with the same options.
    Grant(17);
    EXPECT_FALSE(reports->PregnancyDueDate(&options).isEmpty());
    options.Dates()->SetAllDates(false);
    options.Dates()->SetStartDate(TDateTime(1000));
    options.Dates()->SetEndDate(TDateTime(1001));
    // An empty result is raised as an error of its own, so a caller can tell it from a missing
    // permission.
    EXPECT_TRUE(
        Raised([&] { reports->PregnancyDueDate(&options); }).startsWith("EZOLTReportEmpty"));
    // Both days of a range count.
    options.Dates()->SetStartDate(TDateTime(45999.5));
    // The due date is 46000. The range is compared by whole days, so 45999.5 to 46000.9 covers it.
    options.Dates()->SetEndDate(TDateTime(46000.9));
    EXPECT_FALSE(reports->PregnancyDueDate(&options).isEmpty());
    // Start and end are the same moment, later than the 46000 that is stored, and the day still
    // counts because its time is dropped.
    options.Dates()->SetStartDate(TDateTime(46000.2));
    options.Dates()->SetEndDate(TDateTime(46000.2));
    EXPECT_FALSE(reports->PregnancyDueDate(&options).isEmpty());
    // Starts one day after the due date, so the range is empty again.
    options.Dates()->SetStartDate(TDateTime(46001));
    options.Dates()->SetEndDate(TDateTime(46100));
    EXPECT_TRUE(
        Raised([&] { reports->PregnancyDueDate(&options); }).startsWith("EZOLTReportEmpty"));
}
