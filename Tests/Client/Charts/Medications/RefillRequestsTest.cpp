// Refill requests against the local server with the demo practice, driven with the mouse and
// keys: the QuickNav item's Refill Manager lists today's requests, Edit opens the Refill
// Response window with the request in full; the answer's checks in order, each case's answer as
// the server stores it; a denial with a new prescription to follow opens the prescription editor
// for the pharmacy; an answered request is told and closes; an unknown refill qualifier stops
// the preset; and the network's notifications with "Reprocess Medication".
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "Surescripts.Notifications.Client.h"
#include "Surescripts.Notifications.Shared.h"
#include "uMedicationEditorEx.h"
#include "uProcessPrescriptionsEx.h"
#include "uRefillEditor.h"
#include "uRefillManager.h"

#include "uZOLTPlugInManager.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes with the QuickNav type when the item is created.
constexpr char RefillManagerItem[] = "BB7FE25DE2F3470A8E008FA67203BEF7";
// Metformin and Rinse are put back to open before each test. Answered is not among the rows Reset
// touches and has to stay answered, as one test depends on it.
const QString Metformin = QStringLiteral("RF000000000000000000000000000001");
const QString Rinse = QStringLiteral("RF000000000000000000000000000002");
const QString Answered = QStringLiteral("RF000000000000000000000000000003");

// One demo practice serves all the tests, and several of them answer or alter a request. Calling
// Reset in SetUp lets each begin with the same two open requests, whatever ran before.
class RefillRequests : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"PRESCRIPTIONREFILLREQ", "REFILLRES", "Medications", "Drugs"});
        Reset();
    }
    // Opens both requests again and clears their answers. The qualifier is set per row: R for
    // metformin, whose refills are a number, N for the rinse, whose refills are as needed. That
    // also undoes the X one test writes. REQREFILLQUANTITY is not cleared, so a value stored there
    // by an answer stays.
    static void Reset() {
        Exec(QStringLiteral("UPDATE CHREFILLREQUEST SET STATUS = 'O', REFILLRESPONSEID = NULL, "
                            "RESPONSEACTION = NULL, DENIALREASONCODE = NULL, REFILLNOTES = NULL, "
                            "NEWREFILLQUANTITY = NULL, DISPREFILLSQTYQUAL = CASE REFILLREQUESTID "
                            "WHEN '%1' THEN 'R' ELSE 'N' END WHERE REFILLREQUESTID IN ('%1', "
                            "'%2')")
                 .arg(Metformin, Rinse));
    }
    static TfrmRefillEditor *Open(const QString &ID) {
        // May come back null, for instance for a request that was already answered, so the window
        // is shown only if there is one and callers assert on the result.
        TfrmRefillEditor *Editor = uRefillEditor::OpenRefillRequest(ID);
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // Near the left edge, where the box or circle of a button sits, and at half its height.
    static void Click(QWidget *Widget) {
        QTest::mouseClick(Widget, Qt::LeftButton, {}, QPoint(8, Widget->height() / 2));
    }
    // The picture of the window as it first shows, for a person to look at.
    static void Grab(QWidget *Window, const char *Name) {
        // Nothing is written unless the variable names a folder, so an ordinary run leaves no
        // pictures behind. The folder must exist already, as saving a picture does not create it.
        const QByteArray Folder = qgetenv("KELVA_GRAB_DIR");
        if (!Folder.isEmpty())
            Window->grab().save(QDir(QString::fromLocal8Bit(Folder))
                                    .filePath(QLatin1String(Name) + QStringLiteral(".png")));
    }
    // Six columns as one text, which lets a case state its whole outcome in a line: status,
    // action, reason, notes, new quantity, requested quantity. "C|1|AD|||3" is status C, action 1,
    // reason AD, no notes, no new quantity and 3 requested. In SQL, joining with NULL gives NULL,
    // so one blank column would wipe out the whole text without COALESCE.
    static QString Stored(const QString &ID) {
        const QStringList Row = Rows(
            QStringLiteral("SELECT STATUS || '|' || COALESCE(RESPONSEACTION, '') || '|' || "
                           "COALESCE(DENIALREASONCODE, '') || '|' || COALESCE(REFILLNOTES, '') "
                           "|| '|' || COALESCE(NEWREFILLQUANTITY, '') || '|' || "
                           "COALESCE(REQREFILLQUANTITY, '') FROM CHREFILLREQUEST WHERE "
                           "REFILLREQUESTID = '%1'")
                .arg(ID));
        // An unknown id gives an empty text here instead of an access beyond the list.
        return Row.value(0);
    }
};

} // namespace

