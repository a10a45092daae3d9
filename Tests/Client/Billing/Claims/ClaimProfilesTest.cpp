// Claim profiles against the demo practice: a new profile's defaults and the order of the checks,
// parameters kept as Name=Value lines, the manager's name search, delete-or-deactivate, the
// sealed token values (stored sealed, kept when unchanged, opened only for a session that may
// transmit), the server's right on the script and its log, the token rule of the compile, and
// the "Claim" EDI profile type with its outgoing 837 and the billing script declarations.
#include "BillingSuite.h"
#include "uZOLTPreviewFastReport.h"
#include "KeyTyping.h"

#include "uClaimProfileEditor.h"
#include "uClaimProfileManager.h"
#include "uClaimsScriptEngine.h"
#include "uClaimsTransfer.h"
#include "uEDIClientScriptEngineCompile.h"
#include "uEDIProfileEditorClaim.h"
#include "uZOLTScriptEngine.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTParamCollection.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KVSvrBilling_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "Script/ScriptComponent.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace {

// Shown at the size the window gives itself.
void ShowAtOwnSize(QWidget &Window) {
    // No size is set before this, so nothing overrides the window's own. Activation is requested
    // because keys and focus go to the active window, and the result of the wait is dropped so
    // that a platform which never reports a window as active does not fail the test here.
    Window.show();
    QApplication::setActiveWindow(&Window);
    (void)QTest::qWaitForWindowActive(&Window);
}

// The billing library's claim service on the session's channel.
class TClaimSvcOnSession final : public TZOLTROSvcClientDataModule {
public:
    // No owner is passed, so the object lives in the scope that declares it; the rights test
    // relies on this to have it gone before it logs out.
    TClaimSvcOnSession()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("ClaimSvc")) {}
    TInterfacePtr<IClaimSvc> ClaimSvc() const { return Svc<IClaimSvc>(); }
};

// Takes the balloon at the highest index, so a test that triggers several checks in a row reads
// the latest message. With no balloon it returns an empty string, which then shows up as a plain
// mismatch in the comparison.
QString Balloon(const TfrmZOLTForm &Form) {
    return Form.bhmZOLT->Count() > 0
               ? Form.bhmZOLT->Balloons(Form.bhmZOLT->Count() - 1)->PrimaryMessage()
               : QString();
}

// Reads the column straight from the table and therefore sees the stored form, with sealed values
// still sealed. The service call in the rights test gives the opened form. A missing row gives an
// empty string.
QString TokensOf(int ID) {
    return TBillingSuite::Rows(
               QStringLiteral("SELECT COMMTOKENVALS FROM ClmProfl WHERE ClaimProfileID = %1")
                   .arg(ID))
        .value(0);
}

// Returns what follows the first "Name=" line. A missing token and a token with an empty value
// both give an empty string, so a caller cannot tell the two apart.
QString TokenLine(const QString &Tokens, const QString &Name) {
    for (QString Line : Tokens.split(QLatin1Char('\n'))) {
        // The split is at line feeds only, so the carriage return of a CRLF text would otherwise
        // stay at the end of the value and break exact comparisons.
        Line.remove(QLatin1Char('\r'));
        // The equals sign is part of the prefix: looking for PWD does not stop at a line such as
        // PWD2=x. Only the first sign is cut off, so PWD=a=b gives a=b. The match is
        // case-sensitive.
        if (Line.startsWith(Name + QLatin1Char('=')))
            return Line.mid(Name.size() + 1);
    }
    return QString();
}

} // namespace

// Fixture for the tests that drive the client's forms: every test starts logged in as
// administrator with the main window open. The helpers open a form through the same entry points
// the program offers and hand back the newest one of that type.
class ClaimProfiles : public TBillingSuite {
protected:
    void SetUp() override {
        // The order matters: the base prepares the suite first, then comes the session, then the
        // main window that runs on it. TearDown undoes this in reverse.
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        // A test that ends early on an ASSERT leaves its forms open, so they are deleted here,
        // before the main window closes. The list holds QPointers, which turn null when their form
        // is destroyed along with another; the casts then give null and the entry is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmClaimProfileManager *>(Form.data()) ||
                dynamic_cast<TfrmClaimProfileEditor *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        // Lets events still queued by the closing windows run while the suite's base is still set
        // up.
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
    // Returns null when no manager form came up, so callers assert on the result before using it.
    TfrmClaimProfileManager *OpenManager() {
        TClaimProfilesManagerWrapper().Execute(QString());
        auto *Manager = Last<TfrmClaimProfileManager>();
        if (Manager)
            ShowAtOwnSize(*Manager);
        return Manager;
    }
    // Opens the editor on an existing profile by its ID. As with the manager, null means that no
    // form appeared.
    TfrmClaimProfileEditor *OpenEditor(int ID) {
        EditClaimProfileMDI(ID, nullptr);
        auto *Editor = Last<TfrmClaimProfileEditor>();
        if (Editor)
            ShowAtOwnSize(*Editor);
        return Editor;
    }
    // Runs the search the way a user does, through the toolbar item, and lists the names found in
    // the dataset's order. The criteria are whatever the test has put in the manager's rows
    // beforehand.
    QStringList Search(TfrmClaimProfileManager *Manager) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        EXPECT_EQ(Caught.Messages, QStringList{});
        // A dataset that was never opened gives the marker "(closed)" rather than an empty list.
        // Tests that expect no hits compare with an empty list, and would otherwise pass when the
        // search did not run at all.
        if (!Manager->cdsSearch->Active())
            return {QStringLiteral("(closed)")};
        QStringList Names;
        TDataSet *Data = Manager->cdsSearch;
        for (Data->First(); !Data->Eof(); Data->Next())
            Names << Data->FieldByName(QStringLiteral("CLAIMPROFILENAME"))->AsString();
        return Names;
    }
    // Writes a picture next to the test program. The result of the save is not looked at, so a
    // picture that cannot be written does not fail a test.
    static void Grab(QWidget *Window, const char *Name) {
        Window->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                            QLatin1String(Name) + QStringLiteral(".png"));
    }
};

