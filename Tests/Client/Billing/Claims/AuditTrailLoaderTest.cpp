// Audit trails against KVLocalServer with the demo practice and the product's login: a 277CA
// loaded through "Load Audit Trail File" with real key and mouse events fills the three tables
// exactly; a cut file stores nothing and tells why; and the server refuses a corrupt, oversized
// or lying stream and a user without the right, storing nothing.
#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uAuditTrailPersistentObjects.h"
#include "uAuditTrailSvcClient.h"
#include "uEDIAuditTrailReader.h"
#include "uEDILoadFromFileAuditTrail.h"

#include "KelEditButton.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTCompressInclude.h"
#include "KVSvrBilling_Intf.h"

#include "RO/Types.h"
#include "RTL/Streams.h"
#include "UI/Forms.h"

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QTest>

namespace {

// The path starts at the source tree, which is fixed when the tests are built, so the fixtures are
// found whatever the working directory is.
QString LoaderFixture(const char *Name) {
    return QStringLiteral(KV_SOURCE_DIR "/Tests/Fixtures/X12/") + QLatin1String(Name);
}

// Gives trails, claims and lines as one text such as "3/7/12", so a single comparison notices a
// row left behind in any of the three tables.
const QString LoaderAuditTrailCounts = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM AuditTrl) || '/' || (SELECT COUNT(*) FROM AuditTCL) || '/' || "
    "(SELECT COUNT(*) FROM AuditTLI)");

// A fixed-width line: each text at its 1-based column, blanks elsewhere.
QByteArray Columns(int Width, std::initializer_list<std::pair<int, const char *>> Texts) {
    // Columns count from 1 as in a report's layout, hence the minus one: {10, "5"} goes to index
    // 9. Each text overwrites as many blanks as it is long and so keeps the width, provided that
    // it ends within Width.
    QByteArray Line(Width, ' ');
    for (const auto &[At, Text] : Texts)
        Line.replace(At - 1, int(qstrlen(Text)), Text);
    return Line;
}

} // namespace

// Logs in, opens the main window and notes the row counts before each test. Tests work through the
// form (OpenLoader, then Load), straight against the service (StreamOf, then Send) or through a
// reader. Stored file names must begin with "277ca-", because TearDown finds the rows to delete by
// that prefix.
class AuditTrails : public TBillingSuite {
protected:
    // The counts are taken last, so that whatever differs from them later was stored by the test
    // itself.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
        Before = Rows(LoaderAuditTrailCounts).value(0);
    }
    void TearDown() override {
        // A refused load leaves its window open, so loaders that are still there are deleted
        // before the main window closes.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmEDILoadFromFile *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        // The rows go from the bottom up. Lines and claims are found through the trail's file
        // name, so deleting the trails first would leave their children with nothing to be found
        // by.
        Exec(QStringLiteral("DELETE FROM AuditTLI WHERE AuditTrailClaimID IN (SELECT "
                            "AuditTrailClaimID FROM AuditTCL c JOIN AuditTrl t USING "
                            "(AuditTrailID) WHERE t.OriginalFileName LIKE '277ca-%')"));
        Exec(QStringLiteral("DELETE FROM AuditTCL WHERE AuditTrailID IN (SELECT AuditTrailID "
                            "FROM AuditTrl WHERE OriginalFileName LIKE '277ca-%')"));
        Exec(QStringLiteral("DELETE FROM AuditTrl WHERE OriginalFileName LIKE '277ca-%'"));
        TBillingSuite::TearDown();
    }
    // Waits until the window is active, because the typed keys and the focus checks depend on it.
    TfrmEDILoadFromFileAuditTrail *OpenLoader() {
        TfrmEDILoadFromFileAuditTrail *Loader = OpenEDILoadFromFileAuditTrail();
        QApplication::setActiveWindow(Loader);
        (void)QTest::qWaitForWindowActive(Loader);
        return Loader;
    }
    // The file typed into its field (blanks around it), then OK clicked.
    void Load(TfrmEDILoadFromFileAuditTrail *Loader, const QString &Path) {
        // Stands in for the file dialog and picks nothing, so that no modal window can hold up the
        // test.
        Loader->ChooseFile = [](QWidget *) { return QString(); };
        Loader->edtFile->setFocus();
        // Selects what an earlier load left in the field, so the typing replaces it instead of
        // adding to it.
        Loader->edtFile->selectAll();
        // The added blanks show that the form trims the name. With an empty path three blanks are
        // all that is typed, and the form must still treat that as no file.
        TypeKeys(Loader->edtFile, QStringLiteral("  ") + Path + QStringLiteral(" "));
        QTest::mouseClick(Loader->bbnOk, Qt::LeftButton);
        Application().ProcessMessages();
    }
    // Calls the service without the form, so that it meets bytes the form would never produce. A
    // refusal comes back as an exception, which the callers catch.
    static void Send(const QByteArray &Bytes) {
        TROBinaryMemoryStream Stream(Bytes);
        TAuditTrailSvcClient Client;
        Client.AuditTrailSvc()->LegacySaveAuditTrailToDB(&Stream);
    }
    // Writes the wrapper in the binary form that the service reads. The tests take a good stream
    // from here and then spoil its bytes.
    static QByteArray StreamOf(TAuditTrailListWrapper &Wrapper) {
        TMemoryStream Stream;
        TZOLTPersistentWriterBinary().WriteObjectToStream(&Wrapper, Stream, true);
        return Stream.Bytes();
    }
    // The trail, claim and line counts at the end of SetUp.
    QString Before;
};

