// The reading-definition manager, the vital item editor and the vital groups against the local
// server with the demo practice's readings, driven with keys and clicks.
#include "ChartsSuite.h"

#include "ExceptionText.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"
#include "uReadDefinitionSvcClients.h"
#include "uVitalGroupEditor.h"
#include "uVitalGroupManager.h"
#include "uVitalItemEditor.h"

#include "KVSvrCharts_Intf.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTMessageBox.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/SynEdit.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// IDs of rows in the demo practice. Those beginning with 5D are reading definitions; RdAdults,
// beginning with 5E, is a vital group, and its links and entered readings are counted on below.
const QString RdHeight = QStringLiteral("5D000000000000000000000000000001");
const QString RdWeight = QStringLiteral("5D000000000000000000000000000002");
const QString RdBMI = QStringLiteral("5D000000000000000000000000000003");
const QString RdRetired = QStringLiteral("5D000000000000000000000000000011");
const QString RdAdults = QStringLiteral("5E000000000000000000000000000001");

// Messages 110, 111, 173 and 174 as the open windows hear them.
class TReadingMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Lets the form handle the message first, then notes it as number and ID, such as "110 5D00…".
    // The number is tested before the cast because Param1 is read as a TGUIDNotifier for these
    // four messages only.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        using namespace ReadDefMessages;
        if (Msg == DefinitionSaved || Msg == DefinitionDeleted || Msg == GroupSaved ||
            Msg == GroupDeleted)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<TGUIDNotifier *>(Param1)->ID);
    }
    QStringList Heard;
};

// A select-mode caller that reads the manager's row as it is handed over.
class TDefinitionReceiver : public TZOLTInterfacedObjectNoRef, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSearchSelectResult)

public:
    // Notes "ID|name|unit|kind". The name and unit come from the manager's current row, so they
    // have to be read during this call, while the window still exists. Any form other than the
    // manager gives empty names and the kind "lab", since "lab" is written for whatever is not a
    // vital.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        auto *Manager = dynamic_cast<TfrmReadDefinitionManager *>(SearchForm);
        Chosen << VarToStr(ID) + u'|' + (Manager ? Manager->ReadDefinitionName() : QString()) +
                      u'|' + (Manager ? Manager->UnitName() : QString()) + u'|' +
                      (Manager && Manager->ReadDefItemType() == TReadDefItemType::rdVital
                           ? QStringLiteral("vital")
                           : QStringLiteral("lab"));
    }
    QStringList Chosen;
};

