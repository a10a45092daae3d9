// The Referrals tab against KVLocalServer: the patient's referrals newest encounter first, the
// delayed note on the application's timer pool, and the summary of care saved or sent.
#include "ChartsSuite.h"
#include "ManualTimerPool.h"
#include "ExceptionText.h"

#include "uChartsNeighbourWindows.h"
#include "uEncounterNoteFrame.h"
#include "uExploreReferrals.h"
#include "uReferralEditor.h"
#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uZOLTMessageBox.h"
#include "uZOLTTimerPool.h"

#include "KVSvrCharts_Intf.h"

#include "KelButton.h"

#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// The session's referral service, but a send that the far end accepts.
class TAcceptingReferralSvc final : public TReferralSvc_Proxy {
public:
    using TReferralSvc_Proxy::TReferralSvc_Proxy;
    // Replaces the proxy's call without passing it on, so a send through this class returns
    // normally and reaches no server. Each call is kept as the referral ID, one space and the
    // address, in call order.
    void SendSummaryOfCareViaDIRECT(const QString &ReferralID, const QString &Address) override {
        Sent << ReferralID + QLatin1Char(' ') + Address;
    }
    QStringList Sent;
};

// Run in order before every test. Referrals are deleted before encounters because their delete
// finds them through ChEncntr; with the RX encounters gone first, their referrals would be missed
// and the same IDs inserted again. DataLog loses its DIRECTSEND rows so that each test counts its
// own sends from zero. Dates are day numbers with the time as a fraction: 45000 is 03/15/2023,
// 45100 is 06/23/2023, and 45005.6041666667 is 03/20/2023 at 0.6041666667 * 24 = 14.5 hours, 02:30
// PM.
const char *const XrtFixtureSql[] = {
    "DELETE FROM DataLog WHERE TYPEID = 'DIRECTSEND'",
    "DELETE FROM ChOrdRef WHERE ENCOUNTERID IN (SELECT EncounterID FROM ChEncntr WHERE "
    "PatientID IN (5, 7))",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE 'RX%'",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, DOCTORID, "
    "LOCATIONID, ENCOUNTERNAME) VALUES ('RX000000000000000000000000000001', 7, 45000, 'N', 2, 1, "
    "'Older visit'), ('RX000000000000000000000000000002', 7, 45100, 'N', 1, 1, 'Newer visit')",
    // The older encounter's referral goes in first, so that only the order puts it last.
    "INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, DOCTORID, REFERTYPE, REFERID, "
    "REFERDESCRIPTION, APPOINTMENTSTATUS, APPOINTMENTDATE, APPOINTMENTTIME) VALUES "
    "('RR000000000000000000000000000001', 'RX000000000000000000000000000001', 7, 2, 'G', 0, "
    "'Cardiology', 'H', 45005, 45005.6041666667), "
    "('RR000000000000000000000000000002', 'RX000000000000000000000000000002', 7, 1, 'G', 0, "
    "'Dermatology', 'X', NULL, NULL), "
    "('RR000000000000000000000000000003', 'RX000000000000000000000000000002', 7, 1, 'G', 0, "
    "'Allergy', 'P', NULL, NULL)",
};