TEST_F(ClaimProfiles, ANewProfileIsPaperWithItsCountersAndTheChecksComeInOrder) {
    AddClaimProfileMDI(nullptr);
    auto *Editor = Last<TfrmClaimProfileEditor>();
    ASSERT_TRUE(Editor);
    ShowAtOwnSize(*Editor);
    // Reads the dataset rather than the control, so each check made with it shows that an edit has
    // reached the record and not just the screen.
    const auto Field = [Editor](const char *Name) {
        return Editor->cdsMain->FieldByName(QLatin1String(Name))->AsString();
    };
    EXPECT_EQ(Field("PaperBased"), QStringLiteral("T"));
    EXPECT_EQ(Editor->pnlTypes->currentWidget(), Editor->pnlPaper);
    for (const char *Counter :
         {"DaySubmissionNumber", "DaySubmissionSeed", "TotalSubmissionNumber"})
        EXPECT_EQ(Field(Counter), QStringLiteral("1")) << Counter;
    // The whole part of a TDateTime is the day and the fraction is the time. Cutting both sides to
    // int compares the dates alone, whatever time the default carries.
    EXPECT_EQ(int(Editor->cdsMain->FieldByName(QStringLiteral("SubmissionDayDate"))
                      ->AsDateTime()
                      .Value()),
              int(TDateTime(Date()).Value()));
    for (const char *Flag :
         {"ClaimProfileInactive", "ClaimProfileTest", "RetrieveAuditTrails", "RetrieveRemits"})
        EXPECT_EQ(Field(Flag), QStringLiteral("F")) << Flag;

    // CheckValidity reports one problem per call and stops there. The test fills in one value
    // after another and reads the next balloon each time, which is how it pins the order of the
    // checks.
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(
        Balloon(*Editor),
        QStringLiteral("The claim profile name cannot be blank.  Please enter a value for it."));
    FocusAndType(Editor->edtName, QStringLiteral("Größte Kasse"));
    // A paper profile is checked on its interface alone.
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(*Editor), QStringLiteral("The claim profile interface cannot be blank.  "
                                               "Please enter a value for it."));
    // Besides the balloon, the failed check moves the focus to the row that needs a value.
    EXPECT_EQ(Editor->insPaper->FocusedRow(), Editor->rowInterface);
    // The UB-04 form is listed; its sample comes drawn by the server, in a preview.
    Editor->rowInterface->SetText(QStringLiteral("UB04"));
    // The handler is called directly after the text is set from code, standing in for the user's
    // edit. The next line shows that this carries the value into the record.
    Editor->insPaper->OnEdited(Editor->insPaper, Editor->rowInterface);
    EXPECT_EQ(Field("ClaimProfileInterface"), QStringLiteral("UB04"));
    // AnsweredBoxes runs the action and returns the texts of the message boxes that appeared. The
    // empty list therefore says that the sample came up without any question or error.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Editor->btnPreviewSample, Qt::LeftButton); }),
              QStringList());
    TfrmZOLTPreviewFastReport *Sample = Last<TfrmZOLTPreviewFastReport>();
    ASSERT_NE(Sample, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Sample->FRPreview->PageCount(), 1);
    Sample->Close();

    // Electronic: the payer-ID group is asked for before the formats.
    Editor->cboType->setFocus();
    // One step up in the type list leads from paper to electronic. The key needs the focus set
    // just before, and going through the control exercises the switch of both the record's flag
    // and the visible page.
    QTest::keyClick(Editor->cboType, Qt::Key_Up);
    EXPECT_EQ(Field("PaperBased"), QStringLiteral("F"));
    EXPECT_EQ(Editor->pnlTypes->currentWidget(), Editor->pnlElectronic);
    // The claim format is filled with the first entry its list offers, yet the check below still
    // stops at the payor ID group.
    Editor->rowClaimFormat->SetText(Editor->rowClaimFormat->Items().value(0));
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Balloon(*Editor), QStringLiteral("Payor ID Group cannot be blank."));
    EXPECT_EQ(Editor->insElectronic->FocusedRow(), Editor->rowPayorIDGroup);
    Grab(Editor, "claim-profile-editor-electronic");
}

TEST_F(ClaimProfiles, ParametersRoundTripAsNameValueLinesAndSavingKeepsTheSealedPassword) {
    // Taken before the editor opens the profile, so that the last check can compare the whole
    // token text, character for character, with what saving wrote back.
    const QString Before = TokensOf(2);
    // A sealed value is recognised by its KVSEAL1: prefix. The host in the same text is stored
    // readable, so sealing goes by token and not by column.
    EXPECT_TRUE(TokenLine(Before, QStringLiteral("PWD")).startsWith(QLatin1String("KVSEAL1:")))
        << "the demo's password is sealed once the server opened the file";
    EXPECT_EQ(TokenLine(Before, QStringLiteral("HOST")), QStringLiteral("sftp.clearinghouse.test"));

    TfrmClaimProfileEditor *Editor = OpenEditor(2);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->pnlTypes->currentWidget(), Editor->pnlElectronic);
    EXPECT_EQ(Editor->rowClaimFormat->Text(), QStringLiteral("ANSI X12 837 5010"));
    EXPECT_EQ(Editor->rowPayorIDGroup->Text(), QStringLiteral("Clearinghouse"));
    Grab(Editor, "claim-profile-editor");

    // The claim parameters: the writer's, with the stored values; one edited.
    Editor->OpenParams(TClaimProfileParams::cppClaim);
    // OpenParams has returned while the dialog is still on screen, so the test can go on working
    // in it without a nested event loop.
    ASSERT_TRUE(Editor->dlgParams->isVisible());
    EXPECT_EQ(Editor->lblParamsHeader->text(), QStringLiteral("  Claim Parameters"));
    // The row is found by its caption, not by a position that would shift when the writer gains a
    // parameter. If no caption matches, the pointer stays null and the assertion stops the test
    // before it is used.
    TInspectorRow *Submitter = nullptr;
    for (int i = 0; i < Editor->insParams->Count(); ++i)
        if (Editor->insParams->Items(i)->Caption() == QLatin1String("Submitter Name"))
            Submitter = Editor->insParams->Items(i);
    ASSERT_TRUE(Submitter);
    EXPECT_EQ(Submitter->Text(), QStringLiteral("Kelva Family Practice"));
    Grab(Editor->dlgParams, "claim-profile-parameters");
    Editor->insParams->SetFocusedRow(Submitter);
    Submitter->SetText(QStringLiteral("Praxis Müller"));
    Editor->insParams->OnEdited(Editor->insParams, Submitter);
    // The dialog is left by rejecting it, and the edit is in the record all the same: a parameter
    // is taken over when it is edited, not when the dialog closes.
    Editor->dlgParams->reject();
    const QString Params = Editor->cdsMain->FieldByName(QStringLiteral("ClaimParams"))->AsString();
    EXPECT_TRUE(Params.contains(QStringLiteral("SUBMITTERNAME=Praxis Müller")))
        << Params.toStdString();
    // Editing one parameter must leave the other stored lines alone; the file name was not touched
    // here and has to survive the rewriting of the text.
    EXPECT_TRUE(Params.contains(QLatin1String("FILENAME=claims.837")));

    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // The save button also closes the form, so this lets the released form go before the table is
    // read. Nothing below may use Editor again.
    FreeReleased();
    EXPECT_TRUE(Rows(QStringLiteral("SELECT CLAIMPARAMS FROM ClmProfl WHERE ClaimProfileID = 2"))
                    .value(0)
                    .contains(QStringLiteral("SUBMITTERNAME=Praxis Müller")));
    // Comparing with the text from the start would catch a password sealed a second time, as well
    // as one replaced by its opened or masked form.
    EXPECT_EQ(TokensOf(2), Before) << "the unchanged sealed value goes back as it came";
}

