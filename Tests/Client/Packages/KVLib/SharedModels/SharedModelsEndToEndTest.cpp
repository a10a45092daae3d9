// The appointment lookups, the chart data modules, the tasks, the stored data-mining runs and
// the insurance lookup against the demo practice of a running KVLocalServer.

#include "ClientQueries.h"
#include "DemoPracticeClient.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCore_Intf.h"
#include "uAppointmentDataKVLib.h"
#include "uAppointmentInclude.h"
#include "uDataMiningInclude.h"
#include "uDataMiningResultsData.h"
#include "uEncounterData.h"
#include "uLegacyData.h"
#include "uOrderData.h"
#include "uPatientInsuranceData.h"
#include "uProblemData.h"
#include "uprobleminclude.h"
#include "uTaskData.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTServiceList.h"

#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives midnight of the day, with no time part. Cases that turn on the time of day call
// EncodeDateTime instead.
TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

// The bare test globals plus a login object. It is created in the constructor, so it already
// exists when a test body first asks the globals for Login.
class TLoggedInGlobals : public TBareTestGlobals {
public:
    TLoggedInGlobals() { Login = std::make_unique<TZOLTLogin>(); }
};

// Passing TLoggedInGlobals as the template argument gives each test of this suite the demo
// practice together with a login object.
class SharedModelsEndToEnd : public TDemoPracticeTest<TLoggedInGlobals> {
protected:
    // Sorted: the statements of the lookups give no order.
    static QStringList Shown(const std::vector<std::unique_ptr<TScheduledItem>> &Items) {
        // Turns a column into comparable text, one line per item: E for an event or A for an
        // appointment, then ID, description and start time, such as "A 3 Raman, Priya - 10 10:00".
        QStringList Lines;
        for (const auto &Item : Items)
            Lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(Item->Event ? "E" : "A")
                         .arg(Item->ID)
                         .arg(Item->Description)
                         .arg(DateTimeToQTime(Item->StartTime).toString("hh:mm"));
        // Sorts as text, so the A lines come before the E lines and an ID of 10 would come before
        // 2. Only these lines are sorted; the list passed in keeps its own order.
        Lines.sort();
        return Lines;
    }
};

} // namespace

