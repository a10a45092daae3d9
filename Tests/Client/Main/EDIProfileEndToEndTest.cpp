// EDI profiles against KVLocalServer, driven as the user would: an eligibility profile made with
// its formats, options, listener and script, saved in one transaction; the demographics-sync
// type's last update; the manager's criteria, adding by type and deleting.

#include "InsuranceTestSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uEDIProfileEditorsMain.h"
#include "uEDIProfileManager.h"
#include "uEDIProfileTypes.h"
#include "uInsuranceIncludeShared.h"
#include "uScriptEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTDLLManager.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTScriptEditorFrame.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"
#include "UI/SynEdit.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The type IDs serve twice: AddOfType hands them to the plug-in manager to pick the profile type,
// and a saved profile carries them in EDIPROFILETYPEID.
const QString EligibilityID = QStringLiteral("1BC81388D8EF435F86B7DEBC89AB6EFE");
const QString DemoSyncID = QStringLiteral("86A8E268E1294171A1A4AEB60AD1FAF7");
// The FORMATID expected in EDIProfileDetails after the menu entry "X12 271 Eligibility Response"
// has been added and saved.
const QString Eligibility271 = QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B10");

// An eligibility editor whose type row fails to save when asked to.
class TFailingEligibilityEditor final : public TfrmEDIProfileEditorOutgoing {
public:
    // The type table's name and the type ID are passed straight to the base editor, so this class
    // needs no registration as a plug-in; the test creates it directly.
    explicit TFailingEligibilityEditor(TComponent *AOwner)
        : TfrmEDIProfileEditorOutgoing(AOwner,
                                       {QStringLiteral("EDIPROFILESELIGIBILITY"), EligibilityID}) {}
    // True from the start, so the first Save throws. The test sets it to false to let the very
    // same editor save again.
    bool Fail = true;

protected:
    // The base class does its work first and the exception follows, so the failure comes as late
    // as the type row allows. Whatever the save has done up to then has to be undone with it.
    void SaveProfileTypeData() override {
        TfrmEDIProfileEditorOutgoing::SaveProfileTypeData();
        if (Fail)
            throw Exception(QStringLiteral("type row refused"));
    }
};

