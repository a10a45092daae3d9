// The patient manager, the multi-select list and the patient editor against the demo practice of
// a running KVLocalServer, driven as the user would: searches of every kind, the responsible
// party, the checks of a save in their order, the one-transaction save and the delete.

#include "uZipcodeEditor.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "ExceptionText.h"
#include "UiTestSupport.h"

#include "uCommonNotificationsClientActions.h"
#include "uFramePatientMultiSelect.h"
#include "uCentral.h"
#include "uZOLTPlugInItemLinkEditor.h"
#include "uCustomFieldValueEditorFrame.h"
#include "uPatientAccountInformationFrame.h"
#include "uPatientContactEditors.h"
#include "uPatientEditor.h"
#include "uSuperbillOptions.h"
#include "uPatientInclude.h"
#include "uPatientInsuranceFrame.h"
#include "uPatientManager.h"
#include "uPatientSelectDataFrames.h"
#include "uPatientSvcClient.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTDataList.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPermissions.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "qnAlertPanel.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <list>

#include <gtest/gtest.h>

namespace {

// The IDs become text because the database rows and dataset values they are compared with are
// text. The order given is kept, so a list meant for Found must be written in ascending order.
QStringList Ids(std::initializer_list<int> Values) {
    QStringList Result;
    for (int V : Values)
        Result << QString::number(V);
    return Result;
}

// The demo practice is loaded once for a suite and not for each test, so what one test writes is
// still there for the next. A test that spoils a row others need puts it back, as the delete test
// does with patient 1, or removes its own rows, as the account-frame test does with 210.
class PatientWindowsEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    // GoogleTest calls this once for each suite, and the fixtures derived from this class inherit
    // it. The base call comes first because the demo practice is loaded into the Server it
    // provides.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // Beside the demo practice: spellings the search must take literally, a locked person and
        // a created-date range.
        Exec("INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, Sex, "
             "PatientInactive, PATIENTLOCKED, ResponsiblePatientID, CreatedDate) VALUES "
             "(200, 'abc1', 'Hans', 'Müller', 'M', 'F', 'F', 0, 40000), "
             "(201, 'LCK1', 'Lena', 'Lockhart', 'F', 'F', 'T', 0, 40000), "
             "(202, '', 'Percy', 'Cent%Sign', 'M', 'F', 'F', 0, 40010), "
             "(203, '', 'Una', 'Under_Score', 'F', 'F', 'F', 0, 40020), "
             "(204, '', 'Ulla', 'UnderXScore', 'F', 'F', 'F', 0, 40030), "
             "(205, '', 'Owen', 'O''Brien', 'M', 'F', 'F', 0, 40040)");
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // The windows work through the globals, so these get the admin's message and channel
        // before a test opens anything.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Set again before every test, because one of them lowers this value to 1 to see the
        // windows refuse changes.
        Login().Values[QStringLiteral("Patients")] = 0xF;
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    // The base class takes the windows down first; the current entry of the service list is
    // cleared after that, so a window that is closing does not lose it halfway.
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // The statement goes directly to the database file, past the server, and the file object lives
    // for this call alone. No open window is told of the change, so a test that wants one to
    // notice sends the message itself with HandMessage or AppMessage.
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
    // Gives one text for each row, with the columns joined by '|': four columns read as
    // "Nowak|F|1|T". No row gives an empty list.
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }

    TfrmPatientManager *OpenManager() {
        ManagePatientsMDI(Main);
        return Last<TfrmPatientManager>();
    }
    // Sorts by number, as a text sort would put "10" before "2". The order in which the grid lists
    // its people is therefore not part of these comparisons.
    static QStringList Found(TfrmPatientManager *Manager) {
        QStringList Result = FieldValues(Manager->cdsSearch, QStringLiteral("PatientID"));
        std::sort(Result.begin(), Result.end(),
                  [](const QString &A, const QString &B) { return A.toInt() < B.toInt(); });
        return Result;
    }
    // A receiver that outlives the windows holding it (they go in TearDown).
    TSelectReceiver &NewReceiver() { return Receivers.emplace_back(); }
    // A list and not a vector: adding another receiver leaves the earlier ones where they are, so
    // the address a window was given stays valid.
    std::list<TSelectReceiver> Receivers;

    // Gives the first balloon's text, or an empty text when the form shows none, so a test can
    // compare with QString() to say "no warning".
    static QString FirstBalloon(TfrmZOLTForm *Form) {
        return Form->bhmZOLT->Count() ? Form->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    }
};

// Every demo person but the inactive walk-in (13), and the extra rows but the locked one.
const QStringList ActiveDemo =
    Ids({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 31, 32, 200, 202, 203, 204, 205});
// The list above with 13 put in. The locked person, 201, is in neither, so a search that turns her
// up fails whichever list it is compared with.
const QStringList EveryoneUnlocked =
    Ids({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 31, 32, 200, 202, 203, 204, 205});

TEST_F(PatientWindowsEndToEnd, EachCriterionFindsItsPeopleAndLockedOnesNever) {
    TfrmPatientManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Patient / Non-Patients Manager"));
    EXPECT_TRUE(Found(Manager).isEmpty()) << "nothing is listed before a search";
    const QStringList Columns{QStringLiteral("ID"),     QStringLiteral("Chart"),
                              QStringLiteral("Last"),   QStringLiteral("First"),
                              QStringLiteral("Middle"), QStringLiteral("Sex"),
                              QStringLiteral("SSN")};
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch), Columns);
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    // The month cases below choose this entry by its text, so they have to repeat it letter for
    // letter. February stands at index 2 because one entry comes before January.
    EXPECT_EQ(Manager->rowMonth->Items().value(2), QStringLiteral("Februrary"));

    // Set fills in the criteria of one search, and Expected holds the IDs it must find, in
    // ascending order to suit Found.
    struct TCase {
        const char *Name;
        std::function<void(TfrmPatientManager *)> Set;
        QStringList Expected;
    };
    auto Date = [](int Y, int M, int D) { return EncodeDate(Y, M, D); };
    // Names and chart numbers match on a part and in either case: "alv00" finds four charts, and
    // "müller" finds Müller, although SQLite's own LIKE ignores case for ASCII letters alone. What
    // is typed is not a pattern: "r_s" finds Under_Score (203) but not UnderXScore (204), which an
    // unescaped underscore would match as well.
    const TCase Cases[] = {
        {"Active Only by default", [](TfrmPatientManager *) {}, ActiveDemo},
        {"Any status",
         [](TfrmPatientManager *M) { M->rowActiveStatus->SetText(QStringLiteral("Any")); },
         EveryoneUnlocked},
        {"Inactive Only",
         [](TfrmPatientManager *M) {
             M->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
         },
         Ids({13})},
        {"unique ID", [](TfrmPatientManager *M) { M->rowUniqueID->SetText(QStringLiteral("5")); },
         Ids({5})},
        {"chart number typed small",
         [](TfrmPatientManager *M) { M->rowChartNumber->SetText(QStringLiteral("abc1")); },
         Ids({200})},
        {"chart number typed capital",
         [](TfrmPatientManager *M) { M->rowChartNumber->SetText(QStringLiteral("ABC1")); },
         Ids({200})},
        {"chart number part",
         [](TfrmPatientManager *M) { M->rowChartNumber->SetText(QStringLiteral("alv00")); },
         Ids({1, 2, 3, 4})},
        {"last name of another alphabet's case",
         [](TfrmPatientManager *M) { M->rowLastName->SetText(QStringLiteral("müller")); },
         Ids({200})},
        {"a typed % is a percent sign",
         [](TfrmPatientManager *M) { M->rowLastName->SetText(QStringLiteral("%")); }, Ids({202})},
        {"a typed _ is an underscore",
         [](TfrmPatientManager *M) { M->rowLastName->SetText(QStringLiteral("r_s")); }, Ids({203})},
        {"a quote", [](TfrmPatientManager *M) { M->rowLastName->SetText(QStringLiteral("o'b")); },
         Ids({205})},
        {"first name",
         [](TfrmPatientManager *M) { M->rowFirstName->SetText(QStringLiteral("ELENA")); },
         Ids({2})},
        {"goes by", [](TfrmPatientManager *M) { M->rowGoesBy->SetText(QStringLiteral("peg")); },
         Ids({6})},
        {"SSN part", [](TfrmPatientManager *M) { M->rowSSN->SetText(QStringLiteral("9123")); },
         Ids({6, 7, 9, 10, 11, 31, 32})},
        {"the locked person by name",
         [](TfrmPatientManager *M) {
             // With the status at "Any", the active filter cannot be what keeps 201 out, so the
             // empty result is owed to her lock.
             M->rowLastName->SetText(QStringLiteral("Lockhart"));
             M->rowActiveStatus->SetText(QStringLiteral("Any"));
         },
         {}},
        {"29 February",
         [](TfrmPatientManager *M) {
             // The month is set before the day because choosing a month is what fills the list of
             // days and puts the day at 1. For the same reason the next case, December with no day
             // chosen, looks for people born on the first.
             M->rowMonth->SetText(QStringLiteral("Februrary"));
             M->rowDay->SetText(QStringLiteral("29"));
         },
         Ids({4})},
        {"a month alone is its first day",
         [](TfrmPatientManager *M) { M->rowMonth->SetText(QStringLiteral("December")); }, Ids({9})},
        {"date of birth",
         [&](TfrmPatientManager *M) { M->rowDateOfBirth->SetDate(Date(1978, 3, 14)); }, Ids({1})},
        {"birth dates entered backwards",
         [&](TfrmPatientManager *M) {
             // The start lies after the end, and the search still finds the person born between
             // the two dates instead of nobody.
             M->rowBirthFrom->SetDate(Date(2013, 1, 1));
             M->rowBirthTo->SetDate(Date(2010, 1, 1));
         },
         Ids({3})},
        {"created dates entered backwards",
         [](TfrmPatientManager *M) {
             // The two ends, 40025 and 40005, are taken in their right order. 202 (40010) and 203
             // (40020) lie between them; 200 (40000) and 204 (40030) lie outside.
             M->rowCreatedFrom->SetDate(TDateTime(40025));
             M->rowCreatedTo->SetDate(TDateTime(40005));
         },
         Ids({202, 203})},
        {"one end of a range adds nothing",
         [](TfrmPatientManager *M) { M->rowCreatedFrom->SetDate(TDateTime(40025)); }, ActiveDemo},
        {"female only",
         [](TfrmPatientManager *M) {
             // Two criteria must both hold. The letter "a" drops 203 and 204, who are female but
             // have no "a" in their last names.
             M->rowSex->SetText(QStringLiteral("Female Only"));
             M->rowLastName->SetText(QStringLiteral("a"));
         },
         Ids({2, 3, 6, 9, 10, 11, 31})},
        {"dependants",
         [](TfrmPatientManager *M) {
             // Finds the people whose responsible person is somebody else. Those with a 0 there,
             // such as 200 and 202 to 205, are missing from the result.
             M->rowResponsible->SetText(QStringLiteral("Dependent Only"));
         },
         Ids({2, 3, 4, 6, 8, 12})},
        {"heads of family, stored as 0 or as themselves",
         [](TfrmPatientManager *M) {
             // The added people, stored with a 0, count as responsible for themselves. The letter
             // "e" shortens the list: Okafor (9) and Kowalski (11) have none in their last names.
             M->rowResponsible->SetText(QStringLiteral("Responsible Only"));
             M->rowLastName->SetText(QStringLiteral("e"));
         },
         Ids({1, 5, 7, 31, 32, 200, 202, 203, 204, 205})},
    };
    // One window runs every case, so the criteria are cleared first; otherwise a case would
    // inherit those of the case before. Clearing also brings back "Active Only", on which most
    // expected lists rest. The trace names the case that failed.
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Manager->itmClear->trigger();
        Case.Set(Manager);
        Manager->itmSearch->trigger();
        EXPECT_EQ(Found(Manager), Case.Expected);
    }
    // After the clear the status is "Active Only" again, and Show All still lists the inactive 13,
    // so it does not look at the criteria.
    Manager->itmClear->trigger();
    Manager->itmShowAll->trigger();
    EXPECT_EQ(Found(Manager), EveryoneUnlocked) << "Show All: everybody but the locked";
}