// Dr. Whitfield's Monday 03/04/2024 of the demo practice.
TEST_F(SharedModelsEndToEnd, TheColumnOfADemoDayWithAndWithoutCanceledAppointments) {
    TdatAppointmentData Data;
    TAppointmentGroup Column;
    Column.ColumnDate = D(2024, 3, 4);
    Column.Resource.ResourceID = 1;
    // The last argument decides about canceled appointments. With false, IDs 1, 3, 4 and 5 come
    // back; the second retrieval below, with true, adds 2 (status C) and 6 (status O). Appointment
    // 3 has status D and is in both results, so D does not count as canceled here.
    Data.RetrieveAppointments(Column, D(2024, 3, 4), 1, false);
    EXPECT_EQ(Shown(Column.List),
              QStringList({"A 1 Alvarez, Marco Antonio - 1 09:00", "A 3 Raman, Priya - 10 10:00",
                           "A 4 Petrova, Nadia K 10:30", "A 5 Patient 11:00", "E 1 Lunch 12:00",
                           "E 4 Inventory 16:00"}));
    // An event for the entire day goes into its own list and not among the timed items, which is
    // why E 2 is absent from the lines above.
    EXPECT_EQ(Shown(Column.EntireDayEvents), QStringList({"E 2 Conference 00:00"}));
    // The indexes from here on address the list in the order in which RetrieveAppointments left
    // it, not the sorted order of Shown. The reference points into an item held by Column, so
    // Column has to stay alive and unchanged while it is used.
    const TScheduledItem &Marco = *Column.List[0];
    EXPECT_EQ(Marco.ChartNumber, "ALV001");
    EXPECT_EQ(Marco.PhoneNumberID, 1);
    EXPECT_EQ(Marco.AppointmentTypeID, 1);
    EXPECT_TRUE(Marco.HasComments);
    // Each item points back to the group that holds it. The check compares addresses, so it would
    // fail for a pointer to a copy of the group.
    EXPECT_EQ(Marco.Owner, &Column);
    const TScheduledItem &Nadia = *Column.List[2];
    // An appointment may have no patient record: PatientID is then 0, while the sex and the birth
    // date are still filled in.
    EXPECT_EQ(Nadia.PatientID, 0);
    EXPECT_EQ(Nadia.PatientSex, "F");
    EXPECT_EQ(DateTimeToQDate(Nadia.BirthDate), QDate(1990, 4, 12));
    EXPECT_EQ(Column.List[3]->AppointmentTypeID, -1);
    EXPECT_EQ(Column.List[1]->AppointmentStatus, "D");

    // A second group keeps the two retrievals apart, so the items of the first call cannot be
    // mistaken for results of this one.
    TAppointmentGroup All;
    All.ColumnDate = D(2024, 3, 4);
    All.Resource.ResourceID = 1;
    Data.RetrieveAppointments(All, D(2024, 3, 4), 1, true);
    QStringList Appointments;
    // Events have no part in this comparison. ID and status are joined without a space, so
    // appointment 2 with status C reads "2C".
    for (const auto &Item : All.List)
        if (!Item->Event)
            Appointments << QString::number(Item->ID) + Item->AppointmentStatus;
    Appointments.sort();
    EXPECT_EQ(Appointments, QStringList({"1S", "2C", "3D", "4S", "5S", "6O"}));

    // Every resource's appointments of the day but the one in the workspace; Dr. Okoye's
    // events and those of every resource.
    ASSERT_TRUE(Data.LookupAppointments(D(2024, 3, 4), 0));
    // Counted by walking the rows, which leaves the cursor at the end; fields of a row can't be
    // read afterwards without moving it back.
    int Count = 0;
    for (; !Data.qryAppointments->Eof(); Data.qryAppointments->Next())
        ++Count;
    EXPECT_EQ(Count, 7);
    // Events 1 and 4 come back for resource 2 as they did for resource 1 above. The entire-day
    // event 2, seen in the column of resource 1, does not.
    ASSERT_TRUE(Data.LookupEvents(D(2024, 3, 4), 2));
    QStringList Events;
    for (; !Data.qryEvents->Eof(); Data.qryEvents->Next())
        Events << Data.qryEvents->FieldByName("AppointmentEventID")->AsString();
    Events.sort();
    EXPECT_EQ(Events, QStringList({"1", "3", "4", "5"}));
    // A day without appointments gives false and leaves the query closed, so a caller must look at
    // the result before it reads any field.
    EXPECT_FALSE(Data.LookupAppointments(D(2024, 3, 6), 0));
    EXPECT_FALSE(Data.qryAppointments->Active());

    EXPECT_TRUE(Data.LookupAppointmentResource(2));
    EXPECT_EQ(Data.qryResource->FieldByName("ResourceDetailID")->AsInteger(), 2);
    EXPECT_TRUE(Data.LookupExamRoomByAppointment(1));
    EXPECT_EQ(Data.qryExamRoomByAppointment->FieldByName("EXAMROOMNAME")->AsString(), "Room A");
    EXPECT_TRUE(Data.LookupSlotsByResource(1));
    EXPECT_EQ(Data.qrySlots->FieldByName("AppointmentSlotName")->AsString(), "New patients");
    // An unknown key is an ordinary false, not an exception.
    EXPECT_FALSE(Data.LookupAppointmentType(99));
    EXPECT_TRUE(Data.LookupPatientAppointments(1));
    EXPECT_EQ(Data.cdsPatientAppointments->RecordCount(), 2);
    EXPECT_FALSE(TdatAppointmentData::IsAppointmentActive("S", true));
    EXPECT_TRUE(TdatAppointmentData::IsAppointmentActive("A", false));
    EXPECT_FALSE(TdatAppointmentData::IsAppointmentActive("O", false));
}