// Tests start with the four profile tables empty, which is why the checks can read or count whole
// tables without a WHERE clause.
class EDIProfileEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QStringLiteral("EDIPROFILES")] = 0xF;
        Login().Values[QStringLiteral("PAYORIDGROUP")] = 0xF;
        // The program's profile types come through the plug-in manager, as at start-up.
        if (!FGlobals->DLLManager)
            FGlobals->DLLManager = std::make_unique<TZOLTDLLManager>();
        // The plug-in manager is given a raw pointer to the DLL manager, which FGlobals goes on
        // owning. The DLL manager must therefore be created first.
        if (!FGlobals->PlugInManager)
            FGlobals->PlugInManager =
                std::make_unique<TZOLTPlugInManager>(FGlobals->DLLManager.get());
        // The managers hang on FGlobals and can outlast a single test, so the plug-ins are offered
        // only while none is registered. A second fixture run finds them in place and skips this.
        if (FGlobals->PlugInManager->PlugInCount() == 0) {
            // The running test executable is itself offered as a plug-in file, followed by the
            // shared library.
            ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                           QCoreApplication::applicationFilePath());
            ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                           ZOLTPlugInLib::SharedLibFileName());
        }
        // Also done before the test, not only after it, so that rows left behind by an earlier run
        // cannot upset the counts.
        Clear();
    }
    // Clear runs after the base class has torn down, so Exec must still reach the server at that
    // point.
    void TearDown() override {
        TInsuranceTestSuite::TearDown();
        Clear();
    }
    // EDIPROFILES is emptied last: detail and type rows refer to a profile by its ID and have to
    // be gone before it.
    static void Clear() {
        for (const char *Table : {"EDIPROFILESELIGIBILITY", "EDIPROFILESDEMOSYNC",
                                  "EDIProfileDetails", "EDIPROFILES"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(Table));
    }

    // Creates the type through the plug-in manager, lets it open its own editor and then fetches
    // that editor with Last. Failure is reported with EXPECT, because ASSERT cannot be used in a
    // function that returns a value; the caller gets nullptr and must stop with its own
    // ASSERT_TRUE.
    template <class T> T *AddOfType(const QString &TypeID) {
        TInterfacePtr<IZOLTPlugInItemIntf> Instance = FGlobals->PlugInManager->CreateInstance(
            QLatin1String(TEDIProfileConstsClient::PlugInTypeID), TypeID);
        TInterfacePtr<IEDIProfileType> Type;
        EXPECT_TRUE(Instance && Supports(Instance, Type));
        if (!Type)
            return nullptr;
        Type->Add(Main);
        return Last<T>();
    }
    // The widget gets the focus before the keys, as it would from a user.
    static void Type(QWidget *Widget, const QString &Text) {
        Widget->setFocus();
        TypeKeys(Widget, Text);
    }
    // Picks the entry by its visible text. An unknown name triggers nothing and reports nothing;
    // it shows only in the test's later checks of the list or the rows.
    static void AddFormatNamed(TfrmEDIProfileEditor *Editor, const QString &Name) {
        for (QAction *Entry : Editor->mnuAddFormat->actions())
            if (Entry->text() == Name)
                Entry->trigger();
    }
    // First-column texts in display order, so comparing the whole list also catches a duplicate, a
    // missing row or a changed order.
    static QStringList Listed(QTreeWidget *List) {
        QStringList Names;
        for (int i = 0; i < List->topLevelItemCount(); ++i)
            Names << List->topLevelItem(i)->text(0);
        return Names;
    }
    // Writes the EDIPROFILES row alone, with no detail or type row. The values go into the SQL
    // text as they are, so they must not contain a single quote. The four-argument arg() replaces
    // all markers in one pass, which keeps a percent sign in a name such as "100% Match" from
    // being taken for a marker. Type and inactive flag stand in a different order in the
    // parameters than in the columns.
    static void InsertProfile(const QString &ID, const QString &Name, const QString &TypeID,
                              const QString &Inactive = QStringLiteral("F")) {
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIProfileInactive, EDIPROFILETYPEID) VALUES ('%1', '%2', '%3', '%4')")
                 .arg(ID, Name, Inactive, TypeID));
    }
};

