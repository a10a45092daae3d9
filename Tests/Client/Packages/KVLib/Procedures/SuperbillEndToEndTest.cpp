// Superbill definitions against KVLocalServer: the editor with its group and item editors and
// ordering, the manager and lookups, and the service's own operations.

#include "InsuranceTestSuite.h"
#include "KeyTyping.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uPracticeSelectDataFrames.h"
#include "uReportsCoreSvcClient.h"
#include "uSuperbill.h"
#include "uSuperbillDataIncludeShared.h"
#include "uSuperbillEditor.h"
#include "uSuperbillManager.h"
#include "uSuperbillOptions.h"
#include "uPreviewFastReport.h"
#include "uSuperbillSvcClient.h"
#include "uZOLTDBForm.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTPrinterOptions.h"

#include "KelButton.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"
#include "UI/frxPreview.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the lookup frame a form to live on, because the test loads the frame through the form's
// SelectDataHandler() and then reads the frame's dataset.
class TSuperbillHost : public TfrmZOLTDBForm {
public:
    explicit TSuperbillHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        // The frame gets the form as owner and then as parent before AfterConstruction() is called
        // by hand, so that step already finds the frame in its place on the form.
        Frame = new TSuperbillSelectDataFrame(this);
        Frame->SetParent(this);
        Frame->AfterConstruction();
    }
    TSuperbillSelectDataFrame *Frame = nullptr;
};

// Base of the superbill tests. Each test starts from emptied superbill tables, adds rows with
// plain SQL, drives the real forms or the service, and checks the result both in the form's
// datasets and with SQL in the tables.
class SuperbillEndToEnd : public TInsuranceTestSuite {
protected:
    // The base class sets up first, as the login and Exec() are used right after it. Rows go from
    // the inside out: items, groups, then definitions. Of Doctors and Patients only ids from 900
    // up and the ids 501 and 502 are removed, so a test that inserts others would leave them
    // behind for the tests after it.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[SuperbillDataIncludeShared::DataID()] = 0xF;
        // The suite's one server keeps what a test left.
        for (const char *Sql : {"DELETE FROM SBItems", "DELETE FROM SBGroups",
                                "DELETE FROM Suprbill", "DELETE FROM SBTrack", "DELETE FROM Appt",
                                "DELETE FROM ApptRsrc", "DELETE FROM Doctors WHERE DoctorID >= 900",
                                "DELETE FROM Patients WHERE PatientID IN (501, 502)"})
            Exec(QLatin1String(Sql));
    }
    // First column value of the first row. A query without rows yields an empty string too, so a
    // missing row and an empty value look alike to the caller.
    static QString First(const QString &Sql) { return Rows(Sql).value(0); }

    // Definition 7 with four groups of two items each (group 7g has items 7g1, 7g2).
    static void FourGroups() {
        Exec(QStringLiteral("INSERT INTO Suprbill (SUPERBILLID, SUPERBILLNAME, SUPERBILLTITLE) "
                            "VALUES (7, 'Family practice', 'Superbill')"));
        // ORDERID counts from 0 while the ids count from 1. For G = 2 this writes group 72 with
        // ORDERID 1, and its items 721 and 722 with the codes C21 and C22 and the ORDERIDs 0 and
        // 1.
        for (int G = 1; G <= 4; ++G) {
            Exec(QStringLiteral("INSERT INTO SBGroups (SUPERBILLGROUPID, SUPERBILLID, "
                                "SUPERBILLGROUPNAME, ORDERID) VALUES (7%1, 7, 'Group %1', %2)")
                     .arg(G)
                     .arg(G - 1));
            for (int I = 1; I <= 2; ++I)
                Exec(QStringLiteral("INSERT INTO SBItems (SUPERBILLITEMID, SUPERBILLGROUPID, "
                                    "SUPERBILLITEMNAME, SUPERBILLITEMCODE, ORDERID) VALUES "
                                    "(7%1%2, 7%1, 'Item %1.%2', 'C%1%2', %3)")
                         .arg(G)
                         .arg(I)
                         .arg(I - 1));
        }
    }

    // Opens a stored definition for editing. The check is an EXPECT because ASSERT macros need a
    // function that returns void; after a failed Edit() the caller still gets the editor and the
    // test runs on.
    TfrmSuperbillEditor *Open(int ID) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmSuperbillEditor>(&Application());
        EXPECT_TRUE(Editor->Edit(ID, Main));
        return Editor;
    }

    // Reads one field of all rows in the dataset's present order; an empty dataset gives an empty
    // list. The bookmark puts the cursor back afterwards, since the current group decides which
    // items are shown and which row an action works on.
    static QStringList Column(TDataSet *Data, const char *Field) {
        QStringList Values;
        const TBookmark Mark = Data->GetBookmark();
        for (Data->First(); !Data->Eof(); Data->Next())
            Values << Data->FieldByName(QLatin1String(Field))->AsString();
        Data->GotoBookmark(Mark);
        return Values;
    }
};