// The codes checked here fit one letter per hour, upper case for the full hour and lower case for
// the half: midnight is half hour 0 and gives "A", 9:30 is half hour 19 and gives "j" (tenth
// letter), 23:30 is half hour 47 and gives "x".
TEST_F(SharedModelsEndToEnd, TheHoursBoxAndTheClipboardCarrier) {
    TKelDBComboBox Box;
    TZOLTFormatSettings Settings;
    // In this format nn stands for minutes, and AM/PM switches to the twelve-hour clock. Setting
    // it on a local object makes the expected "9:30 AM" independent of the machine's own settings.
    Settings.TimeFormat = QStringLiteral("h:nn AM/PM");
    FillHoursSelectionComboBox(Box, false, Settings);
    // The 48 half hours of a day and one leading item.
    EXPECT_EQ(Box.ValueItems()->Count(), 49);
    FillHoursSelectionComboBox(Box, true, Settings);
    // The flag adds the "*" item at index 1 and moves the half hours to 2 through 49, so 9:30 AM
    // stands at 2 + 19 = 21. The same box is filled twice, and 50 items instead of 99 show that a
    // fill replaces what was there. The count is asserted because the lines below index into the
    // list.
    ASSERT_EQ(Box.ValueItems()->Count(), 50);
    EXPECT_EQ(Box.ValueItems()->Strings(1), "*");
    EXPECT_EQ(Box.ValueItems()->Strings(2), "A");
    EXPECT_EQ(Box.ValueItems()->Strings(21), "j");
    EXPECT_EQ(Box.Items()->Strings(21), "9:30 AM");
    EXPECT_EQ(Box.ValueItems()->Strings(49), "x");

    TSchedulerItemsIO Copied;
    // The accented letter shows whether the text survives the way through the clipboard and back.
    Copied.Appts()->Add()->NewPatientLastName = QStringLiteral("Kowalská");
    CopySchedulerItemsToClipboard(Copied);
    // Pasting into a separate object means that the name can only have come from the clipboard.
    TSchedulerItemsIO Pasted;
    ASSERT_TRUE(PasteSchedulerItemsFromClipboard(Pasted));
    ASSERT_EQ(Pasted.Appts()->Count(), 1);
    EXPECT_EQ(Pasted.Appts()->Item(0)->NewPatientLastName, "Kowalská");
    // This replaces the copied appointment with plain text. Foreign clipboard content has to give
    // false and must not raise an exception, since a user may have copied anything before pasting.
    QGuiApplication::clipboard()->setText(QStringLiteral("not an appointment"));
    EXPECT_FALSE(PasteSchedulerItemsFromClipboard(Pasted));
}