TEST_F(RefillRequests, TheManagerListsTodaysRequestsAndEditShowsOneInFull) {
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::QuickNav), QLatin1String(RefillManagerItem));
    const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    QPointer<TfrmRefillManager> Manager = Last<TfrmRefillManager>();
    ASSERT_TRUE(Manager);
    // Noted before ShowActive can change it and set again further down, so the picture shows the
    // window at its own first size.
    const QSize ManagerSize = Manager->size();
    ShowActive(*Manager);
    EXPECT_EQ(Manager->windowTitle(), "Refill Manager");
    // Cleared: both dates today.
    EXPECT_EQ(Manager->rowStartDate->Date().Value(), std::floor(Date().Value()));
    EXPECT_EQ(Manager->rowEndDate->Date().Value(), std::floor(Date().Value()));
    // The dates are left at today, so the demo requests found here are those of the current day.
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(Column(Manager->dtSearch, "PHARMNAME"),
              (QStringList{"Mail Rx Service", "Corner Drug"}));
    Manager->resize(ManagerSize);
    Grab(Manager, "refill-manager");
    // Edit works on the current row. The list has Corner Drug last, so this moves to the metformin
    // request.
    Manager->dtSearch->Last();
    ClickToolbarItem(Manager->barManage, Manager->itmEdit);
    QPointer<TfrmRefillEditor> Editor = Last<TfrmRefillEditor>();
    ASSERT_TRUE(Editor);
    // Taken before ShowActive, for the same reason the manager's size was restored.
    Grab(Editor, "refill-response");
    ShowActive(*Editor);
    EXPECT_EQ(Editor->windowTitle(), "Refill Response");
    EXPECT_EQ(Editor->PatientID(), 10);
    // Split into lines so that each expected text must be a complete line: "Refills: 3" would not
    // be satisfied by "Refills: 30".
    const QStringList Summary = Editor->rvwSummary->toPlainText().split(u'\n');
    for (const char *Line :
         {"Requested At", "Patient", "Raman, Priya", "Female", "Dispensed",
          "Metformin 500 mg tablet", "SIG: Take 1 tablet by mouth twice daily with meals",
          "Quantity: 60 Tablet", "Refills: 3", "Generics: Substitutions allowed",
          "Notes from Pharmacist: Last fill picked up on time", "Prescribed",
          "Notes from Pharmacist: < None >", "Prescriber", "Okoye, Samuel"})
        EXPECT_TRUE(Summary.contains(QLatin1String(Line))) << Line;
    EXPECT_EQ(Editor->lblPharmacyName->text(), "Corner Drug");
    // The first 14 characters are exactly "12 Elm Street,"; the rest of the address is left open.
    EXPECT_EQ(Editor->lblPharmacyAddress->text().left(14), "12 Elm Street,");
    // A drug that may be e-prescribed: Approve offered, the dispensed refills preset.
    EXPECT_TRUE(Editor->rbApprove->isEnabled());
    EXPECT_EQ(Editor->rbApprove->text(), "Approve");
    EXPECT_FALSE(Editor->chkPRN->isChecked());
    // Comes from the three dispensed refills in the summary. The qualifier R means a number, so
    // the as-needed box stays unticked.
    EXPECT_EQ(Editor->edtDispensings->value(), 3);
    // Nothing chosen: nothing to fill in yet.
    EXPECT_FALSE(Editor->memNotes->isVisible());
    // From here each click changes which fields are offered: Approve brings the as-needed box and
    // the count, ticking the box removes the count because it would have no meaning, and Deny
    // swaps them for the reasons.
    Click(Editor->rbApprove);
    EXPECT_TRUE(Editor->chkPRN->isVisible());
    EXPECT_TRUE(Editor->edtDispensings->isVisible());
    EXPECT_FALSE(Editor->cbxReason->isVisible());
    Click(Editor->chkPRN);
    EXPECT_FALSE(Editor->edtDispensings->isVisible());
    Click(Editor->rbDeny);
    EXPECT_TRUE(Editor->cbxReason->isVisible());
    EXPECT_FALSE(Editor->chkPRN->isVisible());
    // Index 4 is the entry the denial in the answers' test reaches with four presses of Down,
    // stored there as AD.
    EXPECT_EQ(Editor->cbxReason->itemText(4), "Refill too soon");
    // Closed without OK, so the request remains open.
    Editor->Close();
    Manager->Close();
    FreeReleased();
}