TEST_F(EDIProfileEndToEnd, AnEligibilityProfileIsMadeWithFormatsListenerAndScriptInOneSave) {
    auto *Editor = AddOfType<TfrmEDIProfileEditorEligibility>(EligibilityID);
    ASSERT_TRUE(Editor);
    ASSERT_TRUE(EDIProfileTypeList().size() >= 2);
    Type(Editor->edtName, QStringLiteral("Prüfung 270"));

    // A format added twice is listed once; its options go into its row.
    AddFormatNamed(Editor, QStringLiteral("X12 271 Eligibility Response"));
    // The second trigger must change nothing; a second row would make the list comparison below
    // fail.
    AddFormatNamed(Editor, QStringLiteral("X12 271 Eligibility Response"));
    EXPECT_EQ(Listed(Editor->lstFormats), QStringList{"X12 271 Eligibility Response"});
    ASSERT_GE(Editor->insFormatOptions->Count(), 1);
    // The edited value has to travel from the inspector into the selected format's detail row,
    // where it is read back as MATCHBY=ID after the save.
    Editor->insFormatOptions->UserEdited(Editor->insFormatOptions->Items(0), QStringLiteral("ID"));
    EXPECT_TRUE(Editor->actDeleteFormat->isEnabled());

    // A listener chosen, given an option, then cleared.
    Editor->pgcMain->setCurrentWidget(Editor->tabListener);
    Editor->cboListener->setFocus();
    // Down moves from the empty choice to a listener, which fills the inspector; Up goes back and
    // must empty it. The path typed in between may not survive: both listener columns are expected
    // to be NULL after the save.
    QTest::keyClick(Editor->cboListener, Qt::Key_Down);
    ASSERT_GE(Editor->insListenerOptions->Count(), 1) << "the folder watcher's options";
    Editor->insListenerOptions->UserEdited(Editor->insListenerOptions->Items(0),
                                           QStringLiteral("/srv/in"));
    QTest::keyClick(Editor->cboListener, Qt::Key_Up);
    EXPECT_EQ(Editor->insListenerOptions->Count(), 0);

    // The outgoing format and its option.
    Editor->cboOutgoingFormat->setFocus();
    // End chooses the last format in the list, so the ID expected in EDIPROFILESELIGIBILITY
    // depends on the order of that list.
    QTest::keyClick(Editor->cboOutgoingFormat, Qt::Key_End);
    ASSERT_GE(Editor->insOutgoingOptions->Count(), 1);
    Editor->insOutgoingOptions->UserEdited(Editor->insOutgoingOptions->Items(0),
                                           QStringLiteral("SUB1"));

    // The script with a token, compiled and confirmed.
    Editor->pgcMain->setCurrentWidget(Editor->tabFormats);
    QTest::mouseClick(Editor->btnEditScript, Qt::LeftButton);
    auto *Script = Last<TfrmEDIProfileScriptEditor>();
    ASSERT_TRUE(Script);
    Type(Script->fraEditor->mmoMain, QStringLiteral("begin\n  Log('{Host}');\nend."));
    // The token grid follows the text with a delay. Without the wait the row for {Host} might not
    // be there yet.
    QTest::qWait(350);
    TZOLTValueListEditor *Grid = Script->fraEditor->valTokens;
    ASSERT_EQ(Grid->rowCount(), 1);
    const QRect Cell = Grid->visualItemRect(Grid->item(0, 1));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    // The click selects the value cell and the double click opens its in-place editor, a QLineEdit
    // that lives under the grid's viewport and is therefore looked up there.
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    auto *CellEdit = Grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(CellEdit);
    TypeKeys(CellEdit, QStringLiteral("edi.example"));
    QTest::keyClick(CellEdit, Qt::Key_Return);
    // Lets pending events run, so that the value confirmed with Return has settled before the
    // script is compiled.
    QTest::qWait(0);
    Script->actCompile->trigger();
    QListWidget *Messages = Script->fraEditor->lbxMessages;
    EXPECT_EQ(Messages->item(Messages->count() - 1)->text(), QStringLiteral("Compile complete..."));
    QTest::mouseClick(Script->bbnOk, Qt::LeftButton);

    // Save returning true is not enough here: a failure after the commit still yields true and is
    // seen only among the caught messages.
    TCaughtExceptions Caught;
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << qPrintable(Caught.Messages.join('\n'));
    // The query makes the row comparable as one line: line feeds in the script become slashes,
    // line ends around the token values are trimmed, and IS NULL gives 1. "begin", the Log line
    // and "end." thus read as begin/  Log('{Host}');/end.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIProfileName, EDIPROFILETYPEID, EDIProfileInactive, "
                                  "LISTENERPLUGINID IS NULL, LISTENERPLUGINOPTIONS IS NULL, "
                                  "replace(EDIPROFILESCRIPT, char(10), '/'), "
                                  "trim(EDIPROFILETOKENVALS, char(13, 10)) FROM EDIPROFILES")),
              QStringList{"Prüfung 270|" + EligibilityID +
                          "|F|1|1|begin/  Log('{Host}');/end.|Host=edi.example"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT d.FORMATID, d.FORMATOPTIONS FROM EDIProfileDetails d")),
              QStringList{Eligibility271 + QStringLiteral("|MATCHBY=ID")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT FORMATID, FORMATOPTIONS FROM EDIPROFILESELIGIBILITY")),
              QStringList{QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B13|SUBMITTERID=SUB1")});
}

TEST_F(EDIProfileEndToEnd, AFailureInTheTypeRowLeavesNothingAndNoneAsOutgoingFormatSavesNulls) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TFailingEligibilityEditor>(&Application());
    Editor->Add(EligibilityID, Main);
    Type(Editor->edtName, QStringLiteral("Half"));
    AddFormatNamed(Editor, QStringLiteral("X12 999 Acknowledgment"));
    Editor->cboOutgoingFormat->setFocus();
    QTest::keyClick(Editor->cboOutgoingFormat, Qt::Key_End);
    Editor->insOutgoingOptions->UserEdited(Editor->insOutgoingOptions->Items(0),
                                           QStringLiteral("SUB1"));
    // A failure before the commit reaches the caller as an exception, unlike a failed refresh
    // after it, which Save reports while returning true.
    EXPECT_THROW(Editor->Save(false, false, true), Exception);
    // Counts cannot be negative, so a sum of 0 proves that each of the three tables is empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM EDIPROFILES) + (SELECT count(*) "
                                  "FROM EDIProfileDetails) + (SELECT count(*) FROM "
                                  "EDIPROFILESELIGIBILITY)")),
              QStringList{"0"});
    EXPECT_TRUE(Editor->Modified()) << "the editor keeps its changes";

    // "< None >" again: the same save goes through, format and options null.
    QTest::keyClick(Editor->cboOutgoingFormat, Qt::Key_Home);
    Editor->Fail = false;
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FORMATID IS NULL, FORMATOPTIONS IS NULL, "
                                  "INSURANCEPAYORID IS NULL FROM EDIPROFILESELIGIBILITY")),
              QStringList{"1|1|1"});
    // The format added before the failed attempt is written by the second one, exactly once: the
    // failure neither lost the pending row nor doubled it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIProfileDetails")), QStringList{"1"});
}

