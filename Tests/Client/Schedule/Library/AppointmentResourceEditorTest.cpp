// The resource editor against the local server with the demo practice: a new resource's hours,
// a preset stored and read back onto the planner, a slot definition dropped on the week and
// saved with the resource, and the slot definitions' deletes refused where a resource still
// places them.
#include "ChartsSuite.h"

#include "AppointmentResource.Editor.h"
#include "AppointmentSlot.Editor.h"
#include "AppointmentSlotToResource.Editor.h"
#include "uSchedulers.h"

#include "ZOLTEditorTestSupport.h"

#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Planner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The key is compared as text with the list rows' UserRole data and with AppointmentSlotID in SQL,
// so its form has to match the stored one exactly: capital hex digits without braces or dashes.
const QString NewPatientsSlot = QStringLiteral("6F1C2D0A8B9E4C7DA1B2C3D4E5F60718");

// The practice is started once for the suite, while a session is set up for each test. Nothing in
// this class puts saved rows back, so a test that counts rows of a resource has to allow for what
// another test may have stored on it.
class ResourceEditorWindow : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // The empty list adds no statements to the demo data; a test that needs a row of its own
        // inserts it with Exec before it opens the editor.
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "APPOINTMENTSLOT", "Patients",
                         "Exam Rooms", "Doctors"});
    }
    // Closes whatever editors the test left open, also when it ended early at a failed ASSERT. The
    // windows have to go before the base class takes its part of the set-up down.
    void TearDown() override {
        // Closing one form can destroy another. Its QPointer then reads null, the dynamic_cast of
        // null gives null, and the entry is passed over like a form that is no editor.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data())) {
                // Cleared before Close, so that closing finds no unsaved changes to ask about; a
                // question here would have nobody to answer it.
                Editor->SetModified(false);
                Editor->Close();
            }
        QApplication::processEvents();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    // An ID above zero opens that resource, so Open(3) edits the key "3"; zero or less starts a
    // new one. The window is not returned by the editors' call but looked up afterwards by its
    // type, so callers check the result for null before they use it.
    static TfrmAppointmentResourceEditor *Open(int ResourceID) {
        TZOLTEditors *Editors = ZOLTEditors();
        if (ResourceID > 0)
            Editors->EditorEdit(QStringLiteral("APPOINTMENTRESOURCE"), QString::number(ResourceID),
                                nullptr);
        else
            Editors->EditorAdd(QStringLiteral("APPOINTMENTRESOURCE"), nullptr);
        QApplication::processEvents();
        return Last<TfrmAppointmentResourceEditor>();
    }
    // Gives one line for each day, row 0 being Sunday and row 6 Saturday. The preset is read from
    // the day's combo box because column 1 is shown by that control; columns 2 and 3 are the start
    // and end texts. A day without hours of its own reads "Sunday Follows Office Hours N/A N/A".
    static QStringList HoursGrid(TfrmAppointmentResourceEditor *Editor) {
        QStringList Rows;
        for (int Day = 0; Day < 7; ++Day)
            Rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(Editor->grdHours->item(Day, 0)->text(),
                             Editor->cbxPresets[size_t(Day)]->currentText(),
                             Editor->grdHours->item(Day, 2)->text(),
                             Editor->grdHours->item(Day, 3)->text());
        return Rows;
    }
    // Keeps a picture for the eye only: the result of save is not checked, so a failed write fails
    // no test. The window stays at the new size afterwards, so pixel positions worked out before a
    // call no longer hold.
    static void Grab(QWidget *Window, const char *Name, QSize Size = QSize(900, 640)) {
        const QString Folder = QDir::currentPath() + QStringLiteral("/resource-editor");
        QDir().mkpath(Folder);
        // At its own size: making a window active for the keys shrinks it.
        Window->resize(Size);
        Window->grab().save(Folder + u'/' + QLatin1String(Name) + QStringLiteral(".png"));
    }
    // The focused definition dragged from the list onto the column's cell at the time.
    static void Drop(TfrmAppointmentResourceEditor *Editor, int Column, TDateTime At) {
        TPlanner *Planner = Editor->plnSlots;
        const int Cell = Planner->TimeToCell(At);
        // Scrolls the cell into view first, since the search below can only hit cells that lie
        // inside the viewport.
        Planner->GotoCell(Column, Cell);
        QPoint Target;
        // The planner is asked pixel by pixel what lies there, in steps of 4 across and 1 down,
        // until the wanted column and cell answer. The two pixels added keep the point off the
        // cell's edge and also make it non-null: a hit at (0, 0) becomes (2, 2), which ends both
        // loops.
        for (int X = 0; X < Planner->viewport()->width() && Target.isNull(); X += 4)
            for (int Y = 0; Y < Planner->viewport()->height() && Target.isNull(); ++Y) {
                const TPlannerHit Hit = Planner->HitTest(QPoint(X, Y));
                if (Hit.Position == Column && Hit.Cell == Cell)
                    Target = QPoint(X + 2, Y + 2);
            }
        // A failure here returns from this helper only; the calling test goes on and has to check
        // for itself that an item arrived.
        ASSERT_FALSE(Target.isNull());
        QMimeData Data;
        // The data is empty and the format name alone marks the drag. Which definition is meant
        // has to come from the list's current row, so a caller sets that row before it drops.
        Data.setData(QLatin1String(AppointmentResourceEditor::SlotDefinitionMime), QByteArray());
        // Enter, move and drop are sent in the order Qt delivers them in a real drag. Sending them
        // directly avoids QDrag::exec, whose own loop would wait for a real mouse.
        QDragEnterEvent Enter(Target, Qt::CopyAction, &Data, Qt::LeftButton, {});
        QApplication::sendEvent(Planner->viewport(), &Enter);
        QDragMoveEvent Move(Target, Qt::CopyAction, &Data, Qt::LeftButton, {});
        QApplication::sendEvent(Planner->viewport(), &Move);
        // An accepted move is the planner's word that it takes this format at this cell; without
        // it a real drag would never deliver the drop.
        EXPECT_TRUE(Move.isAccepted());
        QDropEvent DropEvent(QPointF(Target), Qt::CopyAction, &Data, Qt::LeftButton, {});
        QApplication::sendEvent(Planner->viewport(), &DropEvent);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ResourceEditorWindow, ANewResourceFollowsTheOfficeAndAPresetIsStoredAndReadBack) {
    TfrmAppointmentResourceEditor *Editor = Open(0);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(HoursGrid(Editor),
              QStringList(
                  {"Sunday Follows Office Hours N/A N/A", "Monday Follows Office Hours N/A N/A",
                   "Tuesday Follows Office Hours N/A N/A", "Wednesday Follows Office Hours N/A N/A",
                   "Thursday Follows Office Hours N/A N/A", "Friday Follows Office Hours N/A N/A",
                   "Saturday Follows Office Hours N/A N/A"}));
    // The office works 8 to 5 on weekdays: the planner's Monday is active at 9, Sunday never.
    const int Nine = Editor->plnSlots->TimeToCell(EncodeTime(9, 0, 0, 0));
    EXPECT_TRUE(Editor->plnSlots->CellActive(1, Nine));
    EXPECT_FALSE(Editor->plnSlots->CellActive(0, Nine));
    Grab(Editor, "new");

    FocusAndType(Editor->edtName, QStringLiteral("Ultraschall Raum"));
    QComboBox *Tuesday = Editor->cbxPresets[2];
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex. The test
    // therefore sends the signal itself, so that the editor reacts as it would to a click in the
    // list.
    Tuesday->setCurrentIndex(AppointmentResourceEditor::hpNoHoursOnDay);
    emit Tuesday->activated(AppointmentResourceEditor::hpNoHoursOnDay);
    EXPECT_FALSE(Editor->plnSlots->CellActive(2, Nine));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    // An empty balloon means that the save raised no complaint at a field, so the key read next
    // belongs to a stored record.
    EXPECT_EQ(Balloon(Editor), QString());
    const QString ID = Editor->tblMain->FieldByName(QStringLiteral("RESOURCEID"))->AsString();
    // A day's start column also carries its preset as a whole number. Tuesday, set to no hours,
    // gives 1, and Monday, left to follow the office, gives 2, hence "O 1 2" after the name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ResourceName || ' ' || ResourceType || ' ' || TUESTART "
                                  "|| ' ' || MONSTART FROM ApptRsrc WHERE ResourceID = %1")
                       .arg(ID)),
              QStringList({"Ultraschall Raum O 1 2"}));
    Editor->SetModified(false);
    Editor->Close();
    QApplication::processEvents();

    Editor = Open(ID.toInt());
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->cbxPresets[2]->currentText(), "No Hours On Day");
    // The cell number was worked out on the first editor's planner. It is good here too because
    // both windows open with the same cell length.
    EXPECT_FALSE(Editor->plnSlots->CellActive(2, Nine));
    EXPECT_TRUE(Editor->plnSlots->CellActive(3, Nine));
}