class ReadDefinitionWindows : public TChartsSuite {
protected:
    // The server with the demo practice starts once for the whole suite, not for each test. Rows a
    // test changes directly in the tables are therefore its own to put back when others may read
    // them.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        // The session comes first, with the rights for both readings and groups; the recorder is a
        // window and is created within it. FOwner owns the recorder, and a new one for each test
        // means Heard starts empty.
        UseAdminSession({"Vital/Lab Readings", "Vital Groups"});
        Recorder = TfrmZOLTForm::CreateMDI<TReadingMessageRecorder>(FOwner.get());
    }

    static void Choose(QToolButton *Button, const QString &Caption) {
        ChooseFromButtonMenu(Button, Caption);
    }
    // Clicks the button that stands for the action instead of triggering the action, so the test
    // goes the way a user does. The action has to be on the bar passed in; for another bar there
    // is no widget to click.
    static void ClickAction(QToolBar *Bar, QAction *Action) {
        QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
    }
    static QStringList Names(TfrmReadDefinitionManager *Manager) {
        return FieldValues(Manager->dtSearch, QStringLiteral("READNAME"));
    }
    // Reads the table itself, past the data the window holds, so it tells what was really saved. A
    // definition that is not there gives an empty string, which the deleting test uses as its
    // proof that the row is gone.
    static QString Stored(const QString &ID, const char *Column) {
        return Rows(QStringLiteral("SELECT %1 FROM CHREADDF WHERE READDEFINITIONID = '%2'")
                        .arg(QLatin1String(Column), ID))
            .value(0);
    }
    // One line per link, as "0 Height F": order number, reading name, and whether the previous
    // value is copied. The inner join leaves out a link whose definition is gone, so the number of
    // lines counts only links that still lead to a reading.
    static QStringList Links(const QString &Group) {
        return Rows(QStringLiteral("SELECT l.ORDERID || ' ' || d.READNAME || ' ' || "
                                   "l.COPYPREVIOUSVALUE FROM CHVTLINK l JOIN CHREADDF d ON "
                                   "d.READDEFINITIONID = l.READDEFINITIONID WHERE l.VITALGROUPID = "
                                   "'%1' ORDER BY l.ORDERID")
                        .arg(Group));
    }
    // Opens the definition or comes back to an editor already open for it. The result can be null,
    // so callers assert it before use.
    TfrmVitalItemEditor *EditVital(const QString &ID) {
        EditorClassOf<TfrmVitalItemEditor>().NewOrShowExisting(ID, Main);
        TfrmVitalItemEditor *Editor = Last<TfrmVitalItemEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // A call of the service in the session of a user whose group holds these rights of the key.
    template <class TCo, class TCall>
    static QString AsUserWithRights(const char *Key, int Rights, TCall Call) {
        // Rights is a set of bits. In the tests below 15 may delete, 7 is refused the deletion,
        // and 0 is refused even the search. The text returned is "no exception" or the exception's
        // class, a colon and its message.
        return AsUserWithRightsOf(Key, Rights, [&](LocalServerLogin::TSession &Session) {
            auto Svc = TCo::Create(Session.Message, Session.Channel);
            Call(*Svc);
        });
    }
    static QString AsReadingsUser(int Rights,
                                  const std::function<void(IReadDefinitionSvc &)> &Call) {
        return AsUserWithRights<CoReadDefinitionSvc>("Vital/Lab Readings", Rights, Call);
    }

    // Owned by FOwner, not by the fixture; this is only a reference for the tests.
    TReadingMessageRecorder *Recorder = nullptr;
    // Outlives the windows holding it.
    static inline TDefinitionReceiver Receiver;
};