TEST_F(AuditTrails, ALoaded277CAFillsTheTablesExactly) {
    TfrmEDILoadFromFileAuditTrail *Loader = OpenLoader();
    EXPECT_EQ(Loader->Caption(), QStringLiteral("Load Audit Trail File"));
    // The demo's electronic profile reads 277CA files: its format is preset.
    EXPECT_EQ(Loader->cboProfile->currentText(), QStringLiteral("Electronic Claims"));
    EXPECT_EQ(Loader->cboFormat->currentText(), QStringLiteral("ANSI X12 277 5010"));
    // The whole list is compared, so a format that is added, lost or moved is noticed too.
    QStringList Formats;
    for (int i = 0; i < Loader->cboFormat->count(); ++i)
        Formats << Loader->cboFormat->itemText(i);
    EXPECT_EQ(Formats, (QStringList{QStringLiteral("ANSI X12 277 5010"),
                                    QStringLiteral("Alabama BCBS/Medicare HIPAA"),
                                    QStringLiteral("Generic Text Report")}));
    EXPECT_TRUE(ClippedTexts(*Loader).isEmpty()) << ClippedTexts(*Loader).join(u' ').toStdString();
    Loader->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/LoadAuditTrailFile.png"));

    // This guarded pointer turns null when the window is deleted. It is needed because Loader
    // itself can't be asked any more once the load has succeeded.
    const QPointer<TfrmEDILoadFromFileAuditTrail> Open(Loader);
    Load(Loader, LoaderFixture("277ca-batch.x12"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    // A closed form is only released at first; it has to be freed here before the pointer can be
    // expected to be null.
    FreeReleased();
    EXPECT_TRUE(Open.isNull()) << "the window closes once the file is read";
    // The totals agree with the claims below: patients 1 and 3 give 2000000 + 1500000 = 3500000
    // accepted, patients 4 and 5 give 3000000 rejected. The date 45336 counts days from 12/30/1899
    // and is February 14, 2024. The object key differs on each run, so it is only checked for not
    // being empty.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT ClaimProfileID || '|' || BatchAccepted || '|' || AcceptedClaims || '|' "
                  "|| RejectedClaims || '|' || AcceptedAmount || '|' || RejectedAmount || '|' || "
                  "AuditTrailStatus || '|' || PlainText || '|' || (ObjManID <> '') || '|' || "
                  "CAST(AuditTrailDate AS INTEGER) FROM AuditTrl WHERE OriginalFileName = "
                  "'277ca-batch.x12'")),
              QStringList{QStringLiteral("2|T|2|2|3500000|3000000|U|F|1|45336")});
    // The last column counts line feeds, as the length of the message less its length without
    // them. Patient 4 with 1 has two lines, patient 5 with 3 has four. COALESCE is needed because
    // a single NULL would turn the whole joined row into NULL.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT c.PatientID || '|' || c.ClaimAccepted || '|' || c.ClaimAmount || '|' || "
                  "(SELECT COUNT(*) FROM AuditTLI l WHERE l.AuditTrailClaimID = "
                  "c.AuditTrailClaimID) || '|' || (length(COALESCE(c.ClaimMessage, '')) - "
                  "length(replace(COALESCE(c.ClaimMessage, ''), char(10), ''))) FROM AuditTCL c "
                  "JOIN AuditTrl t USING (AuditTrailID) WHERE t.OriginalFileName = "
                  "'277ca-batch.x12' ORDER BY c.PatientID")),
              (QStringList{QStringLiteral("1|T|2000000|0|0"), QStringLiteral("3|T|1500000|2|0"),
                           QStringLiteral("4|F|1500000|0|1"), QStringLiteral("5|F|1500000|2|3")}));
    // A7/21: two message lines; the unknown code is stored by name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT c.ClaimMessage FROM AuditTCL c JOIN AuditTrl t USING "
                                  "(AuditTrailID) WHERE t.OriginalFileName = '277ca-batch.x12' "
                                  "AND c.PatientID = 4"))
                  .value(0)
                  .section(QLatin1Char('\n'), 1),
              QStringLiteral("21: Missing or invalid information. Note: At least one other "
                             "status code is required to identify the missing or invalid "
                             "information."));
    // A code that is not in the table must not stop the load; its number is kept in the text, so
    // the user can look it up.
    EXPECT_EQ(Rows(QStringLiteral("SELECT l.LineItemMessage FROM AuditTLI l JOIN AuditTCL c USING "
                                  "(AuditTrailClaimID) JOIN AuditTrl t USING (AuditTrailID) WHERE "
                                  "t.OriginalFileName = '277ca-batch.x12' AND l.ProcedureCode = "
                                  "'90658'")),
              QStringList{QStringLiteral("Unknown status code 9999")});
}