TEST_F(ResourceEditorWindow, ADroppedSlotIsPlacedForOneCellEveryWeekAndSavedWithTheResource) {
    TfrmAppointmentResourceEditor *Editor = Open(3);
    ASSERT_NE(Editor, nullptr);
    // Sets the planner to 15-minute cells. The length of the dropped item follows from it: one
    // cell from 9:00 ends at 9:15.
    Editor->cbxView->setCurrentIndex(Editor->cbxView->findText(QStringLiteral("15")));
    QApplication::processEvents();
    // Guards currentItem below, which would be null in an empty list.
    ASSERT_GT(Editor->lstSlotDefinitions->count(), 0);
    Editor->lstSlotDefinitions->setCurrentRow(0);
    // The key is kept before the drop, to be compared at the end with the AppointmentSlotID that
    // was saved.
    const QString Slot = Editor->lstSlotDefinitions->currentItem()->data(Qt::UserRole).toString();
    Drop(Editor, 3, EncodeTime(9, 0, 0, 0));
    // Exactly one item shows both that the drop took effect and that resource 3 had nothing on its
    // week before; Item(0) is then surely the new one.
    ASSERT_EQ(Editor->plnSlots->ItemCount(), 1);
    TPlannerItem *Item = Editor->plnSlots->Item(0);
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), Item->StartTime()) + u'-' +
                  FormatDateTime(QStringLiteral("hh:nn"), Item->EndTime()),
              "09:00-09:15");
    EXPECT_EQ(Item->Position(), 3);
    // Only the beginning is compared because the starting date in the text is the day of the run.
    EXPECT_TRUE(Item->Text().startsWith(QStringLiteral("Occurs every week starting ")))
        << Item->Text().toStdString();
    Grab(Editor, "dropped");
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Balloon(Editor), QString());
    // Times are fractions of a day, possibly with a date in the whole part. Taking that part off
    // and multiplying by 1440 gives minutes: 9:00 is 0.375, so 540, and 9:15 is 555. ROUND absorbs
    // the inexact fractions. The 1 after the minutes says that StartDate is today, and the 0 that
    // no end date is set.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OnDay || ' ' || EventType || ' ' || WeekNumber || ' ' || "
                                  "CAST(ROUND((StartTime - CAST(StartTime AS INTEGER)) * 1440) AS "
                                  "INTEGER) || '-' || CAST(ROUND((EndTime - CAST(EndTime AS "
                                  "INTEGER)) * 1440) AS INTEGER) || ' ' || (CAST(StartDate AS "
                                  "INTEGER) = %1) || ' ' || COALESCE(ENDDATE, 0) || ' ' || "
                                  "AppointmentSlotID FROM ApptS2R WHERE ResourceID = 3")
                       .arg(Today())),
              QStringList({QStringLiteral("W C 1 540-555 1 0 ") + Slot}));
}