TEST_F(SuperbillEndToEnd, ANewDefinitionWithTypedGroupsAndItemsIsSavedWhole) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmSuperbillEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    const int ID = Editor->PKValue().toInt();
    // From here on Main means the editor's main dataset. The Main handed to Add() above is the
    // outer name that this local variable hides.
    TDataSet *Main = Editor->tblMain;
    // Values are compared as text, so one table serves the flags, the numbers and the title alike.
    // The field name is added to the failure message to tell the rows apart.
    const std::pair<const char *, const char *> Defaults[] = {{"SUPERBILLTITLE", "Superbill"},
                                                              {"SHOWDIAGNOSISEXPLAIN", "T"},
                                                              {"SHOWREFERRAL", "T"},
                                                              {"SHOWEXCUSE", "T"},
                                                              {"SHOWSIGNATURE", "T"},
                                                              {"SHOWRECALL", "T"},
                                                              {"SHOWINSURANCEDETAILS", "F"},
                                                              {"LINETHICKNESS", "1"},
                                                              {"HEADERSIZE", "8"},
                                                              {"ITEMSIZE", "6"},
                                                              {"ITEMSPACING", "0"},
                                                              {"SUPERBILLINACTIVE", "F"}};
    for (const auto &[Field, Value] : Defaults)
        EXPECT_EQ(Main->FieldByName(QLatin1String(Field))->AsString(), QLatin1String(Value))
            << Field;
    // This flag gets no default: null is expected here, which is not the same as the F of the
    // other flags.
    EXPECT_TRUE(Main->FieldByName(QStringLiteral("COMPACTFOOTER"))->IsNull());
    EXPECT_EQ(Editor->speItemSize->value(), 6);
    // isVisibleTo() asks whether the label would show if the editor did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(Editor->lblNoGroups->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->actItemAdd->isEnabled()) << "items need a group";
    FocusAndType(Editor->EditOf(QStringLiteral("SUPERBILLNAME")), QStringLiteral("Pädiatrie"));

    // A blank group name is refused at its edit.
    Editor->actGroupAdd->trigger();
    auto *Group = Last<TfrmSuperbillGroupEditor>();
    ASSERT_TRUE(Group);
    // A refused Save() returns false and leaves the group editor usable; the same window is filled
    // in and saved below. The count is asserted first because Balloons(0) needs at least one
    // balloon.
    EXPECT_FALSE(Group->Save(false, false, true));
    ASSERT_GT(Group->bhmZOLT->Count(), 0);
    EXPECT_EQ(
        Group->bhmZOLT->Balloons(0)->PrimaryMessage(),
        QStringLiteral("Superbill Group Name cannot be blank.  Please enter a value for it."));
    FocusAndType(Group->edtName, QStringLiteral("Office visits"));
    // Only the first group gets the column break, so the two saved rows differ in that flag.
    Group->chkColumnBreak->click();
    ASSERT_TRUE(Group->Save(true, false, true));
    Editor->actGroupAdd->trigger();
    auto *Second = Last<TfrmSuperbillGroupEditor>();
    // Comparing with the first editor proves that a new window was found and not the one already
    // saved.
    ASSERT_TRUE(Second && Second != Group);
    FocusAndType(Second->edtName, QStringLiteral("Injections"));
    ASSERT_TRUE(Second->Save(true, false, true));
    EXPECT_EQ(Column(Editor->tblGroups, "ORDERID"), (QStringList{"0", "1"})) << "new rows last";
    EXPECT_FALSE(Editor->lblNoGroups->isVisibleTo(Editor));

    // Items of the current (second) group, the codes cut to the field widths.
    Editor->actItemAdd->trigger();
    auto *Item = Last<TfrmSuperbillItemEditor>();
    ASSERT_TRUE(Item);
    // The code has 14 characters and is cut to 10, giving J3420-LONG. The name is cut to 30, and
    // the 30th character is the blank after "up"; the expected text ends in that blank because the
    // cut does not trim.
    Item->UseCode(QStringLiteral("J3420-LONGCODE"),
                  QStringLiteral("Vitamin B12 cyanocobalamin up to 1000 mcg"));
    EXPECT_EQ(Item->cdsMain->FieldByName(QStringLiteral("SUPERBILLITEMCODE"))->AsString(),
              QStringLiteral("J3420-LONG"));
    EXPECT_EQ(Item->cdsMain->FieldByName(QStringLiteral("SUPERBILLITEMNAME"))->AsString(),
              QStringLiteral("Vitamin B12 cyanocobalamin up "));
    ASSERT_TRUE(Item->Save(true, false, true));
    // Item orders count within their group: the first item of the second group gets 0.
    EXPECT_EQ(Column(Editor->tblItems, "ORDERID"), QStringList{"0"});

    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(First(QStringLiteral("SELECT SUPERBILLNAME || '|' || SUPERBILLTITLE FROM Suprbill "
                                   "WHERE SUPERBILLID = %1")
                        .arg(ID)),
              QStringLiteral("Pädiatrie|Superbill"));
    // Name, column break, page break and order are joined into one string per row. "Office
    // visitsTF0" reads as Office visits, column break T, page break F, order 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SUPERBILLGROUPNAME || COLUMNBREAK || PAGEBREAK || "
                                  "ORDERID FROM SBGroups WHERE SUPERBILLID = %1 ORDER BY ORDERID")
                       .arg(ID)),
              (QStringList{"Office visitsTF0", "InjectionsFF1"}));
    // The group's id was assigned while editing and is unknown to the test, so the item is found
    // through its group's name. This also proves that the item is tied to the second group.
    EXPECT_EQ(Rows(QStringLiteral("SELECT i.SUPERBILLITEMCODE FROM SBItems i JOIN SBGroups g ON "
                                  "g.SUPERBILLGROUPID = i.SUPERBILLGROUPID WHERE "
                                  "g.SUPERBILLGROUPNAME = 'Injections'")),
              QStringList{"J3420-LONG"});
    Editor->Close();
}