TEST_F(AuditTrails, ACutFileStoresNothingAndSaysWhy) {
    TfrmEDILoadFromFileAuditTrail *Loader = OpenLoader();
    // The file breaks off where another segment is due. The error comes up while reading, and the
    // message names the segment that was expected.
    Load(Loader, LoaderFixture("277ca-truncated.x12"));
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_EQ(Caught.Messages.value(0),
              QStringLiteral("ClaimRecord is nil: unexpected end of file.  Expecting record: STC"));
    // Unlike after a good load, the window stays, so the user can pick another file.
    EXPECT_TRUE(Loader->isVisible());
    EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before);

    // A file that does not exist, or none, keeps the window open, with the problem at the field.
    const struct {
        QString Path;
        const char *Problem;
    } Missing[] = {
        {LoaderFixture("277ca-missing.x12"), "The selected file does not exist."},
        {QString(), "There is no file selected.  Please enter a filename or click the \"...\" "
                    "button to browse for a file."},
    };
    for (const auto &M : Missing) {
        // Drops the message of the load before, so that the check below speaks for this one alone.
        // These problems are told in a balloon at the field and not in a message.
        Caught.Messages.clear();
        Load(Loader, M.Path);
        EXPECT_TRUE(Loader->isVisible());
        EXPECT_TRUE(Caught.Messages.isEmpty());
        // Exactly one balloon also means that the one from the previous pass is gone before the
        // next is shown.
        ASSERT_EQ(Loader->bhmZOLT->Count(), 1);
        EXPECT_EQ(Loader->bhmZOLT->Balloons(0)->PrimaryMessage(), QLatin1String(M.Problem));
        EXPECT_TRUE(Loader->edtFile->hasFocus());
    }
    EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before);
}