TEST_F(SharedModelsEndToEnd, ChartLookupsAndAddingOrdersAddOnlyTheMissingLinks) {
    TdatEncounterData Data;
    ASSERT_TRUE(Data.LookupEncounter("1"));
    // DisplayText is the formatted form a user sees, so these two lines check the display formats
    // of the module's fields as well as the stored values.
    EXPECT_EQ(Data.qryEncounter->FieldByName("ENCOUNTERDATE")->DisplayText(), "03/04/2024");
    EXPECT_EQ(Data.qryEncounter->FieldByName("ENCOUNTERTIME")->DisplayText(), "09:30 AM");
    // The open row is reused: a change behind it is not seen until another key is asked for.
    ExecClientSQL("UPDATE ChEncntr SET DOCTORID = 1 WHERE EncounterID = 1");
    ASSERT_TRUE(Data.LookupEncounter("1"));
    // The table now holds doctor 1, but the row read by the first lookup still says 2. Code that
    // changes an encounter can't rely on a repeated lookup of the same key to see the change.
    EXPECT_EQ(Data.qryEncounter->FieldByName("DOCTORID")->AsInteger(), 2);
    EXPECT_FALSE(Data.LookupEncounter("77"));

    // The second argument narrows the result: with an empty text the active medication of patient
    // 7 is found, with "2" nothing is.
    ASSERT_TRUE(Data.LookupMedsByActive(7, ""));
    EXPECT_EQ(Data.qryMedsByActive->FieldByName("MEDICATIONNAME")->AsString(), "Albuterol inhaler");
    EXPECT_FALSE(Data.LookupMedsByActive(7, "2"));
    ASSERT_TRUE(Data.LookupProblemsByActive(7, "1"));
    EXPECT_EQ(Data.qryProblemsByActive->FieldByName("ProblemID")->AsString(),
              "A0000000000000000000000000000002");
    ASSERT_TRUE(Data.LookupMedsByEncounter("1"));
    EXPECT_EQ(Data.qryMedsByEncounter->FieldByName("MEDICATIONNAME")->AsString(), "Benzonatate");
    ASSERT_TRUE(Data.LookupAllergies(7));
    EXPECT_EQ(Data.qryAllergies->FieldByName("TRADENAME")->AsString(), "Penicillin VK");
    EXPECT_EQ(Data.qryAllergies->FieldByName("CATEGORYDESCRIPTIONPLURAL")->AsString(),
              "Penicillins");

    const QString Order = "B0000000000000000000000000000001";
    const QString Acute = "A0000000000000000000000000000001";
    const QString Chronic = "A0000000000000000000000000000002";
    TAddOrder Again;
    Again.OrderID = "B0000000000000000000000000000009";
    Again.EncounterID = "1";
    Again.PatientID = 7;
    Again.ProcedureCodeID = 201;
    Again.Quantity = 2;
    // With this flag AddOrder first looks for an order of the same procedure on the encounter.
    // Code 201 is already ordered on encounter 1, so the key ending in 09 is never stored and the
    // problem links go to the existing order instead.
    Again.CheckForExisting = true;
    Again.LinkToProblemIDs()->Add(Acute);
    Again.LinkToProblemIDs()->Add(Chronic);
    Data.AddOrder(Again);
    // One row, still under the old key: neither a second order nor a changed key.
    EXPECT_EQ(ClientColumn("SELECT ENCORDERID FROM ChOrder WHERE ENCOUNTERID = '1'"),
              QStringList({Order}));
    // Both problems are linked to the existing order, and each just once; a link added twice would
    // show up here as a repeated key.
    EXPECT_EQ(ClientColumn("SELECT PROBLEMID FROM ChOrd2Pr WHERE ENCORDERID = '" + Order +
                           "' ORDER BY PROBLEMID"),
              QStringList({Acute, Chronic}));

    TAddOrder New;
    New.OrderID = "B0000000000000000000000000000010";
    New.EncounterID = "1";
    New.PatientID = 7;
    New.ProcedureCodeID = 202;
    New.Quantity = 3;
    // The same flag as above, but code 202 is not yet on the encounter, so this time the order is
    // stored under the key the caller supplied.
    New.CheckForExisting = true;
    New.LinkToProblemIDs()->Add(Acute);
    Data.AddOrder(New);
    // Joined into one text, quantity 3 and in-house T read "3T". The test never sets the in-house
    // flag, so T is the default of a new order.
    EXPECT_EQ(ClientColumn("SELECT QUANTITY || INHOUSE FROM ChOrder WHERE ENCORDERID = '" +
                           New.OrderID + "'"),
              QStringList({"3T"}));
    // Only the problem named in LinkToProblemIDs is linked; the other one of the same patient is
    // not.
    EXPECT_TRUE(Data.OrderToProblemLinkExists(New.OrderID, Acute));
    EXPECT_FALSE(Data.OrderToProblemLinkExists(New.OrderID, Chronic));

    TAddProblem Problem;
    Problem.ProblemID = "A0000000000000000000000000000003";
    Problem.EncounterID = "1";
    Problem.PatientID = 7;
    Problem.DiagnosisCodeID = 101;
    Problem.CheckForExisting = true;
    // Diagnosis 101 is already on encounter 1, so the check for an existing problem still answers
    // with the old key and not with the one ending in 03.
    Data.AddProblem(Problem);
    EXPECT_EQ(Data.CheckForExistingProblem("1", 101), Acute);
    // The object is used again with another diagnosis. Its key is still free because the first
    // call stored no problem under it.
    Problem.DiagnosisCodeID = 103;
    Data.AddProblem(Problem);
    // Condition, severity, course and the inactive flag were never set. The stored row therefore
    // shows the defaults U, U, A and F, joined to "UUAF".
    EXPECT_EQ(ClientColumn("SELECT PROBLEMCONDITION || PROBLEMSEVERITY || PROBLEMCOURSE || "
                           "PROBLEMINACTIVE FROM ChProb WHERE PROBLEMID = '" +
                           Problem.ProblemID + "'"),
              QStringList({"UUAF"}));

    TdatOrderData Orders;
    ASSERT_TRUE(Orders.LookupEducationByEncounter("1"));
    EXPECT_EQ(Orders.qryEducationByEncounter->FieldByName("PatientEducationName")->AsString(),
              "Managing a cough");
    TdatProblemData Problems;
    ASSERT_TRUE(Problems.LookupProblemsByEncounter("2"));
    EXPECT_EQ(Problems.qryProblemsByEncounter->FieldByName("PROBLEMCOURSE")->AsString(), "C");
}

