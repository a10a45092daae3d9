// The book's set-up records against the local server with the demo practice: a new appointment
// type's defaults and colours, the managers' searches, the type picker's swatches, deletes that
// the server refuses for records in use, and the resources chosen for another window.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "AppointmentResource.Manager.h"
#include "uAppointmentTypeEditor.h"
#include "uAppointmentTypeManager.h"
#include "uAppointmentTypeSelectDataFrame.h"
#include "uExamRoomEditor.h"
#include "uExamRoomManager.h"

#include "uFrameColorPicker.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTDBForm.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSearchExBase.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"

#include "KVSvrSchedule_Intf.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The demo practice and three extra types are shared by the suite, and each test starts with a new
// session. The helpers work through the windows' own toolbars and grids, so a test sees what a
// user would, and it checks stored results with SQL of its own.
class ScheduleSetUp : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // The three names differ just where SQL's LIKE has wildcards: an unescaped "50%" would
        // find the 500 as well, and an unescaped "o_" would find all three.
        ASSERT_TRUE(StartDemoPractice({
            "INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName) VALUES "
            "(60, 'Promo 50% Off'), (61, 'Promo 500 Off'), (62, 'Promo_1')",
        }));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointment Types", "Exam Rooms", "APPOINTMENTRESOURCE"});
        // Types stored by earlier tests get keys above 62, the highest one inserted here. Removing
        // them keeps the exact lists of names and keys in the tests independent of the order of
        // the tests.
        Exec(QStringLiteral("DELETE FROM ApptType WHERE AppointmentTypeID > 62"));
    }

    // The result table is read directly after the click, so the search has to be complete when the
    // click returns.
    static QStringList Search(TfrmZOLTSearchExBaseDA *Manager, const char *Field) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Column(Manager->dtSearch, Field);
    }
    // Looks the setting up in the login's configuration and adds the missing parts, with 15 as the
    // first value, so the caller can set it without a null check. The item belongs to the login; a
    // changed value stays until it is set again.
    static TZOLTDataListItem *DurationSetting() {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Application = Login.ConfigList().FindByConfigName("Application");
        if (!Application)
            Application = Login.AddConfig(QStringLiteral("Application"));
        TZOLTDataListItem *Item = Application->LookUp(QStringLiteral("AppointmentDuration"));
        return Item ? Item
                    : Application->AddConfigItem(QStringLiteral("AppointmentDuration"),
                                                 std::int32_t(15));
    }
    // The row whose first column shows Text, clicked (with the modifiers); false when none does.
    static bool ClickRow(TdxDBGrid *Grid, const QString &Text,
                         Qt::KeyboardModifiers Modifiers = {}) {
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            const QModelIndex Index = Model->index(Row, 0);
            // The whole text has to match, case included; the first such row is clicked at the
            // middle of its first cell.
            if (Model->data(Index).toString() != Text)
                continue;
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Modifiers,
                              Grid->visualRect(Index).center());
            return true;
        }
        return false;
    }
};

QRgb Pixel(const TImageList &List, int Index, int X, int Y) {
    return List.GetImage(Index).pixel(X, Y);
}

} // namespace

