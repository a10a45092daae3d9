// Eligibility requests against KVLocalServer: a request made in its editor and listed as
// pending, a 271 handed to the server's inbox stored as its response with the "response
// received" notification, the response report's pages, a damaged 271 refused, and the rights.

#include "InsuranceTestSuite.h"

#include "ReportCapture.h"
#include "WaitFor.h"

#include "uEligibilityRequests.h"
#include "uEligibilityResponseReport.h"
#include "uKelvaRecordKind.h"
#include "uPatientSelectFrame.h"
#include "uPracticeSelectDataFrames.h"
#include "uPreviewFastReport.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "ZOLT.Notifications.Client.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/Inspector.h"
#include "UI/frxPreview.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 271 with its envelope: the subscriber, a plan date and two benefit lines. The trace
// number of the request goes into the TRN.
QString Eligibility271(int Trace, bool Whole = true) {
    // The request number is written twice, in BHT and in TRN. SE carries the number of segments
    // from ST through SE, here 13, so adding or removing one between them means changing that
    // count too. The blanks in ISA are part of the message, as its elements have fixed widths.
    QStringList Segments = {
        QStringLiteral("ISA*00*          *00*          *ZZ*PAYER          *ZZ*KELVA          "
                       "*260101*1200*^*00501*000000001*0*P*:"),
        QStringLiteral("GS*HB*PAYER*KELVA*20260101*1200*1*X*005010X279A1"),
        QStringLiteral("ST*271*0001*005010X279A1"),
        QStringLiteral("BHT*0022*11*%1*20260101*1200").arg(Trace),
        QStringLiteral("HL*1**20*1"),
        QStringLiteral("NM1*PR*2*LAKESIDE HEALTH*****PI*12345"),
        QStringLiteral("HL*2*1*21*1"),
        QStringLiteral("NM1*1P*1*WHITFIELD*HELEN****XX*1234567893"),
        QStringLiteral("HL*3*2*22*0"),
        QStringLiteral("TRN*2*%1*9KELVA").arg(Trace),
        QStringLiteral("NM1*IL*1*ALVAREZ*MARCO****MI*W123456"),
        QStringLiteral("DTP*291*D8*20260101"),
        QStringLiteral("EB*1*IND*30**GOLD PLAN"),
        QStringLiteral("EB*B*IND*98****25"),
        QStringLiteral("SE*13*0001"),
        QStringLiteral("GE*1*1"),
        QStringLiteral("IEA*1*000000001")};
    // IEA is the last entry, so dropping it leaves an envelope that is opened by ISA and never
    // closed. It has to stay last in the list for this to work.
    if (!Whole)
        Segments.removeLast();
    // join() puts the tilde only between segments; the extra one ends the last segment.
    return Segments.join(QLatin1Char('~')) + QLatin1Char('~');
}

class EligibilityEndToEnd : public TInsuranceTestSuite {
protected:
    // Builds the records the requests refer to. Patient 701 owns policy links 701 and 702, patient
    // 702 owns 703 and 704, and doctor 701 makes the requests. The tests rely on this split when
    // they offer one patient's link for the other.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // Sets the client's login values for the two keys that the rights test later sets to 0 on
        // the server for another user's group.
        for (const char *Key : {"ELIGREQ", "ELIGIBILITYRESPONSE"})
            Login().Values[QLatin1String(Key)] = 0x1F;
        // Two patients with two policies each and the requesting doctor.
        Exec(QStringLiteral(
            "INSERT OR IGNORE INTO Patients (PatientID, FirstName, MiddleName, LastName) "
            "VALUES (701, 'Marco', 'Antonio', 'Alvarez'), (702, 'Rosa', '', "
            "'Bennett')"));
        Exec(QStringLiteral(
            "INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) VALUES (701, "
            "'Helen', 'Whitfield')"));
        Exec(QStringLiteral("INSERT OR IGNORE INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                            "StartDate) VALUES (701, 701, 40000), (702, 702, 40000)"));
        Exec(QStringLiteral(
            "INSERT OR IGNORE INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) "
            "VALUES (701, 701, 1), (702, 701, 1), (703, 702, 1), (704, 702, 1)"));
        // These link IDs, and not the policy IDs, are what a request stores as
        // PATIENTINSURANCELINKID. OrderID 1 marks the first policy of each patient and 2 the
        // second.
        Exec(QStringLiteral("INSERT OR IGNORE INTO PatInsLi (PatientInsuranceLinkID, "
                            "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) VALUES (701, "
                            "701, 701, 1), (702, 701, 702, 2), (703, 702, 703, 1), (704, 702, "
                            "704, 2)"));
    }
    // value(0) gives an empty string when the query returns no row, where indexing would fail.
    // Receive treats an empty answer as "no response yet".
    static QString First(const QString &Sql) { return Rows(Sql).value(0); }