TEST_F(ResourceEditorWindow, ASlotPlacedElsewhereOrHereIsNotDeleted) {
    // Dr. Okoye's editor: the new patients block lies on Dr. Whitfield's week only.
    TfrmAppointmentResourceEditor *Editor = Open(2);
    ASSERT_NE(Editor, nullptr);
    // The row is looked up by key, so neither the order nor the names in the list matter.
    for (int Row = 0; Row < Editor->lstSlotDefinitions->count(); ++Row)
        if (Editor->lstSlotDefinitions->item(Row)->data(Qt::UserRole).toString() == NewPatientsSlot)
            Editor->lstSlotDefinitions->setCurrentRow(Row);
    // The boxes are listed in the order they came up: the question is put first, and the refusal
    // follows once it has been answered.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Editor->btnDeleteSlot, Qt::LeftButton); }),
              QStringList({"Are you sure you want to delete this appointment slot?",
                           "This slot is currently being used by other resources and cannot be "
                           "deleted until it has been removed from all resources."}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptSlot WHERE AppointmentSlotID = '%1'")
                       .arg(NewPatientsSlot)),
              QStringList({"1"}));
    Editor->SetModified(false);
    Editor->Close();
    QApplication::processEvents();

    // Dr. Whitfield's own: his placements of it must go first.
    Editor = Open(1);
    ASSERT_NE(Editor, nullptr);
    for (int Row = 0; Row < Editor->lstSlotDefinitions->count(); ++Row)
        if (Editor->lstSlotDefinitions->item(Row)->data(Qt::UserRole).toString() == NewPatientsSlot)
            Editor->lstSlotDefinitions->setCurrentRow(Row);
    // Placements on the resource's own week are noticed before the question is put, so the refusal
    // is the only box here, unlike the two above.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Editor->btnDeleteSlot, Qt::LeftButton); }),
              QStringList({"This slot is in use by this resource.  You must remove all instances "
                           "of it before it can be deleted."}));
    Grab(Editor, "whitfield");
}