TEST_F(ClaimProfiles, TheManagerFindsByAnyPartOfTheNameAndDeletesOrDeactivates) {
    TfrmClaimProfileManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Claim Profile Name", "Inactive"}));
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    // The lower-case "blue" has to find "Blue Cross Paper", so the search ignores case. The first
    // search still comes back empty, because the status row is at Active Only and the profile is
    // inactive.
    Manager->rowName->SetText(QStringLiteral("blue"));
    EXPECT_EQ(Search(Manager), QStringList{}) << "the demo's Blue Cross profile is retired";
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    EXPECT_EQ(Search(Manager), QStringList{"Blue Cross Paper"});
    // Percent and underscore are wildcards in an SQL LIKE pattern, and the quote ends an SQL
    // literal. An empty result without a caught message shows that all three went through as
    // ordinary characters.
    Manager->rowName->SetText(QStringLiteral("100%_'"));
    EXPECT_EQ(Search(Manager), QStringList{}) << "what is typed is matched literally";
    Grab(Manager, "claim-profile-manager");

    // In use by insurers: made inactive after the message.
    QStringList Boxes =
        AnsweredBoxes([] { EXPECT_TRUE(DeleteClaimProfile(1, true, nullptr)); }, {TAnswer::Yes});
    // Two boxes are expected in this order, first the question and then the notice. The call
    // returns true although the row stays, so true means that the request was carried out, be it
    // by deleting or by deactivating.
    EXPECT_EQ(Boxes, (QStringList{"Are you sure you want to delete this claim profile?",
                                  "This claim profile is in use by one or more insurance "
                                  "companies and cannot be deleted.  Instead, it will be marked "
                                  "as inactive and will not show up in selection lists in the "
                                  "future."}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimProfileInactive FROM ClmProfl WHERE "
                                  "ClaimProfileID = 1")),
              QStringList{"T"});
    // Used by none: gone; a No changes nothing.
    Boxes =
        AnsweredBoxes([] { EXPECT_FALSE(DeleteClaimProfile(3, true, nullptr)); }, {TAnswer::No});
    // After the No the call returns false and the row is still there. The same call answered with
    // Yes removes it, which shows that the answer alone made the difference.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ClmProfl WHERE ClaimProfileID = 3")),
              QStringList{"1"});
    AnsweredBoxes([] { EXPECT_TRUE(DeleteClaimProfile(3, true, nullptr)); }, {TAnswer::Yes});
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ClmProfl WHERE ClaimProfileID = 3")),
              QStringList{"0"});
    // Puts the demo rows back: profile 1 is active again, and profile 3 is again the inactive Blue
    // Cross Paper that the searches at the top of this test depend on.
    Exec(QStringLiteral("UPDATE ClmProfl SET ClaimProfileInactive = 'F' WHERE ClaimProfileID = 1"));
    Exec(QStringLiteral("INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, "
                        "PAPERBASED, CLAIMPROFILEINTERFACE, CLAIMPROFILEINACTIVE) VALUES (3, 'Blue "
                        "Cross Paper', 'P', 'T', 'UB04', 'T')"));
}

// The server's side alone, with a client that skips every window.
class ClaimProfileRights : public TBillingSuite {
protected:
    // Unlike ClaimProfiles, this opens no main window, so what the tests see comes from the
    // session and the server and not from a form that hides or disables something.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
    }
};

TEST_F(ClaimProfileRights,
       OnlyASessionThatMayTransmitGetsTheTokensOpenAndTheScriptNeedsTheEditRight) {
    {
        // The block ends the client object's life before LogOut, so no service object of the
        // administrator's session is left when that session closes.
        TClaimSvcOnSession Client;
        const QString Open = Client.ClaimSvc()->GetClaimProfileTokenValues(2);
        // This is the token that the table holds with the KVSEAL1: prefix; the service returns it
        // opened to a session that may transmit.
        EXPECT_EQ(TokenLine(Open, QStringLiteral("PWD")), QStringLiteral("Demo-Secret-1"));
    }
    LogOut();
    // The rights are changed between logging out and logging in, so the front desk's session
    // starts with them.
    Grant(QStringLiteral("Transmit / Print Claims"), 0);
    // The value 1 | 2 stops short of the edit right: the two script writes below are refused with
    // it, and the update goes through once the value is 15.
    Grant(QStringLiteral("Claim Profiles"), 1 | 2);
    LogInAsFrontDesk();
    {
        TClaimSvcOnSession Client;
        // The same call for the same profile succeeded for the administrator above, so the
        // exception comes from the right taken away and not from the profile.
        EXPECT_THROW(Client.ClaimSvc()->GetClaimProfileTokenValues(2), Exception);
    }
    // The client's own SQL, past every window: no script without the edit right.
    const auto Run = [](const QString &Sql) {
        // Sends the statement as it stands, with no editor in between. A refusal by the server
        // surfaces as an exception from ExecSQL, which the checks below wait for.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(Sql);
        Query.ExecSQL();
    };
    EXPECT_THROW(Run(QStringLiteral("UPDATE ClmProfl SET COMMSCRIPT = 'begin end.' WHERE "
                                    "ClaimProfileID = 2")),
                 Exception);
    // A new row could bring a script along just as an update could, so inserting is checked
    // separately. The ID 9 is not used by any other statement here.
    EXPECT_THROW(Run(QStringLiteral("INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, "
                                    "PAPERBASED, COMMSCRIPT) VALUES (9, 'X', 'F', 'begin end.')")),
                 Exception);
    LogOut();
    Grant(QStringLiteral("Claim Profiles"), 15);
    LogInAsFrontDesk();
    // The char(10) puts a line feed between the two tokens, and the doubled quote is SQL's way to
    // write one, so the value stored for MYPASSWORD is x'y. It is sent in the clear; the next
    // check finds it sealed, so the sealing happens on the server's side of the write.
    Run(QStringLiteral("UPDATE ClmProfl SET COMMSCRIPT = 'begin end.', COMMTOKENVALS = "
                       "'HOST=h' || char(10) || 'MYPASSWORD=x''y' WHERE ClaimProfileID = 2"));
    EXPECT_TRUE(
        TokenLine(TokensOf(2), QStringLiteral("MYPASSWORD")).startsWith(QLatin1String("KVSEAL1:")));
    EXPECT_EQ(TokenLine(TokensOf(2), QStringLiteral("HOST")), QStringLiteral("h"));
    // The log names the user and the SHA-256 of the script text in lower-case hex, computed here
    // from the same ten characters. A single row is expected for the profile, so the refused
    // update has left no entry.
    EXPECT_EQ(Rows(QStringLiteral("SELECT U.UserName || ' ' || L.ScriptSHA256 FROM "
                                  "ClmProflScriptLog L JOIN Users U ON U.UserID = L.UserID WHERE "
                                  "L.ClaimProfileID = 2")),
              QStringList{
                  QStringLiteral("frontdesk ") +
                  QString::fromLatin1(
                      QCryptographicHash::hash("begin end.", QCryptographicHash::Sha256).toHex())});
    // Replaces the 15 and the 0 granted above, so that the rights needed for this test do not stay
    // with the front desk.
    Grant(QStringLiteral("Claim Profiles"), 0);
    Grant(QStringLiteral("Transmit / Print Claims"), 17);
}

