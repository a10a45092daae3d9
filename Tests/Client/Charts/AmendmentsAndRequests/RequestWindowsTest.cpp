// The Amendments tab with the amendment editor, and the Records Request manager with its
// editor, against the local server's demo practice.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "WindowAudit.h"

#include "uAmendmentEditor.h"
#include "uExploreAmendments.h"
#include "uRecordsRequestEditor.h"
#include "uRecordsRequestManager.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTEventDirector.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Opens the amendment and records request windows on a demo practice, works them by clicks and
// typing, and compares what they show with the rows in the database. The server is started once
// for the suite, and SetUp removes the rows that earlier tests added, so each test begins with the
// demo rows alone. Editors are opened through the actions of the tab or the manager and fetched
// with Last. Changes reach the amendment tabs through a polling event director, so the tests wait
// for a tab's load count to rise before they read its table.
class RequestWindows : public TChartsSuite {
protected:
    // Hides the base class's function of the same name, so the base version has to be called here
    // by hand, before the practice is started.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"AMENDMENT", "RECORDSREQUEST", "Patients"});
        // The demo rows have IDs that start with 3E and 3F; whatever else is in the two tables
        // came from a test. The record counts below, such as two amendments growing to three, rely
        // on this.
        for (const char *Sql :
             {"DELETE FROM CHAMENDMENT WHERE AMENDMENTID NOT LIKE '3E%'",
              "DELETE FROM CHRECORDSREQUEST WHERE RECORDSREQUESTID NOT LIKE '3F%'"})
            Exec(QLatin1String(Sql));
    }
    // Shown and active at the size it has, and grabbed beside this program for a person to
    // look at; what of it could not be read whole.
    static QStringList ShowAndAudit(QWidget &Window, const QString &Name) {
        // The size is noted before the window is shown and set again afterwards, so the audit
        // judges the layout at the size the caller chose. Events are processed next, to let the
        // layout settle before the grab.
        const QSize Size = Window.size();
        ShowActive(Window);
        Window.resize(Size);
        QApplication::processEvents();
        // Saving a pixmap does not create folders, so the folder is made first; mkpath also
        // succeeds when it already exists.
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs"));
        Window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs/") +
                           Name + QStringLiteral(".png"));
        return WindowTextFaults(Window);
    }
};

} // namespace

