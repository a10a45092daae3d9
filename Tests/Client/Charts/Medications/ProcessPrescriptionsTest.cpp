// The process-prescriptions wizard against the local server with the demo practice: Priya's
// two prescriptions (one that can be e-prescribed, a controlled compound that cannot) routed to
// each kind of pharmacy, with the mouse: the default routes, "Change Selected To" ePrescribe in
// multi-select, the confirmation, and OK storing the routing and printing the Print rows with
// the practice's text.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"

#include "UiTestSupport.h"

#include "uProcessPrescriptionsEx.h"

#include "uPatientPharmacyEditor.h"
#include "uPharmacyEditor.h"
#include "uZOLTMessageInclude.h"
#include "WaitFor.h"

#include "uChartTabCurrentHealth.h"
#include "uZOLTDBForm.h"
#include "uZOLTServiceList.h"
#include "ZOLT.TempFile.Lib.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The SQL texts in this file spell out the same 10, so a change here has to be made there too.
constexpr int PatientPriya = 10;
// Corner Drug and Riverside are on Priya's own list of pharmacies. Mail Rx is not, which lets the
// last test add it as a new one.
const QString MailRx = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F02");
const QString CornerDrug = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01");
const QString Riverside = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F04");

// The tests share one database and the order counts: OK marks both of Priya's prescriptions as
// processed, so the test that looks at their routes again and again stands before the one that
// presses it. The last test needs her pharmacies, not her prescriptions.
class ProcessPrescriptions : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // The practice starts with a text in its options, so that the printed prescription can
        // later be searched for exactly these words.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT INTO CHPRESCRIPTIONOPTIONS (ONEROW, ALLPROVIDERSTEXT) VALUES (1, "
             "'Springfield Family Practice, DEA on file')"}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Medications"});
        // Remembered before the replacement below, as the library keeps a single default path for
        // the whole process.
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    }
    void TearDown() override {
        // Put back while Temp still exists; its folder disappears with the fixture object
        // afterwards.
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        TChartsSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The toolbar makes its own button for the menu's action, and that button is what a user
    // clicks. It is null when the action is not on the bar. The assertion then leaves this helper
    // but not the calling test, which goes on to its own checks.
    static void ChangeSelectedTo(TfrmProcessPrescriptionsEx *Wizard, const QString &Caption) {
        auto *Button = qobject_cast<QToolButton *>(
            Wizard->barPrescriptions->widgetForAction(Wizard->mnuChangeSelectedTo->menuAction()));
        ASSERT_TRUE(Button);
        ChooseFromButtonMenu(Button, Caption);
    }
    // Multi-select, every row checked, then ePrescribe for them.
    static void EPrescribeAll(TfrmProcessPrescriptionsEx *Wizard) {
        // Multi-select comes first because checking all rows belongs to that mode. Rows that
        // cannot be e-prescribed do not keep their old route, so callers compare Actions()
        // afterwards.
        ClickToolbarItem(Wizard->barPrescriptions, Wizard->itmSelectMultiple);
        ClickToolbarItem(Wizard->barPrescriptions, Wizard->itmSelectAll);
        ChangeSelectedTo(Wizard, QStringLiteral("ePrescribe"));
    }

    QTemporaryDir Temp;
    QString FBeforeTemp;
};

} // namespace