TEST(ClaimsScriptTokens, AValueInALiteralHasItsQuotesDoubledAndOutsideOneMayNotBreakOut) {
    // Each row is a script, the value of its PWD token and the text expected after preparing.
    // Inside a literal the value is put in with its quotes doubled: a'b gives 'a''b'. Outside one,
    // a plain number such as 42 or -1.5 is accepted but the token stays in the text, and anything
    // that could end the expression is refused. A token in a comment is neither replaced nor
    // checked.
    const struct {
        const char *Script;
        const char *Value;
        const char *Prepared; // empty: refused
    } Cases[] = {
        {"S := '{PWD}';", "a'b", "S := 'a''b';"},
        {"S := 'x{PWD}y' + '{PWD}';", "ü'", "S := 'xü''y' + 'ü''';"},
        {"N := {PWD};", "42", "N := {PWD};"},
        {"N := {PWD};", "x; Halt", ""},
        {"N := {PWD};", "-1.5", "N := {PWD};"},
        {"N := {PWD};", "1'); Halt; //", ""},
        {"N := {PWD};", "1}", ""},
        {"N := {PWD};", "1\nHalt", ""},
        {"{ a comment } S := '{PWD}'; // {PWD}", "q'", "{ a comment } S := 'q'''; // {PWD}"},
        // A quote inside a comment starts no string: the token after it is still outside one.
        {"{ don't }\nN := {PWD};", "1); Halt; //", ""},
        {"(* it's *)\nN := {PWD};", "1); Halt; //", ""},
        {"{ don't } S := '{PWD}';", "q'", "{ don't } S := 'q''';"},
        {"(* it's {PWD} *) N := {PWD};", "7", "(* it's {PWD} *) N := {PWD};"},
    };
    for (const auto &Case : Cases) {
        // The value goes in as one Name=Value entry, decoded from UTF-8 because one of the cases
        // holds an umlaut.
        TStringList Values;
        Values.Add(QStringLiteral("PWD=") + QString::fromUtf8(Case.Value));
        QString Prepared, Problem;
        TStringList Outside;
        int Line = 0, Column = 0;
        const bool Ok = TClaimsScriptTokens::Prepare(QString::fromUtf8(Case.Script), Values,
                                                     Prepared, Outside, Problem, Line, Column);
        // Looks at the first character of the expected text, which is the terminating zero for the
        // rows that stand for a refusal.
        if (!*Case.Prepared) {
            EXPECT_FALSE(Ok) << Case.Script << " / " << Case.Value;
            EXPECT_TRUE(Problem.contains(QLatin1String("{PWD}")));
            // The value may be a password, so the message may name the token but never repeat what
            // it holds.
            EXPECT_FALSE(Problem.contains(QString::fromUtf8(Case.Value)));
            // In "N := {PWD};" the brace is the sixth character, counted from 1. The two refused
            // rows with a comment have their token on the second line, also at 6, so the column is
            // counted from the start of the line and not of the script.
            EXPECT_EQ(Column, 6);
        } else {
            EXPECT_TRUE(Ok) << Case.Script;
            EXPECT_EQ(Prepared, QString::fromUtf8(Case.Prepared)) << Case.Script;
        }
    }
}

TEST(ClaimsScriptTokens, TheEngineRefusesABreakingValueNamingTheTokenNotTheValue) {
    TdatClaimsScriptEngine Engine;
    TStringList Msgs;
    // The value 1; Halt' would add a statement of its own after the assignment. The compile has to
    // fail with exactly one message, which points to the token and keeps the value out.
    EXPECT_FALSE(Engine.CompileScript(QStringLiteral("var N: Integer;\nbegin\n  N := {CMD};\nend."),
                                      &Msgs, QStringLiteral("CMD=1; Halt'"), true));
    ASSERT_EQ(Msgs.Count(), 1);
    EXPECT_TRUE(Msgs[0].contains(QLatin1String("{CMD}")));
    EXPECT_FALSE(Msgs[0].contains(QLatin1String("Halt")));
    // Emptied so that the text printed if the next compile fails belongs to that compile alone.
    Msgs.Clear();
    // Without the doubling, the quote in a'b would end the string after the a and the script would
    // not compile.
    EXPECT_TRUE(Engine.CompileScript(QStringLiteral("var S: string;\nbegin\n  S := '{PWD}';\nend."),
                                     &Msgs, QStringLiteral("PWD=a'b"), true))
        << Msgs.Text().toStdString();
}

// -- the "Claim" EDI profile type

class ClaimEDIProfile : public ClaimProfiles {
protected:
    // The claim editors go first, then the profiles they show, and the inherited part comes last
    // because it closes the main window and the session's surroundings, while the delete still
    // needs the database.
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmEDIProfileEditorClaim *>(Form.data()))
                delete Form.data();
        // Deletes by type and not by ID, so it also covers profiles whose generated ID the test
        // never got to read.
        Exec(QStringLiteral("DELETE FROM EDIPROFILES WHERE EDIPROFILETYPEID = '%1'").arg(TypeID));
        ClaimProfiles::TearDown();
    }
    // The value of EDIPROFILETYPEID that marks a claim profile. The cleanup selects by it, and the
    // test with the hand-made row inserts it; the two must agree or that row would stay behind.
    const QString TypeID = QStringLiteral("58EFA555E64E47A180FF88157085BEE1");
};

TEST_F(ClaimEDIProfile, TheProfileNamesAnOutgoing837WithItsOptionsAndNoneStoresNulls) {
    TEDIProfileClaimWrapper Wrapper;
    Wrapper.Add(nullptr);
    auto *Editor = Last<TfrmEDIProfileEditorClaim>();
    ASSERT_TRUE(Editor);
    ShowAtOwnSize(*Editor);
    EXPECT_EQ(Editor->boxOutgoing->title(), QStringLiteral("Outgoing Format"));
    FocusAndType(Editor->edtName, QStringLiteral("Clearinghouse 837 – Süd"));
    // The drop-down's values are the format IDs, shown by name.
    const QString Claim837 = QStringLiteral("549E4FFDC764461281EEB8CE4F2F659A");
    ASSERT_TRUE(ChooseByDownKeys(Editor->cboOutgoingFormat, Claim837));
    // Asserted rather than expected, because the next lines index into the rows. They appear once
    // a format is chosen, and go away again when the choice is cleared further down.
    ASSERT_EQ(Editor->insOutgoingOptions->Count(), 28) << "the claim writer's parameters";
    EXPECT_EQ(Editor->insOutgoingOptions->Items(0)->Caption(), QStringLiteral("Claim File Name"));
    // UserEdited passes the text through the inspector as an edit, so no separate call of the
    // handler is needed here.
    Editor->insOutgoingOptions->UserEdited(Editor->insOutgoingOptions->Items(0),
                                           QStringLiteral("claims.837"));
    Grab(Editor, "claim-edi-profile-editor");
    // Read from the open editor because the ID of a new profile is not known beforehand; both
    // queries below look the row up by it.
    const QString ID = Editor->ProfileID();
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Of the 28 parameters only the one that was given a value is stored. Joining with || gives
    // null as soon as one side is null, so this also shows that both columns are filled.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CLAIMFORMATID || '|' || CLAIMFORMATOPTIONS FROM "
                                  "EDIPROFILESCLAIM WHERE EDIPROFILEID = '%1'")
                       .arg(ID)),
              QStringList{"549E4FFDC764461281EEB8CE4F2F659A|FILENAME=claims.837"});

    // "< None >": both columns null.
    QTest::keyClick(Editor->cboOutgoingFormat, Qt::Key_Home);
    // Home selects the first entry, the one for no format, and the rows of the former writer have
    // to disappear with it.
    EXPECT_EQ(Editor->insOutgoingOptions->Count(), 0);
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Each IS NULL gives 1 or 0, so "11" says that both columns are null. An empty string left in
    // the options would give "10".
    EXPECT_EQ(Rows(QStringLiteral("SELECT (CLAIMFORMATID IS NULL) || (CLAIMFORMATOPTIONS IS NULL) "
                                  "FROM EDIPROFILESCLAIM WHERE EDIPROFILEID = '%1'")
                       .arg(ID)),
              QStringList{"11"});
}