TEST_F(ReadDefinitionWindows, TheManagerListsItsKindsAndHandsTheChosenReadingOver) {
    {
        // A manager that was never told its kinds refuses an empty set. It is released again
        // within this block, so that the window found by Last further down is the one
        // ManageReadDefinitions opened.
        auto *Manager = TfrmZOLTForm::CreateMDI<TfrmReadDefinitionManager>(FOwner.get());
        EXPECT_EQ(MessageOf([&] { Manager->SetReadDefTypes({}); }),
                  QStringLiteral("Exception: ReadDefTypes is undefined!"));
        Manager->deleteLater();
        FreeReleased();
    }
    uReadDefinitionManager::ManageReadDefinitions({TReadDefItemType::rdVital}, Main);
    TfrmReadDefinitionManager *Manager = Last<TfrmReadDefinitionManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Vital Reading Manager"));
    EXPECT_FALSE(Manager->itmAdd->menu()) << "one kind adds without asking";
    ClickAction(Manager->barSearch, Manager->itmShowAll);
    // Show All takes in inactive readings too, but stays within the manager's kind: the lab
    // reading Glucose is not among the rows.
    EXPECT_TRUE(Names(Manager).contains(QStringLiteral("Respirations (old)")))
        << "Show All is every vital";
    EXPECT_FALSE(Names(Manager).contains(QStringLiteral("Glucose")));
    // Criteria: the name anywhere in any letters, inactive only.
    Manager->rowReadName->SetText(QStringLiteral("bp "));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(Names(Manager), (QStringList{"BP Diastolic", "BP Systolic"}));
    // The criteria work together, so the name is emptied before searching by status; "bp " left in
    // the row would narrow that search as well.
    Manager->rowReadName->SetText(QString());
    Manager->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(Names(Manager), QStringList{"Respirations (old)"});
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("IMAGEINDEX")), QStringList{"0"});

    // The labs' manager asked for while one is open: that one comes to the front.
    uReadDefinitionManager::ManageReadDefinitions({TReadDefItemType::rdLab}, Main);
    EXPECT_EQ(Last<TfrmReadDefinitionManager>(), Manager);
    // The request for labs does not turn the open window into a lab manager: it keeps the kind it
    // was opened with.
    EXPECT_EQ(Manager->ManageMode(), TManageReadDefType::rdtVital);
    Manager->close();
    FreeReleased();

    // Select mode over both kinds: nothing until a search, then the chosen row's name and unit.
    uReadDefinitionManager::SelectAnyReadDefinition(Main, &Receiver);
    TfrmReadDefinitionManager *Select = Last<TfrmReadDefinitionManager>();
    ASSERT_TRUE(Select);
    EXPECT_EQ(Select->windowTitle(), QStringLiteral("Vital/Lab Reading Manager"));
    EXPECT_TRUE(Select->itmAdd->menu()) << "both kinds ask which to add";
    // Before a search the table may be closed or open without rows; either counts as nothing
    // listed.
    EXPECT_FALSE(Select->dtSearch->Active() && !Select->dtSearch->IsEmpty());
    // The letter e occurs in both Glucose and Pulse, so one search shows that labs and vitals are
    // both looked through.
    Select->rowReadName->SetText(QStringLiteral("e"));
    ClickAction(Select->barSearch, Select->itmSearch);
    EXPECT_TRUE(Names(Select).contains(QStringLiteral("Glucose")));
    EXPECT_TRUE(Names(Select).contains(QStringLiteral("Pulse")));
    // Select hands over the current row, so the row has to be found first; without it the check of
    // the receiver would say nothing about Weight.
    ASSERT_TRUE(Select->dtSearch->Locate(QStringLiteral("READNAME"), Variant("Weight")));
    Select->itmSelect->trigger();
    FreeReleased();
    // The name and unit prove the row was still readable when it was handed over. Receiver is
    // static and is not emptied between tests, so another test that selects through it has to
    // clear Chosen first.
    EXPECT_EQ(Receiver.Chosen, QStringList{RdWeight + QStringLiteral("|Weight|Pounds|vital")});
}

