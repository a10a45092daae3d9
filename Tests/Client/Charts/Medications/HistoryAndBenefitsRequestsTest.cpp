// Medication history and prescription benefits requests against the local server with the
// demo practice: the QuickNav items' managers with their criteria and calculated columns, Add
// opening each editor, the date choice writing ALLDATES and keeping the dates, a saved request
// listed as pending, and "View Response Report" opening the stored response in the EDI viewer.
#include "ChartsSuite.h"

#include "UiTestSupport.h"

#include "uMedicationHistoryManager.h"
#include "uMedicationHistoryRequestEditor.h"
#include "uPrescriptionBenefitsManager.h"
#include "uPrescriptionBenefitsRequestEditor.h"

#include "uEDIFileManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPlugInManager.h"

#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Each test starts a manager from its plug-in item id, searches, then adds a request through the
// manager's toolbar and checks the saved row by SQL. The expected rows come from the demo
// practice, which holds one pending and one completed request of each kind, so the counts after a
// save include what was already there. The helpers read values from the editor's table and not
// from its controls, which shows whether a click reached the data. The managers share a base
// class, so one search helper serves both.
constexpr char HistoryItem[] = "D69472F199E2480D9E9CF49465108602";
constexpr char BenefitsItem[] = "8DDF33A0D6F04FBDBC06F69BE42BAE96";

class HistoryAndBenefitsRequests : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"MEDHXREQUEST", "PRESCRIPTIONBENEFITREQ"});
    }
    // Creates the item by id and asks it for its execute interface. An item without that interface
    // gives null, which the tests catch with an assertion before using the window.
    template <class T> static T *RunQuickNav(const char *ID) {
        const TInterfacePtr<IZOLTPlugInItemIntf> Item =
            ZOLTGlobals()->PlugInManager->CreateInstance(
                QLatin1String(ZOLTPlugInItemTypes::QuickNav), QLatin1String(ID));
        const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
        if (!Run)
            return nullptr;
        Run->Execute(QString());
        return Last<T>();
    }
    // Does nothing unless KELVA_GRAB_DIR names a folder; then the window's picture is written
    // there as a PNG under the given name. No test result depends on it.
    static void Grab(QWidget *Window, const char *Name) {
        const QByteArray Folder = qgetenv("KELVA_GRAB_DIR");
        if (!Folder.isEmpty())
            Window->grab().save(QDir(QString::fromLocal8Bit(Folder))
                                    .filePath(QLatin1String(Name) + QStringLiteral(".png")));
    }
    // Reads the current record in the editor's table, so changes not yet saved are seen as well.
    template <class T> static QString Value(T *Editor, const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name))->AsString();
    }
    static void Search(TfrmPatientRequestManager *Manager) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    }
};

} // namespace

TEST_F(HistoryAndBenefitsRequests, TheHistoryManagerSearchesByStatusAndAddsARequest) {
    QPointer<TfrmMedicationHistoryManager> Manager =
        RunQuickNav<TfrmMedicationHistoryManager>(HistoryItem);
    ASSERT_TRUE(Manager);
    // The opening size is kept because showing the window may change it; it is put back before the
    // picture is taken.
    const QSize Default = Manager->size();
    ShowActive(*Manager);
    EXPECT_EQ(Manager->windowTitle(), "Medication History Manager");
    EXPECT_EQ(Manager->rowStatus->Text(), "Any");
    EXPECT_EQ(Manager->rowPatient->Text(), "< Any >");
    Search(Manager);
    EXPECT_EQ(Column(Manager->dtSearch, "REQUESTSTATUS"), (QStringList{"Pending", "Completed"}));
    EXPECT_EQ(Column(Manager->dtSearch, "PATIENTFULLNAME"),
              (QStringList{"Raman, Priya", "Chen, Linda Mei"}));
    EXPECT_EQ(Column(Manager->dtSearch, "DOCTORFULLNAME").first(), "Okoye, Samuel");
    Manager->resize(Default);
    Grab(Manager, "medication-history-manager");
    ShowActive(*Manager);
    Manager->rowStatus->SetText(QStringLiteral("Completed"));
    Search(Manager);
    // Patient 7 is the completed request, so the pending one has been filtered out.
    EXPECT_EQ(Column(Manager->dtSearch, "PATIENTID"), QStringList{"7"});
    // A status not in the list searches for any.
    Manager->rowStatus->SetText(QStringLiteral("Lost"));
    Search(Manager);
    EXPECT_EQ(Column(Manager->dtSearch, "PATIENTID").size(), 2);
    EXPECT_FALSE(Manager->itmEdit->isEnabled());

    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    QPointer<TfrmMedicationHistoryRequestEditor> Editor =
        Last<TfrmMedicationHistoryRequestEditor>();
    ASSERT_TRUE(Editor);
    Grab(Editor, "medication-history-request");
    ShowActive(*Editor);
    EXPECT_TRUE(Editor->rbAllDates->isChecked());
    // Asks whether the panel would show if the editor did, so the answer does not hang on the
    // editor being on screen.
    EXPECT_FALSE(Editor->pnlDates->isVisibleTo(Editor));
    EXPECT_EQ(Editor->fraPatient->edtPatientID->text(), "< None Selected >");
    EXPECT_EQ(Value(Editor.data(), "ALLDATES"), "T");
    // Clicks near the left edge, on the button's indicator. A radio button reacts only over its
    // indicator and label, and the default click at the centre could miss them on a wide control.
    QTest::mouseClick(Editor->rbCustomRange, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(Editor->pnlDates->isVisibleTo(Editor));
    EXPECT_EQ(Value(Editor.data(), "ALLDATES"), "F");
    // The table must be in edit state before its fields are set.
    Editor->tblMain->Edit();
    // The values count days, so the end lies 362 days after the start.
    Editor->tblMain->FieldByName(QStringLiteral("STARTDATE"))->SetAsDateTime(TDateTime(46023.0));
    Editor->tblMain->FieldByName(QStringLiteral("ENDDATE"))->SetAsDateTime(TDateTime(46385.0));
    // Back to all dates: the dates stay in the row.
    QTest::mouseClick(Editor->rbAllDates, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(Value(Editor.data(), "ALLDATES"), "T");
    // The panel is hidden again, but the start date must not be cleared with it.
    EXPECT_EQ(Value(Editor.data(), "STARTDATE").isEmpty(), false);
    // Calls the editor's patient handler directly, in place of choosing a patient in a window.
    Editor->PatientSelectionChanged(10);
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(2);
    Editor->cbxConsentType->setFocus();
    // Three steps down reach the consent type stored as P, which the query below expects.
    QTest::keyClick(Editor->cbxConsentType, Qt::Key_Down);
    QTest::keyClick(Editor->cbxConsentType, Qt::Key_Down);
    QTest::keyClick(Editor->cbxConsentType, Qt::Key_Down);
    // The click runs inside the helper so that a message box cannot hold up the test; the list of
    // boxes must then be empty.
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSave, Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList());
    EXPECT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // Reads as all dates, consent type P, a message id present and a start date present. The test
    // never sets the message id, so it comes from adding or saving. The demo request with the
    // fixed id is excluded, leaving only the new row.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ALLDATES || '|' || CONSENTTYPE || '|' || (MESSAGEID IS "
                            "NOT NULL) || '|' || (STARTDATE IS NOT NULL) FROM "
                            "CHMEDHXREQUEST WHERE PATIENTID = 10 AND MEDICATIONHISTORYREQUESTID "
                            "<> 'MH000000000000000000000000000001'")),
        QStringList{"T|P|1|1"});
    Editor->Close();
    Manager->Close();
    FreeReleased();
}