TEST_F(AuditTrails, TheServerRefusesWhatDoesNotReadWholeAndStoresNothing) {
    TAuditTrailListWrapper Wrapper;
    TAuditTrail *Trail = Wrapper.Items()->Add();
    Trail->SetClaimProfileID(2);
    Trail->SetOriginalFilename(QStringLiteral("277ca-stream"));
    // Fills all three levels with one trail, one claim and one line, so that a stream cut in half
    // has something to break in.
    Trail->ClaimList()->Add()->LineItemList()->Add();
    const QByteArray Good = StreamOf(Wrapper);
    // The first value is the count of audit trails, one as a one-byte integer (type 2, then
    // the byte): made 10^9 as a four-byte one (type 4, little-endian).
    ASSERT_EQ(Good.left(2), QByteArray::fromHex("0201"));
    // The bytes 00 ca 9a 3b, lowest first, make 0x3B9ACA00, which is 1000000000. The old type byte
    // and count are dropped by mid(2) and the rest stays, so the stream claims a billion trails
    // and holds one.
    const QByteArray Huge = QByteArray::fromHex("0400ca9a3b") + Good.mid(2);
    TAuditTrailListWrapper Wrong;
    Wrong.Items()->Add()->SetClaimProfileID(99);
    // Each row breaks one thing. "Trailing bytes" is a whole valid list followed by a second one,
    // so reading the first succeeds and only what is left over gives it away. "Oversized" is one
    // byte above 64 MiB. "Unknown claim profile" reads well and fails on its content.
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Error;
    } Cases[] = {
        {"corrupt", Good.left(Good.size() / 2), "The audit trails could not be read: "},
        {"count of 10^9", Huge, "The audit trails could not be read: Stream read error"},
        // The message layer's own cap answers first on the wire; the service's stands behind it.
        {"oversized", QByteArray(64 * 1024 * 1024 + 1, '\0'), "exceeds the limit"},
        {"trailing bytes", Good + Good,
         "The audit trails could not be read: the stream holds more than one list."},
        {"unknown claim profile", StreamOf(Wrong), "The claim profile 99 does not exist."},
    };
    for (const auto &C : Cases) {
        try {
            Send(C.Bytes);
            ADD_FAILURE() << C.Name << " was stored";
        } catch (const Exception &E) {
            // Looks for the text anywhere in the message, as the wording around it may differ with
            // the layer that answers.
            EXPECT_TRUE(E.Message().contains(QLatin1String(C.Error)))
                << C.Name << ": " << E.Message().toStdString();
        }
        // Compared after each case, so a stray row is blamed on the stream that left it.
        EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before) << C.Name;
    }
    // The untouched stream is accepted in the end, which shows that the refusals above came from
    // the changes and not from the stream they were made from.
    Send(Good);
    EXPECT_NE(Rows(LoaderAuditTrailCounts).value(0), Before);
}