TEST_F(SuperbillEndToEnd, DeletingTheSecondOfFourGroupsTakesItsItemsAndClosesTheGap) {
    FourGroups();
    auto *Editor = Open(7);
    EXPECT_FALSE(Editor->actGroupUp->isEnabled()) << "the first group cannot move up";
    EXPECT_TRUE(Editor->actGroupDown->isEnabled());
    EXPECT_EQ(Column(Editor->tblItems, "SUPERBILLITEMNAME"), (QStringList{"Item 1.1", "Item 1.2"}))
        << "the items of the first group only";
    // Both the dataset cursor and the focused tree node are put on group 72, so the delete action
    // finds the two in agreement.
    ASSERT_TRUE(Editor->tblGroups->Locate(QStringLiteral("SUPERBILLGROUPID"), Variant(72)));
    Editor->tlsGroups->SetFocusedNode(Editor->tlsGroups->FindNodeByKeyValue(Variant(72)));
    {
        // While it lives, the answerer replies to message boxes with the given button and records
        // their texts in Shown. The braces end the "No" answerer before the "Yes" one is made.
        TMessageBoxAnswerer No({mrNo});
        Editor->actGroupDelete->trigger();
        ASSERT_EQ(No.Shown.size(), 1);
        EXPECT_TRUE(No.Shown.first().contains(QStringLiteral(
            "This will delete the superbill group and ALL of its items.  Are you sure you want "
            "to delete this superbill group?")));
    }
    EXPECT_EQ(Editor->tblGroups->RecordCount(), 4);
    {
        TMessageBoxAnswerer Yes({mrYes});
        Editor->actGroupDelete->trigger();
    }
    // Group 3 moves from order 2 to 1 and group 4 from 3 to 2, while group 1 keeps 0. The
    // numbering has no holes even before the editor is saved.
    EXPECT_EQ(Column(Editor->tblGroups, "SUPERBILLGROUPNAME"),
              (QStringList{"Group 1", "Group 3", "Group 4"}));
    EXPECT_EQ(Column(Editor->tblGroups, "ORDERID"), (QStringList{"0", "1", "2"}));
    EXPECT_TRUE(Editor->Modified());
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The surviving groups keep their ids 73 and 74 and only their orders change.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SUPERBILLGROUPID || ':' || ORDERID FROM SBGroups "
                                  "ORDER BY ORDERID")),
              (QStringList{"71:0", "73:1", "74:2"}));
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBItems WHERE SUPERBILLGROUPID = 72")),
              QStringLiteral("0"));
    // Eight items less the two of group 72 leave six, so no other group lost any.
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBItems")), QStringLiteral("6"));
    Editor->Close();
}

TEST_F(SuperbillEndToEnd, SortingAndMovingRewriteTheOrdersOfTheShownRows) {
    FourGroups();
    // The three items are stored in exactly the reverse of their name order. Their codes C11, C12
    // and J3420 are already ascending, so a sort by code would change nothing and fail the check
    // below.
    Exec(QStringLiteral("UPDATE SBItems SET SUPERBILLITEMNAME = 'Office visit', ORDERID = 0 "
                        "WHERE SUPERBILLITEMID = 711"));
    Exec(QStringLiteral("UPDATE SBItems SET SUPERBILLITEMNAME = 'ECG', ORDERID = 1 WHERE "
                        "SUPERBILLITEMID = 712"));
    // There is no column list, so the values must follow the table's own column order: item id,
    // group id, name, code, order.
    Exec(QStringLiteral("INSERT INTO SBItems VALUES (713, 71, 'B12 injection', 'J3420', 2)"));
    auto *Editor = Open(7);
    EXPECT_TRUE(Editor->actSortItems->isEnabled());
    {
        TMessageBoxAnswerer Yes({mrYes});
        Editor->actSortItems->trigger();
        ASSERT_EQ(Yes.Shown.size(), 1);
    }
    EXPECT_EQ(Column(Editor->tblItems, "SUPERBILLITEMNAME"),
              (QStringList{"B12 injection", "ECG", "Office visit"}));
    EXPECT_EQ(Column(Editor->tblItems, "ORDERID"), (QStringList{"0", "1", "2"}));

    // The last group moves up one place, the one before it down.
    Editor->tlsGroups->SetFocusedNode(Editor->tlsGroups->FindNodeByKeyValue(Variant(74)));
    // With the last of the four groups focused, up is possible and down is not, the mirror image
    // of the first group. Focusing the tree node is enough here; the dataset is not moved
    // separately.
    ASSERT_TRUE(Editor->actGroupUp->isEnabled());
    EXPECT_FALSE(Editor->actGroupDown->isEnabled());
    Editor->actGroupUp->trigger();
    // Groups 73 and 74 trade places, 74 taking order 2 and 73 order 3; the first two stay as they
    // are.
    EXPECT_EQ(Column(Editor->tblGroups, "SUPERBILLGROUPNAME"),
              (QStringList{"Group 1", "Group 2", "Group 4", "Group 3"}));
    // One save stores both pending changes, the sorted items and the moved group.
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SUPERBILLITEMNAME || ':' || ORDERID FROM SBItems WHERE "
                                  "SUPERBILLGROUPID = 71 ORDER BY ORDERID")),
              (QStringList{"B12 injection:0", "ECG:1", "Office visit:2"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SUPERBILLGROUPID FROM SBGroups ORDER BY ORDERID")),
              (QStringList{"71", "72", "74", "73"}));
    Editor->Close();
}