TEST_F(PatientWindowsEndToEnd, MonthDaysTheDigitsFilterAndTheRememberedActiveStatus) {
    TfrmPatientManager *Manager = OpenManager();
    // No year is asked for, so February offers 29 days. Choosing a month also sets the day to 1,
    // and going back to "Any" empties both the list of days and the chosen day.
    Manager->rowMonth->SetText(QStringLiteral("Februrary"));
    EXPECT_EQ(Manager->rowDay->Items().size(), 29);
    EXPECT_EQ(Manager->rowDay->Text(), QStringLiteral("1"));
    Manager->rowMonth->SetText(QStringLiteral("April"));
    EXPECT_EQ(Manager->rowDay->Items().size(), 30);
    Manager->rowMonth->SetText(QStringLiteral("Any"));
    EXPECT_TRUE(Manager->rowDay->Items().isEmpty());
    EXPECT_TRUE(Manager->rowDay->Text().isEmpty());

    // Typed into the Unique ID row: only the digits stay.
    Manager->show();
    // The typing below goes to whichever widget has the focus, and without an active window there
    // may be none. The events are processed so that the activation has happened before the focus
    // is set.
    Manager->activateWindow();
    QApplication::processEvents();
    Manager->insSearch->setFocus();
    Manager->insSearch->SetFocusedRow(Manager->rowUniqueID);
    // Moving to a row may already have opened its editor, so it is opened here only if that did
    // not happen.
    if (!Manager->insSearch->Editing())
        Manager->insSearch->ShowEditor();
    QWidget *Editor = QApplication::focusWidget();
    ASSERT_TRUE(Editor);
    QTest::keyClicks(Editor, QStringLiteral("1a2"));
    // The ü is sent as a key event that carries its own text, apart from the plain characters
    // given to keyClicks.
    QKeyEvent Umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(Editor, &Umlaut);
    QTest::keyClicks(Editor, QStringLiteral("-3"));
    // Writes the editor's text into the row. Of the keys 1, a, 2, ü, - and 3, the digits remain:
    // 123.
    Manager->insSearch->PostEditor();
    EXPECT_EQ(Manager->rowUniqueID->Text(), QStringLiteral("123"));

    // The user's last Active Status is the next window's default.
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    Manager->Close();
    // The closed window is freed, so OpenManager has to build a new one, and its "Any" cannot
    // simply be left over from the old.
    FreeReleased();
    ASSERT_FALSE(Last<TfrmPatientManager>());
    TfrmPatientManager *Again = OpenManager();
    EXPECT_EQ(Again->rowActiveStatus->Text(), QStringLiteral("Any"));
    // The usual status is put back and the window closed, so that "Any" is not what later windows
    // start with.
    Again->rowActiveStatus->SetText(QStringLiteral("Active Only"));
    Again->Close();
    FreeReleased();
}

TEST_F(PatientWindowsEndToEnd, MultiSelectHandsOverEachHighlightedRowAndTheFrameListsThem) {
    TSelectReceiver &Receiver = NewReceiver();
    MultiSelectPatient(Main, &Receiver);
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    Manager->rowLastName->SetText(QStringLiteral("Alvarez"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(Found(Manager), Ids({1, 2, 3, 4}));
    // The search may leave a row highlighted, so the selection is cleared before rows 0 to 2 are
    // chosen. The fourth Alvarez is listed but not highlighted and must not be handed over.
    Manager->grdSearch->ClearRowSelection();
    for (int Row : {0, 1, 2})
        Manager->grdSearch->SetRowSelected(Row, true);
    Manager->itmSelect->trigger();
    // The receiver gets one call for each person, in the order of the rows, and the last of them
    // carries the mark that the selection is done.
    EXPECT_EQ(Receiver.Received, (QStringList{"1", "2", "3 done"}));

    // The frame: filled the same way, refreshed by a save elsewhere, emptied by a delete.
    auto *Frame = TZOLTFrame::Create<TfraPatientMultiSelect>(Main);
    Frame->setParent(Main);
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    EXPECT_FALSE(Frame->itmRemove->isEnabled());
    Frame->AddOrUpdatePatient(2);
    Frame->AddOrUpdatePatient(5);
    // The frame was given bare IDs. The name and the sex, spelled out as a word, are looked up,
    // and a name people go by follows in brackets.
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("PatientName")),
              (QStringList{"Alvarez, Elena (Lena)", "Brennan, Thomas J (Tom)"}));
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("Sex")), (QStringList{"Female", "Male"}));
    EXPECT_TRUE(Frame->lblEmpty->isHidden());
    // Message 44 for a person takes his row out of the list. Message 3, sent below for 7, who was
    // not listed, adds a row instead of being passed over.
    Frame->HandMessage(nullptr, 44, 5, 0);
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("PatientID")), Ids({2}));
    Frame->HandMessage(nullptr, 3, 7, 0);
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("PatientID")), Ids({2, 7}));
    // Main is the frame's parent and would delete it in the end; it is deleted here because the
    // test has finished with it.
    delete Frame;
}

TEST_F(PatientWindowsEndToEnd, TheLookupUnitsRegisterTheirPermissionsAndDataIDs) {
    const std::pair<const char *, const char *> Expected[] = {
        {"PATIENTCLASS", "Patient Classes"},
        {"PATIENTREFERRALSOURCE", "Patient Referral Source"},
        {"LANGUAGE", "Language"},
        {"EMPLOYERS", "Employer"}};
    // The test registers nothing itself: it expects the names in the master lists because the
    // units that own them are linked in. A unit dropped from the build would show up here.
    for (const auto &[ID, Caption] : Expected) {
        EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QLatin1String(ID)), QLatin1String(Caption))
            << ID;
        const TZOLTDataListItem *Permission =
            ZOLTPermissionsMasterList()->LookUp(QLatin1String(ID));
        ASSERT_TRUE(Permission) << ID;
        EXPECT_EQ(Permission->AsInteger(), 15) << ID;
    }
    // The class frame's key is text, not a number, so IsInteger must say no; code that reads the
    // selected value depends on that.
    TPatientClassSelectDataFrame Classes(nullptr);
    EXPECT_EQ(Classes.DataID(), QStringLiteral("PATIENTCLASS"));
    EXPECT_FALSE(Classes.IsInteger());
    // The service client asks nothing for nobody.
    TPatientSvcClient Client;
    EXPECT_EQ(Client.GetPatientName(0), QString());
    EXPECT_EQ(Client.GetPatientName(2), QStringLiteral("Alvarez, Elena (Lena)"));
}

// -- the patient editor

class PatientEditorEndToEnd : public PatientWindowsEndToEnd {
protected:
    // Edit is called only for a row that is being browsed. A row just appended, or one already in
    // editing, keeps its state, so several fields can be set one after another without posting in
    // between.
    static void Set(TDataSet *Data, const char *Field, const Variant &Value) {
        if (Data->State() == TDataSetState::dsBrowse)
            Data->Edit();
        Data->FieldByName(QLatin1String(Field))->SetValue(Value);
    }
    // A new person with everything the checks ask for.
    TfrmPatientEditor *AddValid(const QString &LastName, const QString &Chart = QString()) {
        // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in
        // a function that has one to return.
        EXPECT_TRUE(AddPatientMDI(Main));
        TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
        // The values go into the editor's dataset instead of being typed. The row is left unsaved,
        // so each test decides what else to change and when to save.
        TDataSet *Row = Editor->cdsMain;
        Set(Row, "LastName", Variant(LastName));
        Set(Row, "FirstName", Variant(QStringLiteral("Test")));
        Set(Row, "ChartNumber", Variant(Chart));
        Set(Row, "DoctorID", Variant(1));
        Set(Row, "FeeScheduleID", Variant(1));
        Set(Row, "Sex", Variant(QStringLiteral("F")));
        Set(Row, "BirthDate", Variant(EncodeDate(1990, 5, 5)));
        return Editor;
    }
    // Gives the count as text, and an empty text when the query fails to return a row, which then
    // differs from both "0" and "1".
    static QString Count(const QString &Sql) { return Rows(Sql).value(0); }
};