TEST_F(EDIProfileEndToEnd, ARefreshFailureAfterTheCommitIsToldAndTheProfileStaysSaved) {
    auto *Editor = AddOfType<TfrmEDIProfileEditorEligibility>(EligibilityID);
    ASSERT_TRUE(Editor);
    Type(Editor->edtName, QStringLiteral("Kept"));
    // Editing the profiles is allowed; refreshing the agents is not.
    Exec(QStringLiteral("DROP TABLE EDIClientConfigVersion"));
    TCaughtExceptions Caught;
    const bool Saved = Editor->Save(false, false, true);
    // Put back with its one row right after the save and ahead of the checks, since Clear does not
    // restore it and later saves need it.
    Exec(QStringLiteral("CREATE TABLE EDIClientConfigVersion (Version INTEGER NOT NULL)"));
    Exec(QStringLiteral("INSERT INTO EDIClientConfigVersion (Version) VALUES (0)"));
    EXPECT_TRUE(Saved);
    EXPECT_EQ(Caught.Messages.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIProfileName FROM EDIPROFILES")), QStringList{"Kept"});
}

TEST_F(EDIProfileEndToEnd, TheFrontDeskCannotSaveAProfile) {
    LocalServerLogin::TSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // FGlobals now works through the front desk's session, a local object. It must be switched
    // back to Admin before that object goes out of scope.
    FGlobals->UseSession(FrontDesk.Message, FrontDesk.Channel);
    auto *Editor = AddOfType<TfrmEDIProfileEditorEligibility>(EligibilityID);
    ASSERT_TRUE(Editor);
    Type(Editor->edtName, QStringLiteral("Not mine"));
    EXPECT_THROW(Editor->Save(false, false, true), Exception);
    // Switched back before the count, so the check does not run with the front desk as the current
    // session.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILES")), QStringList{"0"});
}

TEST_F(EDIProfileEndToEnd, ANewDemographicsSyncProfileShowsNowAsLastUpdate) {
    // Taken before the editor opens, so the stored time can be held between this moment and the
    // one after opening.
    const TDateTime Before = Now();
    auto *Editor = AddOfType<TfrmEDIProfileEditorDemographicsSync>(DemoSyncID);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->edtLastUpdateDate->date(), QDate::currentDate());
    const double Stored = Editor->cdsType->FieldByName(QStringLiteral("LASTUPDATE"))->AsDateTime();
    EXPECT_GE(Stored, Before.Value());
    EXPECT_LE(Stored, Now().Value());
    Type(Editor->edtName, QStringLiteral("Feed"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILESDEMOSYNC WHERE LASTUPDATE "
                                  "IS NOT NULL")),
              QStringList{"1"});
}