TEST_F(SuperbillEndToEnd, TheServiceListsNamesAndRefusesToDeleteADefinitionAProviderPrints) {
    FourGroups();
    Exec(QStringLiteral("INSERT INTO Suprbill (SUPERBILLID, SUPERBILLNAME, SUPERBILLINACTIVE) "
                        "VALUES (8, 'Old 100%_form', 'T')"));
    Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, SUPERBILLID) VALUES "
                        "(901, 'Ann', 'Lee', 7)"));
    TSuperbillSvcClient Client;
    EXPECT_EQ(Client.SuperbillSvc()->GetSuperbillName(7), QStringLiteral("Family practice"));
    // An unknown id is answered with an empty name and not with an exception.
    EXPECT_EQ(Client.SuperbillSvc()->GetSuperbillName(99), QString());
    // The call is wrapped by hand instead of in EXPECT_THROW because the message is checked too.
    // ADD_FAILURE() only records the failure and throws nothing, so the handler below cannot
    // swallow it.
    try {
        Client.SuperbillSvc()->DeleteSuperbill(7);
        ADD_FAILURE() << "deleted while a provider prints it";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("providers print it")))
            << E.Message().toStdString();
    }
    // All eight items are still there, so the refusal leaves no half-deleted definition.
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBItems")), QStringLiteral("8"));
    // With no provider pointing at definition 7 any more, the same call goes through. The
    // statement has no WHERE and clears the link of every provider.
    Exec(QStringLiteral("UPDATE Doctors SET SUPERBILLID = NULL"));
    Client.SuperbillSvc()->DeleteSuperbill(7);
    // The three counts are joined as text: "100" stands for one definition (number 8), no groups
    // and no items.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM Suprbill) || (SELECT COUNT(*) "
                                  "FROM SBGroups) || (SELECT COUNT(*) FROM SBItems)")),
              QStringList{"100"});

    // The manager finds the user's % literally; the lookup leaves inactive ones out.
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmSuperbillManager>(&Application());
    Manager->Manage(Main);
    // front() on an empty list is undefined, so the test stops here if the manager made no
    // criteria.
    ASSERT_FALSE(Manager->Criteria.empty());
    Manager->Criteria.front()->SetText(QStringLiteral("100%_"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Column(Manager->dtSearch, "SUPERBILLNAME"), QStringList{"Old 100%_form"});
    Manager->Criteria.front()->SetText(QStringLiteral("100%x"));
    Manager->itmSearch->trigger();
    EXPECT_TRUE(Column(Manager->dtSearch, "SUPERBILLNAME").isEmpty());
    Manager->Close();
    // Definition 9 gives the lookup an active row beside the inactive number 8. Only 9 may appear
    // below, although the manager has just found 8.
    Exec(QStringLiteral("INSERT INTO Suprbill (SUPERBILLID, SUPERBILLNAME) VALUES (9, 'Current')"));
    auto *Host = TfrmZOLTForm::Create<TSuperbillHost>(&Application());
    // The holder deletes the host form when the test ends.
    std::unique_ptr<TSuperbillHost> Hold(Host);
    Host->SelectDataHandler()->GetData();
    EXPECT_EQ(Column(Host->Frame->cdsData, "DATANAME"), QStringList{"Current"});
    EXPECT_TRUE(Host->Frame->IsInteger());
}

// -- printing

// Day numbers as the database keeps dates.
QString Day(int Month, int DayOfMonth, double Hours = 0) {
    // Hours become a fraction of a day: 8.5 adds 8.5 / 24 = 0.354167. The fixed format with six
    // decimals matters, as QString::number() otherwise rounds to six significant digits and would
    // lose most of the time of day. The year is 2026 for all dates.
    return QString::number(QDateToDateTime(QDate(2026, Month, DayOfMonth)).Value() + Hours / 24,
                           'f', 6);
}