TEST_F(HistoryAndBenefitsRequests, TheBenefitsManagerViewsAStoredResponseInTheEDIViewer) {
    QPointer<TfrmPrescriptionBenefitsManager> Manager =
        RunQuickNav<TfrmPrescriptionBenefitsManager>(BenefitsItem);
    ASSERT_TRUE(Manager);
    const QSize Default = Manager->size();
    ShowActive(*Manager);
    EXPECT_EQ(Manager->windowTitle(), "Prescription Benefits Manager");
    EXPECT_EQ(Manager->rowStatus->Text(), "All");
    // No start date is set, so the search below is not narrowed by one.
    EXPECT_TRUE(Manager->rowStartDate->IsNull());
    Search(Manager);
    EXPECT_EQ(Column(Manager->dtSearch, "REQUESTSTATUS"), (QStringList{"Pending", "Completed"}));
    Manager->resize(Default);
    Grab(Manager, "prescription-benefits-manager");
    ShowActive(*Manager);
    // The command follows the current row: the first request is pending and has no response to
    // view, the last is completed and has one.
    Manager->dtSearch->First();
    EXPECT_FALSE(Manager->itmViewResponse->isEnabled());
    Manager->dtSearch->Last();
    EXPECT_TRUE(Manager->itmViewResponse->isEnabled());
    EXPECT_EQ(Manager->PatientID(), 7);
    EXPECT_EQ(Manager->PatientName(), "Chen, Linda Mei");
    EXPECT_EQ(Manager->PrescriptionBenefitResponseID(), "PR000000000000000000000000000002");
    // Triggering a disabled action does nothing, so the enabled check above has to hold for the
    // viewer to open.
    Manager->itmViewResponse->trigger();
    QPointer<TfrmEDIViewer> Viewer = Last<TfrmEDIViewer>();
    ASSERT_TRUE(Viewer);
    Viewer->Close();

    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    QPointer<TfrmPrescriptionBenefitsRequestEditor> Editor =
        Last<TfrmPrescriptionBenefitsRequestEditor>();
    ASSERT_TRUE(Editor);
    Grab(Editor, "prescription-benefit-request");
    ShowActive(*Editor);
    EXPECT_FALSE(Value(Editor.data(), "REQUESTDATE").isEmpty());
    // Saved without a patient: the server's refusal shows at the patient.
    Editor->tblMain->Edit();
    // With the doctor filled in, the missing patient is what the refusal is about.
    Editor->tblMain->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(2);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // A refused save leaves the editor modified, so the same request can be completed and saved
    // again below.
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Balloon(Editor), "A patient must be chosen.");
    Editor->PatientSelectionChanged(10);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // One of the two was there before the test and one is new, so the refused attempt left no row.
    // The trace number is not set by the test, yet the saved row must have one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHRXBENEFITREQUEST WHERE PATIENTID = 10 "
                                  "AND TRACENUMBER IS NOT NULL")),
              QStringList{"2"});
    // Wrapped so that a question on closing cannot block the test; which boxes appeared is not
    // checked here.
    AnsweredBoxes([&] { Editor->Close(); });
    Manager->Close();
    FreeReleased();
}