    // A request for Marco Alvarez's primary policy, made in the editor.
    QString AddRequest() {
        // The ID is read right after Add, before the record is saved, and returned so that the
        // tests can find the row in EligReq and in the manager.
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEligibilityRequestEditor>(&Application());
        EXPECT_TRUE(Editor->Add(Main));
        const QString ID = Editor->PKValue();
        // The editor fills in today as the service date; the test never sets it.
        EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("SERVICEDATE"))->AsDateTime().Value(),
                  Date().Value());
        // The patient comes before the policy, because a change of patient clears the policy link.
        // In the other order the link would be lost before saving.
        Editor->PatientSelectionChanged(701);
        Editor->tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->SetAsInteger(701);
        Editor->tblMain->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(701);
        EXPECT_TRUE(Editor->Save(true, false, true));
        return ID;
    }
    // Plays the part of the payer. It looks up the number the server gave the request, puts the
    // message into the inbox table under that number, and waits until the request row names a
    // response. The server picks the row up in its own time, so reading the response ID without
    // the wait could find it still empty.
    static void Receive(const QString &RequestID, const QString &X12) {
        const QString Number = First(
            QStringLiteral("SELECT UNIQUEREQUESTID FROM EligReq WHERE ELIGIBILITYREQUESTID = '%1'")
                .arg(RequestID));
        // The two-argument arg() replaces both markers in one pass, so a percent sign followed by
        // a digit inside the message would not be taken for a marker.
        Exec(QStringLiteral("INSERT INTO EligRespInbox VALUES (%1, '%2')").arg(Number, X12));
        EXPECT_TRUE(WaitFor([&] {
            return !First(QStringLiteral("SELECT ELIGIBILITYRESPONSEID FROM EligReq WHERE "
                                         "ELIGIBILITYREQUESTID = '%1'")
                              .arg(RequestID))
                        .isEmpty();
        }));
    }
    // Returns with the search already run, so callers can go straight to Locate on dtSearch.
    TfrmEligibilityManager *SearchManager() {
        auto *Manager = TfrmZOLTForm::CreateMDI<TfrmEligibilityManager>(&Application());
        Manager->Manage(Main);
        Manager->itmSearch->trigger();
        return Manager;
    }
};