// Extends the superbill rows with the chain that leads from a patient to what is printed: patient
// 501 has provider 901 with definition 7, patient 502 has provider 902 with definition 8.
class SuperbillPrinting : public SuperbillEndToEnd {
protected:
    // Two providers with a definition each, a resource per provider, two patients and a
    // new patient's appointment.
    void SetUp() override {
        // Must come first, because the base deletes the very tables that are filled below.
        SuperbillEndToEnd::SetUp();
        FourGroups();
        Exec(QStringLiteral("INSERT INTO Suprbill (SUPERBILLID, SUPERBILLNAME, SUPERBILLTITLE) "
                            "VALUES (8, 'Cardiology', 'Heart Superbill')"));
        Exec(QStringLiteral("INSERT INTO SBGroups VALUES (81, 8, 'Tests', 'F', 'F', 0)"));
        Exec(QStringLiteral("INSERT INTO SBItems VALUES (811, 81, 'ECG', '93000', 0)"));
        Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, SUPERBILLID) "
                            "VALUES (901, 'Ann', 'Lee', 7), (902, 'Bob', 'Ng', 8)"));
        // For a resource of type D the detail id is the provider's id; the room has type R and
        // detail 0. Sorted by name the resources come as 2, 3, 1, so an order by id would be
        // noticed.
        Exec(QStringLiteral("INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceType, "
                            "ResourceDetailID) VALUES (1, 'Zeta Room', 'R', 0), (2, 'Dr Ann Lee', "
                            "'D', 901), (3, 'Dr Bob Ng', 'D', 902)"));
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, DoctorID, "
                            "Sex) VALUES (501, 'Mia', 'Ortiz', 901, 'F'), (502, 'Jon', 'Park', "
                            "902, 'M')"));
    }

    // Patient 0 stands for a new patient who has no Patients row. The name "Neu Kunde" is written
    // to each appointment, also to those of known patients. AppointmentDate holds the bare day,
    // StartTime the day plus the hours.
    static void Appointment(int ID, int Patient, int Resource, int Month, int DayOfMonth,
                            double Hours, const char *Status = "S") {
        Exec(
            QStringLiteral("INSERT INTO Appt (AppointmentID, PatientID, ResourceID, "
                           "AppointmentDate, StartTime, AppointmentStatus, "
                           "NewPatientFirstName, NewPatientLastName) VALUES (%1, %2, %3, %4, "
                           "%5, '%6', 'Neu', 'Kunde')")
                .arg(ID)
                .arg(Patient)
                .arg(Resource)
                .arg(Day(Month, DayOfMonth), Day(Month, DayOfMonth, Hours), QLatin1String(Status)));
    }

    // An appointment report for March 2026. The caller disposes of the form: tests that call
    // GatherPages() and PreparePages() themselves end with Release(), while after Superbill() the
    // form releases itself.
    static TfrmSuperbill *NewReport() {
        auto *Report = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
        Report->FOptions->SuperbillType = TSuperbillType::stAppointment;
        Report->FOptions->StartDate = QDateToDateTime(QDate(2026, 3, 1));
        Report->FOptions->EndDate = QDateToDateTime(QDate(2026, 3, 31));
        return Report;
    }

    // One field of all gathered pages, in page order. Unlike Column() it leaves the cursor at the
    // end, which does no harm as each call starts again from First().
    static QStringList Pages(TfrmSuperbill *Report, const char *Field) {
        QStringList Values;
        for (Report->cdsMain->First(); !Report->cdsMain->Eof(); Report->cdsMain->Next())
            Values << Report->cdsMain->FieldByName(QLatin1String(Field))->AsString();
        return Values;
    }
};

TEST_F(SuperbillPrinting, AppointmentPagesComeByResourceNameThenTimeWithTheProvidersBooked) {
    Appointment(1, 502, 3, 3, 2, 9);
    Appointment(2, 501, 2, 3, 2, 14);
    Appointment(3, 501, 2, 3, 2, 8.5);
    Appointment(4, 0, 1, 3, 3, 10);
    Appointment(5, 502, 3, 3, 1, 16, "O");
    Appointment(6, 502, 3, 3, 1, 17, "C");
    Appointment(7, 502, 3, 3, 1, 18, "D");
    Appointment(8, 501, 2, 4, 1, 9); // outside the range
    TfrmSuperbill *Report = NewReport();
    Report->FOptions->IncludeCancelledAppointments = false;
    Report->GatherPages();
    // Ann Lee has 3 at 8:30 before 2 at 14:00. Bob Ng has 7 on 1 March at 18:00 before 1 on 2
    // March at 9:00, so the day counts before the hour. The room with 4 comes last. Statuses O and
    // C are dropped as canceled, D is kept, and 8 lies in April.
    EXPECT_EQ(Pages(Report, "AppointmentID"), (QStringList{"3", "2", "7", "1", "4"}))
        << "Dr Ann Lee, Dr Bob Ng, Zeta Room; canceled ones out, the deleted one kept";
    // The last page belongs to a new patient booked into a room, so neither the patient nor the
    // resource supplies a provider and the field stays empty.
    EXPECT_EQ(Pages(Report, "DoctorID"), (QStringList{"901", "901", "902", "902", ""}));
    // Patient 0 of the appointment turns into -1 on the page.
    EXPECT_EQ(Pages(Report, "PatientID"), (QStringList{"501", "501", "502", "502", "-1"}));
    EXPECT_EQ(Pages(Report, "PatientName").last(), QStringLiteral("Kunde, Neu"));

    // Types are keys: anything but whole numbers is refused before a statement is made.
    Report->FOptions->ApptTypeIDs = QStringLiteral("1, 2) OR (1=1");
    EXPECT_THROW(Report->GatherPages(), Exception);
    // A well-formed key that no appointment here carries: the filter is accepted and matches
    // nothing. The empty result also shows that gathering again replaces the earlier pages.
    Report->FOptions->ApptTypeIDs = QStringLiteral("77");
    Report->GatherPages();
    EXPECT_TRUE(Pages(Report, "AppointmentID").isEmpty());
    Report->Release();
}