TEST_F(EDIProfileEndToEnd, AFormatTheServerNoLongerListsKeepsItsRowWithAnEmptyName) {
    InsertProfile(QStringLiteral("E2000000000000000000000000000001"), QStringLiteral("Old"),
                  EligibilityID);
    // Two detail rows, the first with a format ID the server does not know, the second with a
    // known one.
    Exec(QString("INSERT INTO EDIProfileDetails (EDIPROFILEDETAILID, EDIPROFILEID, FORMATID) "
                 "VALUES ('D2000000000000000000000000000001', "
                 "'E2000000000000000000000000000001', 'GONEGONEGONEGONEGONEGONEGONEGONE'), "
                 "('D2000000000000000000000000000002', 'E2000000000000000000000000000001', "
                 "'%1')")
             .arg(Eligibility271));
    EditEDIProfileMDI(QStringLiteral("E2000000000000000000000000000001"), EligibilityID, Main);
    auto *Editor = Last<TfrmEDIProfileEditorEligibility>();
    ASSERT_TRUE(Editor);
    // The unknown format stays in the list with an empty name instead of being dropped; otherwise
    // the save below could lose its row.
    EXPECT_EQ(Listed(Editor->lstFormats),
              (QStringList{QString(), QStringLiteral("X12 271 Eligibility Response")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILESELIGIBILITY")), QStringList{"0"})
        << "the type row is made on opening but written only with a save";
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIProfileDetails")), QStringList{"2"});
    // The type row created on opening must carry the ID of the existing profile, not one of its
    // own.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIPROFILEID FROM EDIPROFILESELIGIBILITY")),
              QStringList{"E2000000000000000000000000000001"});
}

TEST_F(EDIProfileEndToEnd, TheManagerFindsByTypeStatusAndTheNameAsTyped) {
    InsertProfile(QStringLiteral("E3000000000000000000000000000001"), QStringLiteral("100% Match"),
                  EligibilityID);
    InsertProfile(QStringLiteral("E3000000000000000000000000000002"), QStringLiteral("1000 Match"),
                  DemoSyncID);
    InsertProfile(QStringLiteral("E3000000000000000000000000000003"), QStringLiteral("Retired"),
                  EligibilityID, QStringLiteral("T"));
    ManageEDIProfilesMDI(Main);
    auto *Manager = Last<TfrmEDIProfileManager>();
    ASSERT_TRUE(Manager);
    // "Any" comes first, followed by the types in the same order as the entries of the add menu.
    EXPECT_EQ(Manager->rowType->Items(),
              (QStringList{"Any", "Eligibility", "Demographics Sync"}));
    EXPECT_EQ(Manager->mnuAddType->actions().size(), 2);
    struct {
        const char *Name, *Status, *Type;
        QStringList Found;
    } const Cases[] = {
        {"", "Any", "Any", {"100% Match", "1000 Match", "Retired"}},
        {"", "Active Only", "Eligibility", {"100% Match"}},
        {"", "Inactive Only", "Any", {"Retired"}},
        {"", "Any", "Demographics Sync", {"1000 Match"}},
        {"0%", "Any", "Any", {"100% Match"}},
        {"%", "Any", "Any", {"100% Match"}},
    };
    for (const auto &Case : Cases) {
        // All three criteria are set for each case, so none carries over from the one before.
        Manager->rowName->SetText(QLatin1String(Case.Name));
        Manager->rowActiveStatus->SetText(QLatin1String(Case.Status));
        Manager->rowType->SetText(QLatin1String(Case.Type));
        Manager->itmSearch->trigger();
        QStringList Found = FieldValues(Manager->dtSearch, QStringLiteral("EDIPROFILENAME"));
        // Sorting makes the result independent of the order the search returns. The expected lists
        // are sorted alike: "100% Match" precedes "1000 Match" because the percent sign sorts
        // before the digit 0.
        Found.sort();
        EXPECT_EQ(Found, Case.Found) << Case.Name << " " << Case.Status << " " << Case.Type;
    }
}

TEST_F(EDIProfileEndToEnd, AConfirmedDeletionLeavesEveryOpenManager) {
    InsertProfile(QStringLiteral("E4000000000000000000000000000001"), QStringLiteral("Gone Soon"),
                  EligibilityID);
    ManageEDIProfilesMDI(Main);
    auto *First = Last<TfrmEDIProfileManager>();
    ASSERT_TRUE(First);
    auto *Second = TfrmZOLTForm::CreateMDI<TfrmEDIProfileManager>(&Application());
    Second->Manage(Main);
    // Both managers must show the row first; otherwise their being empty at the end would prove
    // nothing.
    for (TfrmEDIProfileManager *Manager : {First, Second}) {
        Manager->itmShowAll->trigger();
        ASSERT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIPROFILENAME")),
                  QStringList{"Gone Soon"});
    }
    {
        // The answerer lives only inside its block, so the No given here cannot answer the next
        // question. The row must still be there afterwards.
        TMessageBoxAnswerer Answers({mrNo});
        First->itmDelete->trigger();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILES")), QStringList{"1"});
    {
        TMessageBoxAnswerer Answers({mrYes});
        First->itmDelete->trigger();
        EXPECT_EQ(Answers.Shown.size(), 1);
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILES")), QStringList{"0"});
    // Neither manager searches again. The deletion in the first has to remove the row from the
    // second as well.
    for (TfrmEDIProfileManager *Manager : {First, Second})
        EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIPROFILENAME")), QStringList());
}

TEST_F(EDIProfileEndToEnd, TheManagerAddsAProfileOfTheChosenType) {
    ManageEDIProfilesMDI(Main);
    auto *Manager = Last<TfrmEDIProfileManager>();
    ASSERT_TRUE(Manager);
    EXPECT_FALSE(Manager->itmAdd->isVisible());
    // Index 1 is the second type, Demographics Sync; the editor fetched next and the saved type ID
    // both confirm it.
    Manager->mnuAddType->actions().at(1)->trigger();
    auto *Editor = Last<TfrmEDIProfileEditorDemographicsSync>();
    ASSERT_TRUE(Editor);
    Type(Editor->edtName, QStringLiteral("Nightly"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIProfileName, EDIPROFILETYPEID FROM EDIPROFILES")),
              QStringList{"Nightly|" + DemoSyncID});
}

TEST_F(EDIProfileEndToEnd, ABlankNameIsRefusedAtTheNameField) {
    auto *Editor = AddOfType<TfrmEDIProfileEditorEligibility>(EligibilityID);
    ASSERT_TRUE(Editor);
    // Spaces alone count as blank. Save turns them down by returning false, not by throwing, and
    // writes nothing.
    Type(Editor->edtName, QStringLiteral("   "));
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILES")), QStringList{"0"});
}

} // namespace

namespace {

TEST_F(EDIProfileEndToEnd, TheManagerOpensAProfileInItsTypesEditorWithItsScript) {
    InsertProfile(QStringLiteral("E5000000000000000000000000000001"), QStringLiteral("Scripted"),
                  EligibilityID);
    // No WHERE clause is needed, as this profile is the only row. The doubled quotes are SQL
    // escapes, so the stored script reads Log('{User}');
    Exec(QStringLiteral("UPDATE EDIPROFILES SET EDIPROFILESCRIPT = 'Log(''{User}'');', "
                        "EDIPROFILETOKENVALS = 'User=anna'"));
    ManageEDIProfilesMDI(Main);
    auto *Manager = Last<TfrmEDIProfileManager>();
    ASSERT_TRUE(Manager);
    Manager->itmShowAll->trigger();
    Manager->itmEdit->trigger();
    auto *Editor = Last<TfrmEDIProfileEditorEligibility>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Scripted"));
    QTest::mouseClick(Editor->btnEditScript, Qt::LeftButton);
    // A QPointer becomes null when the script editor is destroyed, so it can still be tested after
    // the profile editor has closed.
    QPointer<TfrmEDIProfileScriptEditor> Script = Last<TfrmEDIProfileScriptEditor>();
    ASSERT_TRUE(Script);
    EXPECT_EQ(Script->GetScript(), QStringLiteral("Log('{User}');"));
    // Gives the token grid time to pick up {User} before its values are read; trimming removes the
    // line end.
    QTest::qWait(350);
    EXPECT_EQ(Script->GetTokenValues().trimmed(), QStringLiteral("User=anna"));

    // The profile editor goes first: its script editor goes with it and hands nothing back.
    Editor->Cancel(true);
    // After the first pass the script editor may be gone already or merely marked for release.
    // Both are accepted, and the second pass frees what is left.
    FreeReleased();
    EXPECT_TRUE(!Script || Script->Releasing());
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIPROFILESCRIPT FROM EDIPROFILES")),
              QStringList{"Log('{User}');"});
}

} // namespace