TEST_F(SharedModelsEndToEnd, TasksAreAddedFoundCompletedReassignedAndDeleted) {
    TNewTask Task;
    // The caller chooses the key, a text of 32 hexadecimal digits, and every later call finds the
    // task by it or by its detail ID.
    Task.TaskID = "0123456789ABCDEF0123456789ABCDEF";
    Task.TaskType = "CSN";
    Task.UserID = 1;
    Task.PatientID = 7;
    Task.DoctorID = 2;
    Task.OrderID = 3;
    Task.TaskPriority = "H";
    Task.TaskDate = EncodeDateTime(2024, 3, 4, 9, 30, 0, 0);
    Task.TaskStatus = TaskConsts().Status.Open;
    Task.DetailID = "1";
    // A sender of -1 is no user: GetTaskFromName below turns it into "System", whereas 7 gives an
    // empty name.
    Task.FromUserID = -1;
    AddNewTask(Task);

    TdatTaskData Data;
    ASSERT_TRUE(Data.LookupTasksByTypeAndDetailID("CSN", "1"));
    EXPECT_EQ(Data.qryTasksByTypeAndDetail->FieldByName("TaskID")->AsString(), Task.TaskID);
    // Type and detail ID must both match; the detail alone finds nothing under another type.
    EXPECT_FALSE(Data.LookupTasksByTypeAndDetailID("CRB", "1"));
    ASSERT_TRUE(Data.LookupTask(Task.TaskID));
    EXPECT_EQ(Data.qryTask->FieldByName("ORDERID")->AsInteger(), 3);
    // No due date was set, and it is stored as null, not as a zero date that would read as a real
    // day.
    EXPECT_TRUE(Data.qryTask->FieldByName("TASKDUEDATE")->IsNull());
    EXPECT_EQ(GetTaskTypeName("CSN"), "Sign open encounter");
    // A type code that isn't known still gives a text to show, "Unknown", instead of an empty
    // string or an exception.
    EXPECT_EQ(GetTaskTypeName("XYZ"), "Unknown");
    EXPECT_EQ(GetTaskFromName(Task.FromUserID), "System");
    EXPECT_EQ(GetTaskFromName(7), "");

    {
        // The inner block ends the life of this client before DeleteTask is called below.
        TTasksSvcClient Client;
        Client.TasksSvc()->CompleteTask(Task.TaskID);
        EXPECT_EQ(ClientColumn("SELECT TASKSTATUS FROM Tasks WHERE DETAILID = '1'"),
                  QStringList({"C"}));
        Client.TasksSvc()->OpenTask(Task.TaskID);
        Client.TasksSvc()->ChangeTaskUserID(Task.TaskID, 4);
        // The arguments are the detail ID, the doctor to replace and the new doctor. The first
        // call turns doctor 2 into 5; the second again looks for 2, no longer finds it and changes
        // nothing.
        Client.TasksSvc()->ChangeTaskDoctorID("1", 2, 5);
        Client.TasksSvc()->ChangeTaskDoctorID("1", 2, 6);
        // Status O, user 4 and doctor 5 joined together. A doctor of 6 would mean that the second
        // call had ignored the doctor to be replaced.
        EXPECT_EQ(
            ClientColumn("SELECT TASKSTATUS || USERID || DOCTORID FROM Tasks WHERE DETAILID = '1'"),
            QStringList({"O45"}));
        // Replaces doctor 5 by doctor 1 and hands the task to user 3, for detail "1". User and
        // doctor joined then read "31".
        Client.TasksSvc()->ChangeTaskDoctor(5, 1, 3, "1");
        EXPECT_EQ(ClientColumn("SELECT USERID || DOCTORID FROM Tasks WHERE DETAILID = '1'"),
                  QStringList({"31"}));
        // The error arises in the service, and its text has to reach the caller with the task's
        // key in it.
        EXPECT_TRUE(ErrorOf([&] {
                        Client.TasksSvc()->CompleteTask("NOSUCHTASK");
                    }).contains("The task NOSUCHTASK does not exist"));
    }
    DeleteTask(Task.TaskID);
    EXPECT_FALSE(Data.LookupTask(Task.TaskID));
    // Deleting is not repeatable: a second call for the same key raises an exception instead of
    // passing silently.
    EXPECT_TRUE(ErrorOf([&] { DeleteTask(Task.TaskID); }).contains("does not exist"));
}