TEST_F(ResourceEditorWindow, APlacementSwitchedToTheLastWeekdayOfEveryTwoMonthsIsDescribedSo) {
    TfrmAppointmentResourceEditor *Editor = Open(1);
    ASSERT_NE(Editor, nullptr);
    // Monday's new patients block.
    TPlannerItem *Monday = nullptr;
    // The loop runs on after a match, so the last item in column 1 wins. That is sound while
    // Monday has one placement, which the query at the end also relies on by expecting a single
    // row.
    for (int I = 0; I < Editor->plnSlots->ItemCount(); ++I)
        if (Editor->plnSlots->Item(I)->Position() == 1)
            Monday = Editor->plnSlots->Item(I);
    ASSERT_NE(Monday, nullptr);
    // The properties button works on the planner's selection, so the item has to be selected
    // before the click.
    Editor->plnSlots->SelectItem(Monday, true);
    QTest::mouseClick(Editor->btnProperties, Qt::LeftButton);
    QApplication::processEvents();
    auto *Properties = Last<TfrmAppointmentSlotToResourceEditor>();
    ASSERT_NE(Properties, nullptr);
    EXPECT_EQ(Properties->lblDayOfEach->text(), "Monday of each");
    EXPECT_TRUE(Properties->rbnWeeks->isChecked());
    EXPECT_FALSE(Properties->edtMonthNumber->isEnabled());
    // Keyboard focus is only given inside an active window, and the steps below move the focus
    // from field to field.
    ShowActive(*Properties);
    // A radio button reacts only on its mark and label, not on empty space beside them. The click
    // goes near the left edge because the middle of a wide control could miss.
    QTest::mouseClick(Properties->rbnMonths, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Properties->edtMonthNumber->isEnabled());
    EXPECT_FALSE(Properties->edtWeekNumber->isEnabled());
    Properties->cbxDayQualifier->setFocus();
    // From here on the name stands for this index and hides the helper template Last, so a window
    // has to be looked up before this line. The final entry of the list is the "last" weekday of
    // the month.
    const int Last = Properties->cbxDayQualifier->count() - 1;
    Properties->cbxDayQualifier->setCurrentIndex(Last);
    emit Properties->cbxDayQualifier->activated(Last);
    Properties->edtMonthNumber->setFocus();
    Properties->edtMonthNumber->selectAll();
    QTest::keyClicks(Properties->edtMonthNumber, QStringLiteral("2"));
    // Moving the focus away makes the month field lose it, so the typed 2 is taken over before the
    // picture and the save.
    Properties->fdpStartDate->setFocus();
    QApplication::processEvents();
    Grab(Properties, "slot-properties", QSize(520, 220));
    QTest::mouseClick(Properties->bbnSaveAndClose, Qt::LeftButton);
    QApplication::processEvents();

    // The item is looked up afresh instead of trusting the earlier pointer, since applying the
    // properties may have replaced it.
    Monday = nullptr;
    for (int I = 0; I < Editor->plnSlots->ItemCount(); ++I)
        if (Editor->plnSlots->Item(I)->Position() == 1)
            Monday = Editor->plnSlots->Item(I);
    ASSERT_NE(Monday, nullptr);
    EXPECT_TRUE(Monday->Text().startsWith(
        QStringLiteral("Occurs every last Monday every 2 months starting 01/01/2024")))
        << Monday->Text().toStdString();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    // The row is read only after the resource editor has saved; until then the change was checked
    // on the planner alone. "F5/2" is event type F with day qualifier 5, every 2 months, where a
    // weekly placement is stored with type C.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EventType || DayQualifier || '/' || MonthNumber FROM "
                                  "ApptS2R WHERE ResourceID = 1 AND OnDay = 'M'")),
              QStringList({"F5/2"}));
}