// Patient 7 has the three fixture referrals and patient 5 has none. Delayed calls run only when a
// test calls FireAll, so a test can look at the state before and after the delay without waiting.
class ExploreReferrals : public TChartsSuite {
protected:
    // Runs once for the suite. It hides the base class's static method of the same name, so that
    // one has to be called explicitly, and first, since the practice data is applied to the Server
    // it leaves ready.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
        Login().NoteLog = true;
        for (const char *Key : {"Patients", "Encounters"})
            Login().Values[QLatin1String(Key)] = 0xF;
        LoadProgramPlugIns();
        for (const char *Sql : XrtFixtureSql)
            Exec(QString::fromUtf8(Sql));
        auto Manual = std::make_unique<TManualTimerPool>();
        Timers = Manual.get();
        // The form must be opened after this swap, or its note call would go to the kept pool,
        // where Timers can't see it. ZOLTGlobals owns the manual pool from here on; Timers only
        // points at it.
        FKeptPool = std::exchange(ZOLTGlobals()->TimerPool, std::move(Manual));
    }
    void TearDown() override {
        // Both hooks are static, so they would carry over into the next test. The file chooser set
        // by the save test also captures that test's locals by reference, and those are gone by
        // now.
        TfrmExploreReferrals::SetCCDAFileChooser(nullptr);
        TfrmExploreReferrals::SetDIRECTAddressAsker(nullptr);
        // The tabs go while the pool that holds their calls is still there.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmExploreReferrals *>(Form.data()))
                delete Form.data();
        // Putting the kept pool back releases the manual one, so Timers must not be used after
        // this line.
        ZOLTGlobals()->TimerPool = std::move(FKeptPool);
        TChartsSuite::TearDown();
    }
    // Init comes after the form is shown and loads the patient, which also focuses the first row
    // and queues its note. A caller therefore starts with one pending call if the patient has
    // referrals, and with none otherwise.
    TfrmExploreReferrals *Open(std::int32_t PatientID) {
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmExploreReferrals>(FOwner.get());
        ShowActive(*Form);
        Form->Init(PatientID);
        return Form;
    }
    // Row is the position on screen, counted from 0. The result is the text as the grid displays
    // it, so dates and statuses are compared after formatting and not as stored.
    static QString Cell(TfrmExploreReferrals &Form, int Row, const char *Field) {
        TdxDBGrid &Grid = *Form.grdReferrals;
        return Grid.RowDisplayText(Grid.Records(Row), Grid.ColumnByFieldName(QLatin1String(Field)));
    }
    // Names come back in the order of this list, whatever the order on the toolbar, so expected
    // lists must follow it.
    static QStringList Enabled(TfrmExploreReferrals &Form) {
        QStringList Names;
        for (QAction *Action : {Form.actEdit, Form.actGrouping, Form.actSaveCCDA, Form.actSendCCDA})
            if (Action->isEnabled())
                Names << Action->text();
        return Names;
    }
    // Each row comes back as one string with its fields joined by a bar, as in
    // "SendSummaryOfCareViaDIRECT|7|...". Sorting by LOGID keeps the order in which they were
    // written.
    static QStringList DIRECTSends() {
        return Rows(QStringLiteral("SELECT SUBTYPEID, PATIENTID, PRIMARYKEYVALUES, LOGDESCRIPTION "
                                   "FROM DataLog WHERE TYPEID = 'DIRECTSEND' ORDER BY LOGID"));
    }
    // Answers in place of the address box. The values are captured by copy because the hook is
    // called after this method returns. Address is filled in even when Confirmed is false, so a
    // test can tell that the returned flag decides and not an empty text.
    void AskedAddress(const QString &Address, bool Confirmed = true) {
        TfrmExploreReferrals::SetDIRECTAddressAsker([Address, Confirmed](QWidget *, QString &Out) {
            Out = Address;
            return Confirmed;
        });
    }

    TManualTimerPool *Timers = nullptr;
    std::unique_ptr<TZOLTTimerPool> FKeptPool;
};

// These two IDs must match the rows in XrtFixtureSql: the encounter dated 45100, and the referral
// of the encounter dated 45000.
const QString XrtNewerEncounter = QStringLiteral("RX000000000000000000000000000002");
const QString XrtOlderReferral = QStringLiteral("RR000000000000000000000000000001");

} // namespace