TEST_F(ScheduleSetUp, ANewTypeIsWhiteOnBlackActiveWithTheSettingsDurationAndKeepsPickedColours) {
    // Set before the editor is opened, because a new type takes its duration from the setting at
    // that moment.
    DurationSetting()->SetAsInteger(15);
    ZOLTEditors()->EditorAdd(QStringLiteral("Appointment Types"), nullptr);
    auto *Editor = Last<TfrmAppointmentTypeEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Appointment Type"));
    // 16777215 is 0xFFFFFF, white, and the text colour 0 is black.
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("BACKGROUNDCOLOR"))->AsString(),
              QStringLiteral("16777215"));
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("TEXTCOLOR"))->AsString(),
              QStringLiteral("0"));
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("APPOINTMENTTYPEINACTIVE"))->AsString(),
              QStringLiteral("F"));
    EXPECT_EQ(Editor->edtDefaultDuration->text(), QStringLiteral("15"));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    EXPECT_EQ(Editor->fraColors->BackgroundColor(), clWhite);

    FocusAndType(Editor->edtDescription, QStringLiteral("Bilan énergétique"));
    // A colour picked in the frame goes into its field.
    Editor->fraColors->clrBackground->SetSelectionColor(TColor(8421631));
    // In these numbers red is the lowest byte: 16711680 is 0xFF0000 and so pure blue, and the
    // 8421631 picked above is 0x8080FF, a light red.
    Editor->fraColors->clrText->SetSelectionColor(TColor(16711680));
    // The key is read while the window is still there, since the next click closes it.
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT AppointmentTypeName || '|' || BackgroundColor || '|' || "
                                  "TextColor || '|' || DEFAULTDURATION || '|' || "
                                  "AppointmentTypeInactive FROM ApptType WHERE "
                                  "AppointmentTypeID = %1")
                       .arg(Key)),
              QStringList({"Bilan énergétique|8421631|16711680|15|F"}));

    // The practice's setting changed: the next new type takes it.
    DurationSetting()->SetAsInteger(30);
    ZOLTEditors()->EditorAdd(QStringLiteral("Appointment Types"), nullptr);
    Editor = Last<TfrmAppointmentTypeEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->edtDefaultDuration->text(), QStringLiteral("30"));
    // A different key shows that this is a second new record and not the first one opened again.
    EXPECT_NE(Editor->PKValue(), Key);
    Editor->Close();
    // Put back for the tests that follow; the type itself was closed without being saved.
    DurationSetting()->SetAsInteger(15);
}

TEST_F(ScheduleSetUp, ANewRoomShowsTheServersComplaintAtItsNameAndIsStoredFree) {
    ZOLTEditors()->EditorAdd(QStringLiteral("Exam Rooms"), nullptr);
    auto *Editor = Last<TfrmExamRoomEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Exam Rooms"));
    // Saved with the name still empty on purpose. The editor has to stay open after the complaint,
    // since the same window is filled in and saved below.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Exam Room Name is required"));
    FocusAndType(Editor->edtExamRoomName, QStringLiteral("Salle Été 4"));
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // "Salle Été 4" has eleven characters. The first ten end in a space, and the stored name comes
    // back without it. APPOINTMENTID 0 marks a room that holds no appointment.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EXAMROOMNAME || '|' || APPOINTMENTID FROM ExamRoom "
                                  "WHERE EXAMROOMID = %1")
                       .arg(Key)),
              QStringList({"Salle Été|0"}))
        << "ten characters at most";
    // SetUp cleans up the types only, so the new room is removed here; another test counts exactly
    // three rooms.
    Exec(QStringLiteral("DELETE FROM ExamRoom WHERE EXAMROOMID > 3"));
}