TEST_F(SharedModelsEndToEnd, ARunStoresEachValueInTheColumnOfItsType) {
    TdatDataMiningResultsData Data(nullptr, nullptr);
    TStringStream Criteria(QStringLiteral("<criteria>Birth Date</criteria>"));
    // Leaves the stream at its end on purpose. NewResults has to store the whole text wherever the
    // position stands; reading on from here would store nothing, and the length check below would
    // not give 31.
    Criteria.Seek(0, TSeekOrigin::soEnd);
    Data.NewResults(Criteria);
    // NewResults gives the run its key of 32 characters. All rows written afterwards carry it, so
    // it must come before WriteResultList.
    ASSERT_EQ(Data.DataMiningID().size(), 32);

    using T = TDataMiningMatchedDataDataType;
    TDataMiningResultList List;
    // The first argument is the column's ID, by which a matched value names its column. The IDs
    // chosen here are the same letters as the type codes expected in COLUMNDATATYPE, which keeps
    // the checks below short.
    List.AddColumn("S", "Name", T::mmdtString);
    List.AddColumn("I", "Visits", T::mmdtInteger);
    List.AddColumn("D", "Birth date", T::mmftDateTime);
    List.AddColumn("F", "Score", T::mmftFloat);
    auto Result = std::make_unique<TDataMiningResult>(7);
    for (const auto &[Column, Value] : {std::pair<const char *, Variant>{"S", Variant("Chen")},
                                        {"I", Variant(12)},
                                        {"D", Variant(D(1988, 1, 5))},
                                        {"F", Variant(2.5)}}) {
        // This local Data hides the data module of the same name until the end of the loop body.
        auto Data = std::make_unique<TMatchedData>();
        Data->ColumnID = QLatin1String(Column);
        Data->Value = Value;
        // The result takes over the value; the local pointer is empty after the move.
        Result->MatchedDataList()->Add(std::move(Data));
    }
    List.Add(std::move(Result));
    // Patient 1 has no matched values at all and must still get a row among the results.
    List.Add(std::make_unique<TDataMiningResult>(1));
    // With false the columns, the values and the patients are all written; the call with true
    // further down writes the patients alone.
    Data.WriteResultList(List, false);

    const QString Run = "'" + Data.DataMiningID() + "'";
    // The text has 31 characters: 10 for the opening tag, 10 for "Birth Date" and 11 for the
    // closing tag.
    EXPECT_EQ(
        ClientColumn("SELECT length(DataMiningXML) FROM DatMinMN WHERE DataMiningID = " + Run),
        QStringList({"31"}));
    EXPECT_EQ(ClientColumn("SELECT COLUMNDATATYPE FROM DATAMININGCOLUMNS WHERE DATAMININGID = " +
                           Run + " ORDER BY COLUMNDATATYPE"),
              QStringList({"D", "F", "I", "S"}));
    // Each value in exactly one value column, the one of its column's type.
    const QString Values =
        "SELECT DATAMININGCOLUMNID FROM DATAMININGVALUES WHERE DATAMININGID = " + Run + " AND ";
    EXPECT_EQ(ClientColumn(Values + "STRINGVALUE IS NOT NULL"), QStringList({"S"}));
    EXPECT_EQ(ClientColumn(Values + "INTEGERVALUE IS NOT NULL"), QStringList({"I"}));
    EXPECT_EQ(ClientColumn(Values + "DATETIMEVALUE IS NOT NULL"), QStringList({"D"}));
    EXPECT_EQ(ClientColumn(Values + "FLOATVALUE IS NOT NULL"), QStringList({"F"}));
    // This query and the next have no filter by run, so they also show that no other run has left
    // values in the table.
    EXPECT_EQ(ClientColumn("SELECT STRINGVALUE FROM DATAMININGVALUES WHERE STRINGVALUE IS NOT "
                           "NULL"),
              QStringList({"Chen"}));
    EXPECT_EQ(ClientColumn("SELECT INTEGERVALUE FROM DATAMININGVALUES WHERE INTEGERVALUE IS NOT "
                           "NULL"),
              QStringList({"12"}));
    EXPECT_EQ(ClientColumn("SELECT PatientID FROM DatMinRS WHERE DataMiningID = " + Run +
                           " ORDER BY PatientID"),
              QStringList({"1", "7"}));

    // The patients found so far, for the next AND step: no columns and no values again.
    Data.ClearResults();
    // ClearResults has removed the patients' rows, so writing them again gives 2 and not 4.
    // Columns and values stay at 4 each; written a second time, they would be 8.
    Data.WriteResultList(List, true);
    EXPECT_EQ(ClientColumn("SELECT COUNT(*) FROM DATAMININGCOLUMNS"), QStringList({"4"}));
    EXPECT_EQ(ClientColumn("SELECT COUNT(*) FROM DATAMININGVALUES"), QStringList({"4"}));
    EXPECT_EQ(ClientColumn("SELECT COUNT(*) FROM DatMinRS"), QStringList({"2"}));
    Data.ClearAll();
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM ") + Table), QStringList({"0"}))
            << Table;
    // Only the length is checked: after ClearAll the module still has a key of full size, whether
    // or not it is the same one.
    EXPECT_EQ(Data.DataMiningID().size(), 32);
}