TEST_F(PatientEditorEndToEnd, TheChecksStopAtTheirControlInTheirOrder) {
    ASSERT_TRUE(AddPatientMDI(Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    TDataSet *Row = Editor->cdsMain;
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Patient / Non-Patient"));
    // 205 is the highest ID that the set-up writes, so a new key has to lie above it.
    EXPECT_GT(Editor->PatientID(), 205) << "a new key from the counter";
    EXPECT_EQ(Row->FieldByName(QStringLiteral("AutomaticallyBillPatient"))->AsString(), u"T");
    EXPECT_EQ(Row->FieldByName(QStringLiteral("PATIENTLOCKED"))->AsString(), u"F");
    EXPECT_EQ(Editor->lblResponsible->text(), QStringLiteral("Self"));
    EXPECT_FALSE(Editor->btnRespUnlink->isEnabled());

    {
        // The answerer replies OK to the message box and keeps its text in Shown. Without it the
        // box would wait for a click that does not come.
        TMessageBoxAnswerer Ok({mrOk});
        // The space in front and the small letters do not hide that this is Marco's number. The
        // last name is still blank here, and yet the chart number is what gets reported, so that
        // check runs before the ones for blank fields.
        Set(Row, "ChartNumber", Variant(QStringLiteral(" alv001")));
        EXPECT_FALSE(Editor->Save(false, false, true));
        ASSERT_EQ(Ok.Shown.size(), 1);
        EXPECT_TRUE(Ok.Shown[0].contains(QStringLiteral(
            "The chart number you entered is already used by Alvarez, Marco Antonio.")))
            << Ok.Shown[0].toStdString();
    }
    Set(Row, "ChartNumber", Variant(QString()));
    // One step of the walk through the checks: the balloon expected from the next save, and the
    // change that satisfies exactly this check, so that the following save stops at the one after
    // it.
    struct TStep {
        const char *Expected;
        std::function<void()> Mend;
    };
    const TStep Steps[] = {
        {"The patient's last name cannot be blank.  Please enter a value for it.",
         [&] { Set(Row, "LastName", Variant(QStringLiteral("Nowak"))); }},
        {"The patient's first name cannot be blank.  Please enter a value for it.",
         [&] { Set(Row, "FirstName", Variant(QStringLiteral("Zofia"))); }},
        {"There is no fee schedule selected for this patient.  Please select a fee schedule.",
         [&] { Set(Row, "FeeScheduleID", Variant(1)); }},
        {"The patient's sex cannot be blank.  Please pick a value from the list.",
         [&] { Set(Row, "Sex", Variant(QStringLiteral("F"))); }},
        {"Birth date cannot be blank.  Please enter a value for it.",
         [&] { Set(Row, "BirthDate", Variant(Date() + 1)); }},
        {"The patient's birth date cannot be greater than today's date.  Please enter a valid date "
         "earlier than today.",
         [&] {
             // Today's date passes, where tomorrow's, set by the step before, did not. Ticking
             // Deceased without a date prepares the next refusal in the same step.
             Set(Row, "BirthDate", Variant(Date()));
             Set(Row, "Deceased", Variant(QStringLiteral("T")));
         }},
        {"The patient has been marked as deceased but there is no date associated with the death.  "
         "Please enter a date.",
         [&] { Set(Row, "Deceased", Variant(QStringLiteral("F"))); }},
    };
    // No provider: Yes goes on to the next check each time.
    for (const TStep &Step : Steps) {
        SCOPED_TRACE(Step.Expected);
        TMessageBoxAnswerer Yes({mrYes});
        EXPECT_FALSE(Editor->Save(false, false, true));
        // Reads the first balloon, so the balloon of the step before must be gone by now, or its
        // text would be compared again.
        EXPECT_EQ(FirstBalloon(Editor), QLatin1String(Step.Expected));
        Step.Mend();
    }
    {
        // This time the question about the missing provider is answered with No: the save stops,
        // and the advice appears as a balloon instead.
        TMessageBoxAnswerer No({mrNo});
        EXPECT_FALSE(Editor->Save(false, false, true));
        EXPECT_EQ(FirstBalloon(Editor),
                  QStringLiteral("There is no default provider selected for this person.  It is "
                                 "highly recommended to select a provider for the person."));
    }
    Set(Row, "DoctorID", Variant(2));
    // Deceased is 'F' by now, so the date contradicts it. The save has to drop the date, which the
    // third column below shows: DeceasedDate IS NULL gives 1.
    Set(Row, "DeceasedDate", Variant(EncodeDate(2020, 1, 1)));
    EXPECT_TRUE(Editor->Save(false, false, true)) << "today's birth date is accepted";
    const QString ID = QString::number(Editor->PatientID());
    EXPECT_EQ(Rows("SELECT LastName, Deceased, DeceasedDate IS NULL, AutomaticallyBillPatient FROM "
                   "Patients WHERE PatientID = " +
                   ID),
              QStringList{"Nowak|F|1|T"})
        << "an unticked Deceased clears its date";
}

TEST_F(PatientEditorEndToEnd, AFailureInTheSixthListWritesNothingAndTheSaveCanBeTriedAgain) {
    // Four tables get a new row each: the patient, an address, a card and an insurance period. A
    // failure at the card then has written rows before it that must be taken back.
    TfrmPatientEditor *Editor = AddValid(QStringLiteral("Rollback"), QStringLiteral("RB-1"));
    const int ID = Editor->PatientID();
    TClientDataSet *Addresses = Editor->cdsAddresses;
    Addresses->Append();
    Set(Addresses, "PatientAddressID", Variant(9001));
    Set(Addresses, "PatientID", Variant(ID));
    Set(Addresses, "Street", Variant(QStringLiteral("1 First Street")));
    Addresses->Post();
    // The patient points at an address that is itself still unsaved, so both rows must arrive
    // together.
    Set(Editor->cdsMain, "MailingAddressID", Variant(9001));
    TClientDataSet *Cards = Editor->cdsCards;
    Cards->Append();
    Set(Cards, "PatCardID", Variant(QStringLiteral("C0FFEE00C0FFEE00C0FFEE00C0FFEE00")));
    Set(Cards, "PatientID", Variant(ID));
    Set(Cards, "PatCardName", Variant(QStringLiteral("Library card")));
    Cards->Post();
    TClientDataSet *Periods = Editor->fraInsurance->cdsPatInsHi;
    Periods->Append();
    Set(Periods, "PatientInsuranceHistoryID", Variant(9002));
    Set(Periods, "PatientID", Variant(ID));
    Set(Periods, "StartDate", Variant(EncodeDate(2024, 1, 1)));
    Periods->Post();

    // The hook runs when a card's row is about to be written and throws there, which stands in for
    // a database error in the middle of the save.
    Cards->Provider()->BeforeUpdateRecord = [](TObject *, TDataSet *, const TDelta &, int,
                                               TUpdateKind, bool &) {
        throw Exception(QStringLiteral("the card reader broke"));
    };
    {
        TMessageBoxAnswerer Yes({mrYes, mrYes});
        // The save throws instead of returning false. The text names the list that failed and then
        // gives the hook's own message.
        EXPECT_EQ(MessageOf([&] { Editor->Save(false, false, true); }),
                  QStringLiteral("Exception: Could not post Additional Card records: the card "
                                 "reader broke"));
    }
    const QString Key = QString::number(ID);
    // No table may hold a row of this ID, the patient's own included, although the hook fired for
    // the card alone. It is the check that the whole save is one transaction.
    for (const char *Table : {"Patients", "PatAddr", "PATCARDS", "PatInsHi"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PatientID = %2")
                            .arg(QLatin1String(Table), Key)),
                  QStringLiteral("0"))
            << Table;

    // The hook is taken off and the same editor saves again. Its lists must still hold their
    // unsaved changes after the failure; exactly one row in each table shows that none was lost
    // and none was written twice.
    Cards->Provider()->BeforeUpdateRecord = nullptr;
    TMessageBoxAnswerer Yes({mrYes, mrYes});
    EXPECT_TRUE(Editor->Save(false, false, true));
    for (const char *Table : {"Patients", "PatAddr", "PATCARDS", "PatInsHi"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PatientID = %2")
                            .arg(QLatin1String(Table), Key)),
                  QStringLiteral("1"))
            << Table;
}

TEST_F(PatientEditorEndToEnd, TheResponsiblePartyIsCheckedAndOnlyItsChangeRecomputesBalances) {
    // Patient 12 gets the fee schedule a save asks for, so the saves below are not stopped by that
    // check.
    Exec("UPDATE Patients SET FeeScheduleID = 1, MainPhoneID = 7 WHERE PatientID = 12");
    // Writes a balance that no calculation here would arrive at, for the new responsible person
    // (9), the old one (11) and the patient (12). A row that still has it later was not
    // recomputed. The old rows go first, so each of the three has one patient balance.
    auto Bogus = [] {
        Exec("DELETE FROM Balance WHERE BalanceType = 'P' AND PatientID IN (9, 11, 12)");
        Exec("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES (9, 'P', 99990000), "
             "(11, 'P', 99990000), (12, 'P', 99990000)");
    };
    // Lists who still has the marked balance: the full list means nobody was recomputed, an empty
    // one that all three were.
    auto BogusLeft = [] {
        return Rows("SELECT PatientID FROM Balance WHERE BalanceType = 'P' AND Balance = 99990000 "
                    "ORDER BY PatientID");
    };
    ASSERT_TRUE(EditPatientMDI(12, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->lblResponsible->text().endsWith(QStringLiteral("Kowalski, Ruth Ann")))
        << Editor->lblResponsible->text().toStdString();
    EXPECT_TRUE(EditPatientMDI(12, Main));
    EXPECT_EQ(Last<TfrmPatientEditor>(), Editor) << "one editor per person";

    // A save without the change recomputes nobody.
    Bogus();
    // A middle name has nothing to do with who pays, so the marked balances must outlast this
    // save.
    Set(Editor->cdsMain, "MiddleName", Variant(QStringLiteral("J")));
    EXPECT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(BogusLeft(), Ids({9, 11, 12}));

    // Picks a responsible person the way a user does and tells whether he was accepted. The
    // manager closes after an accepted choice and stays open after a refused one, so a window
    // still there means false; it is closed here, so that the next call starts with a new one.
    auto Choose = [&](int ID) {
        Editor->btnRespSelect->click();
        TfrmPatientManager *Manager = Last<TfrmPatientManager>();
        EXPECT_TRUE(Manager);
        if (!Manager)
            return false;
        Manager->rowUniqueID->SetText(QString::number(ID));
        Manager->itmSearch->trigger();
        Manager->itmSelect->trigger();
        // A closed window can still be found until it is freed. Without this call an accepted
        // choice would look like a refused one.
        FreeReleased();
        const bool Open = Last<TfrmPatientManager>() != nullptr;
        if (Open)
            Manager->Close();
        FreeReleased();
        return !Open;
    };
    {
        // 12 is the patient himself, and 2 has somebody responsible for her, so neither may be
        // chosen. Each refusal shows a message, and the responsible person stays 11.
        TMessageBoxAnswerer Ok({mrOk, mrOk});
        EXPECT_FALSE(Choose(12)) << "himself";
        EXPECT_FALSE(Choose(2)) << "a dependant";
        ASSERT_EQ(Ok.Shown.size(), 2);
        EXPECT_TRUE(Ok.Shown[0].contains(QStringLiteral("You cannot set a person responsible to "
                                                        "himself/herself.")));
        EXPECT_TRUE(Ok.Shown[1].contains(QStringLiteral("The patient has a responsible patient.")));
        EXPECT_EQ(Editor->RespPatientID(), 11);
    }
    EXPECT_TRUE(Choose(9));
    EXPECT_EQ(Editor->RespPatientID(), 9);
    EXPECT_TRUE(Editor->lblResponsible->text().endsWith(QStringLiteral("Okafor, Dana")));
    // The phone list of the responsible person changes with him, before anything is saved.
    EXPECT_EQ(FieldValues(Editor->cdsRespPhones, QStringLiteral("PatientPhoneNumberID")), Ids({5}));
    Bogus();
    EXPECT_TRUE(Editor->Save(false, false, true));
    // All three had their marked balances replaced: the family left behind, the family joined and
    // the person who moved.
    EXPECT_TRUE(BogusLeft().isEmpty()) << "the old and new responsible party and the patient";
    EXPECT_EQ(Rows("SELECT ResponsiblePatientID FROM Patients WHERE PatientID = 12"), Ids({9}));

    // A head of family gets nobody responsible for him.
    ASSERT_TRUE(EditPatientMDI(9, Main));
    TfrmPatientEditor *Head = Last<TfrmPatientEditor>();
    // The save above made 9 responsible for 12. The button therefore answers with a message about
    // dependants rather than opening a search.
    TMessageBoxAnswerer Ok({mrOk});
    Head->btnRespSelect->click();
    ASSERT_EQ(Ok.Shown.size(), 1);
    EXPECT_TRUE(Ok.Shown[0].contains(QStringLiteral("family members that are dependant")));
}

TEST_F(PatientEditorEndToEnd, TwoEditorsTakingOneChartNumberTheSecondIsToldWho) {
    TfrmPatientEditor *First = AddValid(QStringLiteral("Firstcomer"), QStringLiteral("DUP9"));
    // The second number differs from the first in case and by a space at its end, and still counts
    // as the same one.
    TfrmPatientEditor *Second = AddValid(QStringLiteral("Latecomer"), QStringLiteral("dup9 "));
    {
        TMessageBoxAnswerer Yes({mrYes, mrYes, mrYes});
        // Both editors hold the number, but neither is saved, so the check finds nothing in the
        // database. That is what lets the second editor get past its check before the first one
        // stores the number.
        EXPECT_TRUE(Second->CheckValidity()) << "nobody has the number yet";
        EXPECT_TRUE(First->Save(false, false, true));
    }
    TMessageBoxAnswerer Ok({mrOk});
    // The clash came up after the second editor's own check had passed, so the save has to find
    // it. The message names the person who has the number, and the row stays out of the table.
    EXPECT_FALSE(Second->Save(false, false, false));
    ASSERT_EQ(Ok.Shown.size(), 1);
    EXPECT_TRUE(Ok.Shown[0].contains(QStringLiteral("already used by Firstcomer, Test")))
        << Ok.Shown[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Patients WHERE LastName = 'Latecomer'")),
              QStringLiteral("0"));
}

TEST_F(PatientEditorEndToEnd, DeleteRemovesOnlyWhatIsThePersonsOrMakesHimInactive) {
    // 300 and 301 depend on patient 1, while 302 and 303 stand alone and get a transaction or an
    // appointment below.
    Exec("INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID) VALUES "
         "(300, 'Dee', 'Pendant', 1), (301, 'Lynn', 'Linked', 1), (302, 'Tess', 'Trans', 0), "
         "(303, 'Abe', 'Appt', 0)");
    // 304 names himself as responsible, the other way to store what a 0 says, so the delete must
    // treat both forms alike.
    Exec("INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID) VALUES "
         "(304, 'Sol', 'Self', 304)");
    Exec("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES (300, 'P', 0), (304, 'P', "
         "0), (304, 'F', 0)");
    // The balances of patient 1 are noted before the delete, so the comparison afterwards does not
    // depend on what the demo practice holds.
    const QStringList FamilyRows = Rows("SELECT BalanceType FROM Balance WHERE PatientID = 1");
    // 301's period links the policy of his guarantor (1).
    Exec(
        "INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate) VALUES (3010, 301, "
        "40000)");
    // The policy belongs to patient 1, and 301 merely links to it through his own period. Deleting
    // 301 has to remove the link and the period but not the policy.
    const QString Policy =
        Rows("SELECT PatientInsuranceID FROM PatIns WHERE PatientID = 1").value(0);
    ASSERT_FALSE(Policy.isEmpty());
    Exec("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
         "PatientInsuranceID, OrderID) VALUES (3011, 3010, " +
         Policy + ", 1)");
    Exec("INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES (3020, 'V', 302), "
         "(3030, 'V', 303)");
    Exec("INSERT INTO Appt (AppointmentID, PatientID) VALUES (3031, 303)");

    EXPECT_TRUE(DeletePatient(300, false, Main));
    // The patient's own balance goes with him, and the rows kept for his responsible person do
    // not, since other members of the family still count in them.
    EXPECT_TRUE(Rows("SELECT 1 FROM Balance WHERE PatientID = 300").isEmpty());
    EXPECT_EQ(Rows("SELECT BalanceType FROM Balance WHERE PatientID = 1"), FamilyRows)
        << "his responsible party's rows stay";
    EXPECT_TRUE(Rows("SELECT 1 FROM Patients WHERE PatientID = 300").isEmpty());
    EXPECT_TRUE(DeletePatient(304, false, Main));
    EXPECT_TRUE(Rows("SELECT 1 FROM Balance WHERE PatientID = 304").isEmpty())
        << "a self-responsible person's rows all go";

    EXPECT_TRUE(DeletePatient(301, false, Main));
    EXPECT_TRUE(Rows("SELECT 1 FROM PatInsLi WHERE PatientInsuranceLinkID = 3011").isEmpty());
    EXPECT_EQ(Rows("SELECT PatientID FROM PatIns WHERE PatientInsuranceID = " + Policy), Ids({1}))
        << "the guarantor's policy stays";

    {
        // A transaction keeps 302 from being removed. DeletePatient still returns true, because
        // the person is made inactive instead, and the message tells the user so.
        TMessageBoxAnswerer Ok({mrOk});
        EXPECT_TRUE(DeletePatient(302, false, Main));
        EXPECT_EQ(Ok.Shown.size(), 1);
    }
    {
        // Patient 303 has two things in the way, and each one brings up its own message. Nobody is
        // deleted: both rows are still there below, with the inactive flag at 'T'.
        TMessageBoxAnswerer Ok({mrOk, mrOk});
        EXPECT_TRUE(DeletePatient(303, false, Main));
        EXPECT_EQ(Ok.Shown.size(), 2) << "a transaction and an appointment";
    }
    EXPECT_EQ(Rows("SELECT PatientID, PatientInactive FROM Patients WHERE PatientID IN (302, 303) "
                   "ORDER BY PatientID"),
              (QStringList{"302|T", "303|T"}));
    {
        // More than one message may come before the one about the insurance, so the test looks at
        // the last one and does not fix their number.
        TMessageBoxAnswerer Ok({mrOk, mrOk, mrOk});
        EXPECT_TRUE(DeletePatient(1, false, Main)) << "a head of family with insurance in use";
        ASSERT_FALSE(Ok.Shown.isEmpty());
        EXPECT_TRUE(Ok.Shown.last().contains(QStringLiteral("This person's insurance is in use")));
    }
    EXPECT_EQ(Rows("SELECT PatientInactive FROM Patients WHERE PatientID = 1"), QStringList{"T"});
    // Patient 1 becomes active again, because other tests of this suite search for him and open
    // him.
    Exec("UPDATE Patients SET PatientInactive = 'F' WHERE PatientID = 1");
}

TEST_F(PatientEditorEndToEnd, TheNotificationAndTheInsuranceFrameOpenTheRealWindows) {
    ASSERT_TRUE(CommonNotificationsPatientWindows().EditPatientMDI);
    // The call goes through a function pointer that the patient windows put in, so the unit of the
    // notifications needs no patient editor of its own. That the editor for 5 opens shows that the
    // pointer was set to the real one.
    CommonNotificationsPatientWindows().EditPatientMDI(5);
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->PatientID(), 5);

    ASSERT_TRUE(PatientInsuranceWindows().SelectPatient);
    // SelectPatient does not return until somebody is chosen, so the choice has to be set up
    // before the call. The timer fires inside the window's own event loop, where it searches for 7
    // and selects the row.
    QTimer::singleShot(50, [] {
        TfrmPatientManager *Manager = Last<TfrmPatientManager>();
        if (!Manager)
            return;
        Manager->rowUniqueID->SetText(QStringLiteral("7"));
        Manager->itmSearch->trigger();
        Manager->itmSelect->trigger();
    });
    // A search that did not hand over must not hold the test for ever.
    QTimer::singleShot(10000, [] {
        if (TfrmPatientManager *Manager = Last<TfrmPatientManager>())
            Manager->SetModalResult(mrCancel);
    });
    // The function handed over returns an empty text for any ID, and the person chosen in the
    // timer comes back as the result.
    EXPECT_EQ(PatientInsuranceWindows().SelectPatient(Main, [](std::int32_t) { return QString(); }),
              7);
}

TEST_F(PatientEditorEndToEnd, DuplicatesAreShownWhileAddingAndTheirLinkSearchesThem) {
    ASSERT_TRUE(AddPatientMDI(Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    // The space and the small letters here, and the capitals in the last name, still match Elena
    // Alvarez. The notice waits for both names; a first name alone says too little.
    Set(Editor->cdsMain, "FirstName", Variant(QStringLiteral("elena ")));
    EXPECT_EQ(FirstBalloon(Editor), QString()) << "no last name yet";
    Set(Editor->cdsMain, "LastName", Variant(QStringLiteral("ALVAREZ")));
    EXPECT_EQ(FirstBalloon(Editor),
              QStringLiteral("This patient name already exists at least 1 time(s) in the system.  "
                             "Duplicates are allowed and this notice is only a warning in case you "
                             "were unaware this patient name was already in the system."));
    // The notice about the chart number replaces the one about the name, so a single balloon
    // remains.
    Set(Editor->cdsMain, "ChartNumber", Variant(QStringLiteral("alv002")));
    EXPECT_EQ(FirstBalloon(Editor),
              QStringLiteral("This chart number already exists in the system.  Duplicates are "
                             "not allowed."));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1) << "a warning clears the ones before it";

    // The link opens a manager a moment later, searching what was remembered.
    Editor->LinkClicked(0);
    EXPECT_FALSE(Last<TfrmPatientManager>()) << "not while the balloon closes";
    // Waits up to five seconds in steps of 20 ms, with events running in between, as the manager
    // is opened from the event loop and not from the click itself. The loop ends as soon as the
    // window exists.
    for (QDeadlineTimer Wait(5000); !Last<TfrmPatientManager>() && !Wait.hasExpired();)
        QTest::qWait(20);
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    // The names arrive as typed except for the space at the end of the first one. The chart number
    // is not taken along, so the search goes by name and finds patient 2.
    EXPECT_EQ(Manager->rowFirstName->Text(), QStringLiteral("elena"));
    EXPECT_EQ(Manager->rowLastName->Text(), QStringLiteral("ALVAREZ"));
    EXPECT_TRUE(Manager->rowChartNumber->Text().isEmpty());
    EXPECT_EQ(Found(Manager), Ids({2}));

    // Editing somebody, nothing is checked.
    ASSERT_TRUE(EditPatientMDI(3, Main));
    TfrmPatientEditor *Existing = Last<TfrmPatientEditor>();
    ASSERT_NE(Existing, Editor);
    // This is another person's chart number, and still no notice appears while it is being
    // entered: the notices are for people being added.
    Set(Existing->cdsMain, "ChartNumber", Variant(QStringLiteral("ALV001")));
    EXPECT_EQ(FirstBalloon(Existing), QString());
    Existing->Cancel(true);
    Editor->Cancel(true);
}

// -- the editor's lists and their small editors

class PatientEditorListsEndToEnd : public PatientEditorEndToEnd {
protected:
    // Marks each street with "R:" for the responsible person's and "O:" for the patient's own, in
    // the order of the editor's list, so one comparison covers content, owner and order.
    static QStringList Streets(const TfrmPatientEditor *Editor) {
        QStringList Result;
        for (const TPatAddress &E : Editor->Addresses())
            Result << (E.IsResp ? QStringLiteral("R:") : QStringLiteral("O:")) + E.Street;
        return Result;
    }
    // Makes the row current, which is what the edit, delete and "make main" buttons act on.
    static void Choose(QTreeWidget *List, int Row) {
        List->setCurrentItem(List->topLevelItem(Row));
    }
    static void Type(QWidget *Edit, const QString &Text) {
        Edit->setFocus();
        QTest::keyClicks(Edit, Text);
    }
};

TEST_F(PatientEditorListsEndToEnd,
       ADependantSeesHerGuarantorsEntriesFirstAndUnlinkingDropsOnlyHis) {
    ASSERT_TRUE(EditPatientMDI(2, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    // The demo patient has to have a fee schedule for the save at the end of this test to pass.
    Set(Editor->cdsMain, "FeeScheduleID", Variant(1));
    EXPECT_EQ(Streets(Editor), (QStringList{"R:14 Maple Street", "R:PO Box 77"}));
    EXPECT_EQ(Editor->lblAddresses->text(), QStringLiteral("Addresses (2)"));
    EXPECT_EQ(Editor->grdAddresses->topLevelItem(0)->data(0, Qt::UserRole + 2).toBool(), true)
        << "the guarantor's first address is her mailing address";
    // The expected number comes from the database: her phones and those of patient 1 together. The
    // test so holds for any number of phones in the demo practice, as long as there are two or
    // more.
    const QString Phones = Rows("SELECT COUNT(*) FROM PatFone WHERE PatientID IN (1, 2)").value(0);
    EXPECT_EQ(Editor->lblPhones->text(), QStringLiteral("Phone Numbers (") + Phones + u')');
    ASSERT_GE(Editor->Phones().size(), 2u);
    EXPECT_TRUE(Editor->Phones().front().IsResp);
    EXPECT_FALSE(Editor->Phones().back().IsResp);
    // Looking at the first and last entry alone would miss a mixed middle; this checks that no
    // phone of hers stands before one of his.
    EXPECT_TRUE(std::is_partitioned(Editor->Phones().begin(), Editor->Phones().end(),
                                    [](const TPatPhoneNumber &E) { return E.IsResp; }))
        << "the guarantor's phones first";

    // An address of her own, typed into its editor.
    Editor->btnAddressAdd->click();
    auto *Address = Last<TfrmPatientAddressEditor>();
    ASSERT_TRUE(Address);
    EXPECT_EQ(Address->Caption(), QStringLiteral("Add New Patient / Non-Patient Address"));
    // The editor is still empty, and the street is the first thing it asks for. City and state
    // follow one by one below, each after the one before it was filled.
    EXPECT_FALSE(Address->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Address), QStringLiteral("The street address cannot be blank.  Please "
                                                    "enter the street address."));
    Type(Address->edtStreet, QStringLiteral("Große Straße 5"));
    // A city is put in first, so that its being emptied by the unknown zip code can be seen at
    // all.
    Set(Address->cdsMain, "City", Variant(QStringLiteral("Typed")));
    // The code is unknown and the user declines to add it.
    const TLookUpZipcodeDialogs SavedZipDialogs = LookUpZipcodeDialogs();
    LookUpZipcodeDialogs().AskToAdd = [](QWidget *, const QString &) { return false; };
    Set(Address->cdsMain, "Zipcode", Variant(QStringLiteral("62704")));
    LookUpZipcodeDialogs() = SavedZipDialogs;
    EXPECT_TRUE(Address->cdsMain->FieldByName(QStringLiteral("City"))->AsString().isEmpty())
        << "an unknown zip code empties city and state";
    EXPECT_FALSE(Address->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Address),
              QStringLiteral("The city cannot be blank.  Please enter the city."));
    Type(Address->edtCity, QStringLiteral("Springfield"));
    EXPECT_FALSE(Address->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Address),
              QStringLiteral("The state cannot be blank.  Please enter the state."));
    // The same save that was refused for want of a state passes once this item is set; nothing
    // else changes in between.
    Login()
        .LookUpConfig(QStringLiteral("Application"))
        ->AddConfigItem(QStringLiteral("DONOTREQUIRESTATE"), true);
    ASSERT_TRUE(Address->Save(true, false, true)) << "no state needed with DONOTREQUIRESTATE";
    EXPECT_EQ(Streets(Editor),
              (QStringList{"R:14 Maple Street", "R:PO Box 77", "O:Große Straße 5"}))
        << "the guarantor's entries come first";

    // The guarantor's second address becomes hers for mail; her own phone is her main one.
    Choose(Editor->grdAddresses, 1);
    Editor->btnMakeMailing->click();
    // 7 is the key of the second address, PO Box 77. It belongs to the responsible person, and the
    // patient may use it for her mail as long as the link to him exists.
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger(), 7);
    // The first column collects letters: R for an address of the responsible person, M for the one
    // that gets the mail.
    EXPECT_EQ(Editor->grdAddresses->topLevelItem(1)->text(0), QStringLiteral("RM"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatAddr WHERE PatientID = 2"), QStringList{"0"})
        << "nothing is written before the editor's save";
    // Space edits the chosen entry, the guarantor's here; closed unsaved it changes nothing.
    Editor->grdAddresses->setFocus();
    // The editor opened by the key holds its own copy of the entry. Cancelling it must leave the
    // list as it was, which the comparison below confirms.
    QTest::keyClick(Editor->grdAddresses, Qt::Key_Space);
    auto *Theirs = Last<TfrmPatientAddressEditor>();
    ASSERT_TRUE(Theirs);
    EXPECT_EQ(Theirs->edtStreet->Text(), QStringLiteral("PO Box 77"));
    Set(Theirs->cdsMain, "Street", Variant(QStringLiteral("Dropped")));
    Theirs->Cancel(true);
    FreeReleased();
    EXPECT_EQ(Streets(Editor),
              (QStringList{"R:14 Maple Street", "R:PO Box 77", "O:Große Straße 5"}));

    // Unlinking takes away whatever came from the responsible person. The mailing address was his,
    // so it falls back to 0; the main phone, 2, is her own and stays.
    Editor->btnRespUnlink->click();
    EXPECT_EQ(Streets(Editor), QStringList{"O:Große Straße 5"});
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger(), 0)
        << "the guarantor's address went with him";
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger(), 2)
        << "her own phone stays main";
    TMessageBoxAnswerer Yes({mrYes, mrYes, mrYes});
    ASSERT_TRUE(Editor->Save(false, false, true)) << FirstBalloon(Editor).toStdString();
    // The three values are joined, so a NULL in any of them would make the whole text NULL. The
    // expected "0|0|2" therefore says that zeros are stored for "none".
    EXPECT_EQ(Rows("SELECT ResponsiblePatientID || '|' || MailingAddressID || '|' || MainPhoneID "
                   "FROM Patients WHERE PatientID = 2"),
              QStringList{"0|0|2"});
    // The state was left blank, and without IFNULL a NULL there would swallow the street and the
    // city too.
    EXPECT_EQ(Rows("SELECT Street || '|' || City || '|' || IFNULL(State, '') FROM PatAddr WHERE "
                   "PatientID = 2"),
              QStringList{"Große Straße 5|Springfield|"});
}

TEST_F(PatientEditorListsEndToEnd, RacesPhonesAndCardsChangeOnlyTheEditorsListsUntilItsSave) {
    TfrmPatientEditor *Editor = AddValid(QStringLiteral("Lists"));
    const QString ID = QString::number(Editor->PatientID());
    Editor->pgcMain->setCurrentIndex(4);
    const QList<QAction *> Races = Editor->mnuRaceAdd->actions();
    ASSERT_GE(Races.size(), 2);
    EXPECT_FALSE(Editor->btnRaceRemove->isEnabled());
    // Triggered twice to show that a race already in the list is not added again.
    Races[1]->trigger();
    Races[1]->trigger();
    EXPECT_EQ(Editor->grdRaces->topLevelItemCount(), 1) << "the same race twice is one row";
    EXPECT_EQ(Editor->grdRaces->topLevelItem(0)->text(0), Races[1]->text());
    Races[0]->trigger();
    EXPECT_TRUE(Editor->btnRaceRemove->isEnabled());
    // The remove button works on the current row, so the second race is chosen and removed, and
    // the first one stays for the save.
    Choose(Editor->grdRaces, 1);
    Editor->btnRaceRemove->click();
    EXPECT_EQ(Editor->grdRaces->topLevelItemCount(), 1);

    // A phone added and deleted again is never stored.
    Editor->pgcMain->setCurrentIndex(0);
    Editor->btnPhoneAdd->click();
    auto *Phone = Last<TfrmPatientPhoneNumberEditor>();
    ASSERT_TRUE(Phone);
    EXPECT_FALSE(Phone->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Phone),
              QStringLiteral("Phone number can not be blank.  Please enter a value for it."));
    // Plain digits go into the field, and the list shows them as (217) 555-0199.
    Set(Phone->cdsMain, "PhoneNumber", Variant(QStringLiteral("2175550199")));
    Set(Phone->cdsMain, "PhoneType", Variant(QStringLiteral("Cellular Phone")));
    ASSERT_TRUE(Phone->Save(true, false, true));
    ASSERT_EQ(Editor->grdPhones->topLevelItemCount(), 1);
    EXPECT_EQ(Editor->grdPhones->topLevelItem(0)->text(1), QStringLiteral("(217) 555-0199"));
    EXPECT_EQ(Editor->grdPhones->topLevelItem(0)->text(2), QStringLiteral("Cellular Phone"));
    Choose(Editor->grdPhones, 0);
    // The phone is made the main one before it is deleted, so that the delete has a reference to
    // clear. If MainPhoneID kept the old key, the patient would point at a phone that does not
    // exist.
    Editor->btnMakeMainPhone->click();
    {
        TMessageBoxAnswerer Yes({mrYes});
        Editor->btnPhoneDelete->click();
    }
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger(), 0);
    // With no phone left, the grid gives way to the label that says so, and the edit button has
    // nothing to act on.
    EXPECT_TRUE(Editor->grdPhones->isHidden());
    EXPECT_FALSE(Editor->lblNoPhones->isHidden());
    EXPECT_FALSE(Editor->btnPhoneEdit->isEnabled());

    // A card with a front picture only; closing its editor unsaved leaves the list alone.
    Editor->btnCardAdd->click();
    auto *Card = Last<TfrmAdditionalCardEditor>();
    ASSERT_TRUE(Card);
    EXPECT_FALSE(Card->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Card), QStringLiteral("The name of the additional card cannot be "
                                                 "blank.  Please enter a value for it."));
    Set(Card->cdsMain, "PatCardName", Variant(QStringLiteral("Gym card")));
    // A few bytes do for a picture here: the two ticks in the list tell whether each side has
    // data, so the front is ticked and the back is not.
    Set(Card->cdsMain, "PatCardFront", Variant(QByteArray("front")));
    ASSERT_TRUE(Card->Save(true, false, true));
    ASSERT_EQ(Editor->grdCards->topLevelItemCount(), 1);
    EXPECT_EQ(Editor->grdCards->topLevelItem(0)->checkState(1), Qt::Checked);
    EXPECT_EQ(Editor->grdCards->topLevelItem(0)->checkState(2), Qt::Unchecked);
    EXPECT_EQ(Editor->lblCards->text(), QStringLiteral("Additional Cards (1)"));
    Editor->btnCardAdd->click();
    auto *Unsaved = Last<TfrmAdditionalCardEditor>();
    Set(Unsaved->cdsMain, "PatCardName", Variant(QStringLiteral("Dropped")));
    Unsaved->Cancel(true);
    // The cancelled card is not in the dataset either; a row left there would be stored by the
    // patient's save.
    EXPECT_EQ(Editor->cdsCards->RecordCount(), 1);

    TMessageBoxAnswerer Yes({mrYes, mrYes, mrYes});
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The phone lived and died in the editor's list, so the database has none. One race and one
    // card remain; the card's last two columns give 1 for a front that is there and 1 for a back
    // that is not.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatFone WHERE PatientID = " + ID), QStringList{"0"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatientRaces WHERE PatientID = " + ID), QStringList{"1"});
    EXPECT_EQ(Rows("SELECT PatCardName || '|' || (PatCardFront IS NOT NULL) || '|' || "
                   "(PatCardBack IS NULL) FROM PATCARDS WHERE PatientID = " +
                   ID),
              QStringList{"Gym card|1|1"});
}