TEST_F(ReadDefinitionWindows, AFormulaTypedWithNamesIsStoredWithIDsAndShownWithNamesAgain) {
    // A guarded pointer, because the manager closes itself once it opens an editor. The check at
    // the end of the test relies on it turning null; a plain pointer would then point at a freed
    // window.
    QPointer<TfrmReadDefinitionManager> Manager =
        TfrmZOLTForm::CreateMDI<TfrmReadDefinitionManager>(FOwner.get());
    // With two kinds the add button carries a menu, and the menu's choice decides the type of the
    // new reading: Vital Reading is later found stored as V.
    Manager->Manage({TReadDefItemType::rdVital, TReadDefItemType::rdLab}, Main);
    auto *AddButton =
        qobject_cast<QToolButton *>(Manager->barManage->widgetForAction(Manager->itmAdd));
    ASSERT_TRUE(AddButton);
    Choose(AddButton, QStringLiteral("Vital Reading"));
    FreeReleased();
    TfrmVitalItemEditor *Editor = Last<TfrmVitalItemEditor>();
    ASSERT_TRUE(Editor) << "the submenu's vital item";
    ShowActive(*Editor);
    // A new reading has its ID before it is saved. It is kept here because the table, the message
    // and the second editor are all looked up by it.
    const QString ID = Editor->PKValue();
    FocusAndType(Editor->edtName, QStringLiteral("Ideal Weight Gap"));
    Editor->pgcMain->setCurrentWidget(Editor->tabAutoCalc);
    QTest::mouseClick(Editor->chkAutoCalc, Qt::LeftButton);
    TSynEdit *Formula = Editor->fraScript->mmoMain;
    // The formula is put together the way a user does it, typing in turn with the menu of values.
    // The menu writes the token at the cursor and typing goes on behind it; "Age of Patient"
    // becomes {Age}.
    FocusAndType(Formula, QStringLiteral("begin\nResultValue := "));
    Choose(Editor->btnAddVitalValue, QStringLiteral("Weight"));
    TypeKeys(Formula, QStringLiteral(" - "));
    Choose(Editor->btnAddVitalValue, QStringLiteral("Age of Patient"));
    TypeKeys(Formula, QStringLiteral(";\nend."));
    EXPECT_EQ(Formula->toPlainText(),
              QStringLiteral("begin\nResultValue := {Weight} - {Age};\nend."));
    ClickAction(Editor->barAutoCalc, Editor->itmCompile);
    // The completion line comes with or without faults, so it is the count of one that shows there
    // were none.
    ASSERT_EQ(Editor->fraScript->lbxMessages->count(), 1);
    EXPECT_EQ(Editor->fraScript->lbxMessages->item(0)->text(),
              QStringLiteral("Compile complete..."));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // Saving turns the name Weight into its ID, so a later change of name cannot break the
    // formula. The age token is no reading and is stored as {AGE}, in capitals.
    EXPECT_EQ(Stored(ID, "AUTOCALCSCRIPT"),
              QStringLiteral("begin\nResultValue := {%1} - {AGE};\nend.").arg(RdWeight));
    EXPECT_EQ(Stored(ID, "AUTOCALC"), QStringLiteral("T"));
    EXPECT_EQ(Stored(ID, "READDEFINITIONTYPE"), QStringLiteral("V"));
    EXPECT_TRUE(Recorder->Heard.contains(QStringLiteral("110 ") + ID));
    // A fault is listed, before the completion line.
    Formula->moveCursor(QTextCursor::Start);
    // An x before begin is enough to break the syntax. The list then holds two lines, the error
    // first and the completion line after it.
    FocusAndType(Formula, QStringLiteral("x "));
    ClickAction(Editor->barAutoCalc, Editor->itmCompile);
    ASSERT_EQ(Editor->fraScript->lbxMessages->count(), 2);
    EXPECT_TRUE(
        Editor->fraScript->lbxMessages->item(0)->text().startsWith(QStringLiteral("[Error]")));
    // Leaves the unsaved x behind; the formula read back in the next editor is the saved one.
    Editor->Cancel(true);
    FreeReleased();

    // A second editor reads the formula from the server, so the names seen in it come from turning
    // the stored IDs back, not from what was typed.
    Editor = EditVital(ID);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->fraScript->GetScript(),
              QStringLiteral("begin\nResultValue := {Weight} - {Age};\nend."));
    EXPECT_FALSE(Editor->Modified()) << "showing the formula is no edit";
    Editor->Cancel(true);
    EXPECT_FALSE(Manager) << "a manager closes once it opened an editor";
    FreeReleased();
}

