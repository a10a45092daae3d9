// The remit and acknowledgement loaders against KVLocalServer with the demo practice: a file
// typed into the window and a format picked with the keyboard, OK clicked with the mouse, and
// the tables hold exactly what the file says; a cut file keeps the window open, tells why and
// stores nothing.
#include "BillingSuite.h"
#include "KeyTyping.h"
#include "RemitFixtures.h"

#include "uEDILoadFromFileFuncAck.h"
#include "uEDILoadFromFileRemit.h"

#include "KelEditButton.h"
#include "uZOLTBalloonHint.h"

#include "UI/Forms.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace RemitFixtures;

// Drives two file loader windows through their own widgets and judges them by messages caught and
// rows left in the tables. Each test opens a loader, passes it through Shown so that it can take
// the keyboard, and hands a file written to Dir to Load. SetUp empties the remit tables first, so
// Counts can be compared with exact totals. FreeReleased has to run before a test asks whether a
// window is gone.
class ResponseLoaders : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // The other remit tables are emptied before Remits itself. Counts relies on all six
        // starting at zero.
        for (const char *Table :
             {"RemitsLR", "RemitsAdj", "REMITCR", "RemitsLI", "RemitsCL", "Remits"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
        Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2"));
        // Deleting any batch 7001 first leaves exactly one row with that EDICount, in status P,
        // for the acknowledgement test to change.
        Exec(QStringLiteral("DELETE FROM BillHist WHERE EDICount = 7001"));
        Exec(QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryType, "
                            "BatchStatus, EDICount) VALUES ('LD7001', 'E', 'P', 7001)"));
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        // Both loaders derive from TfrmEDILoadFromFile, so one cast finds either. A window that
        // stayed open, as after the cut file, is deleted here before the main window closes; an
        // entry whose form is already destroyed reads as null and is passed over.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmEDILoadFromFile *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
    // Keyboard focus needs an active window. The result of the wait is dropped on purpose, so a
    // slow activation does not fail the test at this point.
    template <class T> static T *Shown(T *Loader) {
        QApplication::setActiveWindow(Loader);
        (void)QTest::qWaitForWindowActive(Loader);
        return Loader;
    }
    // The file typed into its field, then OK clicked.
    static void Load(TfrmEDILoadFromFile *Loader, const QString &Path) {
        // If the file chooser is asked for, it answers with an empty name and opens no dialog, so
        // the path can come only from the typed keys.
        Loader->ChooseFile = [](QWidget *) { return QString(); };
        Loader->edtFile->setFocus();
        // With the old text selected, the first key replaces it and the path is not appended to
        // what was there.
        Loader->edtFile->selectAll();
        TypeKeys(Loader->edtFile, Path);
        QTest::mouseClick(Loader->bbnOk, Qt::LeftButton);
        Application().ProcessMessages();
    }
    static QStringList Items(QComboBox *Box) {
        QStringList Result;
        for (int i = 0; i < Box->count(); ++i)
            Result << Box->itemText(i);
        return Result;
    }
    // Joins the six counts into one string in the order Remits, RemitsCL, RemitsLI, RemitsAdj,
    // RemitsLR, REMITCR, so a single comparison covers every table. A query that gives no row
    // yields an empty string, which matches no expected value.
    static QString Counts() {
        return Rows(QStringLiteral(
                        "SELECT (SELECT COUNT(*) FROM Remits) || '/' || (SELECT COUNT(*) FROM "
                        "RemitsCL) || '/' || (SELECT COUNT(*) FROM RemitsLI) || '/' || (SELECT "
                        "COUNT(*) FROM RemitsAdj) || '/' || (SELECT COUNT(*) FROM RemitsLR) || "
                        "'/' || (SELECT COUNT(*) FROM REMITCR)"))
            .value(0);
    }
    // A new folder for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(ResponseLoaders, TheDemoRemitLoadsThroughTheWindow) {
    // OR REPLACE lets the test run again on a database that already holds profile 9071. The row
    // goes in before the window opens, so there is an inactive profile to leave out.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, "
                        "PAPERBASED, CLAIMPROFILEINACTIVE) VALUES (9071, 'Retired Clearinghouse', "
                        "'F', 'T')"));
    TfrmEDILoadFromFileRemit *Loader = Shown(OpenEDILoadFromFileRemit());
    EXPECT_EQ(Loader->Caption(), QStringLiteral("Load Remit File"));
    EXPECT_FALSE(Items(Loader->cboProfile).contains(QStringLiteral("Retired Clearinghouse")))
        << "inactive profiles are not offered";
    EXPECT_EQ(Loader->cboProfile->currentText(), QStringLiteral("Electronic Claims"));
    EXPECT_EQ(Items(Loader->cbxRemitFormat), QStringList{QStringLiteral("ANSI X12 835 5010")});
    EXPECT_EQ(Loader->cbxRemitFormat->currentIndex(), -1) << "no format preselected";
    EXPECT_TRUE(ClippedTexts(*Loader).isEmpty()) << ClippedTexts(*Loader).join(u' ').toStdString();
    Loader->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/LoadRemitFile.png"));

    // Without a format there is no reader.
    const QString Path = WriteFile(Dir, QStringLiteral("ERA-20240306.835"), Demo835());
    Load(Loader, Path);
    ASSERT_EQ(Caught.Messages.size(), 1);
    // The text ends after the colon because the format's name is still empty at index -1.
    EXPECT_EQ(Caught.Messages.value(0), QStringLiteral("Could not find remit EDI intf for: "));
    // Cleared so that the later check for no messages speaks of the second click alone.
    Caught.Messages.clear();

    // Loader dangles once the window is destroyed, while the QPointer turns null; from the release
    // on, only Open may be asked.
    const QPointer<TfrmEDILoadFromFileRemit> Open(Loader);
    Loader->cbxRemitFormat->setFocus();
    // From index -1 one Down key lands on the first entry.
    QTest::keyClick(Loader->cbxRemitFormat, Qt::Key_Down);
    EXPECT_EQ(Loader->cbxRemitFormat->currentText(), QStringLiteral("ANSI X12 835 5010"));
    // The path is not typed again: the failed attempt must have left it in the field.
    QTest::mouseClick(Loader->bbnOk, Qt::LeftButton);
    Application().ProcessMessages();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    FreeReleased();
    EXPECT_TRUE(Open.isNull()) << "the window closes once the file is read";
    // One Remits row, three RemitsCL, three RemitsLI, six RemitsAdj, one RemitsLR and one REMITCR.
    EXPECT_EQ(Counts(), QStringLiteral("1/3/3/6/1/1"));
    // The stored name is the bare file name without its folder, and the profile is the one the
    // window had selected by itself.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME || '|' || CLAIMPROFILEID || '|' || "
                                  "REMITAMOUNT FROM Remits")),
              QStringList{QStringLiteral("ERA-20240306.835|2|20625")});
}