TEST_F(RequestWindows, AnAmendmentStartsPendingTodayAndTheTabFollowsItsPatientsChanges) {
    // The director polls over a session of its own. It is declared after the session and therefore
    // destroyed before it.
    LocalServerLogin::TSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(QStringLiteral("AMENDMENT"));
    // Switched on last, once the connection, the interval of 20 ms and the data type are set.
    Director.SetActive(true);

    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmExploreAmendments>(FOwner.get());
    Tab->resize(900, 500);
    Tab->Init(7, QStringLiteral("Chen, Linda Mei"));
    EXPECT_EQ(ShowAndAudit(*Tab, QStringLiteral("ExploreAmendments")), QStringList());
    EXPECT_EQ(ShownColumnCaptions(Tab->grdAmendments),
              (QStringList{"Request Date", "Request Time", "Summary", "Status", "Accept/Deny Date",
                           "Accept/Deny Time", "Info Source", "Info Date", "Info Time"}));
    EXPECT_EQ(
        Column(Tab->tblAmendments, "AMENDMENTSUMMARY"),
        (QStringList{"Remove the penicillin allergy", "Correct the year of the appendectomy"}));
    EXPECT_EQ(Tab->mmoRequestDetails->toPlainText(),
              QStringLiteral("The patient says the rash as a child was from a virus, not from "
                             "penicillin."));

    Tab->actAdd->trigger();
    TfrmAmendmentEditor *Editor = Last<TfrmAmendmentEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("AmendmentEditor")), QStringList());
    EXPECT_EQ(Editor->fraPatient->edtPatientID->text(), QStringLiteral("7 - Chen, Linda Mei"));
    EXPECT_EQ(Editor->cbxStatus->ShowText(Editor->cbxStatus->currentIndex()),
              QStringLiteral("Pending"));
    // The field holds a day number with the time of day as its fraction, so floor leaves the day:
    // 45352.6 becomes 45352. QString::number writes a double with six significant digits, enough
    // for these five.
    EXPECT_EQ(
        QString::number(std::floor(
            Editor->tblMain->FieldByName(QStringLiteral("REQUESTDATE"))->AsDateTime().Value())),
        Today());
    // Without a summary the server refuses, at the summary's box.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The refused save leaves the editor open, and the same editor is filled in and saved below.
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Enter a summary of the request."));
    FocusAndType(Editor->edtSummary, QStringLiteral("Die Adresse ist falsch – bitte ändern"));
    QTest::mouseClick(Editor->btnStampStatus, Qt::LeftButton);
    // Noted before the save. Taken afterwards, the count could already include the reload that the
    // test waits for.
    const int Loads = Tab->Loads();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The columns come back joined by '|'. The casts cut off the time of day, so both dates can be
    // compared with today's number; the status is still P after the stamp, which sets the status
    // date.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID, AMENDMENTSTATUS, CAST(REQUESTDATE AS "
                                  "INTEGER), CAST(STATUSDATE AS INTEGER) FROM CHAMENDMENT WHERE "
                                  "AMENDMENTSUMMARY LIKE 'Die Adresse%'")),
              QStringList{QStringLiteral("7|P|") + Today() + u'|' + Today()});
    // The reload arrives through the director's polling and not through the save itself, hence a
    // wait of up to 5 seconds instead of a direct check.
    EXPECT_TRUE(WaitFor([&] { return Tab->Loads() > Loads; }, 5000)) << "the server's change";
    EXPECT_EQ(Tab->tblAmendments->RecordCount(), 3);

    // Another patient's amendment leaves the tab as it is.
    auto *Other = TfrmZOLTForm::CreateMDI<TfrmExploreAmendments>(FOwner.get());
    Other->Init(5, QStringLiteral("Brennan, Thomas J (Tom)"));
    // isVisibleTo asks whether the label would show if its window did, so the answer does not
    // depend on the window being on the screen.
    EXPECT_TRUE(Other->lblNoAmendments->isVisibleTo(Other));
    EXPECT_EQ(Other->lblNoAmendments->text(),
              QStringLiteral("There are no amendments recorded for this patient."));
    EXPECT_FALSE(Other->actEdit->isEnabled());
    // Taken once the tab has loaded its own change, as the base for the check at the end that
    // patient 5's changes cause no further load.
    const int Mine = Tab->Loads();
    Other->actAdd->trigger();
    TfrmAmendmentEditor *Add = Last<TfrmAmendmentEditor>();
    ASSERT_TRUE(Add);
    FocusAndType(Add->edtSummary, QStringLiteral("Spelling of the name"));
    QTest::mouseClick(Add->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Init accounts for the first load, so a count above 1 means that the new amendment brought a
    // second one.
    ASSERT_TRUE(WaitFor([&] { return Other->Loads() > 1; }, 5000)) << "the server's change";
    EXPECT_EQ(Column(Other->tblAmendments, "AMENDMENTSUMMARY"),
              QStringList{"Spelling of the name"});
    Other->actEdit->trigger();
    TfrmAmendmentEditor *Edit = Last<TfrmAmendmentEditor>();
    ASSERT_TRUE(Edit);
    EXPECT_EQ(Edit->fraPatient->edtPatientID->text(),
              QStringLiteral("5 - Brennan, Thomas J (Tom)"));
    Edit->Cancel(true);
    FreeReleased();
    // Its last amendment deleted: the text comes back and Edit and Delete are off.
    const QStringList Boxes = AnsweredBoxes([&] { Other->actDelete->trigger(); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this amendment?"});
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM CHAMENDMENT WHERE PATIENTID = 5")).isEmpty());
    EXPECT_TRUE(Other->lblNoAmendments->isVisibleTo(Other));
    EXPECT_FALSE(Other->actEdit->isEnabled());
    EXPECT_FALSE(Other->actDelete->isEnabled());
    // At 20 ms a poll, this leaves room for about ten polls. Without the wait the next check could
    // pass merely because an unwanted reload had not come yet.
    QTest::qWait(200);
    EXPECT_EQ(Tab->Loads(), Mine) << "patient 5's changes are not patient 7's";
    // Polling stops while the session and the tabs still exist.
    Director.SetActive(false);
}

TEST_F(RequestWindows, TheRecordsRequestManagerFindsByPatientAndStatusAndItsEditorSaves) {
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmRecordsRequestManager>(FOwner.get());
    Manager->resize(760, 480);
    Manager->Manage(nullptr);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Records Request Manager"));
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("< None Selected >"));
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    // Runs the search with the criteria as they stand and returns the IDs sorted, so that the
    // order of the result grid does not matter.
    const auto Found = [&] {
        Manager->itmSearch->trigger();
        QStringList IDs = Column(Manager->dtSearch, "RECORDSREQUESTID");
        IDs.sort();
        return IDs;
    };
    EXPECT_EQ(Found(),
              (QStringList{"3F000000000000000000000000000001", "3F000000000000000000000000000002"}))
        << "the inactive request is left out";
    EXPECT_EQ(ShowAndAudit(*Manager, QStringLiteral("RecordsRequestManager")), QStringList());
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Patient ID", "Patient", "Request Date", "Completed Date",
                           "Request Status", "Inactive"}));
    // Moves the table to patient 7's row, which the field checks below read. If the row were not
    // found they would read some other request, so the test stops here.
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("PATIENTID"), Variant(7), {}));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("PATIENTFULLNAME"))->AsString(),
              QStringLiteral("Chen, Linda Mei"));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("REQUESTSTATUSNAME"))->AsString(),
              QStringLiteral("Complete"));
    // Saturday 2 and Sunday 3 March are left out and the first day is not counted, which leaves
    // Monday as the one business day.
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("BUSINESSDAYSTOCOMPLETE"))->AsInteger(),
              1)
        << "Friday 1 March to Monday 4 March 2024";
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    EXPECT_EQ(Found().size(), 3);
    // The status is still "Any" here, and it has to be: the request found for patient 9 is the
    // inactive one that the first search left out.
    Manager->SetPatientCriterion(9, QStringLiteral("Okafor, Dana"));
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("9 - Okafor, Dana"));
    EXPECT_EQ(Found(), QStringList{"3F000000000000000000000000000003"});
    Manager->rowPatient->ClearClick();
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("< None Selected >"));
    // The patient is set once more so that Clear has both criteria to reset: patient 9 goes back
    // to 0 and "Any" to "Active Only".
    Manager->SetPatientCriterion(9, QStringLiteral("Okafor, Dana"));
    Manager->itmClear->trigger();
    EXPECT_EQ(Manager->CriterionPatientID(), 0);
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));

    // A new request: pending, today, active; the server asks for the patient at his box. The
    // manager is kept open behind it.
    Manager->itmLeaveOpen->setChecked(true);
    Manager->itmAdd->trigger();
    TfrmRecordsRequestEditor *Editor = Last<TfrmRecordsRequestEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("RecordsRequestEditor")), QStringList());
    EXPECT_EQ(Editor->cbxRequestStatus->ShowText(Editor->cbxRequestStatus->currentIndex()),
              QStringLiteral("Pending"));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    EXPECT_EQ(Editor->fraPatient->edtPatientID->text(), QStringLiteral("< None Selected >"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Choose the patient who asks for the records."));
    // The refusal also moves the focus to the patient box, where the user has to act.
    EXPECT_EQ(QApplication::focusWidget(), Editor->fraPatient->edtPatientID);
    // The frame's choice, as the patient manager hands it over.
    Editor->fraPatient->SetIDandName(10, QStringLiteral("Raman, Priya"));
    Editor->PatientSelectionChanged(10);
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton);
    // The key exists before the record is saved. It is kept in a variable because the queries
    // below still need it after the editor has been closed.
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID, REQUESTSTATUS, CAST(REQUESTDATE AS INTEGER), "
                                  "REQUESTINACTIVE FROM CHRECORDSREQUEST WHERE RECORDSREQUESTID = "
                                  "'%1'")
                       .arg(ID)),
              QStringList{QStringLiteral("10|P|") + Today() + QStringLiteral("|T")});
    EXPECT_EQ(Editor->lblBusinessDays->text(), QStringLiteral("0"));
    Editor->Cancel(true);
    FreeReleased();

    // Deleted from the manager: one call, and it is gone.
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    Found();
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("RECORDSREQUESTID"), Variant(ID), {}));
    // RecNo counts from 1 and the grid's rows from 0, so record 4 is row 3. This puts the grid on
    // the record just located before Delete is triggered.
    Manager->grdSearch->SetFocusedRow(Manager->dtSearch->RecNo() - 1);
    const QStringList Boxes = AnsweredBoxes([&] { Manager->itmDelete->trigger(); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this records request?"});
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM CHRECORDSREQUEST WHERE RECORDSREQUESTID = '%1'").arg(ID))
            .isEmpty());
}