TEST_F(EligibilityEndToEnd, ARequestIsAnsweredNotifiedAndItsResponseReportShowsTheBenefits) {
    const QString ID = AddRequest();
    // Joins the stored fields into one string for a single comparison. The comparison
    // UNIQUEREQUESTID > 0 yields 1 in SQLite, so the check does not depend on which number the
    // server handed out.
    EXPECT_EQ(First(QStringLiteral("SELECT PATIENTID || '|' || PATIENTINSURANCELINKID || '|' || "
                                   "DOCTORID || '|' || (UNIQUEREQUESTID > 0) || '|' || USERID "
                                   "FROM EligReq WHERE ELIGIBILITYREQUESTID = '%1'")
                        .arg(ID)),
              QStringLiteral("701|701|701|1|1"));
    TfrmEligibilityManager *Manager = SearchManager();
    // Locate moves the cursor, and the field checks below read the row it stops on. It is asserted
    // because otherwise they would look at some other request.
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("ELIGIBILITYREQUESTID"), Variant(ID)));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("REQUESTSTATUS"))->AsString(),
              QStringLiteral("Pending"));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("PATIENTFULLNAME"))->AsString(),
              QStringLiteral("Alvarez, Marco Antonio"));
    // While the request is pending there is no response to view, and it can be neither edited nor
    // deleted.
    EXPECT_FALSE(Manager->itmViewResponse->isEnabled());
    EXPECT_FALSE(Manager->itmEdit->isEnabled());
    EXPECT_FALSE(Manager->itmDelete->isEnabled());

    // The trace number is read back from the stored request, so the message answers this very
    // request.
    Receive(ID, Eligibility271(First(QStringLiteral("SELECT UNIQUEREQUESTID FROM EligReq WHERE "
                                                    "ELIGIBILITYREQUESTID = '%1'")
                                         .arg(ID))
                                   .toInt()));
    // Message, plug-in ID and payload are joined with bars; the first two are compared here and
    // the payload is cut out further down.
    const QString Notification =
        First(QStringLiteral("SELECT NotificationMessage || '|' || PlugInID || '|' || Data FROM "
                             "Notifications WHERE PlugInID = 'B76AA6DFBA5D4E88880D4752C35F2B35'"));
    EXPECT_TRUE(Notification.startsWith(QStringLiteral(
        "Eligibility response received: Alvarez, Marco Antonio|B76AA6DFBA5D4E88880D4752C35F2B35|")))
        << Notification.toStdString();

    // The viewer's handler reads the payload and runs "View Response".
    const TZOLTNotificationClientHandlerClass *Class =
        ZOLTNotificationClientHandlerClassList().Find(TEligibilityNotificationsConsts::PlugInID());
    ASSERT_TRUE(Class);
    std::unique_ptr<TZOLTNotificationClientHandler> Handler = Class->Create();
    const TZOLTNotificationClientActionClassList &Actions = Handler->ActionClassList();
    // The count is asserted before the actions are read by index.
    ASSERT_EQ(Actions.Count(), 3);
    EXPECT_EQ(Actions.Items(0).ActionDesc(), QStringLiteral("View Response"));
    EXPECT_EQ(Actions.Items(1).ActionDesc(), QStringLiteral("Edit Patient / Non-Patient"));
    EXPECT_EQ(Actions.Items(2).ActionDesc(), QStringLiteral("Open In Central"));
    // section() from field 2 runs to the end of the string, so a payload that itself contains a
    // bar stays in one piece.
    std::unique_ptr<TZOLTNotificationsData> Data =
        Handler->CreateData(Notification.section(QLatin1Char('|'), 2));
    bool Dismiss = false;
    // Index 0 is "View Response", as checked above. It is expected to open the report options
    // form, which Last then finds.
    Actions.Execute(0, Data.get(), Dismiss);
    auto *Options = Last<TfrmEligibilityResponseReportOptions>();
    ASSERT_TRUE(Options);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Eligibility Response Report Options"));
    const QString ResponseID =
        First(QStringLiteral(
                  "SELECT ELIGIBILITYRESPONSEID FROM EligReq WHERE ELIGIBILITYREQUESTID = '%1'")
                  .arg(ID));
    EXPECT_EQ(Options->EligibilityResponseID(), ResponseID);
    EXPECT_EQ(Options->edtResponse->text(), QStringLiteral("701 - Alvarez, Marco Antonio"))
        << "no 12/30/1899 for the notification's missing request date";

    TReportCapture Capture;
    QString FileID;
    // Fetches the report once directly, to see that a file ID comes back, before the Preview
    // button takes the same form through to the preview window.
    Options->GetReportFromServer(FileID);
    EXPECT_FALSE(FileID.isEmpty());
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_TRUE(Preview);
    const QString Text = Preview->FRPreview->Pages().PlainText();
    // Each text can be traced to the message: the subscriber and ID come from NM1*IL, the date
    // from DTP, "Active Coverage" with "GOLD PLAN" from EB*1, and "Co-Payment" with amount 25 from
    // EB*B.
    for (const char *Expected : {"Eligibility Response", "ALVAREZ, MARCO (ID W123456)", "20260101",
                                 "Active Coverage", "GOLD PLAN", "Co-Payment", "amount 25"})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected;
    Preview->Close();
    Options->Close();

    // The manager now shows it completed, and its own button opens the report.
    Manager->itmSearch->trigger();
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("ELIGIBILITYREQUESTID"), Variant(ID)));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("REQUESTSTATUS"))->AsString(),
              QStringLiteral("Completed"));
    EXPECT_TRUE(Manager->itmViewResponse->isEnabled());
    Manager->itmViewResponse->trigger();
    auto *FromManager = Last<TfrmEligibilityResponseReportOptions>();
    // The comparison makes sure that Last found a newly opened form and not the one reached
    // through the notification.
    ASSERT_TRUE(FromManager && FromManager != Options);
    EXPECT_EQ(FromManager->EligibilityResponseID(), ResponseID);
    // Opened from the manager, the text has a further part in front of the patient number, which
    // the notification could not supply. Only the ending is compared, so that part is left open.
    EXPECT_TRUE(FromManager->edtResponse->text().endsWith(
        QStringLiteral(" - 701 - Alvarez, Marco Antonio")));
    FromManager->Close();
    Manager->Close();
}