TEST_F(ExploreReferrals, TheReferralsComeNewestEncounterFirstWithTheirStatusesAndAppointments) {
    TfrmExploreReferrals &Form = *Open(7);
    TdxDBGrid &Grid = *Form.grdReferrals;
    ASSERT_EQ(Grid.RecordCount(), 3);
    // The two referrals of the newer encounter share a date, so their order between themselves is
    // left open: only the third place is fixed, and their statuses are looked up by description.
    QStringList Order;
    for (int Row = 0; Row < 3; ++Row)
        Order << Cell(Form, Row, "REFERDESCRIPTION");
    // Both of the newer encounter together, then the older one's.
    EXPECT_EQ(Order.mid(2), QStringList{"Cardiology"});
    EXPECT_EQ(Cell(Form, 0, "ENCOUNTERDATE"), QStringLiteral("06/23/2023"));
    EXPECT_EQ(Cell(Form, 1, "ENCOUNTERDATE"), QStringLiteral("06/23/2023"));
    EXPECT_EQ(Cell(Form, 2, "ENCOUNTERDATE"), QStringLiteral("03/15/2023"));
    QStringList Statuses;
    for (int Row = 0; Row < 3; ++Row)
        Statuses << Order[Row] + QLatin1Char('=') + Cell(Form, Row, "APPOINTMENTSTATUSNAME");
    // The stored codes are X for Dermatology, P for Allergy and H for Cardiology, so this covers a
    // code shown as Unknown as well as two with names of their own.
    EXPECT_TRUE(Statuses.contains(QStringLiteral("Dermatology=Unknown")))
        << Statuses.join(u' ').toStdString();
    EXPECT_TRUE(Statuses.contains(QStringLiteral("Allergy=Pending")));
    EXPECT_EQ(Statuses[2], QStringLiteral("Cardiology=Has Appointment"));
    EXPECT_EQ(Cell(Form, 2, "APPOINTMENTDATE"), QStringLiteral("03/20/2023"));
    EXPECT_EQ(Cell(Form, 2, "APPOINTMENTTIME"), QStringLiteral("02:30 PM"));
    // The two newer referrals were stored with NULL dates and times, which must show as blank and
    // not as day zero.
    for (int Row = 0; Row < 2; ++Row) {
        EXPECT_TRUE(Cell(Form, Row, "APPOINTMENTDATE").isEmpty());
        EXPECT_TRUE(Cell(Form, Row, "APPOINTMENTTIME").isEmpty());
    }
    // The encounter's provider by his short name; the location is there but hidden.
    EXPECT_EQ(Cell(Form, 0, "DOCTORNAME"), QStringLiteral("Whitfield, Helen R"));
    EXPECT_EQ(Cell(Form, 2, "DOCTORNAME"), QStringLiteral("Okoye, Samuel"));
    // Comparing the whole list checks the header order and also that no further column is visible.
    QStringList Visible;
    for (TDBGridColumn *Column : Grid.ColumnsInHeaderOrder())
        if (Column->Visible())
            Visible << Column->Caption();
    EXPECT_EQ(Visible, (QStringList{"Date", "Requested Referral", "Provider", "Appt Status",
                                    "Appt Date", "Appt Time"}));
    EXPECT_FALSE(Grid.ColumnByFieldName(QStringLiteral("LOCATIONNAME"))->Visible());

    // The chart access is logged against the patient.
    EXPECT_EQ(
        Login().LogEntries,
        QStringList{
            QStringLiteral("7|%1|7|Accessing patient chart (Referrals): 7").arg(Login().UserName)});
    EXPECT_EQ(Enabled(Form),
              (QStringList{"Edit", "Grouping", "Save CCDA", "Send CCDA via DIRECT"}));

    // Grouping shows and hides the group panel, shown at first.
    EXPECT_TRUE(Grid.ShowGroupPanel());
    EXPECT_TRUE(Form.actGrouping->isChecked());
    Form.actGrouping->trigger();
    EXPECT_FALSE(Grid.ShowGroupPanel());
    Form.actGrouping->trigger();
    EXPECT_TRUE(Grid.ShowGroupPanel());
}