TEST_F(SuperbillPrinting, PrintedPagesDrawNumbersAndTrackingRowsPreviewsNone) {
    Appointment(1, 501, 2, 3, 2, 8);
    Appointment(2, 501, 2, 3, 2, 9);
    Appointment(3, 501, 2, 3, 2, 10);
    Appointment(4, 502, 3, 3, 2, 11);
    Appointment(5, 0, 1, 3, 3, 10);
    TfrmSuperbill *Report = NewReport();
    // Used for the fifth page, whose new patient and room lead to no provider and so to no
    // definition.
    Report->FOptions->DefaultSuperbillID = 8;
    Report->GatherPages();
    // The argument says whether this is a preview. With true the pages are laid out, but no number
    // is drawn and no tracking row is written.
    Report->PreparePages(true);
    EXPECT_EQ(Report->qrpReport->PageCount(), 5);
    EXPECT_EQ(Report->LayoutCount, 2)
        << "Ann Lee's three pages lay her definition out once; the new patient's default is "
           "Bob Ng's, laid out already";
    EXPECT_TRUE(Report->PrintedNumbers.isEmpty());
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBTrack")), QStringLiteral("0"));
    const QString Text = Report->qrpReport->QRPrinter().PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Item 1.1"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("93000")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Heart Superbill")));

    Report->PreparePages(false);
    ASSERT_EQ(Report->PrintedNumbers.size(), 5);
    Report->PreparePages(false);
    // The list grows over the runs, five numbers each time: preparing the same pages again draws
    // new numbers and never reuses the old ones.
    ASSERT_EQ(Report->PrintedNumbers.size(), 10);
    // removeDuplicates() returns how many entries it took out; 0 means that all ten differ, and
    // the list stays as it was.
    EXPECT_EQ(Report->PrintedNumbers.removeDuplicates(), 0) << "every page its own number";
    EXPECT_EQ(Report->PrintedNumbers.first().size(), 10);
    // Numbers rise in the order they are drawn, so the five lowest are the first run's pages in
    // page order: three for Ann Lee, one for Bob Ng, one for the new patient with -1.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT PatientID FROM SBTrack ORDER BY SuperbillNumber LIMIT 5")),
        (QStringList{"501", "501", "501", "502", "-1"}));
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBTrack")), QStringLiteral("10"));
    // The printer holds the document of the latest run, which is why the last number drawn must be
    // found in it.
    const TRptDocument &Printed = Report->qrpReport->QRPrinter();
    EXPECT_TRUE(Printed.Pages.last().Items.size() > 0);
    EXPECT_TRUE(Printed.PlainText().contains(Report->PrintedNumbers.last()));
    Report->Release();
}

TEST_F(SuperbillPrinting, APageWithoutAnyDefinitionIsNamedAndNothingIsNumbered) {
    // Takes away the link from patient to provider. As the options name neither a provider nor a
    // default, nothing is left that could supply a definition.
    Exec(QStringLiteral("UPDATE Patients SET DoctorID = NULL WHERE PatientID = 501"));
    auto *Report = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
    Report->FOptions->SuperbillType = TSuperbillType::stSingle;
    Report->FOptions->PatientID = 501;
    Report->GatherPages();
    try {
        Report->PreparePages(false);
        ADD_FAILURE() << "printed without a definition";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Ortiz, Mia")))
            << E.Message().toStdString();
    }
    // The exception comes before any tracking row is stored, so a failed run uses up nothing in
    // the table.
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBTrack")), QStringLiteral("0"));
    // The provider chosen in the options prints the provider's own definition.
    Report->FOptions->DoctorID = 902;
    // The provider is chosen after the first gathering, so the pages are gathered anew before they
    // are prepared. Provider 902 leads to definition 8.
    Report->GatherPages();
    Report->PreparePages(true);
    EXPECT_EQ(Report->RealSuperbillID, 8);
    Report->Release();
}

TEST_F(SuperbillPrinting, TheJobPrintsThroughThePrinterOptionsWithNumbers) {
    TReportCapture Capture;
    Appointment(1, 501, 2, 3, 2, 8);
    TfrmSuperbill *Report = NewReport();
    // The form deletes itself at the end of the job. The QPointer turns null at that moment, so
    // the test can wait for it without touching the raw pointer, which must not be used
    // afterwards.
    QPointer<TfrmSuperbill> Alive(Report);
    // Registered before Superbill() starts, so that the click on Print is ready when the dialog
    // appears.
    WhenShown<TfrmZOLTPrinterOptions>(
        [](TfrmZOLTPrinterOptions &Dialog) { QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton); });
    Report->Superbill();
    ASSERT_TRUE(WaitFor([&] { return Alive.isNull(); })) << "the form releases itself";
    EXPECT_EQ(Capture.Printer.Jobs().size(), 1);
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM SBTrack")), QStringLiteral("1"));
}

// Keeps the text of every printed document besides the file printer's files.
class TTextKeepingPrinter : public TRptFilePrinter {
public:
    using TRptFilePrinter::TRptFilePrinter;
    void Print(const TRptDocument &Document, const TRptPrintJob &Job) override {
        // One entry per printed document, in print order, so Texts[0] belongs to the first job and
        // Texts[1] to the second.
        Texts << Document.PlainText();
        TRptFilePrinter::Print(Document, Job);
    }
    QStringList Texts;
};