TEST_F(ScheduleSetUp, TheManagersFindByANameFragmentTakenLiterallyAndByActiveStatus) {
    auto *Types = TfrmZOLTForm::CreateMDI<TfrmAppointmentTypeManager>(FOwner.get());
    Types->Manage(nullptr);
    EXPECT_EQ(ShownColumnCaptions(Types->grdSearch),
              QStringList({"Appointment Type Name", "Color", "Inactive"}));
    // The filter starts on active types, so the cases below do not find what is inactive until it
    // is changed.
    EXPECT_EQ(Types->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    auto *Rooms = TfrmZOLTForm::CreateMDI<TfrmExamRoomManager>(FOwner.get());
    Rooms->Manage(nullptr);
    auto *Resources = TfrmZOLTForm::CreateMDI<TfrmAppointmentResourceManager>(FOwner.get());
    Resources->Manage(nullptr);
    // Each case gives the window, the row to type into, the field to read, the text and the names
    // expected. "room" finding "Exam Room 1" shows that case does not matter, and "low" finding
    // "Follow-up" that a fragment may stand in the middle. An empty text filters nothing.
    const struct {
        TfrmZOLTSearchExBaseDA *Manager;
        TInspectorTextRow *Name;
        const char *Field;
        const char *Text;
        QStringList Found;
    } Cases[] = {
        {Types, Types->rowName, "APPOINTMENTTYPENAME", "low", {"Follow-up"}},
        {Types, Types->rowName, "APPOINTMENTTYPENAME", "50%", {"Promo 50% Off"}},
        {Types, Types->rowName, "APPOINTMENTTYPENAME", "o_", {"Promo_1"}},
        // Longer than a name can be: nothing, not everything.
        {Types, Types->rowName, "APPOINTMENTTYPENAME", "Follow-up appointment", {}},
        {Rooms, Rooms->rowRoomName, "EXAMROOMNAME", "m b", {"Room B"}},
        {Rooms, Rooms->rowRoomName, "EXAMROOMNAME", "Room C and more", {}},
        {Resources, Resources->rowName, "RESOURCENAME", "room", {"Exam Room 1"}},
        {Resources,
         Resources->rowName,
         "RESOURCENAME",
         "",
         {"Dr. Okoye", "Dr. Whitfield", "Exam Room 1"}},
    };
    for (const auto &Case : Cases) {
        // The cases share one loop, so the typed text is added to a failure message to tell which
        // of them failed.
        SCOPED_TRACE(Case.Text);
        Case.Name->SetText(QLatin1String(Case.Text));
        EXPECT_EQ(Search(Case.Manager, Case.Field), Case.Found);
    }
    // "Any" adds what is no longer offered, its box checked.
    Types->rowName->SetText(QString());
    Types->rowActiveStatus->SetText(QStringLiteral("Any"));
    EXPECT_TRUE(Search(Types, "APPOINTMENTTYPENAME").contains(QStringLiteral("Walk-in Clinic")));
    Types->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    EXPECT_EQ(Search(Types, "APPOINTMENTTYPENAME"), QStringList({"Walk-in Clinic"}));
    Resources->rowName->SetText(QString());
    Resources->rowActiveStatus->SetText(QStringLiteral("Any"));
    // Ultrasound was missing from the empty search above, which ran with active resources only.
    EXPECT_EQ(Search(Resources, "RESOURCENAME"),
              QStringList({"Dr. Okoye", "Dr. Whitfield", "Exam Room 1", "Ultrasound"}));
    // With nothing clicked after the search, the name is that of the first row found.
    EXPECT_EQ(Resources->ResourceName(), QStringLiteral("Dr. Okoye"));
    // The casts bring the three window types to their common base, since a braced list in a
    // range-for needs a single element type.
    for (TfrmZOLTForm *Form :
         {static_cast<TfrmZOLTForm *>(Types), static_cast<TfrmZOLTForm *>(Rooms),
          static_cast<TfrmZOLTForm *>(Resources)})
        Form->Close();
}

TEST_F(ScheduleSetUp, EachPickerEntryKeepsItsOwnSwatch) {
    auto *Form = TfrmZOLTForm::Create<TfrmZOLTDBForm>(FOwner.get());
    auto *Frame = TZOLTFrame::Create<TAppointmentTypeSelectDataFrame>(Form);
    // Set before the data is fetched, because it adds the entry with the value -1 at the front of
    // the list.
    Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    Form->SelectDataHandler()->GetData();
    // The all entry and the active types, by name, each with its picture.
    EXPECT_EQ(Frame->cbxData->Values, QStringList({"-1", "1", "2", "3", "60", "61", "62", "4"}));
    // One picture for each of the eight values, in the same order; Telehealth, key 4, is last by
    // name and so has picture 7.
    EXPECT_EQ(Frame->iltAppointmentTypes->Count(), 8);
    EXPECT_EQ(Pixel(*Frame->iltAppointmentTypes, 7, 8, 8), qRgb(128, 255, 255))
        << "Telehealth's light cyan";
    // From here the results are fed in by hand. This call empties the picture list, and each
    // OnCustomData adds one entry's picture. TXTC colours the outline and BCKC the inside.
    Frame->DoBeforeProcessResult();
    Frame->OnCustomData(QStringLiteral("TXTC=255\r\nBCKC=65280\r\nDEFD=20"));
    Frame->OnCustomData(QString());
    Frame->OnCustomData(QStringLiteral("TXTC=0\r\nBCKC=abc"));
    const TImageList &Swatches = *Frame->iltAppointmentTypes;
    // Three calls make three pictures, also for the entry without data. If that one were left out,
    // later entries would show their neighbour's swatch.
    ASSERT_EQ(Swatches.Count(), 3);
    // The first eight indexes are still there from the fetch; the new ones start at 0 again
    // because the pictures were emptied in between.
    EXPECT_EQ(Frame->cbxData->ImageIndexes.mid(8), (QList<int>{0, 1, 2}));
    // Red outline (0x0000FF is red in the book's colours) round a green square.
    EXPECT_EQ(Pixel(Swatches, 0, 2, 2), qRgb(255, 0, 0));
    // 65280 is 0x00FF00, green, and the point (8, 8) lies in the middle of the square.
    EXPECT_EQ(Pixel(Swatches, 0, 8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(Pixel(Swatches, 0, 0, 0)), 0) << "the border is see-through";
    for (int X : {0, 8, 15})
        EXPECT_EQ(qAlpha(Pixel(Swatches, 1, X, X)), 0) << "no custom data: transparent";
    EXPECT_EQ(Pixel(Swatches, 2, 8, 8), qRgb(255, 255, 255)) << "not a number: white";
    // Only the unreadable background falls back to white; the outline keeps the 0, black, that
    // came with it.
    EXPECT_EQ(Pixel(Swatches, 2, 2, 2), qRgb(0, 0, 0));
    // Filled again, the swatches start over.
    Frame->DoBeforeProcessResult();
    EXPECT_EQ(Swatches.Count(), 0);
}

TEST_F(ScheduleSetUp, ATypeOrRoomInUseStaysAndAnUnusedOneGoesClosingItsEditor) {
    auto *Types = TfrmZOLTForm::CreateMDI<TfrmAppointmentTypeManager>(FOwner.get());
    Types->Manage(nullptr);
    ShowActive(*Types);
    Search(Types, "APPOINTMENTTYPENAME");
    // The click makes Follow-up the current row, which is the one the delete button acts on.
    ASSERT_TRUE(ClickRow(Types->grdSearch, QStringLiteral("Follow-up")));
    {
        // Collects what the click raises, so the server's refusal can be compared as text. The
        // block ends the catching before the next part of the test.
        TCaughtExceptions Caught;
        const QStringList Boxes =
            AnsweredBoxes([&] { ClickToolbarItem(Types->barManage, Types->itmDelete); });
        EXPECT_EQ(Boxes, QStringList({"Are you sure you want to delete this appointment type?"}));
        // The number is counted in the database rather than written here, so the message is
        // checked against what is really booked.
        const QString Uses = Rows(QStringLiteral("SELECT COUNT(*) FROM Appt WHERE "
                                                 "AppointmentTypeID = 1"))
                                 .value(0);
        EXPECT_EQ(Caught.Messages,
                  QStringList({QStringLiteral("Follow-up is used by %1 appointments; mark it "
                                              "inactive instead.")
                                   .arg(Uses)}));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptType WHERE AppointmentTypeID = 1")),
              QStringList({"1"}));

    // Telehealth, open in an editor here, is deleted in another client: the editor goes.
    ZOLTEditors()->EditorEdit(QStringLiteral("Appointment Types"), QStringLiteral("4"), nullptr);
    auto *Editor = Last<TfrmAppointmentTypeEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->edtDescription->text(), QStringLiteral("Telehealth"));
    // The director polls over a login of its own, apart from the client that deletes, so the news
    // has to travel by way of the server.
    LocalServerLogin::TSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(QStringLiteral("Appointment Types"));
    // Switched on last, when the connection, the interval and the data type to listen for are all
    // set.
    Director.SetActive(true);
    // Turns null once the window is freed, so the wait below can look at it at any time.
    QPointer<TfrmAppointmentTypeEditor> Watched(Editor);
    {
        // A separate client deletes the type through the service itself, so nothing in this one
        // tells the open editor directly.
        LocalServerLogin::TSession Other(*Server);
        ASSERT_TRUE(Other.LoggedIn);
        CoAppointmentTypeSvc::Create(Other.Message, Other.Channel)->DeleteAppointmentType(4);
    }
    // Being freed and being marked for release both count as gone; the null test comes first so
    // that a freed window is not touched. The wait ends as soon as one is true and fails after ten
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Watched || Watched->Releasing(); }, 10000));
    Director.SetActive(false);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptType WHERE AppointmentTypeID = 4")),
              QStringList({"0"}));
    Types->Close();

    // Room A holds an appointment; a key that is no room calls nothing.
    const auto Deleting = [](const char *Key) {
        // Turns the outcome into text: what was raised, or "no exception" when the delete came
        // back quietly.
        return LocalServerLogin::Raised([Key] {
            TfrmExamRoomEditor::DoDelete(EditorClassOf<TfrmExamRoomEditor>(), QLatin1String(Key));
        });
    };
    EXPECT_TRUE(
        Deleting("1").contains("Room A holds an appointment; it can be deleted once it is free."));
    // Without the delete right any call is refused, so these make none.
    {
        // The right is granted and the database file let go of at the end of this block, before
        // the user logs in below.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        LocalServerLogin::GrantUsersGroup(File, 10, QStringLiteral("Exam Rooms"), 1);
    }
    LocalServerLogin::TSession Viewer(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(Viewer.LoggedIn);
    // From here the editor's delete runs as frontdesk instead of the administrator.
    FGlobals->UseSession(Viewer.Message, Viewer.Channel);
    // A real key is refused for this user, which is what gives the next check its meaning: "no
    // exception" for "0" and "x" can only come from a delete that never reached the server.
    EXPECT_TRUE(Deleting("2").contains("EZOLTPermissionDenied"));
    for (const char *Key : {"0", "x"})
        EXPECT_EQ(Deleting(Key), QStringLiteral("no exception")) << Key;
    // All three rooms are still there after the refused and the ignored deletes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ExamRoom")), QStringList({"3"}));
}