// Dana (9): company 3 from 01/01 to 06/30/2021, company 4 from 07/01 to 12/31/2021; Thomas
// (5): company 1 to 12/31/2019 and again, open-ended, from 03/01/2020.
TEST_F(SharedModelsEndToEnd, CoverageOnAPeriodsFirstAndLastDayAndAnOpenEnd) {
    // The time of day must not matter. 06/30/2021 17:45 is later than midnight of the period's
    // last day and still belongs to company 3, and one second past midnight on 07/01 already
    // belongs to company 4. Comparing the raw values with the end date would lose the last day
    // except at midnight.
    struct TCase {
        int PatientID;
        TDateTime Date;
        // The rank of the insurance. On 03/01/2021 patient 9 lies within a period of order 1, yet
        // a lookup for order 2 finds nothing.
        int Order;
        // Empty where no coverage is expected, as in the gap on 02/29/2020 between the two periods
        // of patient 5.
        std::optional<int> Insurance;
    } const Cases[] = {
        {9, D(2021, 1, 1), 1, 3},
        {9, EncodeDateTime(2021, 6, 30, 17, 45, 0, 0), 1, 3},
        {9, EncodeDateTime(2021, 7, 1, 0, 0, 1, 0), 1, 4},
        {9, EncodeDateTime(2021, 12, 31, 23, 59, 0, 0), 1, 4},
        {9, D(2022, 1, 1), 1, {}},
        {9, D(2020, 12, 31), 1, {}},
        {9, D(2021, 3, 1), 2, {}},
        {5, D(2030, 1, 1), 1, 1},
        {5, D(2020, 2, 29), 1, {}},
        {5, EncodeDateTime(2020, 3, 1, 8, 0, 0, 0), 1, 1},
    };
    // One module serves all cases, so a hit is followed by misses and the other way round. A row
    // left over from the case before would show up as a wrong result.
    TdatPatientInsuranceData Data;
    for (const TCase &C : Cases) {
        // The label names the failing case, since all of them run through the same two checks.
        const std::string Where = QStringLiteral("patient %1 on %2 order %3")
                                      .arg(C.PatientID)
                                      .arg(DateTimeToQDateTime(C.Date).toString(Qt::ISODate))
                                      .arg(C.Order)
                                      .toStdString();
        const bool Found = Data.LookupPatientInsurance(C.PatientID, C.Date, C.Order);
        EXPECT_EQ(Found, C.Insurance.has_value()) << Where;
        // A failed EXPECT does not end the test, so both sides are asked again: this keeps the
        // loop from reading a query without a row or an optional without a value.
        if (Found && C.Insurance)
            EXPECT_EQ(Data.qryPatIns->FieldByName("INSURANCEID")->AsInteger(), *C.Insurance)
                << Where;
    }
}