// Runs whole print jobs and previews. Paper output ends in Printer and previews in
// Capture.Previews, so a test can tell which way a document went and search its text.
class SuperbillPaper : public SuperbillPrinting {
protected:
    void SetUp() override {
        SuperbillPrinting::SetUp();
        SetReportPrinter(&Printer);
        // The preview keeps the print request its report hands it, as the program's does.
        RegisterPreviewClass([this](const TRptDocument &Pages) {
            Capture.Previews << Pages;
            // The report's owner is the form that made it. For any other kind of owner the cast
            // gives null and PrintRequest keeps its earlier value.
            if (auto *Made = dynamic_cast<TfrmZOLTReport *>(PreviewingReport()->Owner()))
                PrintRequest = Made->PreviewPrintRequest();
        });
    }
    // The printer options answered with Print; then the job runs.
    void ConfirmNextPrint() {
        // Has to be called before the action that opens the dialog, and again for each further
        // print.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
    }
    // Count is the total since the start of the test, not the number of new jobs: the second print
    // of a test waits for 2.
    bool WaitForJobs(int Count) {
        return WaitFor([&] { return Printer.Jobs().size() == Count; });
    }
    // Numbers are padded with zeros to the ten characters in which they appear on the page, 42
    // becoming 0000000042, so that they can be searched for in the printed text.
    static QStringList TrackedNumbers() {
        QStringList Numbers;
        for (const QString &Number :
             Rows(QStringLiteral("SELECT SuperbillNumber FROM SBTrack ORDER BY SuperbillNumber")))
            Numbers << Number.rightJustified(10, QLatin1Char('0'));
        return Numbers;
    }

    TReportCapture Capture;
    // Must stay below Capture: members are initialized in the order of declaration, and this one
    // reads the path of Capture's directory.
    TTextKeepingPrinter Printer{Capture.Dir.path(), {QStringLiteral("File Printer")}};
    // Filled when a preview is shown and called later by the test, after the report form has gone.
    std::function<void()> PrintRequest;
};

TEST_F(SuperbillPaper, PrintingFromThePreviewRunsTheReportAgainWithNumbersAndTrackingRows) {
    Appointment(1, 501, 2, 3, 2, 8);
    Appointment(2, 0, 1, 3, 3, 10);
    TfrmSuperbill *Report = NewReport();
    Report->FOptions->DefaultSuperbillID = 8;
    Report->FOptions->Preview = true;
    QPointer<TfrmSuperbill> Alive(Report);
    Report->Superbill();
    ASSERT_TRUE(WaitFor([&] { return Alive.isNull(); })) << "released once the preview shows";
    ASSERT_EQ(Capture.Previews.size(), 1);
    EXPECT_EQ(Capture.Previews[0].Pages.size(), 2);
    EXPECT_TRUE(TrackedNumbers().isEmpty()) << "previewing draws no number";
    ASSERT_TRUE(PrintRequest) << "a superbill's preview prints by running it again";

    // The request is used twice although the form that supplied it is released. Each call is a
    // full new run with its own dialog, job and numbers.
    for (int Print = 1; Print <= 2; ++Print) {
        ConfirmNextPrint();
        PrintRequest();
        ASSERT_TRUE(WaitForJobs(Print));
    }
    EXPECT_EQ(Capture.Previews.size(), 1) << "the prints went to the printer, not a preview";
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID FROM SBTrack ORDER BY SuperbillNumber")),
              (QStringList{"501", "-1", "501", "-1"}));
    const QStringList Numbers = TrackedNumbers();
    ASSERT_EQ(Numbers.size(), 4);
    // Each print has two pages and numbers rise, so the sorted numbers 0 and 1 belong to the first
    // job and 2 and 3 to the second; Page / 2 picks the text. None of them may appear in the
    // preview, which was made before they were drawn.
    for (int Page = 0; Page < 4; ++Page) {
        EXPECT_TRUE(Printer.Texts[Page / 2].contains(Numbers[Page])) << Numbers[Page].toStdString();
        EXPECT_FALSE(Capture.Previews[0].PlainText().contains(Numbers[Page]));
    }
}