TEST_F(ResourceEditorWindow, TypedHoursAreReadAsTheDayGoesAndAPlacementOnNoWeekdayIsKept) {
    // The row has to exist before the editor opens and loads the placements. 0.375 of a day is
    // 9:00 and 0.4 is 9:36; with OnDay null there is no planner column to put it in, so it is
    // expected in the separate list.
    Exec(QStringLiteral("INSERT INTO ApptS2R (SlotToResourceID, AppointmentSlotID, ResourceID, "
                        "StartTime, EndTime, OnDay, WeekNumber, MonthNumber, EventType, "
                        "StartDate) VALUES ('9C000000000000000000000000000001', '%1', 3, 0.375, "
                        "0.4, NULL, 1, 1, 'C', %2)")
             .arg(NewPatientsSlot, Today()));
    TfrmAppointmentResourceEditor *Editor = Open(3);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->lstNoWeekday->count(), 1);
    EXPECT_TRUE(Editor->lstNoWeekday->isVisibleTo(Editor));
    // Monday on its own hours: 08:30 AM to 2p.
    QComboBox *Monday = Editor->cbxPresets[1];
    Monday->setCurrentIndex(AppointmentResourceEditor::hpCustom);
    emit Monday->activated(AppointmentResourceEditor::hpCustom);
    ShowActive(*Editor);
    // Row 1 is Monday; column 2 takes the start and column 3 the end.
    for (const auto &[Column, Typed] : {std::pair{2, "08:30 AM"}, std::pair{3, "2p"}}) {
        Editor->grdHours->setCurrentCell(1, Column);
        Editor->grdHours->editItem(Editor->grdHours->item(1, Column));
        QApplication::processEvents();
        // editItem opens an input inside the cell and gives it the focus, so the keys go to
        // whatever holds the focus now. This needs the active window from ShowActive.
        QWidget *Typing = QApplication::focusWidget();
        ASSERT_NE(Typing, nullptr);
        // Select all first, so that the typed text replaces the cell's old one instead of being
        // added to it. Return then commits it.
        QTest::keyClick(Typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Typing, QLatin1String(Typed));
        QTest::keyClick(Typing, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Both entries come back in one format: "2p" is read as 14:00 and shown as "02:00 PM".
    EXPECT_EQ(Editor->grdHours->item(1, 2)->text() + u'-' + Editor->grdHours->item(1, 3)->text(),
              "08:30 AM-02:00 PM");
    Grab(Editor, "typed-hours");
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    // Custom hours are fractions of a day: 8:30 is 510 minutes and 14:00 is 840. The whole part 0
    // tells a time from a preset, which is stored in the same column as 1 or more.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT CAST(MONSTART AS INTEGER) || ' ' || CAST(ROUND(MONSTART * "
                            "1440) AS INTEGER) || ' ' || CAST(ROUND(MONEND * 1440) AS "
                            "INTEGER) FROM ApptRsrc WHERE ResourceID = 3")),
        QStringList({"0 510 840"}));
    // The placement on no weekday went back as it came.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptS2R WHERE SlotToResourceID = "
                                  "'9C000000000000000000000000000001' AND OnDay IS NULL")),
              QStringList({"1"}));
}