TEST_F(ExploreReferrals, RowChangesWithinTheDelayGiveOneNoteAndNoCallOutlivesTheForm) {
    TfrmExploreReferrals &Form = *Open(7);
    // The first row counts as a change: one call waits, nothing is rendered yet.
    EXPECT_EQ(Timers->Pending(), 1);
    EXPECT_EQ(Form.fraEncounterNote->Generations(), 0);
    Timers->FireAll();
    // -1 means that no call is waiting. The handle has to be cleared once the call has run, not
    // only when it is cancelled.
    EXPECT_EQ(Form.NoteTimer(), -1);
    EXPECT_EQ(Form.fraEncounterNote->Generations(), 1);
    EXPECT_EQ(Form.fraEncounterNote->EncounterID(), XrtNewerEncounter);

    TdxDBGrid &Grid = *Form.grdReferrals;
    Grid.setFocus();
    // Each pair is a key and the row it must lead to, starting from row 0. The last move ends on
    // row 2, the older encounter, so the note has to change from the one already rendered.
    const std::pair<Qt::Key, int> Moves[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_End, 2}};
    for (const auto &[Key, Row] : Moves) {
        QTest::keyClick(&Grid, Key);
        ASSERT_EQ(Grid.FocusedRow(), Row);
        EXPECT_EQ(Timers->Pending(), 1) << "one pending at most";
        EXPECT_GE(Form.NoteTimer(), 0);
    }
    EXPECT_EQ(Form.fraEncounterNote->Generations(), 1) << "nothing while moving";
    Timers->FireAll();
    // Five moves added one rendering, from 1 to 2, and it is for the row where the focus came to
    // rest.
    EXPECT_EQ(Form.fraEncounterNote->Generations(), 2);
    EXPECT_EQ(Form.fraEncounterNote->EncounterID(), Form.FocusedEncounterID());
    EXPECT_EQ(Form.FocusedReferralID(), XrtOlderReferral);

    // Moving from row 2 to row 1 queues a new call, so that the delete has something to remove.
    // Form is a dangling reference afterwards; only the pool is asked.
    QTest::keyClick(&Grid, Qt::Key_Up);
    ASSERT_EQ(Timers->Pending(), 1);
    delete &Form;
    EXPECT_EQ(Timers->Pending(), 0) << "removed with the form";
}

TEST_F(ExploreReferrals, APatientWithoutReferralsHasAnEmptyGridNoNoteAndNoActions) {
    TfrmExploreReferrals &Form = *Open(5);
    EXPECT_EQ(Form.grdReferrals->RecordCount(), 0);
    EXPECT_EQ(Form.NoteTimer(), -1);
    EXPECT_EQ(Timers->Pending(), 0);
    EXPECT_TRUE(Form.fraEncounterNote->rveMain->PlainText().isEmpty());
    // The other three actions need a focused referral, while grouping concerns the grid alone.
    EXPECT_EQ(Enabled(Form), QStringList{"Grouping"});
    // The actions do nothing even when reached another way.
    AskedAddress(QStringLiteral("doc@direct.example.org"));
    // Calling the handler directly goes past the disabled action. The address on offer is well
    // formed and confirmed, so only the absence of a referral can stop the send before a box
    // appears.
    EXPECT_TRUE(AnsweredBoxes([&] { Form.SendCCDAClick(); }).isEmpty());
    EXPECT_TRUE(DIRECTSends().isEmpty());
}

TEST_F(ExploreReferrals, SaveCCDAWritesTheServersSummaryOfCare) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("summary.xml"));
    QString Chosen = File;
    // Chosen is captured by reference, so clearing it later turns the same chooser into a
    // cancelled dialog.
    TfrmExploreReferrals::SetCCDAFileChooser([&](QWidget *) { return Chosen; });
    TfrmExploreReferrals &Form = *Open(7);
    QStringList Shown;
    // Triggering the menu action reports an exception to the application's handler and not to the
    // test. Collecting the messages lets a failure show its cause, and the previous handler goes
    // back at once because this one refers to the local Shown.
    const TExceptionHandler Kept =
        SetApplicationExceptionHandler([&](const Exception &E) { Shown << E.Message(); });
    AnsweredBoxes([&] { Form.mnuTransitionOfCare->actions().value(0)->trigger(); });
    SetApplicationExceptionHandler(Kept);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'\n').toStdString();
    QFile Saved(File);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QByteArray Text = Saved.readAll();
    EXPECT_TRUE(Text.contains("<ClinicalDocument")) << Text.left(200).toStdString();
    EXPECT_TRUE(Text.contains("Chen")) << "the referral's patient";
    // A cancelled dialog asks the server nothing.
    Chosen.clear();
    EXPECT_EQ(MessageOf([&] { Form.SaveCCDAClick(); }), QStringLiteral("no exception"));
}