TEST_F(ClaimEDIProfile, AProfileWithoutItsRowGetsOneWhenFirstOpened) {
    const QString ID = QStringLiteral("C1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1");
    // Writes only the general profile row and leaves out the one in EDIPROFILESCLAIM, which is the
    // state the editor has to cope with.
    Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                        "EDIProfileInactive, EDIPROFILETYPEID) VALUES ('%1', 'Old', 'F', '%2')")
             .arg(ID, TypeID));
    TEDIProfileClaimWrapper().Edit(ID, nullptr);
    auto *Editor = Last<TfrmEDIProfileEditorClaim>();
    ASSERT_TRUE(Editor);
    // The record is there as soon as the editor is open, before anything is saved, and already
    // carries the profile's ID that links it to the general row.
    EXPECT_EQ(Editor->cdsType->RecordCount(), 1);
    EXPECT_EQ(Editor->cdsType->FieldByName(QStringLiteral("EDIPROFILEID"))->AsString(), ID);
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Saving has to write that one record and not add a second beside it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILESCLAIM WHERE EDIPROFILEID = '%1'")
                       .arg(ID)),
              QStringList{"1"});
}

TEST(ClaimEDIScripts, TheBillingConstantsAndTheEligibilityCallCompile) {
    // This engine only compiles the text; there is no run, so the file names in the script need
    // not exist.
    TEDIClientScriptEngineCompile Engine;
    TStringList Msgs;
    // Compiled here only: the agent binds the names when it runs the script.
    Engine.CompileScript(
        QStringLiteral("begin\n  if ftANSIX12835 = 'ANSIX12835' then\n    "
                       "RelayHealthATS.EligibilityRequest('u', 'p', 's', 'in.txt', 'out.txt');\n"
                       "  if ftANSIX12837 <> 'ANSIX12837' then Exit;\nend."),
        &Msgs, QString(), true);
    // The result of the compile call is not used. An empty message list and the Compiled flag say
    // it instead: a constant that is unknown or not comparable with a string, or a call with the
    // wrong arguments, would leave a message.
    EXPECT_EQ(Msgs.Text(), QString());
    EXPECT_TRUE(Engine.PSScript()->Compiled());
}

// -- the transmission scripts' API

namespace {

// When the compile fails, Ran stays false and Fault stays empty, so tests assert on Compiled first
// and print Messages, then on Ran and print Fault.
struct TScriptRun {
    bool Compiled = false;
    bool Ran = false;
    QStringList Messages;
    QString Fault;
};

// Wraps the body in begin and end and puts Vars in front, so Vars must be a complete declaration
// with its line break. The engine belongs to the caller, who sets its callbacks and claim file
// beforehand and reads the collected responses from it afterwards.
TScriptRun RunScript(TdatClaimsScriptEngine &Engine, const QString &Body,
                     const QString &Vars = QString()) {
    TScriptRun Run;
    TStringList Msgs;
    Run.Compiled =
        Engine.CompileScript(Vars + QStringLiteral("begin\n") + Body + QStringLiteral("\nend."),
                             &Msgs, QString(), false);
    Run.Messages = Msgs.Text().split(u'\n', Qt::SkipEmptyParts);
    // Only a script that compiled is executed; the fault is read right after the run, from the
    // exception the engine recorded.
    if (Run.Compiled) {
        Run.Ran = Engine.ExecuteScript(false);
        Run.Fault = Engine.ExceptionInfo().ExceptionMessage;
    }
    return Run;
}

// A run on an engine of its own, with the texts it reported.
struct TLoggedRun : TScriptRun {
    QStringList Status;
};

// For tests that need only the reported texts: the engine is gone when this returns, so what it
// collected cannot be examined afterwards.
TLoggedRun RunLogged(const QString &Body, const QString &Vars = QString()) {
    TdatClaimsScriptEngine Engine;
    TLoggedRun Run;
    // Captures Run by reference, so it has to be declared before the callback is set and must
    // outlive the run.
    Engine.StatusProc = [&Run](int, int, const QString &Text, bool &) { Run.Status << Text; };
    // Status is filled while RunScript is still working. Assigning through the base type replaces
    // only the inherited fields and leaves those texts in place; assigning a whole new object
    // would lose them.
    static_cast<TScriptRun &>(Run) = RunScript(Engine, Body, Vars);
    return Run;
}

} // namespace

TEST(ClaimsScriptAPI, TheObjectsReportIntoTheStatusAndCollectTheResponses) {
    TdatClaimsScriptEngine Engine;
    QStringList Status;
    // The callback's last parameter is an output: setting it on the text "stop?" is how a user's
    // cancel would travel back to the script, which receives it in C.
    Engine.StatusProc = [&Status](int Type, int Progress, const QString &Text, bool &Cancel) {
        Status << QStringLiteral("%1 %2 %3").arg(Type).arg(Progress).arg(Text);
        Cancel = Text == QLatin1String("stop?");
    };
    const TScriptRun Run = RunScript(
        Engine,
        QStringLiteral(
            "  LOG.Information('Verbindung läuft'); LOG.Warning('w'); LOG.Error('e');\n"
            "  C := False; SYSTEM.UpdateStatus(40, 'stop?', C);\n"
            "  if C then LOG.Information('cancelled');\n"
            "  if not CLAIMFILE.Available then LOG.Information('no claims');\n"
            "  FUNCACKS.Add('a.999'); REMITS.AddWithType('r.835', ftANSIX12v5010_835, ctZip);\n"
            "  AUDITTRAILS.Add('t.277');\n"
            "  LOG.Information(IncludeTrailingPathDelimiter('/tmp/x') + "
            "ExtractFileExt('a.b.837'));\n"
            "  LOG.Information(ExtractFileName('/in/r.835'))"),
        QStringLiteral("var C: Boolean;\n"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();
    // Each entry is type, progress and text. Information, Warning and Error arrive as 0, 1 and 2
    // with progress 0, while UpdateStatus passes its own 40. The "no claims" comes from an engine
    // without a claim file name, and the extension of a.b.837 is only the last part, .837,
    // appended to the path that got its closing slash.
    EXPECT_EQ(Status,
              (QStringList{"0 0 Verbindung läuft", "1 0 w", "2 0 e", "0 40 stop?", "0 0 cancelled",
                           "0 0 no claims", "0 0 /tmp/x/.837", "0 0 r.835"}));
    // The size is asserted before the element is read, here and for the remittances.
    ASSERT_EQ(Engine.FuncAcks.size(), 1u);
    EXPECT_EQ(Engine.FuncAcks[0].FileType, QString()) << "read later by the 997 reader";
    ASSERT_EQ(Engine.Remits.size(), 1u);
    // AddWithType turns the script's format constant into a format ID and ctZip into the letter Z,
    // whereas the plain Add above leaves the type empty.
    EXPECT_EQ(Engine.Remits[0].FileType, QStringLiteral("541AD1C5D51F4C9F8ABFD2658DCC5EEA"));
    EXPECT_EQ(Engine.Remits[0].Compression, QStringLiteral("Z"));
    EXPECT_EQ(Engine.AuditTrails.size(), 1u);
    // Scripts join file names directly to this path, which works only with the closing slash.
    EXPECT_TRUE(Engine.TempPath.endsWith(u'/'));
}

TEST(ClaimsScriptAPI, TheClaimFileIsSavedWithoutADialog) {
    QTemporaryDir Dir;
    const QString Claims = Dir.filePath(QStringLiteral("claims.837"));
    {
        // The block closes the file, and so writes it out, before the script copies it.
        QFile File(Claims);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("ISA*00~");
    }
    QDir(Dir.path()).mkdir(QStringLiteral("out"));
    TdatClaimsScriptEngine Engine;
    Engine.ClaimFilename = Claims;
    // The script marks the claims as sent only if the save reports success, so the flag checked
    // below stands for both calls. The copy keeps the file's own name in the target folder.
    TScriptRun Run = RunScript(
        Engine,
        QStringLiteral("  if CLAIMFILE.SaveInDir('%1', False) then CLAIMFILE.SentSuccessfully")
            .arg(Dir.filePath(QStringLiteral("out"))));
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString() << Run.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Engine.ClaimFileSent);
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("out/claims.837"))));
}