TEST_F(ResponseLoaders, ACutRemitKeepsTheWindowOpenAndStoresNothing) {
    TfrmEDILoadFromFileRemit *Loader = Shown(OpenEDILoadFromFileRemit());
    Loader->cbxRemitFormat->setCurrentIndex(0);
    const QString Demo = Demo835();
    // Keeps only the text before the marker. Were the marker absent, indexOf would give -1 and
    // left(-1) the whole file, which would load and fail the message check below.
    Load(Loader, WriteFile(Dir, QStringLiteral("cut.835"),
                           Demo.left(Demo.indexOf(QStringLiteral("CLP*5")))));
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_FALSE(Caught.Messages.value(0).isEmpty());
    FreeReleased();
    EXPECT_TRUE(Loader->isVisible());
    // What stood before the cut must not leave a row in any of the six tables.
    EXPECT_EQ(Counts(), QStringLiteral("0/0/0/0/0/0"));
}

TEST_F(ResponseLoaders, TheAcknowledgementLoadsThroughTheWindowWithoutAProfile) {
    TfrmEDILoadFromFileFuncAck *Loader = Shown(OpenEDILoadFromFileFuncAck());
    EXPECT_EQ(Loader->Caption(), QStringLiteral("Load Functional Acknowledgement from file"));
    EXPECT_EQ(Items(Loader->cbxFuncAckFormat), QStringList{QStringLiteral("ANSI X12 999 5010")});
    // Unlike the remit window, this one has its format selected from the start, so Load needs no
    // choice beforehand.
    EXPECT_EQ(Loader->cbxFuncAckFormat->currentText(), QStringLiteral("ANSI X12 999 5010"));
    EXPECT_TRUE(ClippedTexts(*Loader).isEmpty()) << ClippedTexts(*Loader).join(u' ').toStdString();
    Loader->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/LoadFunctionalAcknowledgement.png"));
    // Takes away any selected profile, so the load has to succeed without one.
    Loader->cboProfile->setCurrentIndex(-1);
    const QPointer<TfrmEDILoadFromFileFuncAck> Open(Loader);
    // 7001 is the EDICount of the row made in SetUp; that number ties the file to its batch.
    Load(Loader, WriteFile(Dir, QStringLiteral("ack-0306.999"), Ack999(7001, {"A", "E"}, "E")));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    FreeReleased();
    EXPECT_TRUE(Open.isNull());
    // The status has moved from the P of SetUp to E, and the row carries the file's name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BatchStatus || '|' || FAORIGFILENAME FROM BillHist "
                                  "WHERE EDICount = 7001")),
              QStringList{QStringLiteral("E|ack-0306.999")});
}

} // namespace