TEST_F(ExploreReferrals, ASendGoesOnlyToAConfirmedAddressIsAuditedAndShowsNoSentOnRefusal) {
    TfrmExploreReferrals &Form = *Open(7);
    const QString Referral = Form.FocusedReferralID();
    // The blanks around the address are deliberate: the question and the log row below must both
    // show it trimmed.
    AskedAddress(QStringLiteral("  specialist@direct.example.org "));
    QString Error;
    const QStringList Boxes =
        AnsweredBoxes([&] { Error = MessageOf([&] { Form.SendCCDAClick(); }); });
    EXPECT_EQ(Boxes, QStringList{"Send this referral's summary of care, with the patient's chart "
                                 "data, to specialist@direct.example.org?"})
        << "no \"Sent!\" after a refusal";
    EXPECT_TRUE(Error.contains(QStringLiteral("not supported on this system")))
        << Error.toStdString();
    // The server writes the disclosure against the referral's patient.
    EXPECT_EQ(DIRECTSends(), QStringList{QStringLiteral("SendSummaryOfCareViaDIRECT|7|%1|To "
                                                        "specialist@direct.example.org")
                                             .arg(Referral)});

    // A recipient not confirmed, a cancelled box and malformed addresses call no service.
    EXPECT_EQ(AnsweredBoxes([&] { Form.SendCCDAClick(); }, false).size(), 1);
    AskedAddress(QStringLiteral("doc@direct.example.org"), false);
    EXPECT_TRUE(AnsweredBoxes([&] { Form.SendCCDAClick(); }).isEmpty());
    // Between them these lack a name, a domain or a dot in the domain, or carry a space, a second
    // @, a second recipient, a leading hyphen or a line break. Each must give a single box, the
    // refusal, and never the question whether to send.
    for (const char *Bad :
         {"specialist", "specialist@", "specialist@direct", "@direct.example.org",
          "dr smith@direct.example.org", "a@b@direct.example.org",
          "doc@direct.example.org,eve@example.com", "doc@-direct.example.org",
          "doc@direct.example.org\nBcc: eve@example.com", "doc@direct.example.org\n.", ""}) {
        SCOPED_TRACE(Bad);
        AskedAddress(QString::fromUtf8(Bad));
        const QStringList Shown = AnsweredBoxes([&] { Form.SendCCDAClick(); });
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown[0].contains(QStringLiteral("is not a DIRECT address")))
            << Shown[0].toStdString();
    }
    // The real box, typed into: its title and prompt, and a non-ASCII name refused.
    TfrmExploreReferrals::SetDIRECTAddressAsker(nullptr);
    QString Title, Prompt;
    // This has to be set up before the click, because the input box is modal and the click doesn't
    // return until it closes. Title and prompt are copied out while the box still exists.
    WhenShown<QInputDialog>([&](QInputDialog &Box) {
        Title = Box.windowTitle();
        Prompt = Box.labelText();
        auto *Edit = Box.findChild<QLineEdit *>();
        FocusAndType(Edit, QStringLiteral("łukasz@direct"));
        QTest::keyClick(Edit, Qt::Key_Return);
    });
    const QStringList Typed = AnsweredBoxes([&] { Form.SendCCDAClick(); });
    EXPECT_EQ(Title, QStringLiteral("Destination"));
    EXPECT_EQ(Prompt, QStringLiteral("Enter DIRECT email address"));
    ASSERT_EQ(Typed.size(), 1);
    EXPECT_TRUE(Typed[0].contains(QStringLiteral("\"łukasz@direct\" is not a DIRECT address")))
        << Typed[0].toStdString();
    // Still the one row from the first send, so none of the later attempts reached the server.
    EXPECT_EQ(DIRECTSends().size(), 1);
    // The other side of the check: dots, an apostrophe and a plus sign in the name, and a hyphen
    // inside a domain label, are all accepted.
    EXPECT_TRUE(TfrmExploreReferrals::IsDIRECTAddress(
        QStringLiteral("dr.o'neil+ref@mail.direct-clinic.example")));
}