TEST_F(ReadDefinitionWindows, ATokenNamingNoActiveVitalIsKeptAndTheSaveSaysWhich) {
    // One token names an active vital, the other one that the editor has no name for, so both ways
    // of showing a token appear in a single formula.
    const QString Formula =
        QStringLiteral("begin ResultValue := {%1} + {%2}; end.").arg(RdWeight, RdRetired);
    // Written straight to the table, since the formula has to be there, IDs and all, before the
    // editor opens.
    Exec(QStringLiteral("UPDATE CHREADDF SET AUTOCALCSCRIPT = '%1' WHERE READDEFINITIONID = '%2'")
             .arg(Formula, RdBMI));
    TfrmVitalItemEditor *Editor = EditVital(RdBMI);
    ASSERT_TRUE(Editor);
    // Weight is shown by name. The other token keeps its ID in the text instead of being dropped,
    // so the author can see it and decide.
    EXPECT_EQ(Editor->fraScript->GetScript(),
              QStringLiteral("begin ResultValue := {Weight} + {%1}; end.").arg(RdRetired));
    // A single space makes the formula changed, so that the save has something to do; it does not
    // alter what the formula means.
    FocusAndType(Editor->fraScript->mmoMain, QStringLiteral(" "));
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnSave, Qt::LeftButton); });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(u'{' + RdRetired + u'}')) << Boxes[0].toStdString();
    // Turning names back into IDs has to leave both tokens whole: the one without a name as it
    // was, and Weight under its ID, not under the name seen in the editor.
    EXPECT_TRUE(Stored(RdBMI, "AUTOCALCSCRIPT").contains(u'{' + RdRetired + u'}'));
    EXPECT_TRUE(Stored(RdBMI, "AUTOCALCSCRIPT").contains(u'{' + RdWeight + u'}'));

    // The rename warning, once per visit of the field.
    ShowActive(*Editor);
    FocusAndType(Editor->edtName, QStringLiteral("x"));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The name should only be changed to correct a "
                                              "mistake during entry.  DO NOT change the name to a "
                                              "new or different vital."));
    TypeKeys(Editor->edtName, QStringLiteral("y"));
    // The second key in the same visit adds no further hint, so the count stays at one.
    EXPECT_EQ(Editor->bhmZOLT->Count(), 1);
    // Another active vital's name, in other letters: the server refuses it at the name.
    Editor->edtName->selectAll();
    // Typed over the selected text, so the whole name becomes "weight". The comparison ignores
    // letters, and the message quotes the name as the other reading has it.
    TypeKeys(Editor->edtName, QStringLiteral("weight"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // A refused save keeps the edit open: the change is still pending in the editor, the hint says
    // why, and the stored name is still BMI.
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(Balloon(Editor).startsWith(QStringLiteral("There is already an active reading "
                                                          "named \"Weight\".")))
        << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored(RdBMI, "READNAME"), QStringLiteral("BMI"));
    Editor->Cancel(true);
    FreeReleased();
    // Puts the BMI formula back, because the practice is shared by the suite. The line ends are
    // made with char(13, 10), and %2 is filled in twice from the one height ID.
    Exec(QStringLiteral("UPDATE CHREADDF SET AUTOCALCSCRIPT = 'begin' || char(13, 10) || '  "
                        "ResultValue := 703 * {%1} / ({%2} * {%2});' || char(13, 10) || 'end.' "
                        "WHERE READDEFINITIONID = '%3'")
             .arg(RdWeight, RdHeight, RdBMI));
}