TEST_F(ResourceEditorWindow, ANewSlotDefinitionIsSilverOnGreyAndItsListsHearOfIt) {
    TfrmAppointmentResourceEditor *Resource = Open(2);
    ASSERT_NE(Resource, nullptr);
    const int Before = Resource->lstSlotDefinitions->count();
    QTest::mouseClick(Resource->btnAddSlot, Qt::LeftButton);
    QApplication::processEvents();
    auto *Slot = Last<TfrmAppointmentSlotEditor>();
    ASSERT_NE(Slot, nullptr);
    // 12632256 is 0xC0C0C0, silver, for the background; 8421504 is 0x808080, grey, for the text.
    EXPECT_EQ(Slot->tblMain->FieldByName(QStringLiteral("BACKGROUNDCOLOR"))->AsInteger(), 12632256);
    EXPECT_EQ(Slot->tblMain->FieldByName(QStringLiteral("TEXTCOLOR"))->AsInteger(), 8421504);
    EXPECT_TRUE(Slot->tblMain->FieldByName(QStringLiteral("MAXOVERBOOKING"))->IsNull());
    FocusAndType(Slot->edtName, QStringLiteral("Übungen"));
    Grab(Slot, "slot-definition", QSize(520, 300));
    QTest::mouseClick(Slot->bbnSaveAndClose, Qt::LeftButton);
    QApplication::processEvents();
    // MAXOVERBOOKING was never filled in and has to be stored as null; COALESCE turns that into
    // "none", as joining a null would make the whole line null.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BackgroundColor || ' ' || TextColor || ' ' || "
                                  "COALESCE(MAXOVERBOOKING, 'none') FROM ApptSlot WHERE "
                                  "AppointmentSlotName = 'Übungen'")),
              QStringList({"12632256 8421504 none"}));
    // The definitions' data change reaches the open resource editor through the event poll;
    // a delete is told at once.
    const QString ID = Rows(QStringLiteral("SELECT AppointmentSlotID FROM ApptSlot WHERE "
                                           "AppointmentSlotName = 'Übungen'"))
                           .value(0);
    TfrmAppointmentSlotEditor::DeleteWhileIgnoringResourceUsage(ID, 2, false, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ApptSlot WHERE AppointmentSlotName = "
                                  "'Übungen'")),
              QStringList({"0"}));
    // One definition was added and the same one deleted, so the list has to end at the count taken
    // before either.
    EXPECT_EQ(Resource->lstSlotDefinitions->count(), Before);
}