TEST_F(ProcessPrescriptions, EachPharmacyGivesItsRoutesAndMultiSelectPrintsWhatCannotGoOut) {
    // E is ePrescribe, F fax and P print; the first letter is metformin's, the second the
    // controlled compound's. At Corner Drug the compound starts as F. Asked for ePrescribe it
    // cannot become E, and it falls to P instead of staying F. Riverside takes no electronic
    // prescriptions, so there F, F turns into P, P.
    const struct {
        // Bound by reference to the constants above, which live longer than this array; a
        // temporary string would not.
        const QString &Pharmacy;
        const char *Name;
        QStringList Defaults, AllEPrescribed;
    } Cases[] = {
        {MailRx, "Mail Rx Service", {"E", "P"}, {"E", "P"}},
        {CornerDrug, "Corner Drug", {"E", "F"}, {"E", "P"}},
        {Riverside, "Riverside Pharmacy", {"F", "F"}, {"P", "P"}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A QPointer turns null when the wizard is deleted, which a plain pointer would not show.
        QPointer<TfrmProcessPrescriptionsEx> Wizard = TfrmProcessPrescriptionsEx::CreateAndOpen(
            PatientPriya, Case.Pharmacy, QLatin1String(Case.Name));
        ShowActive(*Wizard);
        // Opened for one pharmacy: its routes straight away, no way back to the choice.
        EXPECT_EQ(Wizard->lblStep->text(), "Step 2 of 3: Delivery Methods");
        EXPECT_FALSE(Wizard->btnPrevious->isEnabled());
        EXPECT_EQ(Wizard->lblSelectedPharmacy->text(), QLatin1String(Case.Name));
        EXPECT_EQ(Wizard->Actions(), Case.Defaults);
        EPrescribeAll(Wizard);
        EXPECT_EQ(Wizard->Actions(), Case.AllEPrescribed);
        // Closed without OK, so no route is stored and the next pharmacy finds the same two
        // prescriptions still waiting.
        Wizard->Close();
        FreeReleased();
    }

    // Printing only: asked without a pharmacy, no address, Print for every row.
    QPointer<TfrmProcessPrescriptionsEx> Wizard =
        TfrmProcessPrescriptionsEx::CreateAndOpen(PatientPriya);
    ShowActive(*Wizard);
    EXPECT_TRUE(Wizard->rbPatientPharmacies->isChecked()) << "she has pharmacies";
    // Nothing was clicked yet: the first of her pharmacies is chosen in advance.
    EXPECT_EQ(Wizard->PharmacyName(), "Corner Drug");
    EXPECT_EQ(Wizard->lblStep->text(), "Step 1 of 3: Select Pharmacy");
    EXPECT_FALSE(Wizard->btnPrevious->isEnabled());
    QTest::mouseClick(Wizard->rbPrintOnly, Qt::LeftButton, {},
                      QPoint(6, Wizard->rbPrintOnly->height() / 2));
    // The id is emptied although Corner Drug was chosen a moment ago, so the earlier choice cannot
    // slip into the next step.
    EXPECT_EQ(Wizard->PharmacyID(), "");
    QTest::mouseClick(Wizard->btnNext, Qt::LeftButton);
    EXPECT_EQ(Wizard->lblSelectedPharmacy->text(), "< None Selected >");
    EXPECT_EQ(Wizard->lblPharmacyAddress->text(), "");
    EXPECT_EQ(Wizard->Actions(), (QStringList{"P", "P"}));
    // Without a pharmacy there is nobody to receive an electronic prescription or a fax, which
    // leaves Print.
    EXPECT_FALSE(Wizard->itmEPrescribe->isEnabled());
    EXPECT_FALSE(Wizard->itmFax->isEnabled());
    // The same choice as in the loop above, now with no pharmacy: both rows must stay P even when
    // ePrescribe is picked for all of them.
    EPrescribeAll(Wizard);
    EXPECT_EQ(Wizard->Actions(), (QStringList{"P", "P"}));
    QTest::mouseClick(Wizard->btnNext, Qt::LeftButton);
    // With no pharmacy the confirmation leaves out the whole destination part, heading included.
    EXPECT_FALSE(Wizard->rveConfirmation->toPlainText().contains(u"Destination"));
    Wizard->Close();
    FreeReleased();
}

TEST_F(ProcessPrescriptions, OKRoutesEveryRowAndPrintsThePrintRowsWithThePracticesText) {
    QPointer<TfrmProcessPrescriptionsEx> Wizard =
        TfrmProcessPrescriptionsEx::CreateAndOpen(PatientPriya);
    ShowActive(*Wizard);
    // The size is fixed before any position is read, so that Next's place now and OK's place at
    // the end are measured in the same layout.
    Wizard->resize(700, 560);
    // The steps sit on the side bar, Next above Previous; OK takes Next's place at the end.
    for (QWidget *Button : {Wizard->btnNext, Wizard->btnPrevious})
        EXPECT_TRUE(Wizard->pnlSideBar->isAncestorOf(Button));
    // Kept for the last step: Next is hidden by then, and OK must show up at this height.
    const int NextTop = Wizard->btnNext->y();
    EXPECT_LT(NextTop, Wizard->btnPrevious->y());
    QTest::mouseClick(Wizard->btnNext, Qt::LeftButton);
    EXPECT_EQ(Wizard->Actions(), (QStringList{"E", "F"}));
    // The compound is printed instead of faxed: its row's Action, clicked.
    QTreeWidget *List = Wizard->tlPrescriptions;
    // Row 1 is the compound. The item is read again after its action has changed, so the list has
    // to update its rows in place and not build new ones.
    QTreeWidgetItem *Rinse = List->topLevelItem(1);
    // The first argument opens the popup, the second names the entry to take. The click is put
    // together from the row's top and the left edge of column 3: with the row's corner at (0, 20)
    // and the column starting at 300 it lands at (310, 24).
    ChooseFromPopup(
        [&] {
            QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                              List->visualItemRect(Rinse).topLeft() +
                                  QPoint(List->columnViewportPosition(3) + 10, 4));
        },
        QStringLiteral("Print"));
    // Retried for a while, as the choice may take effect once the popup has closed and events have
    // run.
    QTRY_COMPARE(Wizard->Actions(), (QStringList{"E", "P"}));
    // Each method its own picture, Ignore none.
    const QIcon EIcon = List->topLevelItem(0)->icon(3), PIcon = Rinse->icon(3);
    EXPECT_FALSE(EIcon.isNull() || PIcon.isNull());
    // Icons have no comparison of their own, so they are drawn at one common size and the pixels
    // compared.
    const auto Picture = [](const QIcon &Icon) { return Icon.pixmap(16, 16).toImage(); };
    EXPECT_NE(Picture(EIcon), Picture(PIcon));
    // The row must use the very picture of the menu entry that set it, so that both tell the same
    // story.
    EXPECT_EQ(Picture(PIcon), Picture(Wizard->itmPrint->icon()));
    EXPECT_TRUE(Wizard->itmIgnore->icon().isNull());
    QTest::mouseClick(Wizard->btnNext, Qt::LeftButton);
    EXPECT_EQ(Wizard->lblStep->text(), "Step 3 of 3: Confirmation");
    EXPECT_FALSE(Wizard->btnNext->isVisible());
    EXPECT_TRUE(Wizard->bbnOk->isVisible());
    EXPECT_EQ(Wizard->bbnOk->y(), NextTop);
    EXPECT_TRUE(Wizard->btnPrevious->isEnabled());
    const QString Confirmation = Wizard->rveConfirmation->toPlainText();
    // The parts come from both prescriptions: metformin has refills as needed, allows substitution
    // and carries no note, shown as "< None >"; the compound is dispensed as written and has a
    // note of its own.
    for (const char *Part :
         {"Destination", "Corner Drug", "12 Elm Street", "ePrescribe", "Metformin Tablet",
          "Quantity: 60", "Refills: PRN", "Generics: Substitutions allowed",
          "Notes to Pharmacist: < None >", "Print", "Generics: Dispense as written",
          "Notes to Pharmacist: Patient prefers a flavored rinse"})
        EXPECT_TRUE(Confirmation.contains(QLatin1String(Part))) << Part;
    // The line break makes the search find the heading and not some other "Print" within a line.
    // indexOf gives -1 for a missing text, but the loop above has already looked for both.
    EXPECT_LT(Confirmation.indexOf(u"ePrescribe"), Confirmation.indexOf(u"\nPrint"));

    // Tested before OK is pressed: without pdftotext nothing is routed and the prescriptions stay
    // as they were.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Created ahead of the click, because OK prints while it processes.
    TReportCapture Capture;
    QTest::mouseClick(Wizard->bbnOk, Qt::LeftButton);
    FreeReleased();
    EXPECT_FALSE(Wizard) << "closed after processing";
    // One file for two prescriptions: just the row with P reaches the printer.
    ASSERT_EQ(Capture.Printer.Files().size(), 1);
    const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
    for (const char *Part : {"Hydrocodone and acetaminophen oral rinse (Solution)", "100 mL",
                             "Springfield Family Practice, DEA on file"})
        EXPECT_TRUE(Pdf.contains(QLatin1String(Part))) << Part << "\n" << Pdf.toStdString();
    EXPECT_FALSE(Pdf.contains(u"Metformin")) << "sent electronically";
    // Rows joins a record's columns with "|". Two records are expected, so each prescription was
    // tracked once, and sorting by the medication's id keeps their order fixed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT m.MEDICATIONNAME, t.DELIVERYTYPE FROM CHMEDTRACK t JOIN "
                                  "ChMed m ON m.MEDICATIONID = t.MEDICATIONID WHERE m.PATIENTID = "
                                  "10 ORDER BY m.MEDICATIONID")),
              (QStringList{"Metformin|E", "Hydrocodone and acetaminophen oral rinse|P"}));
    // A printed prescription counts as processed just like one that was sent, so none of hers is
    // left waiting.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChMed WHERE PATIENTID = 10 AND "
                                  "BEENPROCESSED = 'F'")),
              QStringList{"0"});
}