TEST_F(ExploreReferrals, SentShowsAfterAnAcceptedSendOnly) {
    TfrmExploreReferrals &Form = *Open(7);
    auto *Accepting = NewInterfaced<TAcceptingReferralSvc>(Admin->Message, Admin->Channel);
    // The form now holds the service through the interface pointer, and Accepting is a plain
    // pointer to the same object. Sent must be read before the form is given an empty service at
    // the end.
    Form.SetReferralSvc(TInterfacePtr<IReferralSvc>(Accepting));
    AskedAddress(QStringLiteral("specialist@direct.example.org"));
    // The order matters too: the question comes first, and "Sent!" only once the service has
    // returned without an exception.
    EXPECT_EQ(AnsweredBoxes([&] { Form.SendCCDAClick(); }),
              (QStringList{"Send this referral's summary of care, with the patient's chart data, "
                           "to specialist@direct.example.org?",
                           "Sent!"}));
    EXPECT_EQ(Accepting->Sent, QStringList{Form.FocusedReferralID() +
                                           QStringLiteral(" specialist@direct.example.org")});
    Form.SetReferralSvc({});
}

TEST_F(ExploreReferrals, EditOpensTheFocusedReferralAndTheChartItemMakesTheTab) {
    TfrmExploreReferrals &Form = *Open(7);
    Form.grdReferrals->setFocus();
    // End moves off the first row, so the editor can only show the older referral if it follows
    // the focus.
    QTest::keyClick(Form.grdReferrals, Qt::Key_End);
    ASSERT_EQ(Form.FocusedReferralID(), XrtOlderReferral);
    ClickToolbarItem(Form.tbrReferrals, Form.actEdit);
    TfrmReferralEditor *Editor = Last<TfrmReferralEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("REFERRALID"))->AsString(),
              XrtOlderReferral);
    delete Editor;

    TInterfacePtr<IZOLTPlugInItemIntf> Item =
        ChartsNeighbourWindows().Create(QStringLiteral("D1DA25FEB62049FAAF3AF013B03C929C"));
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Panel;
    TInterfacePtr<ICentralPlugInIntf> Central;
    // Item is tested first, so Supports is not reached with an empty pointer. Panel and Central
    // are two interfaces of the same item: one makes and frees the tab, the other hands it the
    // patient.
    ASSERT_TRUE(Item && Supports(Item.get(), Panel) && Supports(Item.get(), Central));
    auto *Host = TfrmZOLTForm::CreateMDI<TfrmZOLTForm>(FOwner.get());
    // Prepare creates the tab inside Host, so it must come before GetWinControl and SetPatient.
    Panel->Prepare(Host);
    auto *Tab = dynamic_cast<TfrmExploreReferrals *>(Panel->GetWinControl());
    ASSERT_TRUE(Tab);
    PatientPassRec Patient;
    Patient.PatientID = 7;
    Central->SetPatient(Patient);
    EXPECT_EQ(Tab->PatientID(), 7);
    EXPECT_EQ(Tab->grdReferrals->RecordCount(), 3);
    EXPECT_FALSE(Central->IsBusy());
    // The handle is copied because Tab is gone after FreePanel. The test asks about this one call
    // and not the pool's total, since the first form is still open with a call of its own that was
    // never fired.
    const int Pending = Tab->NoteTimer();
    ASSERT_TRUE(Timers->IsActive(Pending));
    Panel->FreePanel();
    EXPECT_FALSE(Timers->IsActive(Pending)) << "freed with the panel";
    EXPECT_FALSE(Panel->GetWinControl());
}