TEST_F(AuditTrails, TheServerChecksTheAddRightOfAuditTrials) {
    TAuditTrailListWrapper Wrapper;
    Wrapper.Items()->Add()->SetClaimProfileID(2);
    Wrapper.Items()->Items(0)->SetOriginalFilename(QStringLiteral("277ca-right"));
    // The same bytes are sent before and after the right is given, so the right is the only thing
    // that differs.
    const QByteArray Stream = StreamOf(Wrapper);
    CloseMainWindow();
    LogOut();
    // The right is changed while nobody is logged in, and the front desk logs in afterwards. Level
    // 1 is not enough to add, level 3 below is. The spelling has to stay as it is, since the
    // server's message is searched for it.
    Grant(QStringLiteral("Audit Trials"), 1);
    LogInAsFrontDesk();
    try {
        Send(Stream);
        ADD_FAILURE() << "stored without the add right";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Audit Trials")))
            << E.Message().toStdString();
    }
    EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before);
    // The text readers' own rows are refused on the server too, and their file taken back.
    QTemporaryDir Dir;
    const QString Report = Dir.filePath(QStringLiteral("277ca-report.txt"));
    {
        QFile Out(Report);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("REPORT\r\n");
    }
    // The reader also deals with the object manager, so its objects are counted apart from the
    // three tables.
    const QString Objects = Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0);
    // Goes through the reader for the generic text format, whose key a profile gets in the next
    // test, and not through the service call used above.
    EXPECT_THROW(AuditTrailReaderOf(QStringLiteral("D0DADAA369584EB0B3B71B0D782D7EFB"))
                     ->ParseAuditTrailFile(Report, QStringLiteral("277ca-report.txt"), 2, {}),
                 Exception);
    EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before);
    // An equal count means that no copy of the report is left without a trail pointing to it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0), Objects);
    LogOut();
    Grant(QStringLiteral("Audit Trials"), 3);
    LogInAsFrontDesk();
    Send(Stream);
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT COUNT(*) FROM AuditTrl WHERE OriginalFileName = '277ca-right'")),
              QStringList{QStringLiteral("1")});
    // Takes the right back to level 0, so that the front desk does not keep the add right after
    // this test.
    Grant(QStringLiteral("Audit Trials"), 0);
}

TEST_F(AuditTrails, AProfilesTextFormatIsPresetAndEachLoadKeepsItsOwnFile) {
    // The profile names its format by key; the form has to turn that key into the entry "Generic
    // Text Report".
    Exec(QStringLiteral("INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, "
                        "PAPERBASED, AUDITTRAILFORMAT) VALUES (77, 'Clearinghouse Reports', 'E', "
                        "'F', 'D0DADAA369584EB0B3B71B0D782D7EFB')"));
    QTemporaryDir Dir;
    // The umlaut is there to be followed through typing, the service and the database; the stored
    // name must still have it.
    const QString Path = Dir.filePath(QStringLiteral("277ca-Prüfbericht.txt"));
    {
        QFile Report(Path);
        ASSERT_TRUE(Report.open(QIODevice::WriteOnly));
        Report.write("BATCH 0001 ACCEPTED 2 CLAIMS\r\n");
    }
    // The same file is loaded twice under the same name, so only the object key can tell the two
    // loads apart.
    for (int Time = 0; Time < 2; ++Time) {
        TfrmEDILoadFromFileAuditTrail *Loader = OpenLoader();
        // Picked by keyboard: the profile list sorted by name puts it first.
        Loader->cboProfile->setFocus();
        QTest::keyClick(Loader->cboProfile, Qt::Key_Home);
        EXPECT_EQ(Loader->cboProfile->currentText(), QStringLiteral("Clearinghouse Reports"));
        EXPECT_EQ(Loader->cboFormat->currentText(), QStringLiteral("Generic Text Report"));
        Load(Loader, Path);
        EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
        // Frees the closed window, so that the second pass starts with a new form.
        FreeReleased();
    }
    const QStringList Stored = Rows(QStringLiteral(
        "SELECT ClaimProfileID || '|' || PlainText || '|' || AuditTrailStatus || '|' || "
        "OriginalFileName || '|' || COALESCE(RejectedClaims, '') || '|' || ObjManID FROM "
        "AuditTrl WHERE ClaimProfileID = 77 ORDER BY ObjManID"));
    // Must stop here on a wrong count, since both rows are read by index below.
    ASSERT_EQ(Stored.size(), 2);
    // The two bars after the name enclose an empty count of rejected claims: a plain text report
    // is not parsed for figures. The object key that follows is unknown beforehand, so only the
    // start is compared.
    for (const QString &Row : Stored)
        EXPECT_TRUE(Row.startsWith(QStringLiteral("77|T|U|277ca-Prüfbericht.txt||")))
            << Row.toStdString();
    // Sections count from 0, so 5 is the sixth one, the object key. Two different keys mean that
    // the second load did not take over or replace the first one's file.
    EXPECT_NE(Stored[0].section(u'|', 5), Stored[1].section(u'|', 5));
    // The file is in the object manager under that key.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects o JOIN AuditTrl t ON "
                                  "upper(t.ObjManID) = upper(o.ObjManID) WHERE t.ClaimProfileID "
                                  "= 77")),
              QStringList{QStringLiteral("2")});
    // The trails go before the profile they refer to. The profile has to be removed here, because
    // TearDown only deletes trails, claims and lines by file name.
    Exec(QStringLiteral("DELETE FROM AuditTrl WHERE ClaimProfileID = 77"));
    Exec(QStringLiteral("DELETE FROM ClmProfl WHERE CLAIMPROFILEID = 77"));
}