TEST_F(ProcessPrescriptions, PatientsPharmaciesFollowChangesAndTheirMenuOpensTheEditors) {
    QPointer<TfrmProcessPrescriptionsEx> Wizard =
        TfrmProcessPrescriptionsEx::CreateAndOpen(PatientPriya);
    UseAdminSession({"Medications", "PatientPharmacy", "Pharmacies"});
    ShowActive(*Wizard);
    Wizard->resize(700, 560);
    QTreeWidget *List = Wizard->tlPatientPharmacies;
    // Reads the names from column 1 in the order shown, so the comparisons below cover the order
    // as well as the content.
    const auto Names = [List] {
        QStringList Shown;
        for (int I = 0; I < List->topLevelItemCount(); ++I)
            Shown << List->topLevelItem(I)->text(1);
        return Shown;
    };
    // Asserted and not merely expected, as the menu's part below takes row 1 to be Riverside.
    ASSERT_EQ(Names(), (QStringList{"Corner Drug", "Riverside Pharmacy"}));

    // Another user adds one: only the announcement for her brings it in.
    Exec(QStringLiteral("INSERT INTO PatientPharmacyDetails (PATIENTPHARMACYDETAILID, PATIENTID, "
                        "PHARMACYID, ORDERID) VALUES ('E10000000000000000000000000000F9', 10, '") +
         MailRx + QStringLiteral("', 2)"));
    using C = TZOLTDataChangeMessageChangeType;
    // Two announcements that must not reload the list: the right kind for patient 11, and Priya's
    // own id under another kind. After both, the list still shows two names while the table holds
    // three.
    TZOLTMessageIntegerID Other(QStringLiteral("PatientPharmacy"), C::ctEdited, PatientPriya + 1);
    Wizard->HandMessageEx(nullptr, &Other);
    TZOLTMessageIntegerID Patient(QStringLiteral("Patients"), C::ctEdited, PatientPriya);
    Wizard->HandMessageEx(nullptr, &Patient);
    EXPECT_EQ(Names().size(), 2);
    // Kind and patient both match now, so the list is read again. The new entry has the order
    // number 2 and comes last.
    TZOLTMessageIntegerID Hers(QStringLiteral("PatientPharmacy"), C::ctEdited, PatientPriya);
    Wizard->HandMessageEx(nullptr, &Hers);
    EXPECT_EQ(Names(), (QStringList{"Corner Drug", "Riverside Pharmacy", "Mail Rx Service"}));
    // The practice is shared, so the added row is taken out again. The open list is not told and
    // may still show three names, but Riverside remains at index 1.
    Exec(QStringLiteral("DELETE FROM PatientPharmacyDetails WHERE PATIENTPHARMACYDETAILID = "
                        "'E10000000000000000000000000000F9'"));

    // The list's menu, right-clicked on Riverside: each entry opens its window.
    const auto Choose = [&](const QString &Caption) {
        // Worked out anew for each choice, since the windows opened in between may have moved the
        // layout.
        const QPoint At = List->visualItemRect(List->topLevelItem(1)).center();
        // The left click makes Riverside the selected row, which is what "Edit Selected Pharmacy"
        // works on.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At);
        return ChooseFromPopup(
            [&] {
                // The menu is asked for with the event itself. It carries the place twice: within
                // the viewport, to find the row, and on the screen, to position the menu.
                QContextMenuEvent Right(QContextMenuEvent::Mouse, At,
                                        List->viewport()->mapToGlobal(At));
                QCoreApplication::sendEvent(List->viewport(), &Right);
            },
            Caption);
    };
    // The argument is a null pointer that is never read; its type alone tells the lambda which
    // window to look for. Hidden windows are passed over, so a closed one that has not been freed
    // yet is not taken for an open one.
    const auto Open = []<class T>(T *) -> T * {
        for (QWidget *Widget : QApplication::allWidgets())
            if (auto *Form = dynamic_cast<T *>(Widget); Form && Form->isVisible())
                return Form;
        return nullptr;
    };
    EXPECT_EQ(Choose(QStringLiteral("Manage Patient Pharmacies")),
              (QStringList{"Manage Patient Pharmacies", "Edit Selected Pharmacy", "Refresh"}));
    TfrmPatientPharmacyEditor *Favourites = nullptr;
    // The window may appear after the menu has closed, so it is polled for. The assignment inside
    // the condition keeps the pointer that ended the wait.
    ASSERT_TRUE(WaitFor(
        [&] { return (Favourites = Open(static_cast<TfrmPatientPharmacyEditor *>(nullptr))); }));
    Favourites->Close();
    const QStringList Second = Choose(QStringLiteral("Edit Selected Pharmacy"));
    EXPECT_EQ(Second.size(), 3);
    TfrmPharmacyEditor *Pharmacy = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (Pharmacy = Open(static_cast<TfrmPharmacyEditor *>(nullptr))); }));
    EXPECT_TRUE(ClippedTexts(*Pharmacy).isEmpty());
    // Which edit holds the name does not matter: finding Riverside in one of them is enough to
    // tell that the clicked row was opened and not the first.
    const QList<QLineEdit *> Edits = Pharmacy->findChildren<QLineEdit *>();
    EXPECT_TRUE(std::any_of(Edits.begin(), Edits.end(), [](QLineEdit *Edit) {
        return Edit->text() == QLatin1String("Riverside Pharmacy");
    })) << "opened on the clicked row";
    Pharmacy->Close();
    Wizard->Close();
    FreeReleased();
}