TEST_F(PatientEditorListsEndToEnd, EmploymentPeriodsMayNotOverlapAndAnOpenOneIsEndedOnRequest) {
    TfrmPatientEditor *Editor = AddValid(QStringLiteral("Periods"));
    const QString ID = QString::number(Editor->PatientID());
    // Opens a period's editor, fills it in and hands it back unsaved, so each caller can try the
    // save and look at the refusal. An End of zero, which is what TDateTime() gives, leaves the
    // period open.
    auto AddPeriod = [&](TDateTime Start, TDateTime End) {
        Editor->btnEmploymentAdd->click();
        auto *Period = Last<TfrmPatientEmploymentHistoryEditor>();
        EXPECT_TRUE(Period);
        EXPECT_TRUE(Period->chkCurrent->isChecked()) << "a new period is the current one";
        Set(Period->cdsMain, "StartDate", Variant(Start));
        if (double(End) != 0) {
            // Unticking "current" proposes yesterday as the end. That is checked before the wanted
            // end date replaces it.
            Period->chkCurrent->click();
            EXPECT_EQ(Period->cdsMain->FieldByName(QStringLiteral("EndDate"))->AsDateTime(),
                      Date() - 1)
                << "unticking proposes yesterday";
            Set(Period->cdsMain, "EndDate", Variant(End));
        }
        Set(Period->cdsMain, "EmploymentStatus", Variant(QStringLiteral("E")));
        Set(Period->cdsMain, "Employer", Variant(QStringLiteral("Bäckerei Nord")));
        return Period;
    };
    const QString Overlap =
        QStringLiteral("The start date overlaps with another employment history record.  Please "
                       "change the dates to not overlap, or change the record this one overlaps "
                       "with.");

    auto *First = AddPeriod(EncodeDate(2020, 1, 1), TDateTime());
    ASSERT_TRUE(First->Save(true, false, true));
    EXPECT_EQ(Editor->grdEmployment->topLevelItem(0)->text(0),
              QStringLiteral("01/01/2020 - Current"));
    EXPECT_EQ(Editor->lblEmployment->text(), QStringLiteral("Employment History(1)"));

    // May 2020 lies inside the period that began in January and has no end: an open period reaches
    // over everything after its start.
    auto *Inside = AddPeriod(EncodeDate(2020, 5, 1), EncodeDate(2020, 6, 1));
    EXPECT_FALSE(Inside->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Inside), Overlap);
    // The start is one day after the end, which brings up a different message from the overlap.
    // With both on 1 June the next save passes, so equal dates are allowed.
    Set(Inside->cdsMain, "StartDate", Variant(EncodeDate(2019, 6, 2)));
    Set(Inside->cdsMain, "EndDate", Variant(EncodeDate(2019, 6, 1)));
    EXPECT_FALSE(Inside->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Inside),
              QStringLiteral("The start date must be less than the end date."));
    Set(Inside->cdsMain, "StartDate", Variant(EncodeDate(2019, 6, 1)));
    ASSERT_TRUE(Inside->Save(true, false, true)) << "a one-day period before the other";

    // Another open period while the first one is still open. The editor asks whether to end the
    // old one: No leaves both as they are and reports the overlap, Yes goes on below.
    auto *Second = AddPeriod(EncodeDate(2022, 1, 1), TDateTime());
    {
        // Declined: the two open periods overlap.
        TMessageBoxAnswerer No({mrNo});
        EXPECT_FALSE(Second->Save(false, false, true));
        EXPECT_EQ(No.Shown.size(), 1u);
        EXPECT_EQ(FirstBalloon(Second), Overlap);
    }
    {
        TMessageBoxAnswerer Yes({mrYes});
        // Yes ends the period of 2020 on the day before the new one starts: 1 January 2022 less
        // one day is 31 December 2021.
        ASSERT_TRUE(Second->Save(true, false, true)) << FirstBalloon(Second).toStdString();
    }
    EXPECT_EQ(Editor->grdEmployment->topLevelItemCount(), 3);
    // The list shows the latest start first, so the new period stands above the one it ended, and
    // the single day of 2019 comes third.
    EXPECT_EQ(Editor->grdEmployment->topLevelItem(0)->text(0),
              QStringLiteral("01/01/2022 - Current"));
    EXPECT_EQ(Editor->grdEmployment->topLevelItem(1)->text(0),
              QStringLiteral("01/01/2020 - 12/31/2021"))
        << "the old open period ends the day before";

    TMessageBoxAnswerer Yes({mrYes, mrYes, mrYes});
    ASSERT_TRUE(Editor->Save(false, false, true));
    // After the save one open period remains in the database, out of three rows in all.
    EXPECT_EQ(
        Rows("SELECT COUNT(*) FROM PatEmpHi WHERE PatientID = " + ID + " AND EndDate IS NULL"),
        QStringList{"1"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatEmpHi WHERE PatientID = " + ID), QStringList{"3"});
}

TEST_F(PatientEditorListsEndToEnd, AnEmployerFromTheListBecomesTypedWhenSwitchedToManual) {
    ASSERT_TRUE(EditPatientMDI(1, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    Editor->pgcMain->setCurrentIndex(1);
    ASSERT_EQ(Editor->grdEmployment->topLevelItemCount(), 1);
    EXPECT_EQ(Editor->grdEmployment->topLevelItem(0)->text(0),
              QStringLiteral("06/01/2010 - Current"));
    Choose(Editor->grdEmployment, 0);
    Editor->btnEmploymentEdit->click();
    auto *Period = Last<TfrmPatientEmploymentHistoryEditor>();
    ASSERT_TRUE(Period);
    EXPECT_TRUE(Period->rbnEmployerList->isChecked());
    EXPECT_FALSE(Period->fraEmployer->isHidden());
    // Switching to the typed employer carries the chosen name over into the text field, so the
    // user does not start with an empty one.
    Period->rbnEmployerManual->click();
    EXPECT_FALSE(Period->edtEmployer->isHidden());
    EXPECT_EQ(Period->cdsMain->FieldByName(QStringLiteral("Employer"))->AsString(),
              QStringLiteral("Springfield Tool & Die"));
    ASSERT_TRUE(Period->Save(true, false, true)) << FirstBalloon(Period).toStdString();
    // The link to the list's employer is cleared when the period is saved. Were it kept, the row
    // would name two employers once the typed text is changed.
    ASSERT_TRUE(Editor->cdsEmployment->Locate(QStringLiteral("EmploymentHistoryID"), Variant(1)));
    EXPECT_TRUE(Editor->cdsEmployment->FieldByName(QStringLiteral("EmployerID"))->IsNull())
        << "a typed employer names no list entry";
    Editor->Cancel(true);
}

TEST_F(PatientEditorListsEndToEnd, WithoutTheEditRightNoListChangesNotEvenACardsDelete) {
    // Lowered before the editor opens; the next SetUp raises it again.
    Login().Values[QStringLiteral("Patients")] = 1;
    ASSERT_TRUE(EditPatientMDI(5, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    {
        TMessageBoxAnswerer Ok({mrOk, mrOk});
        Editor->btnAddressAdd->click();
        FreeReleased();
        EXPECT_FALSE(Last<TfrmPatientAddressEditor>()) << "refused, the editor closed";
    }
    // The card goes straight into the dataset, because a user without the right could not add one.
    // FillCards then shows it in the list, so that there is a row for the delete button to act on.
    TClientDataSet *Cards = Editor->cdsCards;
    Cards->Append();
    Set(Cards, "PatCardID", Variant(QStringLiteral("0BADC0DE0BADC0DE0BADC0DE0BADC0DE")));
    Set(Cards, "PatientID", Variant(5));
    Set(Cards, "PatCardName", Variant(QStringLiteral("Kept")));
    Cards->Post();
    Editor->FillCards();
    Choose(Editor->grdCards, 0);
    {
        TMessageBoxAnswerer Ok({mrOk, mrYes});
        Editor->btnCardDelete->click();
    }
    EXPECT_EQ(Cards->RecordCount(), 1) << "the card's delete asks the edit right too";
    Editor->Cancel(true);
}

TEST_F(PatientEditorListsEndToEnd, TheStatusesBirthDateAndCustomFieldsFollowTheRow) {
    // The definition must be there before an editor opens, as the editor builds its custom-field
    // boxes from the definitions it finds.
    Exec("INSERT INTO CustFldT (CustomFieldDefID, CustomFieldDefTypeID, CustomFieldDefDataType, "
         "CustomFieldDefName) VALUES (901, 2, 'S', 'Locker')");
    ASSERT_TRUE(EditPatientMDI(5, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    // Only the beginning is compared, up to the opening bracket.
    EXPECT_TRUE(Editor->lblBirthDate->text().startsWith(QStringLiteral("Birth &Date (")))
        << Editor->lblBirthDate->text().toStdString();
    EXPECT_TRUE(Editor->dtpDeceasedDate->isHidden());
    EXPECT_EQ(Editor->lstStatuses->height(), 77);
    // The fourth status is Deceased. Ticking it writes 'T' into the row and shows the date box,
    // for which the list gives up 24 pixels of its height (77 to 53).
    Editor->lstStatuses->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("Deceased"))->AsString(), u"T");
    EXPECT_FALSE(Editor->dtpDeceasedDate->isHidden());
    EXPECT_EQ(Editor->lstStatuses->height(), 53);
    Editor->Cancel(true);

    ASSERT_TRUE(EditPatientMDI(6, Main));
    Editor = Last<TfrmPatientEditor>();
    EXPECT_FALSE(Editor->Modified());
    // Three steps from the first tab lead to index 3, the custom fields.
    Editor->btnNext->click();
    Editor->btnNext->click();
    Editor->btnNext->click();
    EXPECT_EQ(Editor->pgcMain->currentIndex(), 3);
    ASSERT_TRUE(Editor->fraCustomFields);
    // The box is found by the field's ID and not by its position, because other definitions may
    // come before it.
    QLineEdit *Value = nullptr;
    for (const auto &Panel : Editor->fraCustomFields->Panels())
        if (Panel.CustomFieldDefID == 901)
            Value = Panel.edtCustomFieldValue;
    ASSERT_TRUE(Value);
    EXPECT_FALSE(Editor->Modified()) << "loading the values is no change";
    // Typed as a user would and not set in the dataset: custom values live outside the patient's
    // row, and the edit itself has to tell the editor that something changed.
    Value->setFocus();
    QTest::keyClicks(Value, QStringLiteral("Nº 7"));
    EXPECT_TRUE(Editor->Modified()) << "a custom-field edit enables Save";
    Set(Editor->cdsMain, "FeeScheduleID", Variant(1));
    TMessageBoxAnswerer Yes({mrYes, mrYes, mrYes});
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The value is stored under the patient's ID as its parent, beside the ID of the definition,
    // and the editor counts as unmodified again after the save.
    EXPECT_EQ(Rows("SELECT CustomFieldValue FROM CustFldV WHERE ParentID = 6 AND "
                   "CustomFieldDefID = 901"),
              QStringList{"Nº 7"});
    EXPECT_FALSE(Editor->Modified());
    Editor->pgcMain->setCurrentIndex(2);
    EXPECT_TRUE(Editor->FComments) << "the comments are made when their tab shows";
}

// -- the Central window, with test tabs in two groups and a tab-notification plug-in

namespace CentralTest {

// The group IDs differ in their last digit, and the log keeps just that digit: "focused 1 9" means
// the billing group was focused for patient 9.
constexpr char BillingGroup[] = "C0000000000000000000000000000001";
constexpr char SoloGroup[] = "C0000000000000000000000000000002";

// The tabs are made by the plug-in library, and the tests hold no pointer to them. They write to
// this shared list instead, which shows both what was called and in which order.
QStringList &Log() {
    static QStringList List;
    return List;
}
// Shared for the same reason: one switch makes whichever test tab is alive report that it is busy.
bool &Busy() {
    static bool Value = false;
    return Value;
}

// A tab that does no more than log what the Central window does with it: being started, being
// given a patient and being released.
class TTestTab : public TZOLTInterfacedObject,
                 public IZOLTPlugInItemIntf,
                 public IZOLTPlugInItemPanelIntf,
                 public ICentralPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemPanelIntf,
                  ICentralPlugInIntf)
public:
    explicit TTestTab(QString ATitle)
        : Title(std::move(ATitle)) {}
    // The destructor writes the entry, so "gone" in the log means that the object was really
    // released and not just hidden.
    ~TTestTab() override { Log() << Title + QStringLiteral(" gone"); }
    void Prepare(QWidget *Parent) override {
        FPanel = new QLabel(Title, Parent);
        FPanel->setObjectName(QStringLiteral("pnl") + Title);
    }
    QWidget *GetWinControl() override { return FPanel; }
    // The pointer turns null by itself when the label's parent has deleted it, and deleting a null
    // pointer does nothing, so either of them may go first.
    void FreePanel() override { delete FPanel.data(); }
    void Init(ICentral *) override { Log() << Title + QStringLiteral(" init"); }
    void SetPatient(const PatientPassRec &Patient) override {
        Log() << Title + QStringLiteral(" patient ") + QString::number(Patient.PatientID);
    }
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return Busy(); }

    QString Title;

private:
    QPointer<QLabel> FPanel;
};

// A plug-in item that shows nothing itself but is told when a group's tab is made or comes to the
// front. Its entries mix with those of the tabs, so the order between the two can be checked.
class TTestNotification : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemIntf,
                          public ICentralTabNotification {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ICentralTabNotification)
public:
    void TabCreated(QWidget *, const QString &GrpIdx, std::int32_t) override {
        Log() << QStringLiteral("created ") + GrpIdx.right(1);
    }
    void TabFocused(QWidget *, const QString &GrpIdx, std::int32_t PatientID) override {
        Log() << QStringLiteral("focused ") + GrpIdx.right(1) + QLatin1Char(' ') +
                     QString::number(PatientID);
    }
};

// SetUp calls this before every test, but groups and items stay registered for the life of the
// program. The flag keeps a second call from adding them again.
void RegisterOnce() {
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    auto Group = [](const char *ID, const char *Title, int Order) {
        auto G = std::make_unique<TZOLTPlugInGroup>();
        G->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CentralTabs);
        G->GroupIndex = QLatin1String(ID);
        G->GroupTitle = QLatin1String(Title);
        G->OrderID = Order;
        ZOLTLibPlugIn()->AddPlugInGroup(std::move(G));
    };
    Group(BillingGroup, "Test Billing", 0);
    Group(SoloGroup, "Test Solo", 1);
    // A module's group whose module is not loaded: no item, so no tab.
    Group("C00000000000000000000000000000E0", "Test Not Loaded", 2);
    // Registers an item together with a function that makes its tab. A new object comes from every
    // call of that function, so the window can release a tab and ask for another later.
    auto Tab = [](const char *Index, const char *Group, const char *Title, int Order) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CentralTabs);
        Item->Index = QLatin1String(Index);
        Item->GroupIndex = QLatin1String(Group);
        Item->Title = QLatin1String(Title);
        Item->OrderID = Order;
        // The title is copied into a QString that the function keeps, since the function runs long
        // after this call has ended.
        const QString Name = QLatin1String(Title);
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [Name] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestTab>(Name));
        });
    };
    // Ledger and Visits use the indexes of the real transactions and appointments items, by which
    // OpenCentralToTab finds them: 0 leads to Ledger and 1 to Visits.
    Tab(CentralTabItems::Transactions, BillingGroup, "Ledger", 1);
    Tab("C00000000000000000000000000000A2", BillingGroup, "Claims", 2);
    Tab(CentralTabItems::Appointments, SoloGroup, "Visits", 1);
    auto Note = std::make_unique<TZOLTPlugInItem>();
    // This item has the type of the toolbar alerts and not that of the tabs, so it brings no tab
    // of its own into the window.
    Note->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CentralToolbarAlerts);
    Note->Index = QStringLiteral("C00000000000000000000000000000B1");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Note), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestNotification>());
    });
}

} // namespace CentralTest