// The payer's two fixed-width reports, each read straight into the tables.
TEST_F(AuditTrails, ThePayersReportsStoreTheirRowsOrNothing) {
    const char *const NonHIPAA = "706AF1D505D04535988E005F080D161C";
    const char *const HIPAA = "C935DD569D5543EF927EFC09F7A80094";
    // The dates on the BSL lines are month, day and year: 021024 and 021224 become 45332 and
    // 45334. Amounts are stored a hundred times as large as their digits, so 0001500 gives 150000.
    // The totals line fits the rows: the charges 0010000 and 0002500 make its 000012500, stored as
    // 1250000.
    const QByteArray V1 =
        Columns(80, {{1, "HHH000001"}, {29, "20240214"}}) + "\r\n" +
        Columns(80, {{1, "BSE000002"}, {10, "5"}, {47, "INVALID DIAGNOSIS"}}) + "\r\n" +
        Columns(
            80,
            {{1, "BSL000003021024021224"}, {28, "99213"}, {37, "0010000"}, {47, "DX MISSING"}}) +
        "\r\n" + Columns(80, {{1, "BSL000004021124021124"}, {28, "36415"}, {37, "0002500"}}) +
        "\r\n" + Columns(80, {{1, "BSA000005"}, {10, "1"}, {47, "0001500"}}) + "\r\n" +
        Columns(80, {{1, "BSZ000006GRAND TOTALS"},
                     {41, "00001"},
                     {51, "000001500"},
                     {60, "00001"},
                     {70, "000012500"}}) +
        "\r\n";
    // Lays the texts on a blank line of 300 columns and then writes the three-letter type over the
    // first three, so callers leave out column 1.
    const auto V2Line = [](const char *Type,
                           std::initializer_list<std::pair<int, const char *>> More) {
        QByteArray Line = Columns(300, More);
        Line.replace(0, 3, Type);
        return Line + "\r\n";
    };
    const QByteArray Header = V2Line("HHH", {{24, "20240214"}});
    const QByteArray Trailer = V2Line("TTT", {});
    const QByteArray Accepted = V2Line("PCA", {{53, "000002000"}, {187, "1"}});
    const QByteArray Rejected = V2Line("PCE", {{81, "INVALID NPI"}, {187, "5"}});
    const QByteArray Line = V2Line(
        "PCL", {{24, "20240210"}, {32, "20240212"}, {40, "99213"}, {53, "000010000"}, {81, "NPI"}});
    // Two runs from header to trailer in one file must give two trails. The PBI text appears in
    // neither expected message; the PBS text is stored alone, and the PBD line's two parts are
    // joined as "SECOND: BATCH TWO".
    const QByteArray V2 =
        Header + V2Line("PBI", {{62, "BATCH"}, {81, "CONTAINED NO LEVEL 2 (IG) ERRORS"}}) +
        V2Line("PBS", {{81, "FILE 0001 RECEIVED"}}) + Accepted + Rejected + Line + Trailer +
        Header + V2Line("PBD", {{62, "SECOND"}, {81, "BATCH TWO"}}) + Trailer;
    // Error decides the path: null means that the report must load and match the three lists,
    // otherwise the message must begin with that text. "No trailer" has a good claim before its
    // end, so it shows that rows already read are not kept. The last figure of a trail counts its
    // objects: 0 for the first format, 1 for the second.
    const struct {
        const char *Name, *Format;
        QByteArray Text;
        QStringList Trails, Claims, Lines;
        const char *Error;
    } Cases[] = {
        {"non-HIPAA",
         NonHIPAA,
         V1,
         {QStringLiteral("45336|1|150000|1|1250000||U|0")},
         {QStringLiteral("1|T|150000|"), QStringLiteral("5|F|0|INVALID DIAGNOSIS")},
         {QStringLiteral("45332|45334|99213|1000000|DX MISSING"),
          QStringLiteral("45333|45333|36415|250000|")},
         nullptr},
        {"HIPAA",
         HIPAA,
         V2,
         {QStringLiteral("45336|1|200000|1|0|FILE 0001 RECEIVED|U|1"),
          QStringLiteral("45336|0|0|0|0|SECOND: BATCH TWO|U|1")},
         {QStringLiteral("1|T|200000|"), QStringLiteral("5|F|0|INVALID NPI")},
         {QStringLiteral("45332|45334|99213|1000000|NPI")},
         nullptr},
        {"orphan line", HIPAA, Header + Line + Trailer, {}, {}, {}, "The report has a claim line"},
        {"no trailer", HIPAA, Header + Accepted, {}, {}, {}, "The report ends without its trailer"},
    };
    QTemporaryDir Dir;
    for (const auto &C : Cases) {
        const QString Path = Dir.filePath(QStringLiteral("277ca-") + QLatin1String(C.Name));
        {
            QFile Out(Path);
            ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
            Out.write(C.Text);
        }
        // Counted again for each case, because the rows of earlier cases stay until TearDown and
        // the counts from SetUp no longer fit.
        const QString Objects = Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0);
        const QString Counts = Rows(LoaderAuditTrailCounts).value(0);
        try {
            AuditTrailReaderOf(QLatin1String(C.Format))
                ->ParseAuditTrailFile(Path, QStringLiteral("277ca-") + QLatin1String(C.Name), 2,
                                      {});
            // Reached only when nothing was raised, so a report that should have been refused
            // fails here.
            EXPECT_FALSE(C.Error) << C.Name;
        } catch (const Exception &E) {
            // Stops the test on an unexpected error and prints its message, which the null pointer
            // below could not be compared with.
            ASSERT_TRUE(C.Error) << C.Name << ": " << E.Message().toStdString();
            EXPECT_TRUE(E.Message().startsWith(QLatin1String(C.Error)))
                << E.Message().toStdString();
            EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Counts) << C.Name;
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0), Objects)
                << C.Name;
            // A refused report has no rows to compare, so the queries below are left out.
            continue;
        }
        // Picks this case's rows by its file name, as the tables hold those of the other cases
        // too.
        const QString Of =
            QStringLiteral("t.OriginalFileName = '277ca-%1'").arg(QLatin1String(C.Name));
        // Sorting by accepted claims, highest first, gives the two trails of the second format a
        // fixed order: the one with 1, then the one with 0.
        EXPECT_EQ(
            Rows(QStringLiteral(
                     "SELECT CAST(AuditTrailDate AS INTEGER) || '|' || AcceptedClaims || '|' || "
                     "AcceptedAmount || '|' || RejectedClaims || '|' || RejectedAmount || '|' || "
                     "COALESCE(AuditTrailMessage, '') || '|' || AuditTrailStatus || '|' || "
                     "(SELECT COUNT(*) FROM ObjManObjects o WHERE o.ObjManID = t.ObjManID) FROM "
                     "AuditTrl t WHERE %1 ORDER BY AcceptedClaims DESC")
                     .arg(Of)),
            C.Trails)
            << C.Name;
        EXPECT_EQ(Rows(QStringLiteral("SELECT c.PatientID || '|' || c.ClaimAccepted || '|' || "
                                      "c.ClaimAmount || '|' || COALESCE(c.ClaimMessage, '') FROM "
                                      "AuditTCL c JOIN AuditTrl t USING (AuditTrailID) WHERE %1 "
                                      "ORDER BY c.PatientID")
                           .arg(Of)),
                  C.Claims)
            << C.Name;
        // The dates are cast to whole days to compare them as numbers. The rows are ordered by
        // start date, so the lines need different start dates to keep a fixed order.
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT CAST(l.ServiceDateStart AS INTEGER) || '|' || "
                                "CAST(l.ServiceDateEnd AS INTEGER) || '|' || l.ProcedureCode "
                                "|| '|' || l.LineItemCharges || '|' || "
                                "COALESCE(l.LineItemMessage, '') FROM AuditTLI l JOIN AuditTCL "
                                "c USING (AuditTrailClaimID) JOIN AuditTrl t USING "
                                "(AuditTrailID) WHERE %1 ORDER BY l.ServiceDateStart")
                     .arg(Of)),
            C.Lines)
            << C.Name;
    }
}