TEST_F(EligibilityEndToEnd, AStored271WithoutIEAIsReportedAsDamaged) {
    const QString ID = AddRequest();
    // Trace 1 is not taken from the request. The response still reaches it, because Receive puts
    // the request's own number into the inbox row. A message without IEA is therefore stored, and
    // only refused when its report is asked for.
    Receive(ID, Eligibility271(1, false));
    const QString ResponseID =
        First(QStringLiteral(
                  "SELECT ELIGIBILITYRESPONSEID FROM EligReq WHERE ELIGIBILITYREQUESTID = '%1'")
                  .arg(ID));
    auto *Options = TfrmEligibilityResponseReportOptions::OpenWithID(
        Main, ResponseID, 1, QStringLiteral("x"), TDateTime(46000));
    QString FileID;
    try {
        Options->GetReportFromServer(FileID);
        // ADD_FAILURE records the failure and carries on, so the file ID is still checked and the
        // form closed.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("damaged"))) << E.Message().toStdString();
    }
    // A refused report must leave the file ID empty, so that a caller cannot go on to open one.
    EXPECT_TRUE(FileID.isEmpty());
    Options->Close();
}

TEST_F(EligibilityEndToEnd, ThePartsCases) {
    // A new patient clears the chosen policy.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEligibilityRequestEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    Editor->PatientSelectionChanged(701);
    // Choosing a patient also refills the policy table with that patient's links, in the order set
    // up above.
    EXPECT_EQ(FieldValues(Editor->tblPolicies, QStringLiteral("PATIENTINSURANCELINKID")),
              (QStringList{"701", "702"}));
    // Takes the second policy, so that keeping it can be told from falling back to the first one.
    Editor->tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->SetAsInteger(702);
    Editor->PatientSelectionChanged(701);
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->AsInteger(),
              702)
        << "the same patient keeps it";
    Editor->PatientSelectionChanged(702);
    EXPECT_TRUE(Editor->tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->IsNull());
    EXPECT_EQ(FieldValues(Editor->tblPolicies, QStringLiteral("PATIENTINSURANCELINKID")),
              (QStringList{"703", "704"}));
    // Another patient's policy is refused by the server at the policy drop-down.
    Editor->tblMain->FieldByName(QStringLiteral("PATIENTINSURANCELINKID"))->SetAsInteger(701);
    Editor->tblMain->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(701);
    EXPECT_FALSE(Editor->Save(false, false, true));
    Editor->Close();

    // A doctor without a first name leaves the provider column empty; a pending request is
    // refused for the report with the "Completed" hint.
    Exec(QStringLiteral("UPDATE Doctors SET FirstName = '' WHERE DoctorID = 701"));
    const QString ID = AddRequest();
    TfrmEligibilityManager *Manager = SearchManager();
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("ELIGIBILITYREQUESTID"), Variant(ID)));
    EXPECT_TRUE(
        Manager->dtSearch->FieldByName(QStringLiteral("DOCTORFULLNAME"))->AsString().isEmpty());
    // Opened without a response, the form shows the placeholder text. It serves here only to judge
    // the row the manager stands on.
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmEligibilityResponseReportOptions>(&Application());
    EXPECT_EQ(Options->edtResponse->text(), QStringLiteral("< None Selected >"));
    {
        // The answerer has to exist before the check runs, since the check brings up a message box
        // that nobody else would close.
        TMessageBoxAnswerer Answerer({mrOk});
        // Starts as true, so a false afterwards can only have been set by the check.
        bool Valid = true;
        Options->ZOLTSearchCheckValidity(Manager, Valid);
        // Runs the event loop for a moment, so that the box is shown and answered before Shown is
        // read.
        QTest::qWait(50);
        EXPECT_FALSE(Valid);
        ASSERT_EQ(Answerer.Shown.size(), 1);
        EXPECT_TRUE(Answerer.Shown.first().contains(
            QStringLiteral("Please choose a request that has a status of 'Completed'.  This "
                           "indicates that a response is ready.")));
    }
    Options->Close();

    // A cleared patient criterion shows "< Any >" and searches with -1.
    Manager->SetPatientCriterion(701, QStringLiteral("Alvarez, Marco"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Manager->Search()->PatientID(), 701);
    Manager->itmAnyPatient->trigger();
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("< Any >"));
    // The status is set by its displayed text, and the search object must turn that text into the
    // matching enum value.
    Manager->rowStatus->SetText(QStringLiteral("Pending"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Manager->Search()->PatientID(), -1);
    EXPECT_EQ(Manager->Search()->RequestStatus(),
              TEligibilityManagerSearchRequestStatus::emrsPending);
    EXPECT_TRUE(
        FieldValues(Manager->dtSearch, QStringLiteral("ELIGIBILITYREQUESTID")).contains(ID));
    Manager->Close();
}