namespace {

// Creates the folders above the file as needed and returns true only if the file opened and took
// every byte.
bool WriteBytes(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

} // namespace

// The script's transfer objects do the real thing: here against the loopback FTP server.
TEST(ClaimsScriptAPI, AScriptSendsAndFetchesOverFtpAndDialUpIsNotSupported) {
    QTemporaryDir Dir;
    // The server's root and the folder for downloads are kept apart, so a file found in dest can
    // only have come through a transfer. The readme.txt is there to be left out by the *.835 mask.
    const QString Root = Dir.filePath(QStringLiteral("root"));
    const QString Dest = Dir.filePath(QStringLiteral("dest"));
    ASSERT_TRUE(WriteBytes(Root + QStringLiteral("/out/ERA1.835"), "ISA*00~"));
    ASSERT_TRUE(WriteBytes(Root + QStringLiteral("/out/ERA2.835"), "ISA*01~"));
    ASSERT_TRUE(WriteBytes(Root + QStringLiteral("/out/readme.txt"), "x"));
    ASSERT_TRUE(WriteBytes(Dir.filePath(QStringLiteral("CLM1.837")), "ISA*claims~"));
    QDir().mkpath(Dest);
    QProcess Server;
    // The interpreter the transfer tests start it with: it has the FTP server library.
    Server.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/ftp_test_server.py"),
                    QStringLiteral("--root"), Root});
    // The server's first line of output is its port. Waiting for it makes sure that the server is
    // up before the script connects, and letting the server name the port avoids a clash with a
    // fixed one.
    ASSERT_TRUE(Server.waitForReadyRead(15000)) << Server.readAllStandardError().toStdString();
    // Text that is not a number turns into 0, which the next line rejects.
    const int Port = Server.readLine().trimmed().toInt();
    ASSERT_GT(Port, 0);

    TdatClaimsScriptEngine Engine;
    Engine.ClaimFilename = Dir.filePath(QStringLiteral("CLM1.837"));
    QStringList Status, Errors;
    Engine.StatusProc = [&Status](int Type, int, const QString &Text, bool &) {
        Status << QStringLiteral("%1 %2").arg(Type).arg(Text);
    };
    // Takes the place of the error box, which would otherwise wait for someone to close it.
    Engine.TransferHost().ShowError = [&Errors](const QString &Text) { Errors << Text; };
    const QString Addr = QStringLiteral("127.0.0.1:%1").arg(Port);
    // The first login is meant to fail and the second to succeed on the same object. The change to
    // the folder out stays in force for the rest of the session, so the upload lands there too,
    // next to the files fetched before.
    const TScriptRun Run = RunScript(
        Engine,
        QStringLiteral(
            "  if not FTP.Connect('%1', 'claims', 'pw-Ω-bad', True) then LOG.Error('refused');\n"
            "  if FTP.Connect('%1', 'claims', 's3cret', True) and FTP.Connected then\n"
            "    LOG.Information('connected');\n"
            "  L := TStringList.Create;\n"
            "  if FTP.ChDir('out') and FTP.List(L, '*.835') then\n"
            "    for i := 0 to L.Count - 1 do\n"
            "      if FTP.Get(L[i], '%2') then\n"
            "        REMITS.AddWithType(L[i], ftANSIX12v5010_835, ctNone);\n"
            "  L.Free;\n"
            "  if FTP.List(nil, '*') then LOG.Information('listed into nil');\n"
            "  if FTP.Put(CLAIMFILE.Filename) then CLAIMFILE.SentSuccessfully;\n"
            "  if not FTP.Get('missing.835', '%2') then LOG.Information('no such file');\n"
            "  FTP.Disconnect;\n"
            "  if not FTP.Connected then LOG.Information('closed');\n"
            "  if not RASDIALER.Dial('Clearinghouse') then LOG.Information('no dial-up');\n"
            "  if not RASDIALER.IsConnected('Clearinghouse') then LOG.Information('not up');\n"
            "  RASDIALER.AddToDisconnectList('Clearinghouse');\n"
            "  RASDIALER.AddToDisconnectList('Clearinghouse')")
            .arg(Addr, Dest),
        QStringLiteral("var L: TStringList; i: Integer;\n"));
    // Stopped before the first assertion, since a failing one returns from the test at once.
    Server.kill();
    Server.waitForFinished();
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();

    // Checks that each text is present, not the order or the full list, so further progress
    // messages of the transfer do no harm.
    for (const char *Row :
         {"2 refused", "0 connected", "0 listed into nil", "0 no such file", "0 closed",
          "0 no dial-up", "0 not up", "2 Dial-up networking is not supported on this system."})
        EXPECT_TRUE(Status.contains(QLatin1String(Row))) << Row << "\n"
                                                         << Status.join(u'\n').toStdString();
    // The password of the refused login must appear neither in the log nor in the error boxes; it
    // has a non-ASCII letter so that it is also sent through the encoding.
    EXPECT_FALSE((Status + Errors).join(u'\n').contains(QStringLiteral("pw-Ω-bad")));
    EXPECT_FALSE(Errors.isEmpty()) << "the refused login and the missing file are error boxes";
    // Two files match the mask, and they were registered in the order of the listing under their
    // bare names.
    ASSERT_EQ(Engine.Remits.size(), 2u);
    EXPECT_EQ(Engine.Remits[0].Filename, QStringLiteral("ERA1.835"));
    EXPECT_EQ(Engine.Remits[1].Filename, QStringLiteral("ERA2.835"));
    QFile Fetched(Dest + QStringLiteral("/ERA2.835"));
    ASSERT_TRUE(Fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(Fetched.readAll(), QByteArray("ISA*01~"));
    EXPECT_FALSE(QFile::exists(Dest + QStringLiteral("/readme.txt")));
    EXPECT_TRUE(Engine.ClaimFileSent);
    QFile Sent(Root + QStringLiteral("/out/CLM1.837"));
    ASSERT_TRUE(Sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(Sent.readAll(), QByteArray("ISA*claims~"));
    // The script adds the connection twice and it is listed once, even though the dialling itself
    // was refused.
    EXPECT_EQ(Engine.RasDialer().DisconnectList(), QStringList{QStringLiteral("Clearinghouse")});
}

// The script asks SYSTEM whether a response is in already: a remittance or an audit trail
// received 59 days ago counts whatever the case of its name, one of 61 days does not.
TEST_F(ClaimProfileRights, ResponsesCountAsReceivedFor60DaysWhateverTheCase) {
    // Today's local midnight less the given days, as a day count in the TDateTime form. The Julian
    // day 2415018.5 is the midnight of 30 December 1899, where that count starts: 1 January 2000
    // is 2451544.5 and becomes 36526.
    const QString Ago =
        QStringLiteral("julianday('now', 'localtime', 'start of day', '-%1 days') - 2415018.5");
    for (const int Days : {59, 61}) {
        // The day count serves as the end of the key and as part of the file name, so %1 is filled
        // in both places. The inner arg completes the date expression first, and it then goes in
        // for %2 as a whole.
        Exec(QStringLiteral("INSERT INTO Remits (REMITID, REMITDATERECEIVED, ORIGINALFILENAME) "
                            "VALUES ('F00000000000000000000000000000%1', %2, 'era_%1.835')")
                 .arg(Days)
                 .arg(Ago.arg(Days)));
        Exec(QStringLiteral("INSERT INTO AuditTrl (AuditTrailID, AuditTrailDateReceived, "
                            "OriginalFileName) VALUES ('F00000000000000000000000000000%1', %2, "
                            "'rpt_%1.txt')")
                 .arg(Days)
                 .arg(Ago.arg(Days)));
    }
    const TLoggedRun Run = RunLogged(QStringLiteral(
        "  if SYSTEM.RemitInDatabase('ERA_59.835') then LOG.Information('r59');\n"
        "  if SYSTEM.RemitInDatabase('era_59.835') then LOG.Information('r59 lower');\n"
        "  if SYSTEM.RemitInDatabase('ERA_61.835') then LOG.Information('r61');\n"
        "  if SYSTEM.AuditTrailInDatabase('RPT_59.TXT') then LOG.Information('a59');\n"
        "  if SYSTEM.AuditTrailInDatabase('rpt_59.txt') then "
        "LOG.Information('a59 lower');\n"
        "  if SYSTEM.AuditTrailInDatabase('RPT_61.TXT') then LOG.Information('a61')"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Run.Ran) << Run.Fault.toStdString();
    // The names are stored in lower case and asked for in both. The rows of 61 days exist as well,
    // so their missing entries come from their age and not from an absent name.
    EXPECT_EQ(Run.Status, (QStringList{"r59", "r59 lower", "a59", "a59 lower"}));
    // All rows made above share this key prefix, so one pattern removes both ages.
    Exec(QStringLiteral("DELETE FROM Remits WHERE REMITID LIKE 'F00000000000000000000000000000%'"));
    Exec(QStringLiteral(
        "DELETE FROM AuditTrl WHERE AuditTrailID LIKE 'F00000000000000000000000000000%'"));
}

namespace {

// The loopback peer of the fixtures, over HTTPS with a certificate of its own when given one.
struct TEchoPeer {
    // The certificate, if given, is passed on as extra arguments of the server script: the
    // certificate file first, then its key.
    explicit TEchoPeer(const QStringList &Certificate = {}) {
        Process.start(QStringLiteral("python3"),
                      QStringList{QStringLiteral(KV_SOURCE_DIR
                                                 "/Tests/Fixtures/ClaimsScript/echo_server.py")} +
                          Certificate);
        // If the server does not report in time, Port stays 0. A constructor cannot use the ASSERT
        // macros, so each test checks the port itself.
        if (Process.waitForReadyRead(10000))
            Port = Process.readLine().trimmed().toInt();
    }
    // Stops the server on every way out of a test, also when an assertion returns early.
    ~TEchoPeer() {
        Process.kill();
        Process.waitForFinished();
    }
    QProcess Process;
    int Port = 0;
};

} // namespace

TEST(ClaimsScriptAPI, HTTPPostsAFilledMultipartFormAndRefusesAnUntrustedCertificate) {
    TEchoPeer Peer;
    ASSERT_GT(Peer.Port, 0);
    QTemporaryDir Dir;
    const QString Claims = Dir.filePath(QStringLiteral("claims.837"));
    {
        QFile File(Claims);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("ISA*00*~");
    }
    TdatClaimsScriptEngine Engine;
    QStringList Status;
    Engine.StatusProc = [&Status](int, int, const QString &Text, bool &) { Status << Text; };
    // The path fills %1 and the port %2, which occurs in both addresses. The form is freed only
    // after the post has returned.
    TScriptRun Run =
        RunScript(Engine,
                  QStringLiteral("  F := THTTPMultiPartFormData.Create;\n"
                                 "  F.AddFormField('submitter', 'Müller');\n"
                                 "  F.AddFile('claims', '%1', 'text/plain');\n"
                                 "  LOG.Information(HTTP.Post('http://127.0.0.1:%2/up', F));\n"
                                 "  F.Free;\n"
                                 "  LOG.Information(HTTP.Get('http://127.0.0.1:%2/'))")
                      .arg(Claims)
                      .arg(Peer.Port),
                  QStringLiteral("var F: THTTPMultiPartFormData;\n"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();
    // The first entry is the peer's echo of the request, its content type followed by the body,
    // and the second is the answer to the plain get.
    ASSERT_EQ(Status.size(), 2);
    EXPECT_TRUE(Status[0].startsWith(QLatin1String("multipart/form-data; boundary=")));
    // In a multipart body an empty line separates a part's headers from its content, so this finds
    // the value directly behind its field name, with the umlaut intact.
    EXPECT_TRUE(Status[0].contains(QStringLiteral("name=\"submitter\"\r\n\r\nMüller")));
    // Only the file's name is sent, not the local path that the script passed in.
    EXPECT_TRUE(Status[0].contains(QLatin1String("filename=\"claims.837\"")));
    EXPECT_TRUE(Status[0].contains(QLatin1String("ISA*00*~")));
    EXPECT_EQ(Status[1], QStringLiteral("pong"));

    // A self-signed peer is refused.
    const QString Cert = Dir.filePath(QStringLiteral("peer.pem")),
                  Key = Dir.filePath(QStringLiteral("peer.key"));
    // Makes a key without a passphrase and a certificate signed by that key itself, valid for one
    // day. An exit code of 0 is openssl's sign of success; without it the peer below would have
    // nothing to serve.
    ASSERT_EQ(QProcess::execute(
                  QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-keyout"), Key, QStringLiteral("-out"), Cert}),
              0);
    TEchoPeer Untrusted({Cert, Key});
    ASSERT_GT(Untrusted.Port, 0);
    Run = RunScript(
        Engine,
        QStringLiteral("  LOG.Information(HTTP.Get('https://127.0.0.1:%1/'))").arg(Untrusted.Port));
    // The script does not catch the exception from the get, so it ends the run and its message
    // becomes the fault.
    EXPECT_FALSE(Run.Ran);
    EXPECT_TRUE(Run.Fault.contains(QLatin1String("failed"))) << Run.Fault.toStdString();
    // Status still collects from the same engine as in the first run. The count of 2 is therefore
    // the two earlier entries, and the log call around the refused get was never reached.
    EXPECT_EQ(Status.size(), 2) << "nothing came back from the untrusted peer";
}

// A stream's whole content goes, wherever the script left its position: posted alone, as a
// part of a form (taken when added, so freeing the stream before the post loses nothing), and
// through an XML document saved and loaded again.
TEST(ClaimsScriptAPI, StreamsArePostedAndCarryXMLDocuments) {
    TEchoPeer Peer;
    ASSERT_GT(Peer.Port, 0);
    // The same string stream is posted first and added to a form afterwards, so its position has
    // been moved by then. The document is cleared between saving and loading, so the text read at
    // the end can only come from the memory stream, which the script does not rewind.
    const TLoggedRun Run = RunLogged(

        QStringLiteral("  S := TStringStream.Create('ISA*00*~');\n"
                       "  LOG.Information(HTTP.Post('http://127.0.0.1:%1/raw', S));\n"
                       "  F := THTTPMultiPartFormData.Create;\n"
                       "  F.AddStream('claims', S, 'text/plain');\n"
                       "  S.Free;\n"
                       "  LOG.Information(HTTP.Post('http://127.0.0.1:%1/up', F));\n"
                       "  F.Free;\n"
                       "  X := TXML.Create;\n"
                       "  X.Init('<r><c>eins</c></r>');\n"
                       "  X.DocumentElement.CreateChildElement('d').CreateChildText('Größe');\n"
                       "  M := TMemoryStream.Create;\n"
                       "  X.SaveToStream(M);\n"
                       "  X.Clear;\n"
                       "  X.LoadFromStream(M);\n"
                       "  LOG.Information(X.DocumentElement.SelectSingleElement('d').Text);\n"
                       "  M.Free;\n"
                       "  X.Free")
            .arg(Peer.Port),
        QStringLiteral("var S: TStringStream; F: THTTPMultiPartFormData; X: TXML; "
                       "M: TMemoryStream;\n"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();
    ASSERT_EQ(Run.Status.size(), 3);
    // A stream posted alone goes out as application/octet-stream with the content as the whole
    // body; the line break between the two is the peer's.
    EXPECT_EQ(Run.Status[0], QStringLiteral("application/octet-stream\nISA*00*~"));
    EXPECT_TRUE(Run.Status[1].startsWith(QLatin1String("multipart/form-data; boundary=")));
    EXPECT_TRUE(Run.Status[1].contains(QLatin1String("name=\"claims\"")));
    EXPECT_TRUE(Run.Status[1].contains(QLatin1String("Content-Type: text/plain")));
    // The empty line before and the line break after enclose the part's content, so this shows all
    // of it and nothing added.
    EXPECT_TRUE(Run.Status[1].contains(QLatin1String("\r\n\r\nISA*00*~\r\n")));
    EXPECT_EQ(Run.Status[2], QStringLiteral("Größe"));
}

// The selects are XPath: predicates, positions and functions pick the elements; an expression
// that names no elements is the script's error, which it may catch.
TEST(ClaimsScriptAPI, XMLSelectsTakePredicates) {
    // The document has two c elements directly under the root, eins and drei, and a third, zwei,
    // inside g. That nesting is what tells the relative selects apart from the ones that search
    // the whole document.
    const TLoggedRun Run = RunLogged(

        QStringLiteral(
            "  X := TXML.Create;\n"
            "  X.Init('<r><c id=\"1\" s=\"A\">eins</c><g><c s=\"R\">zwei</c></g>"
            "<c s=\"R\">drei</c></r>');\n"
            "  R := X.DocumentElement;\n"
            "  LOG.Information(R.SelectSingleElement('c[@id=\"1\"]').Text);\n"
            "  L := R.SelectElements('//c[@s=\"R\"]');\n"
            "  LOG.Information(L.First.Text + ' ' + L.Last.Text);\n"
            "  L.Free;\n"
            "  LOG.Information(R.SelectSingleElement('c[last()]').Text);\n"
            "  "
            "LOG.Information(R.SelectSingleElement('g/c').SelectSingleElement('../../"
            "c[2]').Text);\n"
            "  if R.SelectSingleElement('c[@s=\"X\"]') = nil then LOG.Information('none');\n"
            "  try\n"
            "    R.SelectElements('count(c)');\n"
            "  except\n"
            "    LOG.Information('not elements');\n"
            "  end;\n"
            "  try\n"
            "    R.SelectElements('c[');\n"
            "  except\n"
            "    LOG.Information('not valid');\n"
            "  end;\n"
            "  X.Free"),
        QStringLiteral("var X: TXML; R: TXMLElement; L: TXMLElementList;\n"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();
    // The // select finds zwei before drei, in document order. The path ../../c[2], starting from
    // the inner c, climbs over g to the root and takes its second c child, which is drei because
    // zwei is not a child of the root. A select without a match gives nil; a number as the result
    // and a broken expression each raise an error.
    EXPECT_EQ(Run.Status, (QStringList{"eins", "zwei drei", "drei", "drei", "none", "not elements",
                                       "not valid"}));
}

TEST(ClaimsScriptAPI, XMLElementsOutliveAFreedSelectionAndADocumentTypeIsRefused) {
    TdatClaimsScriptEngine Engine;
    QStringList Status;
    Engine.StatusProc = [&Status](int, int, const QString &Text, bool &) { Status << Text; };
    // E is taken from the list and used after the list is freed, both for reading and for adding a
    // child. Freeing a selection must therefore not free its elements, which stay with the
    // document until X is freed.
    const TScriptRun Run = RunScript(
        Engine,
        QStringLiteral(
            "  X := TXML.Create;\n"
            "  X.Init('<r><c id=\"1\">eins</c><g><c>zwei</c></g><c>drei</c></r>');\n"
            "  L := X.DocumentElement.SelectElements('c');\n"
            "  E := L.First;\n"
            "  LOG.Information(IntToStr(L.IndexOf(L.Last)) + ' ' + E.Text);\n"
            "  L.Free;\n"
            "  LOG.Information(E.Text + ' ' + X.DocumentElement.SelectSingleElement('g/c').Text);\n"
            "  L := X.DocumentElement.SelectElements('//c');\n"
            "  LOG.Information(IntToStr(L.IndexOf(L.Items[1])) + ' ' + L.Items[1].Text);\n"
            "  L.Free;\n"
            "  E.CreateChildElement('ü').CreateChildText('x');\n"
            "  S := TStringList.Create;\n"
            "  X.SaveToStringList(S);\n"
            "  LOG.Information(Trim(S.Text));\n"
            "  S.Free;\n"
            "  try\n"
            "    X.Init('<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>');\n"
            "  except\n"
            "    LOG.Information('refused');\n"
            "  end;\n"
            "  X.Free"),
        QStringLiteral("var X: TXML; L: TXMLElementList; E: TXMLElement; S: TStringList;\n"));
    ASSERT_TRUE(Run.Compiled) << Run.Messages.join(u'\n').toStdString();
    ASSERT_TRUE(Run.Ran) << Run.Fault.toStdString();
    // IndexOf counts from 0: the last of the root's two c children is 1, and so is the second of
    // the three that //c finds. The new element follows the text eins in the saved document. Had
    // the document type been accepted, no exception would have been raised and the last entry
    // would be missing.
    EXPECT_EQ(Status,
              (QStringList{"1 eins", "eins zwei", "1 zwei",
                           "<r><c id=\"1\">eins<ü>x</ü></c><g><c>zwei</c></g><c>drei</c></r>",
                           "refused"}));
}