TEST_F(SuperbillPaper, TheOptionsWindowPrintsAndPreviewsAPatientsSuperbillAndASample) {
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmSuperbillOptions>(&Application());
    Options->SelectDataHandler()->GetData();
    ShowActive(*Options);
    // A real click on the first tab rather than a call to setCurrentWidget(), so the assertion
    // below also proves which page that tab opens.
    QTest::mouseClick(Options->pgcMain->tabBar(), Qt::LeftButton, {},
                      Options->pgcMain->tabBar()->tabRect(0).center());
    ASSERT_EQ(Options->pgcMain->currentWidget(), Options->tabSingle);
    // Nothing else is chosen: patient 502 leads to provider 902 and so to definition 8, whose
    // title is expected in the preview.
    Options->SetPatientID(502);

    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    EXPECT_TRUE(Capture.Previews[0].PlainText().contains(QStringLiteral("Heart Superbill")));
    EXPECT_TRUE(TrackedNumbers().isEmpty());

    ConfirmNextPrint();
    Click(Options->bbnPrint);
    ASSERT_TRUE(WaitForJobs(1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID FROM SBTrack")), QStringList{"502"});
    EXPECT_TRUE(Printer.Texts[0].contains(TrackedNumbers().value(0)));
    EXPECT_TRUE(Printer.Texts[0].contains(QStringLiteral("Park, Jon")));

    // The sample of a definition: no patient, no number.
    QTest::mouseClick(Options->pgcMain->tabBar(), Qt::LeftButton, {},
                      Options->pgcMain->tabBar()->tabRect(1).center());
    ASSERT_EQ(Options->pgcMain->currentWidget(), Options->tabSample);
    Options->fraSampleSuperbill->SetKeyValue(Variant(7));
    ConfirmNextPrint();
    Click(Options->bbnPrint);
    ASSERT_TRUE(WaitForJobs(2));
    EXPECT_TRUE(Printer.Texts[1].contains(QStringLiteral("Sample Superbill")));
    // Item 4.2 is the last item of the last group, so finding it shows that the sample reaches the
    // end of the definition.
    EXPECT_TRUE(Printer.Texts[1].contains(QStringLiteral("Item 4.2")));
    // The one number left is that of the patient's print above.
    EXPECT_EQ(TrackedNumbers().size(), 1) << "a sample is not tracked";
    Options->close();
}

TEST_F(SuperbillPaper, TheOptionsWindowPrintsAndPreviewsThePreprintedSuperbillOfTheServer) {
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmSuperbillOptions>(&Application());
    Options->SelectDataHandler()->GetData();
    ShowActive(*Options);
    Options->pgcMain->setCurrentWidget(Options->tabSingle);
    Options->SetPatientID(502);
    // Clicks close to the left edge, on the box itself. The middle of a wide check box can lie
    // beyond its text, where Qt does not count a click.
    QTest::mouseClick(Options->chkPreprinted, Qt::LeftButton, {},
                      QPoint(6, Options->chkPreprinted->height() / 2));
    ASSERT_TRUE(Options->chkPreprinted->isChecked());

    Click(Options->bbnPrint);
    ASSERT_TRUE(WaitForJobs(1));
    EXPECT_TRUE(Printer.Texts[0].contains(QStringLiteral("Park")));
    EXPECT_TRUE(Capture.Previews.isEmpty()) << "the server's pages, not a generated report";

    Click(Options->bbnPreview);
    // This preview opens in a window of its own class and does not pass through the registered
    // preview, so its text is read from the window's pages.
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Preview, nullptr);
    EXPECT_TRUE(Preview->FRPreview->Pages().PlainText().contains(QStringLiteral("Park")));
    Preview->Close();
    Options->close();
}

} // namespace

TEST_F(SuperbillPrinting, TheOptionsWindowPreselectsThePatientsProviderAndHisSuperbill) {
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmSuperbillOptions>(&Application());
    Options->SelectDataHandler()->GetData();
    Options->pgcMain->setCurrentWidget(Options->tabSingle);
    EXPECT_FALSE(Options->CheckValidity()) << "no patient chosen";
    ASSERT_GT(Options->bhmZOLT->Count(), 0);
    EXPECT_TRUE(Options->bhmZOLT->Balloons(0)->PrimaryMessage().startsWith(
        QStringLiteral("You have not selected a patient to print a superbill for.")));
    // Choosing the patient fills the rest in turn: 502 brings provider 902, and he brings
    // definition 8, named Cardiology.
    Options->SetPatientID(502);
    EXPECT_TRUE(Options->edtPatient->text().startsWith(QStringLiteral("502 - ")));
    EXPECT_EQ(Options->fraDoctor->LookupKeyValue().AsInteger(), 902);
    EXPECT_EQ(Options->fraSuperbill->LookupKeyValue().AsInteger(), 8);
    EXPECT_EQ(Options->lblDefaultSuperbill->text(), QStringLiteral("Cardiology"));
    Options->fraDoctor->SetKeyValue(Variant(901));
    // Called directly after the key is set, to make the superbill follow the provider: 901 leads
    // to definition 7.
    Options->DoctorChange();
    EXPECT_EQ(Options->fraSuperbill->LookupKeyValue().AsInteger(), 7);
    // -1 stands for no patient; the default superbill then reads None.
    Options->SetPatientID(-1);
    EXPECT_EQ(Options->lblDefaultSuperbill->text(), QStringLiteral("None"));
    Options->close();
}

// Asks the report service directly, without a window. A known patient yields report data, while an
// unknown id must raise an exception with this exact message instead of returning an empty report.
TEST_F(SuperbillPrinting, ThePreprintedReportIsMadeForAKnownPatientOnly) {
    TReportsCoreSvcClient Client;
    TSuperbillPreprintedOptions Known;
    Known.SetPatientID(502);
    EXPECT_FALSE(Client.ReportsSvcCore->SuperbillPreprinted(&Known).isEmpty());
    TSuperbillPreprintedOptions Unknown;
    Unknown.SetPatientID(9999);
    try {
        Client.ReportsSvcCore->SuperbillPreprinted(&Unknown);
        ADD_FAILURE() << "a report without a patient";
    } catch (const EROException &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("There is no data for the report"));
    }
}