TEST_F(EligibilityEndToEnd, TheServerChecksTheEligibilityRights) {
    // A second session beside the administrator's, under a user whose calls the server should
    // refuse.
    TInsuranceTestSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // The value 0 takes both rights away from group 2 in the server's own table. The refusals
    // below must then come from the server, whatever the client has in its login values.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'ELIGREQ', 0), (2, "
                        "'ELIGIBILITYRESPONSE', 0)"));
    // Switches the session that clients use from here on, so it comes before the service client is
    // created.
    FGlobals->UseSession(FrontDesk.Message, FrontDesk.Channel);
    TEligibilitySvcClient Client;
    TEligibilityManagerSearch Search;
    Search.SetShowAll(true);
    // Raised returns the exception as text with the class name before the first colon. section()
    // keeps that name alone, so the wording of the message does not matter.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  Client.EligibilitySvc()->EligibilityManager(&Search);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    QString RequestID;
    qint32 Number = 0;
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  Client.EligibilitySvc()->AddRequest(701, 701, 701, Date(), RequestID, Number);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // This test stores no response with the ID "A", so a permission error shows that the right is
    // checked before the response is looked up.
    auto *Options = TfrmEligibilityResponseReportOptions::OpenWithID(
        Main, QStringLiteral("A"), 1, QStringLiteral("x"), TDateTime());
    QString FileID;
    EXPECT_EQ(
        LocalServerLogin::Raised([&] { Options->GetReportFromServer(FileID); }).section(u':', 0, 0),
        QStringLiteral("EZOLTPermissionDenied"));
    Options->Close();
    // Must come before AdminClient, or the calls below would be refused too. It also keeps the
    // globals from referring to the front desk session after that local object is gone. The checks
    // in between are all EXPECTs, so a failed one does not skip this line.
    FGlobals->UseSession(Admin->Message, Admin->Channel);

    // With the right, AddRequest numbers the request and leaves it pending.
    TEligibilitySvcClient AdminClient;
    // The arguments are patient 702, doctor 701 and link 703, which is that patient's first
    // policy.
    ASSERT_NO_THROW(
        AdminClient.EligibilitySvc()->AddRequest(702, 701, 703, Date(), RequestID, Number));
    EXPECT_GT(Number, 0);
    // COALESCE turns a NULL response into a word, so a request that is pending can be told from a
    // row that was never stored, which would give an empty string.
    EXPECT_EQ(First(QStringLiteral("SELECT COALESCE(ELIGIBILITYRESPONSEID, 'pending') FROM EligReq "
                                   "WHERE ELIGIBILITYREQUESTID = '%1'")
                        .arg(RequestID)),
              QStringLiteral("pending"));
    // The same call with link 701, which belongs to patient 701. Raised returns an empty string
    // when nothing is thrown, so a non-empty one means the server refused it.
    EXPECT_FALSE(LocalServerLogin::Raised([&] {
                     AdminClient.EligibilitySvc()->AddRequest(702, 701, 701, Date(), RequestID,
                                                              Number);
                 }).isEmpty())
        << "another patient's policy";
}

} // namespace