class CentralEndToEnd : public PatientWindowsEndToEnd {
protected:
    void SetUp() override {
        PatientWindowsEndToEnd::SetUp();
        Login().Values[QStringLiteral("Transactions")] = 0xF;
        Login().Values[QStringLiteral("Superbills")] = 0x1F;
        CentralTest::RegisterOnce();
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        // The manager may hold the library from an earlier test, so it is added only when it is
        // missing. The cache is cleared in either case, so that the items registered above are
        // found.
        if (Plugins.IndexOf(ZOLTPlugInLib::SharedLibFileName()) < 0)
            Plugins.AddPlugIn(ZOLTPlugInLib::SharedLibFileName(), true, true);
        Plugins.ClearCache();
        // The log and the busy switch outlive a test; a switch left on would keep the next test's
        // window from closing.
        CentralTest::Log().clear();
        CentralTest::Busy() = false;
    }
    // Gives the Central windows that are in use. A closed window stays in the form list until it
    // is freed, so those being released or hidden are left out.
    static std::vector<TfrmCentral *> Centrals() {
        std::vector<TfrmCentral *> Result;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *C = dynamic_cast<TfrmCentral *>(Form.data());
                C && !C->Releasing() && C->isVisible())
                Result.push_back(C);
        return Result;
    }
    // Hands over the entries and leaves the log empty, so each comparison covers what happened
    // since the one before.
    static QStringList TakeLog() { return std::exchange(CentralTest::Log(), QStringList()); }
    // The print item "Superbill" opened the superbill options on the patient.
    void ExpectSuperbillOptionsFor(int PatientID) {
        // An ASSERT that fails in here leaves this helper only, and the test that called it goes
        // on.
        TfrmSuperbillOptions *Options = Last<TfrmSuperbillOptions>();
        ASSERT_TRUE(Options) << "the print items open for the patient";
        EXPECT_EQ(Options->PatientID(), PatientID);
        Options->Close();
        FreeReleased();
    }
};