TEST_F(RefillRequests, ARenewalRequestTheAgentHandsInIsListedForToday) {
    // A session of its own, apart from the administrator's that the windows use, since the agent
    // talks to the server as a separate client.
    LocalServerLogin::TSession Agent(*Server);
    TEDIClient Unit;
    // The unit has to register under its name first; the test stops if the server does not accept
    // it.
    Unit.SetEDIClientUnitID(QStringLiteral("FRONT-OFFICE-1"));
    ASSERT_TRUE(
        CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Unit));
    TEDIFiles Files;
    TEDIFile *File = Files.Add();
    File->SetEDIFileName(QStringLiteral("renewal.xml"));
    File->SetFormatID(QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B11"));
    File->SetEDIFileCompressionType(QStringLiteral("N"));
    // The message is sent today at 11:20, with the date filled in when the test runs, so that it
    // falls in the range the manager shows by default. It names no patient in its body; the order
    // number is the id of Priya's metformin prescription, the link back to her.
    File->SetEDIFileData(new TROBinaryMemoryStream(
        QStringLiteral("<?xml version=\"1.0\"?><Message "
                       "xmlns=\"http://www.ncpdp.org/schema/SCRIPT\"><Header><MessageID>RR-77"
                       "</MessageID><SentTime>%1T11:20:00</SentTime><PrescriberOrderNumber>"
                       "E1000000000000000000000000000004</PrescriberOrderNumber></Header><Body>"
                       "<RxRenewalRequest><Pharmacy><Identification><NCPDPID>7654321</NCPDPID>"
                       "</Identification></Pharmacy><MedicationDispensed><DrugDescription>"
                       "Metformin 500 mg tablet</DrugDescription></MedicationDispensed>"
                       "</RxRenewalRequest></Body></Message>")
            .arg(QDate::currentDate().toString(Qt::ISODate))
            .toUtf8()));
    // Handed in through the service like any file of an agent, so reading the message is tested
    // along with the listing.
    CoEDIClientSvc::Create(Agent.Message, Agent.Channel)
        ->ProcessFiles(QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010"), &Files);

    // Created directly and not through its plug-in item, as the way in from QuickNav has its own
    // test.
    QPointer<TfrmRefillManager> Manager =
        TfrmZOLTForm::CreateMDI<TfrmRefillManager>(&Application());
    Manager->Manage(nullptr);
    ShowActive(*Manager);
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    // Mail Rx now stands twice: its demo request and the one just handed in. The dates were not
    // touched.
    EXPECT_EQ(Column(Manager->dtSearch, "PHARMNAME"),
              (QStringList{"Mail Rx Service", "Mail Rx Service", "Corner Drug"}));
    Manager->Close();
    // Reset updates just the two known requests and would leave this one, and the manager's test
    // expects exactly two rows for today.
    Exec(QStringLiteral("DELETE FROM CHREFILLREQUEST WHERE MESSAGEID = 'RR-77'"));
    FreeReleased();
}

TEST_F(RefillRequests, AControlledCompoundCannotBeApprovedAndAsNeededIsPreset) {
    // The rinse has the qualifier N from Reset, which is what ticks the as-needed box and gives
    // "Refills: PRN" in the summary.
    QPointer<TfrmRefillEditor> Editor = Open(Rinse);
    ASSERT_TRUE(Editor);
    // The choice is switched off instead of hidden, and its caption gives the reason. Denying is
    // not affected by that.
    EXPECT_FALSE(Editor->rbApprove->isEnabled());
    EXPECT_EQ(Editor->rbApprove->text(), "Approve unavailable for controlled substance");
    EXPECT_TRUE(Editor->chkPRN->isChecked());
    EXPECT_TRUE(Editor->rvwSummary->toPlainText().split(u'\n').contains("Refills: PRN"));
    Editor->Close();
    FreeReleased();
}

TEST_F(RefillRequests, TheAnswersChecksInOrderAndWhatTheServerStores) {
    // The refused cases stand before the accepted ones, and that order is needed. They expect the
    // requested quantity to be blank, while an accepted answer leaves 3 there and Reset does not
    // clear it. A refused case placed after an accepted one would find "O|||||3".
    const struct {
        const char *Name;
        // A pointer to the member, not to a button, because each case opens a new window. It is
        // applied to that window below, and nullptr stands for choosing nothing.
        QRadioButton *TfrmRefillEditor::*Choice;
        bool PRN;
        int Count;
        int Reason; // index in the list, 0 none
        // Three blanks count as no note, so that denial is refused. Blanks around a real note are
        // cut off before it is stored.
        const char *Notes;
        const char *Balloon; // empty: accepted
        // As needed is stored as a new quantity of -1, two refills as 2, and a denial leaves the
        // quantity blank.
        const char *Stored;
    } Cases[] = {
        {"no choice", nullptr, false, 0, 0, "", "You must choose a response for the request.",
         "O|||||"},
        {"approve 0 without PRN", &TfrmRefillEditor::rbApprove, false, 0, 0, "",
         "Dispensings must be greater than greater than zero if approving.", "O|||||"},
        {"deny without reason and note", &TfrmRefillEditor::rbDeny, false, 0, 0, "   ",
         "When denying a refill request, you must specify a denial reason and/or note.", "O|||||"},
        {"deny with reason", &TfrmRefillEditor::rbDeny, false, 0, 4, "", "", "C|1|AD|||3"},
        {"approve PRN", &TfrmRefillEditor::rbApprove, true, 0, 0, " Rückruf erbeten ", "",
         "C|0||Rückruf erbeten|-1|3"},
        {"approve 2", &TfrmRefillEditor::rbApprove, false, 2, 0, "", "", "C|0|||2|3"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The case before may have answered the request, and an answered one is not opened again.
        Reset();
        QPointer<TfrmRefillEditor> Editor = Open(Metformin);
        ASSERT_TRUE(Editor);
        if (Case.Choice)
            Click(Editor->*Case.Choice);
        // A click toggles, so it is made only if the box differs from what the case wants. Ticking
        // it hides the count, and the next block is then passed over.
        if (Editor->chkPRN->isVisible() && Editor->chkPRN->isChecked() != Case.PRN)
            Click(Editor->chkPRN);
        // The count is preset to 3. Selecting it first makes the typed digits replace it;
        // otherwise a 2 would be added to the 3.
        if (Editor->edtDispensings->isVisible()) {
            Editor->edtDispensings->setFocus();
            Editor->edtDispensings->selectAll();
            QTest::keyClicks(Editor->edtDispensings, QString::number(Case.Count));
        }
        // The list starts at index 0, no reason, and each Down moves one entry, so a Reason of 4
        // ends at index 4.
        if (Editor->cbxReason->isVisible())
            for (int I = 0; I < Case.Reason; ++I)
                QTest::keyClick(Editor->cbxReason, Qt::Key_Down);
        if (Editor->memNotes->isVisible())
            FocusAndType(Editor->memNotes, QString::fromUtf8(Case.Notes));
        QTest::mouseClick(Editor->bbnOk, Qt::LeftButton);
        // A refusal keeps the window open with a balloon, so the test closes it by hand. The
        // pointer must still be set at that point.
        if (*Case.Balloon) {
            ASSERT_TRUE(Editor);
            EXPECT_EQ(Balloon(Editor), QString::fromUtf8(Case.Balloon));
            Editor->Close();
        } else {
            // After an accepted answer the window may be deleted already or just hidden until
            // FreeReleased runs; either counts as closed.
            EXPECT_TRUE(!Editor || !Editor->isVisible());
        }
        FreeReleased();
        // Read from the table and not from the window, so for a refused case this shows that
        // nothing reached the server.
        EXPECT_EQ(Stored(Metformin), QString::fromUtf8(Case.Stored));
    }
}

TEST_F(RefillRequests, DenyAndSendNewPrescriptionOpensTheEditorForThatPharmacyAfterTheDenial) {
    QPointer<TfrmRefillEditor> Editor = Open(Metformin);
    ASSERT_TRUE(Editor);
    Click(Editor->rbDenyNew);
    // One step down from no reason picks the first one, stored as AA.
    QTest::keyClick(Editor->cbxReason, Qt::Key_Down);
    QTest::mouseClick(Editor->bbnOk, Qt::LeftButton);
    // The first seven characters cover status, action and reason. Unlike a plain denial, which
    // ends as C with action 1, this one has status N and action 2. It is checked before the
    // prescription is touched, so the denial is stored without waiting for it.
    EXPECT_EQ(Stored(Metformin).left(7), "N|2|AA|");
    QPointer<TfrmMedicationEditorEx> Prescription = Last<TfrmMedicationEditorEx>();
    ASSERT_TRUE(Prescription);
    // The answer to a refill request: saved and closed, then routed to that pharmacy.
    EXPECT_EQ(Prescription->GetButtons(),
              EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                             TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    // Closing the unsaved prescription may bring up a question, which would wait for an answer;
    // the helper gives one.
    AnsweredBoxes([&] { Prescription->Close(); });
    FreeReleased();
}

TEST_F(RefillRequests, AnAnsweredRequestIsToldAndTheWindowCloses) {
    TfrmRefillEditor *Editor = nullptr;
    // The helper collects the text of the box while the lambda keeps what the call returned, so
    // the message and the missing window are checked from a single attempt.
    EXPECT_EQ(AnsweredBoxes([&] { Editor = uRefillEditor::OpenRefillRequest(Answered); }),
              QStringList{"This refill has already been responded to and cannot be responded to "
                          "again."});
    EXPECT_EQ(Editor, nullptr);
    FreeReleased();
    // Looked for again after freeing, since a window could have been created and closed without
    // being returned.
    EXPECT_EQ(Last<TfrmRefillEditor>(), nullptr);
}

TEST_F(RefillRequests, AnUnknownRefillQualifierStopsThePresetWithTheLookupError) {
    // X is neither R nor N. The next SetUp sets the qualifier back.
    Exec(QStringLiteral("UPDATE CHREFILLREQUEST SET DISPREFILLSQTYQUAL = 'X' WHERE "
                        "REFILLREQUESTID = '%1'")
             .arg(Metformin));
    // Stays empty if nothing is thrown, and the comparison then fails with both texts shown.
    QString Raised;
    try {
        uRefillEditor::OpenRefillRequest(Metformin);
    } catch (const Exception &E) {
        Raised = E.Message();
    }
    EXPECT_EQ(Raised,
              "TPrescriptionRefillRequestRefillQuantityQualifierConsts: Could not find ID: X");
    // The call threw and returned nothing, yet the window was already there, so it is fetched by
    // its type. The summary was filled before the preset failed and shows the unknown code as it
    // came.
    QPointer<TfrmRefillEditor> Editor = Last<TfrmRefillEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(
        Editor->rvwSummary->toPlainText().split(u'\n').contains("Refills: X (not recognised)"));
    // The preset did not get to the refills: with R the count would be 3, here it is still 0.
    EXPECT_FALSE(Editor->chkPRN->isChecked());
    EXPECT_EQ(Editor->edtDispensings->value(), 0);
    Editor->Close();
    FreeReleased();
}

TEST_F(RefillRequests, ANewPrescriptionsErrorOffersReprocessFirstAndItRoutesItAgain) {
    // Keeps the handlers whose pointers are used throughout the test, so it is declared first and
    // lives to the end.
    TZOLTNotificationClientHandlerCache Handlers;
    // A plug-in without a handler gives an empty list, because the loop's condition tests the
    // pointer. A missing one therefore shows up as a failed comparison and not as a crash.
    const auto Actions = [&](const char *PlugIn) {
        QStringList Captions;
        const TZOLTNotificationClientHandler *Handler = Handlers.GetHandler(QLatin1String(PlugIn));
        for (int I = 0; Handler && I < Handler->ActionClassList().Count(); ++I)
            Captions << Handler->ActionClassList().Items(I).ActionDesc();
        return Captions;
    };
    const QStringList Patient{"Edit Patient / Non-Patient", "Open In Central"};
    // The position counts as well as the caption: the action is later run by its index, 0.
    EXPECT_EQ(Actions("NEWRXERRORRECEIVED"), QStringList{"Reprocess Medication"} + Patient);
    for (const char *PlugIn :
         {"NEWRXVERIFYRECEIVED", "REFILLRESPONSEERRORRECEIVED", "REFILLRESPONSEVERIFYRECEIVED"})
        EXPECT_EQ(Actions(PlugIn), Patient) << PlugIn;

    // Priya's routed metformin, as the server tells of its error.
    Exec(QStringLiteral("UPDATE ChMed SET BEENPROCESSED = 'T' WHERE MEDICATIONID = "
                        "'E1000000000000000000000000000004'"));
    const TZOLTNotificationClientHandler *Handler =
        Handlers.GetHandler(QStringLiteral("NEWRXERRORRECEIVED"));
    // The notification's details are lines of name=value. The patient's id feeds the two patient
    // actions, the medication's id the reprocessing.
    const auto Data = Handler->CreateData(
        QStringLiteral("PATIENTID=10\nMEDICATIONID=E1000000000000000000000000000004"));
    ASSERT_TRUE(Data);
    EXPECT_EQ(dynamic_cast<ICommonNotificationsClientActionPatient *>(Data.get())->GetPatientID(),
              10);
    bool Dismiss = false;
    // Dismiss is passed by reference and set by the action when it succeeds, which tells the
    // caller that the notification is dealt with.
    Handler->ActionClassList().Execute(0, Data.get(), Dismiss);
    EXPECT_TRUE(Dismiss);
    // From T back to F: the prescription waits for routing again, which is what lets the wizard
    // opened next offer it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BEENPROCESSED FROM ChMed WHERE MEDICATIONID = "
                                  "'E1000000000000000000000000000004'")),
              QStringList{"F"});
    QPointer<TfrmProcessPrescriptionsEx> Wizard = Last<TfrmProcessPrescriptionsEx>();
    ASSERT_TRUE(Wizard);
    // Closed and freed here, so that the search for a wizard at the end cannot find this one.
    Wizard->Close();
    FreeReleased();

    // A failing reprocess opens nothing: a session without the right to route.
    Exec(QStringLiteral("UPDATE ChMed SET BEENPROCESSED = 'T' WHERE MEDICATIONID = "
                        "'E1000000000000000000000000000004'"));
    // Both inserts put up with a row that exists already, so the setup does not depend on what the
    // demo practice holds for group 96.
    Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (96, "
                        "'Viewers')"));
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (96, 'Medications', 1)"));
    {
        // Works directly on the server's database file. The block ends its life before the viewer
        // logs in.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        LocalServerLogin::AddUserWithAdministratorPassword(File, 96, QStringLiteral("viewer"), 96);
        // A new user would be asked to change the password first; without this the session below
        // might not count as logged in.
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0 WHERE UserID = 96"));
    }
    LocalServerLogin::TSession Viewer(*Server, QStringLiteral("viewer"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Viewer.LoggedIn);
    // From now on the client's calls run as the viewer. The globals refer to parts of Viewer, a
    // local object, so they have to be switched back before this test ends.
    FGlobals->UseSession(Viewer.Message, Viewer.Channel);
    // Still true from the successful run, so it is cleared to show that the failing one leaves it
    // alone.
    Dismiss = false;
    EXPECT_THROW(Handler->ActionClassList().Execute(0, Data.get(), Dismiss), Exception);
    EXPECT_FALSE(Dismiss);
    // The error came before the wizard was opened, and the notification stays undismissed for
    // another try.
    EXPECT_EQ(Last<TfrmProcessPrescriptionsEx>(), nullptr);
    // Back to the administrator's session while Viewer still exists; TearDown then works with a
    // live connection.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
}