// The server keeps the catalogue whole, whatever a client asks.
TEST_F(ReadDefinitionWindows, DeletingKeepsReadingsFormulasAndGroupsWholeAndNeedsTheDeleteRight) {
    // Three spare vitals: One is free to go, Two is used by the formula of Spare Sum, so the same
    // request can be tried where it is allowed and where it is not.
    Exec(QStringLiteral(
        "INSERT INTO CHREADDF (READDEFINITIONID, READNAME, READDATATYPE, READDEFINITIONTYPE, "
        "AUTOCALC, AUTOCALCSCRIPT) VALUES ('5D0000000000000000000000000000E1', 'Spare One', 'N', "
        "'V', 'F', NULL), ('5D0000000000000000000000000000E2', 'Spare Two', 'N', 'V', 'F', NULL), "
        "('5D0000000000000000000000000000E3', 'Spare Sum', 'N', 'V', 'T', 'begin ResultValue := "
        "{5D0000000000000000000000000000E2}; end.')"));
    Exec(QStringLiteral("INSERT INTO CHVTGRP (VITALGROUPID, VITALGROUPNAME) VALUES "
                        "('5E0000000000000000000000000000E1', 'Spares')"));
    // Spare One is put second of four, between Height and Weight, so that deleting it leaves a gap
    // in the order numbers for the server to close.
    Exec(QStringLiteral(
        "INSERT INTO CHVTLINK (VITALLINKID, VITALGROUPID, READDEFINITIONID, ORDERID) VALUES "
        "('5F0000000000000000000000000000E1', '5E0000000000000000000000000000E1', "
        "'5D000000000000000000000000000001', 0), ('5F0000000000000000000000000000E2', "
        "'5E0000000000000000000000000000E1', '5D0000000000000000000000000000E1', 1), "
        "('5F0000000000000000000000000000E3', '5E0000000000000000000000000000E1', "
        "'5D000000000000000000000000000002', 2), ('5F0000000000000000000000000000E4', "
        "'5E0000000000000000000000000000E1', '5D000000000000000000000000000006', 3)"));
    // Asks with full rights, so any refusal comes from the state of the data and not from the
    // user's permissions.
    const auto Delete = [](const char *ID) {
        return AsReadingsUser(
            15, [ID](IReadDefinitionSvc &Svc) { Svc.DeleteReadDefinition(QLatin1String(ID)); });
    };
    // Tried on the very reading that may be deleted, and before that deletion, so only the lacking
    // right can be the reason. The text is cut at the first colon to compare the exception's class
    // and not its wording.
    EXPECT_EQ(AsReadingsUser(7,
                             [](IReadDefinitionSvc &Svc) {
                                 Svc.DeleteReadDefinition(
                                     QStringLiteral("5D0000000000000000000000000000E1"));
                             })
                  .section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // Weight has recorded readings in the demo practice, and that is the reason named here.
    EXPECT_EQ(Delete("5D000000000000000000000000000002"),
              QStringLiteral("EROException: This reading cannot be deleted: readings have been "
                             "recorded for it.  Mark it inactive instead."));
    EXPECT_EQ(Delete("5D0000000000000000000000000000E2"),
              QStringLiteral("EROException: This reading cannot be deleted: the formula of Spare "
                             "Sum uses it."));
    EXPECT_EQ(Delete("5D0000000000000000000000000000E1"), QStringLiteral("no exception"));
    // The link of the deleted reading went with it, and the remaining order numbers 0, 2 and 3
    // became 0, 1 and 2.
    EXPECT_EQ(Links(QStringLiteral("5E0000000000000000000000000000E1")),
              (QStringList{"0 Height F", "1 Weight F", "2 Pulse F"}));
    EXPECT_TRUE(Stored(QStringLiteral("5D0000000000000000000000000000E1"), "READNAME").isEmpty());
    // Through the editor's table a definition is never deleted.
    EXPECT_EQ(Stored(QStringLiteral("5D0000000000000000000000000000E2"), "READNAME"),
              QStringLiteral("Spare Two"));
    // The manager's search needs the view right.
    EXPECT_EQ(AsReadingsUser(0,
                             [](IReadDefinitionSvc &Svc) {
                                 // Show All asks for everything without criteria, so nothing about
                                 // the search itself stands in the way and the refusal is about
                                 // the view right.
                                 TReadDefinitionManagerSearch Search;
                                 Search.SetShowAll(true);
                                 Svc.ReadDefinitionManager(&Search);
                             })
                  .section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
}

TEST_F(ReadDefinitionWindows,
       AGroupsVitalsAreLinkedOnceInConsecutiveOrderAndDeletingKeepsReadings) {
    EditorClassOf<TfrmVitalGroupEditor>().Create(&Application())->Add(Main);
    TfrmVitalGroupEditor *Editor = Last<TfrmVitalGroupEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    // Taken before the first save; the links are read from the table under this ID once the group
    // has been stored.
    const QString Group = Editor->PKValue();
    FocusAndType(Editor->edtName, QStringLiteral("Sports Physical"));
    // With no vital linked yet, the window says so and offers nothing to remove.
    EXPECT_TRUE(Editor->lblNoSelected->isVisible());
    EXPECT_FALSE(Editor->itmRemoveFromSelected->isEnabled());
    // Finds the vital by its exact name and double-clicks its row. The click before it makes the
    // row current, as a user's first press does. Mouse events go to the viewport because the row's
    // rectangle is given in its coordinates.
    const auto AddByDoubleClick = [&](const QString &Name) {
        const QList<QListWidgetItem *> Found =
            Editor->lbxAvailable->findItems(Name, Qt::MatchExactly);
        ASSERT_EQ(Found.size(), 1) << Name.toStdString();
        const QRect Row = Editor->lbxAvailable->visualItemRect(Found[0]);
        QTest::mouseClick(Editor->lbxAvailable->viewport(), Qt::LeftButton, {}, Row.center());
        QTest::mouseDClick(Editor->lbxAvailable->viewport(), Qt::LeftButton, {}, Row.center());
    };
    // Order numbers follow the order of adding, starting at 0, whatever order the list of
    // available vitals has.
    for (const char *Name : {"Height", "Weight", "BMI", "Pulse"})
        AddByDoubleClick(QLatin1String(Name));
    EXPECT_EQ(FieldValues(Editor->tblLinks, QStringLiteral("ORDERID")),
              (QStringList{"0", "1", "2", "3"}));
    // A linked vital is no longer offered, also after the list is read again.
    Editor->LoadAvailableVitals();
    EXPECT_FALSE(Editor->AvailableDefinitionIDs().contains(RdWeight));
    EXPECT_TRUE(
        Editor->lbxAvailable->findItems(QStringLiteral("Weight"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(Editor->LinkedDefinitionIDs().count(RdWeight), 1);
    // A vital saved elsewhere is offered as soon as its editor says so.
    Exec(QStringLiteral("INSERT INTO CHREADDF (READDEFINITIONID, READNAME) VALUES "
                        "('5D0000000000000000000000000000F1', 'Grip Strength')"));
    // Sent by hand in place of another window's save. The row inserted above is not known to this
    // editor until the message makes it read the list again.
    ReadDefMessages::Send(ReadDefMessages::DefinitionSaved,
                          QStringLiteral("5D0000000000000000000000000000F1"));
    EXPECT_TRUE(Editor->AvailableDefinitionIDs().contains(
        QStringLiteral("5D0000000000000000000000000000F1")));

    // The second of four out: the rest numbered 0, 1, 2 and RdWeight offered again.
    TdxDBTreeList *Tree = Editor->tlsSelected;
    // The rectangle is worked out from the row number at each call, because removing and moving
    // rows changes what stands at a given place.
    const auto RowRect = [Tree](int Row, TTreeListColumn *Column) {
        return Tree->CellRect(Tree->Items(Row), Column->Index());
    };
    // Row 1 is Weight, the second of Height, Weight, BMI and Pulse. Taking out a middle row is
    // what shows that the rows behind it are renumbered.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowRect(1, Tree->Columns(0)).center());
    ClickAction(Editor->barSelected, Editor->itmRemoveFromSelected);
    EXPECT_EQ(FieldValues(Editor->tblLinks, QStringLiteral("READNAME")),
              (QStringList{"Height", "BMI", "Pulse"}));
    EXPECT_EQ(FieldValues(Editor->tblLinks, QStringLiteral("ORDERID")),
              (QStringList{"0", "1", "2"}));
    EXPECT_TRUE(Editor->AvailableDefinitionIDs().contains(RdWeight));
    // The check toggles and the row stays; a double click elsewhere takes the row out.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                      RowRect(0, Editor->colCopyPreviousValue).center());
    // Only Height, the row clicked, changes its flag. All three rows are still there, so a click
    // on the check is not taken for a removal.
    EXPECT_EQ(FieldValues(Editor->tblLinks, QStringLiteral("COPYPREVIOUSVALUE")),
              (QStringList{"T", "F", "F"}));
    // Row 2 is Pulse. The column is the first one, away from the check, because there a double
    // click means taking the row out.
    const QRect Last = RowRect(2, Tree->Columns(0));
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Last.center());
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, Last.center());
    EXPECT_EQ(FieldValues(Editor->tblLinks, QStringLiteral("READNAME")),
              (QStringList{"Height", "BMI"}));
    // Moving keeps the numbers consecutive.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, RowRect(0, Tree->Columns(0)).center());
    // The top row cannot go further up, so only the move down is offered for it.
    EXPECT_FALSE(Editor->itmMoveUp->isEnabled());
    ClickAction(Editor->barSelected, Editor->itmMoveDown);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // Height's T moves along with Height: the flag belongs to the link, while the numbers 0 and 1
    // stay with the places.
    EXPECT_EQ(Links(Group), (QStringList{"0 BMI F", "1 Height T"}));
    EXPECT_TRUE(Recorder->Heard.contains(QStringLiteral("173 ") + Group));
    Editor->Cancel(true);
    FreeReleased();

    // Without the delete right of the groups the server refuses, whatever the window allows.
    EXPECT_EQ(AsUserWithRights<CoVitalGroupSvc>(
                  "Vital Groups", 7, [](IVitalGroupSvc &Svc) { Svc.DeleteVitalGroup(RdAdults); })
                  .section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // All eight links are still there after the refusal, so the server checks the right before it
    // removes anything.
    EXPECT_EQ(Links(RdAdults).size(), 8);
    // Deleting a group takes its links; the readings entered with it keep its ID.
    const QStringList Before =
        Rows(QStringLiteral(
                 "SELECT READGROUPID FROM CHREADGP WHERE DETAILID = '%1' ORDER BY READGROUPID")
                 .arg(RdAdults));
    // Without entered readings the comparison after the deletion would hold for two empty lists
    // and prove nothing.
    ASSERT_EQ(Before.size(), 3);
    // The true asks for the confirmation, which the helper answers while the call is waiting; the
    // question is then compared in full.
    const QStringList Boxes =
        AnsweredBoxes([&] { EditorClassOf<TfrmVitalGroupEditor>().Delete(RdAdults, true, Main); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this vital group?"});
    EXPECT_TRUE(Links(RdAdults).isEmpty());
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM CHVTGRP WHERE VITALGROUPID = '%1'").arg(RdAdults))
            .isEmpty());
    // The same rows are still found by the deleted group's ID, so the readings keep it even though
    // no group has it any more.
    EXPECT_EQ(
        Rows(QStringLiteral(
                 "SELECT READGROUPID FROM CHREADGP WHERE DETAILID = '%1' ORDER BY READGROUPID")
                 .arg(RdAdults)),
        Before);
    EXPECT_TRUE(Recorder->Heard.contains(QStringLiteral("174 ") + RdAdults));
}

TEST_F(ReadDefinitionWindows, TheGroupManagerFindsGroupsByNameAndStatus) {
    uVitalGroupManager::ManageVitalGroups(Main);
    auto *Manager = Last<TfrmVitalsGroupManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Vital Group Manager"));
    EXPECT_EQ(Manager->rowName->Caption(), QStringLiteral("Group Name"));
    // Part of the name in small letters finds "Pediatric Vitals", so the search ignores letters
    // here as in the reading manager.
    Manager->rowName->SetText(QStringLiteral("pediatric"));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("VITALGROUPNAME")),
              QStringList{"Pediatric Vitals"});
    // The name is emptied first, or the status search would look among the pediatric groups only.
    Manager->rowName->SetText(QString());
    Manager->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("VITALGROUPNAME")),
              QStringList{"Blood Pressure Check"});
    Manager->close();
    FreeReleased();
}

} // namespace