// Central asks for the billing module's right. Until that module is loaded the library gives
// the key with its caption and value; the module's own entry, put into the login's list by its
// permissions item before the master list's, is the one asked once it is there.
TEST(CentralRight, TheLibraryGivesTheBillingRightUntilTheModuleDoes) {
    const TZOLTDataListItem *Given =
        ZOLTPermissionsMasterList()->LookUp(QStringLiteral("Transactions"));
    ASSERT_TRUE(Given);
    EXPECT_EQ(Given->ItemDesc, QStringLiteral("Transactions"));
    EXPECT_EQ(Given->AsInteger(), 15);

    TZOLTInterfacedObjectNoRef Session;
    TZOLTPermissions Library(QStringLiteral("PERMISSION"), &Session);
    // This set has no entry of its own, so what GetPermission finds comes from the master list,
    // whose 15 includes the right to delete.
    Library.LoadFromMasterList(false);
    Library.ConfigLookupID = 2;
    EXPECT_TRUE(Library.GetPermission(QStringLiteral("Transactions"),
                                      TZOLTPermissionFlag::perDelete, true));

    TZOLTPermissions WithModule(QStringLiteral("PERMISSION"), &Session);
    // The module's entry goes in first with the value 1. Loading the master list afterwards must
    // not replace it: 1 lets the user view but not add, while the list's 15 would allow both.
    WithModule.AddConfigItem(QStringLiteral("Transactions"), QStringLiteral("Transactions"),
                             std::int32_t(1));
    WithModule.LoadFromMasterList(false);
    WithModule.ConfigLookupID = 2;
    EXPECT_TRUE(WithModule.GetPermission(QStringLiteral("Transactions"),
                                         TZOLTPermissionFlag::perView, true));
    EXPECT_FALSE(WithModule.GetPermission(QStringLiteral("Transactions"),
                                          TZOLTPermissionFlag::perAdd, true));
}