TEST_F(SharedModelsEndToEnd, ProblemCodesReadByTheirFirstCharacter) {
    EXPECT_EQ(GetProblemSeverityName(""), "Not Specified");
    // A whole word works like its code, because only the M is looked at. An empty text and an
    // unknown letter both fall back to "Not Specified".
    EXPECT_EQ(GetProblemSeverityName("Moderate"), "Moderate");
    EXPECT_EQ(GetProblemSeverityName("x"), "Not Specified");
    EXPECT_EQ(GetProblemConditionName("W"), "Worsening");
    // The fallback for the course is "Unknown", unlike the severity's "Not Specified".
    EXPECT_EQ(GetProblemCourseName(""), "Unknown");
    EXPECT_EQ(GetProblemCourseName("Chronic"), "Chronic");
    // One box takes all three fills in turn; each list checked below holds only its own codes, so
    // a fill replaces the one before.
    TKelDBIDComboBox Box;
    FillProblemSeverityComboBox(Box);
    EXPECT_EQ(Box.Items()->CommaText(), "U,L,M,S");
    FillProblemConditionComboBox(Box);
    EXPECT_EQ(Box.Items()->CommaText(), "U,I,S,W");
    // Codes and shown words run in parallel: index 2 is S in Items and "Stable" in ShowItems.
    EXPECT_EQ(Box.ShowItems()->Strings(2), "Stable");
    FillProblemCourseComboBox(Box);
    // The course has no U to choose, although an empty code is shown as "Unknown".
    EXPECT_EQ(Box.Items()->CommaText(), "A,C");
}