TEST_F(ScheduleSetUp, ResourcesChosenForAnotherWindowAndOneManagerFromTheNavigator) {
    TSelectReceiver Receiver;
    SelectAppointmentResources(Main, &Receiver);
    auto *Chooser = Last<TfrmAppointmentResourceManager>();
    ASSERT_NE(Chooser, nullptr);
    // The table may be closed or open without rows; IsEmpty is only asked when it is active.
    EXPECT_FALSE(Chooser->dtSearch->Active() && !Chooser->dtSearch->IsEmpty())
        << "no search until asked";
    Search(Chooser, "RESOURCENAME");
    ASSERT_TRUE(ClickRow(Chooser->grdSearch, QStringLiteral("Dr. Okoye")));
    // The Control key adds this row to the one already selected, where a plain click would replace
    // it.
    ASSERT_TRUE(ClickRow(Chooser->grdSearch, QStringLiteral("Exam Room 1"), Qt::ControlModifier));
    ClickToolbarItem(Chooser->barManage, Chooser->itmSelect);
    // The receiver gets one call for each resource, in the order of the list, and the last one
    // carries the end mark: 2 for Dr. Okoye, then 3 with "done".
    EXPECT_EQ(Receiver.Received, QStringList({"2", "3 done"}));
    Chooser->Close();
    // The windows go before the receiver they hold.
    FreeReleased();

    // The navigator's item twice: the one manager.
    TAppointmentResourceWrapper Wrapper;
    Wrapper.Execute(QString());
    auto *First = Last<TfrmAppointmentResourceManager>();
    ASSERT_NE(First, nullptr);
    Wrapper.Execute(QString());
    EXPECT_EQ(Last<TfrmAppointmentResourceManager>(), First);
    int Open = 0;
    // The windows are counted across the whole application. One that is closed but not yet freed
    // is marked as releasing and counts as 0, so only a manager still in use adds to the number.
    for (QWidget *Widget : QApplication::allWidgets())
        if (auto *Manager = qobject_cast<TfrmAppointmentResourceManager *>(Widget))
            Open += Manager->Releasing() ? 0 : 1;
    EXPECT_EQ(Open, 1);
    First->Close();
}