TEST_F(CentralEndToEnd, TheTabsComeFromTheItemsAndOneInstanceLivesAtATime) {
    OpenCentralToTab(5, 1, Main);
    ASSERT_EQ(Centrals().size(), 1u);
    TfrmCentral *Central = Centrals()[0];
    EXPECT_EQ(Central->Caption(), QStringLiteral("Kelvaro Central - 5 - Brennan, Thomas J (Tom)"))
        << Central->Caption().toStdString();
    // Three groups are registered and two appear: the third has no item, and a group without one
    // gets no tab.
    ASSERT_EQ(Central->Groups().size(), 2u);
    EXPECT_EQ(Central->pgcMain->tabText(0), QStringLiteral("Test Billing"));
    // Visibility is asked relative to the page control, so the answer is the same whether or not
    // the group is the one in front.
    EXPECT_TRUE(Central->Groups()[0].PageCtl->tabBar()->isVisibleTo(Central->Groups()[0].PageCtl));
    EXPECT_FALSE(Central->Groups()[1].PageCtl->tabBar()->isVisibleTo(Central->Groups()[1].PageCtl))
        << "a group of one item shows no item strip";
    ASSERT_TRUE(Central->CurrentPlugInItem());
    EXPECT_EQ(Central->CurrentPlugInItem()->Title, QStringLiteral("Visits"))
        << "tab 1 is the appointments item";
    // Both groups are announced before any tab is started. Then the group in front is reported as
    // focused, and the tab that is shown, Visits, is the only one to be started and given the
    // patient.
    EXPECT_EQ(TakeLog(), (QStringList{"created 1", "created 2", "focused 2 5", "Visits init",
                                      "Visits patient 5"}));

    for (QAction *Item : Central->mnuPrint->actions())
        if (Item->text() == QLatin1String("Superbill"))
            Item->trigger();
    ExpectSuperbillOptionsFor(5);

    // Another group: the previous instance goes before the next one comes.
    Central->pgcMain->setCurrentIndex(0);
    EXPECT_EQ(TakeLog(),
              (QStringList{"Visits gone", "focused 1 5", "Ledger init", "Ledger patient 5"}));
    // Moving between items of one group releases one tab and starts the other. No "focused" entry
    // appears, because the group in front has not changed.
    Central->Groups()[0].PageCtl->setCurrentIndex(1);
    EXPECT_EQ(TakeLog(), (QStringList{"Ledger gone", "Claims init", "Claims patient 5"}));
    // Waits longer than the 300 ms by which patient changes are held back, so a second notice left
    // over from the opening would have arrived by now.
    QTest::qWait(350);
    EXPECT_TRUE(TakeLog().isEmpty()) << "opening told the tabs once";

    // Two patient changes within 300 ms tell the tabs once.
    Central->SetPatientID(7);
    Central->SetPatientID(9);
    // 7 is replaced by 9 before the delay is over, so the log names 9 alone.
    QTest::qWait(450);
    EXPECT_EQ(TakeLog(), (QStringList{"focused 1 9", "Claims patient 9"}));

    // A busy tab keeps the window open on Escape.
    CentralTest::Busy() = true;
    QTest::keyClick(Central, Qt::Key_Escape);
    FreeReleased();
    EXPECT_EQ(Centrals().size(), 1u);
    CentralTest::Busy() = false;
    QTest::keyClick(Central, Qt::Key_Escape);
    FreeReleased();
    EXPECT_TRUE(Centrals().empty());
    // The window is gone, and the last patient shown in it is still remembered.
    EXPECT_EQ(CentralLastPatientID(), 9);
}

TEST_F(CentralEndToEnd, AnotherPatientsWindowAsksAndMessagesRefreshOrEmptyIt) {
    OpenCentral(1, Main);
    ASSERT_EQ(Centrals().size(), 1u);
    {
        TMessageBoxAnswerer No({mrNo});
        OpenCentral(5, Main);
        ASSERT_EQ(No.Shown.size(), 1u);
        EXPECT_TRUE(No.Shown[0].contains(QStringLiteral(
            "A window of Kelvaro Central is already open, but to a different patient.")));
    }
    EXPECT_EQ(Centrals().size(), 2u) << "No opens a second window";
    {
        // The list of answers is empty because no question is expected: a window for 5 already
        // exists and is brought forward.
        TMessageBoxAnswerer None({});
        OpenCentral(5, Main);
        EXPECT_TRUE(None.Shown.isEmpty()) << "the window showing him comes to front";
    }
    EXPECT_EQ(Centrals().size(), 2u);
    {
        TMessageBoxAnswerer Yes({mrYes});
        OpenCentral(7, Main);
    }
    ASSERT_EQ(Centrals().size(), 2u) << "Yes switches an open window";
    QStringList Shown;
    for (TfrmCentral *C : Centrals())
        Shown << QString::number(C->GetPatientID());
    // Two windows were open and either may have been switched, so the test asks just that one of
    // them shows 7, and the loop below finds out which.
    Shown.sort();
    EXPECT_TRUE(Shown.contains(QStringLiteral("7"))) << Shown.join(u',').toStdString();

    TfrmCentral *Seven = nullptr;
    for (TfrmCentral *C : Centrals())
        if (C->GetPatientID() == 7)
            Seven = C;
    ASSERT_TRUE(Seven);
    // Changed behind the window's back; message 3 for patient 7 makes it read the row again, and
    // the new name people go by appears in its caption.
    Exec("UPDATE Patients SET GoByName = 'Lin' WHERE PatientID = 7");
    AppMessage(nullptr, QString(), 3, 7, 0);
    EXPECT_TRUE(Seven->Caption().contains(QStringLiteral("(Lin)")))
        << Seven->Caption().toStdString();
    Exec("UPDATE Patients SET GoByName = '' WHERE PatientID = 7");
    // The row of 7 is still in the database. The message alone empties the window, which must not
    // go on offering to edit a person who was reported as deleted.
    AppMessage(nullptr, QString(), 44, 7, 0);
    EXPECT_EQ(Seven->GetPatientID(), 0);
    EXPECT_EQ(Seven->btnPatient->text(), QStringLiteral("< No Patient Selected >"));
    EXPECT_FALSE(Seven->btnEdit->isEnabled());

    {
        TMessageBoxAnswerer Ok({mrOk});
        // 201 is the locked person of the set-up. The window refuses her with the same message as
        // an ID that does not exist, so nothing tells the user which of the two it was.
        Seven->SetPatientID(201);
        ASSERT_EQ(Ok.Shown.size(), 1u);
        EXPECT_TRUE(Ok.Shown[0].contains(QStringLiteral(
            "The patient you selected was either not found or the patient is locked")));
    }
    EXPECT_EQ(Seven->GetPatientID(), 0) << "a locked patient leaves the window empty";

    // The notifications' "Open In Central" reaches this window's unit.
    ASSERT_TRUE(CommonNotificationsPatientWindows().OpenCentral);
    for (TfrmCentral *C : Centrals())
        C->Close();
    FreeReleased();
    // Called through the pointer as a notification would do it, with nothing but the patient's ID.
    // All windows were closed before, so the one counted here is new.
    CommonNotificationsPatientWindows().OpenCentral(12);
    ASSERT_EQ(Centrals().size(), 1u);
    EXPECT_EQ(Centrals()[0]->GetPatientID(), 12);
    Centrals()[0]->Close();
    FreeReleased();
}