// A zipped file is read from its one member, stored under the member's own name; an archive of
// two files is refused with nothing stored.
TEST_F(AuditTrails, ACompressedFileIsReadFromItsOneMember) {
    QTemporaryDir Dir;
    const QString Member = Dir.filePath(QStringLiteral("277ca-zipped.x12"));
    // The copy gets a name of its own, so that the stored name can only have come from inside the
    // archive and not from "one.zip" or the fixture.
    ASSERT_TRUE(QFile::copy(LoaderFixture("277ca-batch.x12"), Member));
    const QString Other = Dir.filePath(QStringLiteral("other.txt"));
    {
        QFile Out(Other);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write("x");
    }
    // Packs the given files into an archive in the temporary folder, which is deleted with Dir,
    // and returns its path for typing into the form.
    const auto Zip = [&](const QString &Name, const QStringList &Files) {
        TStringList List;
        for (const QString &File : Files)
            List.Add(File);
        const QString Path = Dir.filePath(Name);
        ZOLTGetCompressIntf(QStringLiteral("Z"))->AddFiles(List, Path, {});
        return Path;
    };
    const QString One = Zip(QStringLiteral("one.zip"), {Member});
    const QString Two = Zip(QStringLiteral("two.zip"), {Member, Other});

    TfrmEDILoadFromFileAuditTrail *Loader = OpenLoader();
    Loader->cboCompression->setFocus();
    // The End key picks the last entry of the list, and the check after it makes sure that this is
    // the zip format.
    QTest::keyClick(Loader->cboCompression, Qt::Key_End);
    EXPECT_EQ(Loader->cboCompression->currentText(), QStringLiteral("PKZIP"));
    // The refused archive comes first. Its window stays open and keeps the chosen compression, so
    // the good archive is loaded from the same form.
    Load(Loader, Two);
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains(QStringLiteral("exactly one file")))
        << Caught.Messages[0].toStdString();
    EXPECT_EQ(Rows(LoaderAuditTrailCounts).value(0), Before);

    Caught.Messages.clear();
    Load(Loader, One);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    // Four claims are what the same fixture gives unpacked, for patients 1, 3, 4 and 5, so nothing
    // was lost on the way through the archive.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM AuditTCL c JOIN AuditTrl t USING "
                                  "(AuditTrailID) WHERE t.OriginalFileName = '277ca-zipped.x12'")),
              QStringList{QStringLiteral("4")});
}