TEST_F(ResourceEditorWindow, APlacementDraggedToFridayTenLiesThereWithItsRecurrenceAsItWas) {
    TfrmAppointmentResourceEditor *Editor = Open(2);
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    // The size is fixed before anything is measured, because the rectangles and hit points below
    // hold only for this layout.
    Editor->resize(900, 640);
    QApplication::processEvents();
    TPlanner *Planner = Editor->plnSlots;
    // Dr. Okoye's Tuesday procedures, 2:00 to 3:30.
    TPlannerItem *Tuesday = nullptr;
    for (int I = 0; I < Planner->ItemCount(); ++I)
        if (Planner->Item(I)->Position() == 2)
            Tuesday = Planner->Item(I);
    ASSERT_NE(Tuesday, nullptr);
    // Copied before the drag, so that the recurrence can be compared afterwards without the old
    // item.
    const QString Text = Tuesday->Text();
    // With 9:00 at the top, the 10:00 target and the item at 2:00 can both be in view; the
    // rectangle is taken after this scroll because it moves with it.
    Planner->SetTopCell(Planner->TimeToCell(EncodeTime(9, 0, 0, 0)));
    QApplication::processEvents();
    const QRect From = Planner->ItemRect(Tuesday);
    // The grip lies in the middle of the item's first cell. The cell under the pointer is then the
    // item's start, so letting go over 10:00 starts it at 10:00 and not some cells earlier.
    const QPoint Grip = From.topLeft() + QPoint(From.width() / 2, Planner->CellHeight() / 2);
    QPoint To;
    for (int X = 0; X < Planner->viewport()->width() && To.isNull(); X += 2)
        for (int Y = 0; Y < Planner->viewport()->height() && To.isNull(); ++Y) {
            const TPlannerHit Hit = Planner->HitTest(QPoint(X, Y));
            // The first hit is the top left pixel of Friday's 10:00 cell. Adding the grip's
            // distance from the item's left edge and half a cell down puts the pointer in the
            // target as it lay in the item.
            if (Hit.Position == 5 && Hit.Cell == Planner->TimeToCell(EncodeTime(10, 0, 0, 0)))
                To = QPoint(X + Grip.x() - From.left(), Y + Planner->CellHeight() / 2);
        }
    ASSERT_FALSE(To.isNull());
    QWidget *Grid = Planner->viewport();
    QTest::mousePress(Grid, Qt::LeftButton, {}, Grip);
    // A short move near the press comes first, so that the drag is under way before the pointer
    // jumps to the target.
    QTest::mouseMove(Grid, Grip + QPoint(0, 10));
    QTest::mouseMove(Grid, To);
    QTest::mouseRelease(Grid, Qt::LeftButton, {}, To);
    QApplication::processEvents();
    TPlannerItem *Moved = nullptr;
    for (int I = 0; I < Planner->ItemCount(); ++I)
        if (Planner->Item(I)->Position() == 5 &&
            FormatDateTime(QStringLiteral("hh:nn"), Planner->Item(I)->StartTime()) ==
                QLatin1String("10:00"))
            Moved = Planner->Item(I);
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(Moved->Text(), Text);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    QApplication::processEvents();
    // The row is read by its own key, so the move must have changed the existing placement rather
    // than stored another. 2:00 to 3:30 was 840-930; the 90 minutes are kept and 10:00 to 11:30
    // gives 600-690.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OnDay || ' ' || CAST(ROUND((StartTime - CAST(StartTime "
                                  "AS INTEGER)) * 1440) AS INTEGER) || '-' || CAST(ROUND((EndTime "
                                  "- CAST(EndTime AS INTEGER)) * 1440) AS INTEGER) FROM ApptS2R "
                                  "WHERE SlotToResourceID = '1C7B2E3F4A5B4C6D8E9FA0B1C2D3E4F5'")),
              QStringList({"F 600-690"}));
}