TEST_F(CentralEndToEnd, TheEditorsPrintItemsRunForThePatientOnlyOnceHeIsSaved) {
    ASSERT_TRUE(EditPatientMDI(11, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    QAction *Superbill = nullptr;
    for (QAction *Item : Editor->mnuPrint->actions())
        if (Item->text() == QLatin1String("Superbill"))
            Superbill = Item;
    ASSERT_TRUE(Superbill);
    // Nothing has been changed yet, so the print item runs at once, and it does so for the patient
    // of this editor.
    Superbill->trigger();
    ExpectSuperbillOptionsFor(11);
    // Changed and then refused at the save: nothing prints.
    Editor->cdsMain->Edit();
    // An empty last name is refused by the first of the blank-field checks, so the save that has
    // to come before printing cannot succeed. The Yes below agrees to that save.
    Editor->cdsMain->FieldByName(QStringLiteral("LastName"))->SetAsString(QString());
    Editor->SetModified(true);
    {
        TMessageBoxAnswerer Yes({mrYes});
        Superbill->trigger();
    }
    EXPECT_FALSE(Last<TfrmSuperbillOptions>());
    Editor->Cancel(true);
}

TEST_F(CentralEndToEnd, TheEditorsPrintListStaysWithTheUser) {
    // Writes the menu as a list of texts, with "-" for a separator, so that two states of it can
    // be compared as a whole.
    const auto Entries = [](TfrmPatientEditor &Editor) {
        QStringList Result;
        for (QAction *Item : Editor.mnuPrint->actions())
            Result << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
        return Result;
    };
    ASSERT_TRUE(EditPatientMDI(11, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    const QStringList Defaults = Entries(*Editor);
    ASSERT_TRUE(Defaults.contains(QStringLiteral("Configure List")));
    for (QAction *Item : Editor->mnuPrint->actions())
        if (Item->text() == QLatin1String("Configure List"))
            Item->trigger();
    auto *List = Last<TfrmZOLTPlugInItemLinkEditor>();
    ASSERT_TRUE(List);
    // Adding a separator is the smallest change that shows in the menu. OK applies it to the open
    // editor at once, without closing it.
    List->itmSep->trigger();
    List->bbnOk->click();
    const QStringList Chosen = Entries(*Editor);
    EXPECT_NE(Chosen, Defaults);
    Editor->Cancel(true);
    FreeReleased();
    ASSERT_FALSE(Last<TfrmPatientEditor>());

    // A new editor has to read the list from the storage, so finding the same entries shows that
    // it was saved and not merely kept in the old window.
    ASSERT_TRUE(EditPatientMDI(11, Main));
    Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Entries(*Editor), Chosen);
    // Under the editor's class name (the storage upper-cases it) and the user's ID.
    EXPECT_TRUE(TStoredTestDataList::Store().contains(
        {QStringLiteral("TFRMPATIENTEDITOR"), Login().UserID}));
    Editor->Cancel(true);
}

TEST_F(CentralEndToEnd, CentralOnAnUnchangedEditorOpensWithoutAQuestion) {
    ASSERT_TRUE(EditPatientMDI(10, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    // The editor has no unsaved change, so no question may come up; one that did would be seen in
    // Shown.
    TMessageBoxAnswerer None({});
    Editor->btnCentral->click();
    FreeReleased();
    EXPECT_TRUE(None.Shown.isEmpty());
    ASSERT_EQ(Centrals().size(), 1u);
    EXPECT_EQ(Centrals()[0]->GetPatientID(), 10);
    EXPECT_FALSE(Last<TfrmPatientEditor>()) << "the editor closed";
    Centrals()[0]->Close();
    FreeReleased();
}

TEST_F(CentralEndToEnd, ABusyTabKeepsItsGroupAndItsItemTabAgainstClicksAndKeys) {
    OpenCentralToTab(5, 0, Main);
    ASSERT_EQ(Centrals().size(), 1u);
    TfrmCentral *Central = Centrals()[0];
    // The window is brought to the front so that the clicks and keys below reach its tab bars.
    Central->show();
    Central->activateWindow();
    ASSERT_TRUE(Central->CurrentPlugInItem());
    ASSERT_EQ(Central->CurrentPlugInItem()->Title, QStringLiteral("Ledger"));
    QTabBar *Groups = Central->pgcMain->tabBar();
    QTabBar *Items = Central->Groups()[0].PageCtl->tabBar();
    TakeLog();

    CentralTest::Busy() = true;
    // Four ways to leave the busy tab: a click on another group, a click on another item, the
    // arrow key on the group bar and Ctrl+Tab. Each has to be stopped before the change, since a
    // change taken back afterwards would already have released the tab.
    QTest::mouseClick(Groups, Qt::LeftButton, {}, Groups->tabRect(1).center());
    QTest::mouseClick(Items, Qt::LeftButton, {}, Items->tabRect(1).center());
    Groups->setFocus();
    QTest::keyClick(Groups, Qt::Key_Right);
    QTest::keyClick(Central->pgcMain, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Central->pgcMain->currentIndex(), 0);
    EXPECT_EQ(Central->Groups()[0].PageCtl->currentIndex(), 0);
    EXPECT_EQ(Central->CurrentPlugInItem()->Title, QStringLiteral("Ledger"));
    // The log shows more than the indexes do: a tab that was left and then brought back would have
    // written "gone" and "init".
    EXPECT_TRUE(TakeLog().isEmpty()) << "the busy tab was neither released nor told";

    // Done: the same click moves on.
    CentralTest::Busy() = false;
    QTest::mouseClick(Groups, Qt::LeftButton, {}, Groups->tabRect(1).center());
    EXPECT_EQ(Central->pgcMain->currentIndex(), 1);
    EXPECT_EQ(Central->CurrentPlugInItem()->Title, QStringLiteral("Visits"));
    Central->Close();
    FreeReleased();
}

// -- the account-information frame

// What of the frame a user could not read at its height: a value, caption or heading cut off or
// out of sight, a choice of view that does not fit, an alert running into the views.
QStringList UnreadableAccountTexts(TfraPatientAccountInformation &Frame) {
    QStringList Unreadable;
    // A text fits when its box lies wholly inside the widget that draws it and the font's width
    // for the text plus 4 pixels, and the font's height, are no larger than the box.
    const auto Fits = [&](const QWidget &Owner, const QRect &Box, const QString &Text,
                          const QString &What) {
        const QFontMetrics Metrics(Owner.font());
        if (!Owner.rect().contains(Box) || Metrics.horizontalAdvance(Text) + 4 > Box.width() ||
            Metrics.height() > Box.height())
            Unreadable << What + QStringLiteral(" \"") + Text + QLatin1Char('"');
    };
    for (QTableWidget *Grid : {Frame.grdInfo, Frame.grdInsurance}) {
        if (!Grid->isVisibleTo(&Frame))
            continue;
        if (!Frame.pnlViews->rect().contains(Grid->geometry()))
            Unreadable << Grid->objectName() + QStringLiteral(" outside the views");
        // The boxes of the cells are measured against the viewport, the part of the grid that
        // shows cells, so a row that could be reached only by scrolling counts as unreadable.
        for (int r = 0; r < Grid->rowCount(); ++r)
            for (int c = 0; c < Grid->columnCount(); ++c)
                if (const QTableWidgetItem *Item = Grid->item(r, c))
                    Fits(*Grid->viewport(), Grid->visualItemRect(Item), Item->text(),
                         QStringLiteral("%1 %2,%3").arg(Grid->objectName()).arg(r).arg(c));
        const struct {
            QHeaderView *Header;
            bool Horizontal;
        } Headers[] = {{Grid->horizontalHeader(), true}, {Grid->verticalHeader(), false}};
        for (const auto &[Header, Horizontal] : Headers) {
            // Aging and balances may show different headings, so a hidden header is skipped, and
            // so is a section to which no item was given.
            if (!Header->isVisible())
                continue;
            for (int i = 0; i < Header->count(); ++i) {
                const QTableWidgetItem *Item =
                    Horizontal ? Grid->horizontalHeaderItem(i) : Grid->verticalHeaderItem(i);
                if (!Item)
                    continue;
                const int At = Header->sectionViewportPosition(i);
                // A column heading takes its place and width from its section and its height from
                // the header; for a row heading it is the other way round.
                const QRect Box = Horizontal
                                      ? QRect(At, 0, Header->sectionSize(i), Header->height())
                                      : QRect(0, At, Header->width(), Header->sectionSize(i));
                Fits(*Header, Box, Item->text(), Grid->objectName() + QStringLiteral(" heading"));
            }
        }
    }
    // A button that is narrower than its own size hint cannot show its whole caption.
    for (QRadioButton *Radio : {Frame.rbnBalances, Frame.rbnAging, Frame.rbnInsurance})
        if (!Frame.pnlViews->rect().contains(Radio->geometry()) ||
            Radio->sizeHint().width() > Radio->width())
            Unreadable << Radio->text();
    // The alerts sit beside the views in a frame of fixed height, so an alert that needs more room
    // than it was given would cover the views.
    if (Frame.pnlAlerts->isVisibleTo(&Frame)) {
        if (Frame.pnlAlerts->geometry().intersects(Frame.pnlViews->geometry()))
            Unreadable << QStringLiteral("the alerts run into the views");
        for (int i = 0; i < Frame.pnlAlerts->AlertCount(); ++i) {
            QLabel *Label = Frame.pnlAlerts->Alerts(i)->Label();
            Fits(*Frame.pnlAlerts, Label->geometry(), Label->text(), QStringLiteral("alert"));
        }
    }
    if (!Frame.rect().contains(Frame.pnlViews->geometry()))
        Unreadable << QStringLiteral("the views outside the frame");
    return Unreadable;
}

// The frame as its owner embeds it: its own height, a width of the account tab's.
void LayOutAccountFrame(TfraPatientAccountInformation &Frame, const QString &Shot) {
    // The width is set here while the height is left as the frame chose it, because that height is
    // what the measurements are about.
    Frame.resize(560, Frame.height());
    Frame.show();
    QApplication::processEvents();
    // A layout does its work later, when events run. Activating the outer one and then the inner
    // one makes the positions final before anything is measured or drawn.
    Frame.layout()->activate();
    Frame.pnlViews->layout()->activate();
    const QImage Picture = Frame.grab().toImage();
    EXPECT_EQ(Picture.height(), Frame.height());
    // The pictures are written only when the variable names a folder, so an ordinary run leaves no
    // files behind.
    const QString Folder = qEnvironmentVariable("KELVA_SCREENSHOT_DIR");
    if (!Folder.isEmpty()) {
        QDir().mkpath(Folder);
        Picture.save(QDir(Folder).filePath(Shot));
    }
}

TEST_F(PatientWindowsEndToEnd, TheAccountFrameShowsAlertsBalancesAndAgingOfItsPatient) {
    Exec("INSERT INTO Patients (PatientID, FirstName, LastName, Sex, CashOnly, PatientInactive, "
         "ResponsiblePatientID) VALUES (210, 'Ada', 'Åkesson', 'F', 'T', 'T', 0)");
    // Amounts are stored as ten-thousandths of a dollar: 800000 is $80.00. The insurance amount of
    // 500000 includes the employer's 200000, as the figures compared below show.
    Exec("INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, EmployerBalance) "
         "VALUES (210, 'P', 800000, 500000, 200000), (210, 'F', -100000, 0, 0)");
    // Two missed appointments and one of another status: one short of the number that brings an
    // alert.
    Exec("INSERT INTO Appt (AppointmentID, PatientID, AppointmentStatus) VALUES "
         "(9101, 210, 'N'), (9102, 210, 'N'), (9103, 210, 'S')");
    auto *Frame = TZOLTFrame::Create<TfraPatientAccountInformation>(Main);
    Frame->resize(400, 200);
    int Resized = 0;
    Frame->SetPatientID(210, 0, [&] { ++Resized; });
    // Joins the picture's name and the caption of each alert, so the kind of alert and its order
    // are compared along with the text.
    auto Captions = [&] {
        QStringList Result;
        for (const TAlert &A : Frame->Alerts())
            Result << A.ImageName() + QLatin1Char('|') + A.FCaption;
        return Result;
    };
    EXPECT_EQ(Captions(), (QStringList{"ZOLTBalloonError|Person is marked as cash-only.",
                                       "ZOLTBalloonWarning|This person has been marked inactive."}))
        << "two no-shows give no alert";
    EXPECT_EQ(Frame->pnlAlerts->height(), 22);
    // Both alerts share one row of 22 pixels, and the views below take 59, which makes 81.
    EXPECT_EQ(Frame->height(), 22 + 59);
    EXPECT_GT(Resized, 0);
    LayOutAccountFrame(*Frame, QStringLiteral("account-frame-two-alerts.png"));
    EXPECT_EQ(UnreadableAccountTexts(*Frame), QStringList());

    // Balances: the patient's row, and his own family row as he is self-responsible.
    EXPECT_TRUE(Frame->rbnBalances->isChecked());
    QStringList Shown;
    for (int c = 0; c < 4; ++c)
        Shown << Frame->grdInfo->item(0, c)->text();
    // The total of $80.00 less the insurance's $50.00 leaves $30.00 for the patient. The
    // insurance's $50.00 less the employer's $20.00 gives the second $30.00.
    EXPECT_EQ(Shown, (QStringList{"$30.00", "$30.00", "$20.00", "$80.00"}));
    EXPECT_EQ(Frame->grdInfo->item(1, 3)->text(), QStringLiteral("($10.00)"));
    // A negative amount stands in brackets and in red, while the positive one above it is black.
    EXPECT_EQ(Frame->grdInfo->item(1, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(Frame->grdInfo->item(0, 3)->foreground().color(), QColor(Qt::black));

    // A payment of another person leaves the frame; one of his refreshes it.
    Exec("UPDATE Appt SET AppointmentStatus = 'N' WHERE AppointmentID = 9103");
    Frame->HandMessage(nullptr, 48, 1, 0);
    EXPECT_EQ(Frame->Alerts().size(), 2u);
    Frame->HandMessage(nullptr, 48, 210, 0);
    ASSERT_EQ(Frame->Alerts().size(), 3u);
    EXPECT_EQ(Frame->Alerts()[2].FCaption,
              QStringLiteral("Person has 3 \"No-Show\" appointments."));
    EXPECT_EQ(Frame->pnlAlerts->height(), 44) << "three alerts take two rows";
    EXPECT_EQ(Frame->height(), 44 + 59);
    LayOutAccountFrame(*Frame, QStringLiteral("account-frame-three-alerts.png"));
    // Two alerts go into a row. The third stands alone in the second, so its width is compared
    // with the whole inside of the panel.
    EXPECT_EQ(Frame->pnlAlerts->Alerts(2)->Shape()->width(),
              Frame->pnlAlerts->contentsRect().width())
        << "the last odd alert takes the whole width";
    EXPECT_EQ(UnreadableAccountTexts(*Frame), QStringList());

    Frame->rbnAging->setChecked(true);
    EXPECT_EQ(Frame->grdInfo->rowCount(), 3);
    EXPECT_EQ(Frame->grdInfo->horizontalHeaderItem(4)->text(), QStringLiteral("121+"));
    // The rows and headings changed with the view, so the events run before the texts are measured
    // again.
    QApplication::processEvents();
    EXPECT_EQ(UnreadableAccountTexts(*Frame), QStringList());

    // Without alerts the frame is the views alone, and every value still shows.
    Exec("UPDATE Patients SET CashOnly = 'F', PatientInactive = 'F' WHERE PatientID = 210");
    Exec("DELETE FROM Appt WHERE PatientID = 210");
    Frame->HandMessage(nullptr, 43, 210, 0);
    EXPECT_TRUE(Frame->Alerts().empty());
    EXPECT_EQ(Frame->height(), 59);
    LayOutAccountFrame(*Frame, QStringLiteral("account-frame-no-alerts-aging.png"));
    EXPECT_EQ(UnreadableAccountTexts(*Frame), QStringList());
    Frame->rbnBalances->setChecked(true);
    LayOutAccountFrame(*Frame, QStringLiteral("account-frame-no-alerts.png"));
    EXPECT_EQ(UnreadableAccountTexts(*Frame), QStringList());
    EXPECT_EQ(Frame->grdInfo->item(1, 3)->text(), QStringLiteral("($10.00)"));
    Frame->rbnInsurance->setChecked(true);
    // Patient 210 has no insurance, so this view has an empty list behind it and hides its grid
    // instead of showing an empty one.
    EXPECT_TRUE(Frame->PatIns().empty());
    EXPECT_TRUE(Frame->grdInsurance->isHidden()) << "no primary insurance today, no grid";
    // The frame goes before the rows of its patient do.
    delete Frame;
    // Patient 210 and his rows are removed because the searches of this suite compare complete
    // lists of IDs; being active by now, he would turn up in them.
    for (const char *Table : {"Appt", "Balance"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE PatientID = 210").arg(QLatin1String(Table)));
    Exec("DELETE FROM Patients WHERE PatientID = 210");
}

} // namespace
