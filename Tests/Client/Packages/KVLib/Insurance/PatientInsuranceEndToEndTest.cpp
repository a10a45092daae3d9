// The patient insurance frame and its editors against KVLocalServer and its demo practice,
// hosted in a small window that stands in for the patient editor: what the frame shows,
// what the editors change in it, and what reaches the database when the window saves.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "DemoPracticeClient.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uPatientInsuranceEditor.h"
#include "uPatientInsuranceFrame.h"
#include "uPatientInsuranceHistoryEditor.h"
#include "uPatientInsuranceLinkEditor.h"
#include "uPatientProcedures.h"
#include "uInsuranceInclude.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDBForm.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDataList.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "ExceptionText.h"
#include "KelButton.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBCurrencyEdit.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the patient editor is to the frame: the person's unsaved record and the frame.
class TfrmInsuranceHost : public TfrmZOLTDBForm, public IPatientInsuranceParent {
public:
    // Builds the record in memory with the columns that Open selects, then the frame as a child of
    // this form. The field names here and the SELECT list in Open must stay in step, because Open
    // copies by name.
    explicit TfrmInsuranceHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        cdsPerson = new TClientDataSet(this);
        for (const char *Name : {"PatientID", "ResponsiblePatientID"})
            cdsPerson->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
        for (const char *Name :
             {"FirstName", "MiddleName", "LastName", "GoByName", "SocialSecurity"})
            cdsPerson->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
        cdsPerson->CreateDataSet();
        Handler.SetMainForm(this);
        Frame = TZOLTFrame::Create<TfraPatientInsurance>(this);
        Frame->setParent(this);
        Frame->setGeometry(0, 0, 600, 300);
    }
    ~TfrmInsuranceHost() override = default;

    // Loads the stored person into the record and starts the frame on that patient. It may be
    // called again on the same host, which the tests do to continue from what was saved.
    void Open(int PatientID) {
        TZOLTAbstractQuery Person;
        Person.SQL()->SetText(
            QStringLiteral("SELECT PatientID, ResponsiblePatientID, FirstName, MiddleName, "
                           "LastName, GoByName, SocialSecurity FROM Patients WHERE PatientID = "
                           ":PatientID"));
        Person.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Person.Open();
        // Without this a second Open would append another person behind the first.
        cdsPerson->EmptyDataSet();
        cdsPerson->Append();
        // The loop runs over the record's fields and looks each one up in the query, so a field
        // added in the constructor also needs its column in the SELECT above.
        for (TField *Field : cdsPerson->Fields())
            Field->SetValue(Person.FieldByName(Field->FieldName())->Value());
        cdsPerson->Post();
        // The frame reports its changes through this callback. It captures the host, so the frame
        // must not call it after the host is gone.
        Frame->Init(
            PatientID, [this] { ++Changes; }, &Handler, false);
    }
    // Editors opened from the frame change its datasets; this call is what carries those changes
    // to the database.
    void Save() { SavePatientInsurance(*Frame, Frame->PatientID()); }

    TfraPatientInsurance *PatientInsuranceFrame() override { return Frame; }
    TDataSet *PatientRecord() override { return cdsPerson; }

    TClientDataSet *cdsPerson = nullptr;
    TfraPatientInsurance *Frame = nullptr;
    TZOLTFormHandler Handler;
    // Counts the frame's change reports. The deletion test asks just for more than zero, so the
    // exact number of reports is not fixed.
    int Changes = 0;
};

class PatientInsuranceEndToEnd
    : public TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760> {
protected:
    void SetUp() override {
        // A failed connection ends SetUp here. GoogleTest then skips the test body but still runs
        // TearDown, so TearDown has to cope with a half-built fixture.
        ASSERT_TRUE(ConnectToDemoPractice(FServer, FMessage, FChannel));
        TZOLTGlobalsTest::SetUp();
        // The globals come from the base SetUp, so the connection can be handed over only after it
        // has run.
        FGlobals->Message = FMessage;
        FGlobals->Channel = FChannel;
        Login().Values[QStringLiteral("Patients")] = 0xF;
        FGlobals->Login->AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // FOwner owns the host; the Host member is a plain pointer that nobody deletes here.
        Host = TfrmZOLTForm::Create<TfrmInsuranceHost>(FOwner.get());
        Host->Show();
    }
    void TearDown() override {
        // Closed editors wait for release, so they are freed while the globals they were built on
        // still exist.
        FreeReleased();
        TZOLTGlobalsTest::TearDown();
        // A test that made a save fail can leave its transaction open; it is rolled back so that
        // it does not reach into the next test.
        if (DefaultTrans() && DefaultTrans()->InTransaction())
            DefaultTrans()->Rollback();
        // The message and channel belong to this test's server, and the next test brings its own,
        // so the shared service list must not keep pointing at them.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Reads the database file directly, past the frame's datasets and the client's queries, so it
    // shows what is really stored and not what is still waiting in the window.
    QStringList Rows(const QString &Sql) const {
        LocalServerLogin::TDatabaseFile File(FServer.DatabaseFile());
        return File.Rows(Sql);
    }
    // "link:order" of a period's links in billing order.
    QStringList Links(int HistoryID) const {
        // Joining link and order in one text lets a single comparison cover which links remain and
        // how they are numbered: "6:1" is link 6 in first place.
        return Rows(QStringLiteral("SELECT PatientInsuranceLinkID || ':' || OrderID FROM PatInsLi "
                                   "WHERE PatientInsuranceHistoryID = %1 ORDER BY OrderID")
                        .arg(HistoryID));
    }
    // "order company holder" of the frame's policy list.
    QStringList Shown() const {
        QStringList Result;
        // Reads the frame's list and not the database, so unsaved edits show up here. The two
        // names go into one arg call, which replaces both markers at once, so a percent sign in a
        // company name cannot be taken for a marker.
        for (const TPatientInsuranceInfo &Info : Host->Frame->PatInsList())
            Result << QStringLiteral("%1 %2 %3")
                          .arg(Info.OrderID)
                          .arg(Info.InsuranceName, Info.PatientName);
        return Result;
    }
    // The check here does not stop the test, since a function that returns a value cannot use
    // ASSERT. It can therefore return null, and callers assert the result before they use it.
    template <class T> T *Opened() {
        T *Editor = Last<T>();
        EXPECT_TRUE(Editor);
        return Editor;
    }
    // The main window active, so that keys and clicks go where a user's would.
    void Activate() {
        QApplication::setActiveWindow(Main);
        (void)QTest::qWaitForWindowActive(Main);
    }
    // The text of the form's first balloon, or an empty string when there is none, so comparing
    // with "" checks that nothing was complained about.
    QString Balloon(TfrmZOLTForm *Form) const {
        return Form->bhmZOLT->Count() ? Form->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    }

    // Declared before the message and the channel, so it is destroyed after them and the server
    // outlives its connection.
    LocalServerFixture FServer;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
    TfrmInsuranceHost *Host = nullptr;
};

// A user's pick: a click opens the list, a click on the entry (its item text) chooses it.
void PickInCombo(QComboBox *Combo, const QString &Text) {
    QTest::mouseClick(Combo, Qt::LeftButton);
    QAbstractItemView *List = Combo->view();
    // A failed ASSERT leaves this helper but not the calling test, which goes on with nothing
    // picked.
    ASSERT_TRUE(List->isVisible()) << "the list is open";
    // Searches the item's stored text, which may differ from what is drawn: a relationship is
    // found by its code and not by its caption.
    const int Row = Combo->findText(Text);
    ASSERT_GE(Row, 0) << Text.toStdString();
    // The list ignores a release that comes sooner than a double click would.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // visualRect answers in the viewport's coordinates, so the click below must go to the viewport
    // and not to the list itself. The model may have several columns; modelColumn names the one
    // the combo shows.
    const QRect At = List->visualRect(Combo->model()->index(Row, Combo->modelColumn()));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At.center());
    // The list closes when it takes the click as a choice; if it is still open, the release was
    // ignored.
    EXPECT_FALSE(List->isVisible());
}

// The client's balloon and the server's error must both equal this text, including the double
// spaces between the sentences.
const QString LinkedElsewhere = QStringLiteral(
    "This insurance policy is linked to by at least one other patient in the system.  It cannot "
    "be deleted until all links to this insurance have been deleted.");

// Sofia (3) is covered through her parents' policies: Marco's (1) first, Elena's (2) second.
TEST_F(PatientInsuranceEndToEnd, AFamilyMembersLinkedPolicyShowsAndSurvivesDeletingTheLink) {
    Host->Open(3);
    TfraPatientInsurance *Frame = Host->Frame;
    // A period's ID, which happens to equal the patient's here; Links below takes this number and
    // not the patient's.
    EXPECT_EQ(Frame->SelectedPeriodID(), 3);
    ASSERT_EQ(Shown(), (QStringList{"1 Prairie Mutual Health Alvarez, Marco Antonio",
                                    "2 Lakeside Health Plan HMO Alvarez, Elena (Lena)"}))
        << Shown().join(" | ").toStdString();
    // Refers into the frame's list, which the deletion below changes, so it is read only before
    // that.
    const TPatientInsuranceInfo &First = Frame->PatInsList()[0];
    EXPECT_TRUE(First.IsLink);
    EXPECT_EQ(First.Relationship, "Child");
    // A link has a third line naming the subscriber. It is 13 higher than a policy of the
    // patient's own, which has two lines and a height of 31.
    EXPECT_EQ(TfraPatientInsurance::PolicyRowHeight(First), 44);
    EXPECT_EQ(TfraPatientInsurance::PolicyLines(First).value(2),
              "Subscriber: " + First.PatientName + "  Relation: Child");
    EXPECT_EQ(Frame->actDeletePolicy->text(), "Delete Link");
    EXPECT_TRUE(Frame->actEditLink->isEnabled());

    {
        // Answers the confirmation with Yes. It must exist before the action is triggered, because
        // trigger returns only after the box has been answered.
        TMessageBoxAnswerer Yes({mrYes});
        Frame->SelectPolicy(0);
        Frame->actDeletePolicy->trigger();
    }
    EXPECT_EQ(Shown(), QStringList{"1 Lakeside Health Plan HMO Alvarez, Elena (Lena)"})
        << "renumbered from 2";
    EXPECT_GT(Host->Changes, 0);
    Host->Save();

    // Link 6 was second and is now stored as first, so the renumbering reached the database
    // together with the deletion.
    EXPECT_EQ(Links(3), QStringList{"6:1"});
    EXPECT_EQ(Rows("SELECT PatientID FROM PatIns WHERE PatientInsuranceID = 1"), QStringList{"1"})
        << "the policy stays with its holder";
    // Period 1 is Marco's own; the removal of a link in Sofia's period leaves it as it was.
    EXPECT_EQ(Links(1), (QStringList{"1:1", "2:2"}));
}

// Marco's own policy (1) is what his wife and children link to.
TEST_F(PatientInsuranceEndToEnd, APolicyOthersLinkToIsNotDeletedByTheFrameOrTheServer) {
    Host->Open(1);
    TfraPatientInsurance *Frame = Host->Frame;
    ASSERT_EQ(Frame->PolicyCount(), 2);
    const TPatientInsuranceInfo &Own = Frame->PatInsList()[0];
    EXPECT_FALSE(Own.IsLink);
    // The holder's name gives way to this fixed text when the policy belongs to the patient on
    // show.
    EXPECT_EQ(Own.PatientName, "This Patient");
    EXPECT_EQ(TfraPatientInsurance::PolicyRowHeight(Own), 31);
    EXPECT_EQ(TfraPatientInsurance::PolicyLines(Own).size(), 2);

    {
        TMessageBoxAnswerer Yes({mrYes});
        Frame->SelectPolicy(0);
        EXPECT_EQ(Frame->actDeletePolicy->text(), "Delete Policy");
        Frame->actDeletePolicy->trigger();
    }
    // The question was answered with Yes, so it is the check for other links that stops the
    // deletion, and it explains itself on the host form.
    EXPECT_EQ(Balloon(Host), LinkedElsewhere);
    EXPECT_EQ(Frame->PolicyCount(), 2);
    // Locate also moves the dataset to link 1, and the Delete below removes whatever row is
    // current. Without this line it could hit another link.
    EXPECT_TRUE(Frame->cdsPatInsLi->Locate("PatientInsuranceLinkID", Variant(1)));

    // Past the client's check, the server refuses the save and nothing is lost.
    Frame->cdsPatInsLi->Delete();
    // The deletion sits in the frame's dataset alone until Save sends it, so the refusal arrives
    // here as an exception.
    EXPECT_EQ(RaisedMessage([&] { Host->Save(); }), LinkedElsewhere);
    EXPECT_EQ(Links(1), (QStringList{"1:1", "2:2"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatIns WHERE PatientInsuranceID = 1"), QStringList{"1"});

    // And so does it for a statement of any client.
    TZOLTAbstractQuery Delete;
    Delete.SQL()->SetText("DELETE FROM PatIns WHERE PatientInsuranceID = 1");
    EXPECT_EQ(RaisedMessage([&] { Delete.ExecSQL(); }), LinkedElsewhere);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatIns WHERE PatientInsuranceID = 1"), QStringList{"1"});
}

// Priya (10) has no insurance yet: a period, two policies, their order swapped, one copay
// changed, all saved with the person.
TEST_F(PatientInsuranceEndToEnd, PeriodsAndPoliciesAreEditedAndSavedInBillingOrder) {
    Host->Open(10);
    TfraPatientInsurance *Frame = Host->Frame;
    // A patient without any period sees the label in place of the policy panel. Once a period
    // exists, the label goes and an empty period shows the uninsured label.
    EXPECT_TRUE(Frame->lblNoHistory->isVisibleTo(Host));
    EXPECT_FALSE(Frame->pnlPolicies->isVisibleTo(Host));

    Frame->actAddPeriod->trigger();
    {
        auto *Editor = Opened<TfrmPatientInsuranceHistoryEditor>();
        ASSERT_TRUE(Editor);
        TDataSet *Data = Editor->dsrMain->DataSet();
        Data->FieldByName("StartDate")->SetAsDateTime(EncodeDate(2024, 1, 1));
        EXPECT_TRUE(Editor->Save(true, false, true));
        // Frees the editor that has just closed, so that the next Opened call finds the new editor
        // and not this one.
        FreeReleased();
    }
    ASSERT_NE(Frame->SelectedPeriodID(), 0);
    EXPECT_FALSE(Frame->lblNoHistory->isVisibleTo(Host));
    EXPECT_TRUE(Frame->lblUninsured->isVisibleTo(Host));

    // Copays are whole dollars. Company 3 is Prairie Mutual Health and 4 is Lakeside, as the list
    // below shows them.
    const struct {
        int Company;
        const char *Contract;
        qint64 Copay;
    } Policies[] = {{3, "PMH-A1", 25}, {4, "LH-B2", 10}};
    for (const auto &P : Policies) {
        Frame->actAddPolicy->trigger();
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor);
        TDataSet *Data = Editor->dsrMain->DataSet();
        EXPECT_EQ(Data->FieldByName("RelationshipToInsured")->AsString(), "L");
        EXPECT_EQ(Data->FieldByName("AutomaticallyBill")->AsString(), "T");
        EXPECT_EQ(Data->FieldByName("AcceptAssignment")->AsString(), "T");
        // A new policy goes to the end: with none in the period it gets order 1, with one it gets
        // 2.
        EXPECT_EQ(Data->FieldByName("OrderID")->AsInteger(), Frame->PolicyCount() + 1);
        Data->FieldByName("InsuranceID")->SetAsInteger(P.Company);
        Data->FieldByName("ClaimIDNumber")->SetAsString(P.Contract);
        // Lakeside picked in the list brings a default copay of 15, so the 10 that is stored at
        // the end must be the amount entered here.
        Data->FieldByName("Copay")->SetAsCurrency(Currency::FromInt64(P.Copay));
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    ASSERT_EQ(Shown(), (QStringList{"1 Prairie Mutual Health This Patient",
                                    "2 Lakeside Health Plan HMO This Patient"}))
        << Shown().join(" | ").toStdString();

    Frame->SelectPolicy(0);
    Frame->actMoveDown->trigger();
    EXPECT_EQ(Shown(), (QStringList{"1 Lakeside Health Plan HMO This Patient",
                                    "2 Prairie Mutual Health This Patient"}));
    // Selects by position and not by policy: after the move, position 0 is Lakeside. Moving the
    // first row up must leave the order alone.
    Frame->SelectPolicy(0);
    Frame->actMoveUp->trigger(); // the first goes no higher
    EXPECT_EQ(Shown().value(0), "1 Lakeside Health Plan HMO This Patient");

    // Position 1 now holds Prairie Mutual; the contract number PMH-A1 checked in the editor proves
    // that the right policy opened.
    Frame->SelectPolicy(1);
    Frame->actEditPolicy->trigger();
    {
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor);
        TDataSet *Data = Editor->dsrMain->DataSet();
        EXPECT_EQ(Data->FieldByName("ClaimIDNumber")->AsString(), "PMH-A1");
        // A stored record has to be put into edit state before a field is set; the blocks above
        // that add records need no such call.
        Data->Edit();
        Data->FieldByName("Copay")->SetAsCurrency(Currency::FromInt64(30));
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    // The frame's list already shows the new amount although nothing has been saved yet; the count
    // below confirms that.
    EXPECT_EQ(BuildPatientCopay(Frame->PatInsList()[1].Copay, false), "$30.00");
    EXPECT_TRUE(Rows("SELECT COUNT(*) FROM PatIns WHERE PatientID = 10") == QStringList{"0"})
        << "nothing is stored before the person is saved";

    Host->Save();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatInsHi WHERE PatientID = 10"), QStringList{"1"});
    // Copay is stored as a whole number scaled by 10000, so 30 dollars are 300000 and the division
    // gives 30. The join runs from the link through its period to the person, and the sort by
    // OrderID proves that the swapped order was stored.
    EXPECT_EQ(Rows("SELECT PatIns.ClaimIDNumber || ' ' || (PatIns.Copay / 10000) FROM PatInsLi "
                   "INNER JOIN PatInsHi ON PatInsHi.PatientInsuranceHistoryID = "
                   "PatInsLi.PatientInsuranceHistoryID INNER JOIN PatIns ON "
                   "PatIns.PatientInsuranceID = PatInsLi.PatientInsuranceID WHERE "
                   "PatInsHi.PatientID = 10 ORDER BY PatInsLi.OrderID"),
              (QStringList{"LH-B2 10", "PMH-A1 30"}));

    // Loads the person afresh, so the period edited next is the stored one and not what was left
    // in the frame.
    Host->Open(10);
    Host->Frame->actEditPeriod->trigger();
    {
        auto *Editor = Opened<TfrmPatientInsuranceHistoryEditor>();
        ASSERT_TRUE(Editor);
        TDataSet *Data = Editor->dsrMain->DataSet();
        Data->Edit();
        Data->FieldByName("EndDate")->SetAsDateTime(EncodeDate(2024, 12, 31));
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    EXPECT_EQ(Host->Frame->cdsPatInsHi->FieldByName("DateRange")->AsString(),
              "01/01/2024 - 12/31/2024");
    Host->Save();
    // EndDate counts days from 30 December 1899, while SQLite's date function expects a Julian
    // day. The added 2415018.5 is the Julian day of that start: 45657 becomes 2460675.5, which is
    // 2024-12-31.
    EXPECT_EQ(Rows("SELECT date(EndDate + 2415018.5) FROM PatInsHi WHERE PatientID = 10"),
              QStringList{"2024-12-31"});
    EXPECT_EQ(Shown(), (QStringList{"1 Lakeside Health Plan HMO This Patient",
                                    "2 Prairie Mutual Health This Patient"}));
}

// Noah (8) is Linda's (7) child: a new period of his links to her policy (5).
TEST_F(PatientInsuranceEndToEnd, ALinkToTheResponsiblePartysPolicy) {
    Host->Open(8);
    TfraPatientInsurance *Frame = Host->Frame;
    Frame->actAddPeriod->trigger();
    {
        auto *Editor = Opened<TfrmPatientInsuranceHistoryEditor>();
        ASSERT_TRUE(Editor);
        // Far enough ahead to be later than his existing period, so the new one is the one that
        // gets selected.
        Editor->dsrMain->DataSet()->FieldByName("StartDate")->SetAsDateTime(EncodeDate(2030, 1, 1));
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    ASSERT_EQ(Frame->PolicyCount(), 0) << "the new period is the newest, and selected";
    Frame->actLinkPolicy->trigger();
    auto *Editor = Opened<TfrmPatientInsuranceLinkEditor>();
    ASSERT_TRUE(Editor);
    // The editor starts on the responsible party by itself, with Linda already chosen.
    EXPECT_EQ(Editor->Option(), TfrmPatientInsuranceLinkEditor::TLinkOption::loResponsible);
    EXPECT_EQ(Editor->ChosenPatientID(), 7);
    // Hers (5) and her supplemental plan.
    ASSERT_EQ(Editor->fraInsurance->PolicyCount(), 2);
    Editor->fraInsurance->SelectPolicy(0);
    // The refused save leaves this editor open, so the same one is completed and saved below.
    EXPECT_FALSE(Editor->Save(false, false, true)) << "no relationship yet";
    EXPECT_NE(Balloon(Editor).indexOf("relationship"), -1) << Balloon(Editor).toStdString();
    Editor->dsrMain->DataSet()->FieldByName("RelationshipToInsured")->SetAsString("C");
    EXPECT_TRUE(Editor->Save(true, false, true));
    FreeReleased();

    ASSERT_EQ(Frame->PolicyCount(), 1);
    EXPECT_TRUE(Frame->PatInsList()[0].IsLink);
    // The link carries the ID of the holder's policy and not of a copy.
    EXPECT_EQ(Frame->PatInsList()[0].PatientInsuranceID, 5);
    Host->Save();
    // One row for each of his periods, oldest first: the earlier link and the new one both point
    // at policy 5. The count after it shows that linking creates no policy under Noah's own ID.
    EXPECT_EQ(Rows("SELECT PatInsLi.PatientInsuranceID || ' ' || RelationshipToInsured FROM "
                   "PatInsLi INNER JOIN PatInsHi ON PatInsHi.PatientInsuranceHistoryID = "
                   "PatInsLi.PatientInsuranceHistoryID WHERE PatInsHi.PatientID = 8 ORDER BY "
                   "PatInsHi.StartDate"),
              (QStringList{"5 C", "5 C"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatIns WHERE PatientID = 8"), QStringList{"0"});
}

TEST_F(PatientInsuranceEndToEnd, ThePolicyAndPeriodEditorsRefuseWhatCannotBeStored) {
    Host->Open(1);
    struct TCase {
        const char *Name;
        int Company;
        bool IsPercent;
        const char *Copay;
        const char *Problem; // empty: accepted
    };
    // The limits are tried from both sides: 100 percent passes and 100.01 does not, while 250
    // passes as a dollar amount because the upper limit applies to percentages alone.
    const TCase Cases[] = {
        {"percent 100", 3, true, "100", ""},
        {"percent 100.01", 3, true, "100.01",
         "The co-payment is set as a fraction of the visit's price.  The percentage cannot be "
         "greater than 100% and cannot be less than 0%."},
        {"dollars 250", 3, false, "250", ""},
        {"negative", 3, false, "-1",
         "The co-payment cannot be blank and must be greater than or equal to zero."},
        {"no company", 0, false, "5",
         "The insurance company cannot be blank.  You must select an insurance company."},
    };
    for (const TCase &C : Cases) {
        Host->Frame->SelectPolicy(0);
        Host->Frame->actEditPolicy->trigger();
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor) << C.Name;
        TDataSet *Data = Editor->dsrMain->DataSet();
        Data->Edit();
        // Company 0 stands for a blank field, not for an ID.
        if (C.Company)
            Data->FieldByName("InsuranceID")->SetAsInteger(C.Company);
        else
            Data->FieldByName("InsuranceID")->Clear();
        Data->FieldByName("IsPercent")->SetAsString(C.IsPercent ? "T" : "F");
        // The amount is kept as text in the table and converted straight to Currency, so 100.01
        // never passes through a binary fraction.
        Data->FieldByName("Copay")->SetAsCurrency(StrToCurr(C.Copay));
        // An empty problem text means that the entry must be accepted, so one column gives both
        // the expected verdict and the expected balloon.
        EXPECT_EQ(Editor->CheckValidity(), QString(C.Problem).isEmpty()) << C.Name;
        EXPECT_EQ(Balloon(Editor), C.Problem) << C.Name;
        // Drops the edit, so the next case starts from the same stored policy and the cases do not
        // depend on each other.
        Editor->Cancel(true);
        FreeReleased();
    }

    // A period may start and end on the same day; an end one day before the start is refused. A
    // zero start date stands for a blank field.
    const struct {
        TDateTime Start, End;
        const char *Problem;
    } Periods[] = {
        {EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 1), ""},
        {EncodeDate(2024, 5, 1), EncodeDate(2024, 4, 30),
         "The start date must be less than the end date."},
        {TDateTime(0), EncodeDate(2024, 4, 30),
         "The start date of the insurance history period cannot be blank.  Please enter a value "
         "for it."},
    };
    for (const auto &P : Periods) {
        Host->Frame->actEditPeriod->trigger();
        auto *Editor = Opened<TfrmPatientInsuranceHistoryEditor>();
        ASSERT_TRUE(Editor);
        TDataSet *Data = Editor->dsrMain->DataSet();
        Data->Edit();
        // The zero date is turned into a cleared field, because setting it as a value would store
        // a real date and not a blank.
        if (double(P.Start) == 0)
            Data->FieldByName("StartDate")->Clear();
        else
            Data->FieldByName("StartDate")->SetAsDateTime(P.Start);
        Data->FieldByName("EndDate")->SetAsDateTime(P.End);
        EXPECT_EQ(Editor->CheckValidity(), QString(P.Problem).isEmpty()) << P.Problem;
        EXPECT_EQ(Balloon(Editor), P.Problem);
        Editor->Cancel(true);
        FreeReleased();
    }
}

TEST_F(PatientInsuranceEndToEnd, APeriodWithThreePoliciesTakesNoMore) {
    Host->Open(1);
    TfraPatientInsurance *Frame = Host->Frame;
    Frame->actAddPolicy->trigger();
    {
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor);
        // Marco's period already holds two policies, so the new one is offered as the third and
        // fills the period.
        EXPECT_EQ(Editor->dsrMain->DataSet()->FieldByName("OrderID")->AsInteger(), 3);
        Editor->dsrMain->DataSet()->FieldByName("InsuranceID")->SetAsInteger(5);
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    ASSERT_EQ(Frame->PolicyCount(), 3);
    // A link takes up a place just as a policy does, so both actions must refuse.
    for (QAction *Action : {Frame->actAddPolicy, Frame->actLinkPolicy}) {
        TMessageBoxAnswerer Ok({mrOk});
        Action->trigger();
        // Asserted before Shown[0] is read: with no box shown there would be no element to look
        // at.
        ASSERT_EQ(Ok.Shown.size(), 1);
        EXPECT_NE(Ok.Shown[0].indexOf("Kelvaro currently only allows 3 insurance policies per "
                                      "person."),
                  -1)
            << Ok.Shown[0].toStdString();
        // The refusal comes before any editor is opened, and the one used above has already been
        // freed.
        EXPECT_FALSE(Last<TfrmPatientInsuranceEditor>());
        EXPECT_FALSE(Last<TfrmPatientInsuranceLinkEditor>());
    }
    EXPECT_EQ(Frame->PolicyCount(), 3);
}

// Thomas (5) carries his policy (3) over from his old period into the current one: deleting it
// from the current period leaves it in the old one.
TEST_F(PatientInsuranceEndToEnd, APolicyKeptInAnotherPeriodOfTheHolderLosesOnlyThisLink) {
    Host->Open(5);
    TfraPatientInsurance *Frame = Host->Frame;
    ASSERT_EQ(Frame->SelectedPeriodID(), 6);
    {
        TMessageBoxAnswerer Yes({mrYes});
        // The first attempt fails although it is answered with Yes, because the period still holds
        // a policy.
        Frame->actDeletePeriod->trigger();
    }
    // Just the first 58 characters are compared, which end inside the word after "all".
    EXPECT_EQ(Balloon(Host).left(58), "You cannot delete an insurance history period until all po");
    EXPECT_EQ(Frame->SelectedPeriodID(), 6);
    {
        TMessageBoxAnswerer Yes({mrYes});
        Frame->SelectPolicy(0);
        Frame->actDeletePolicy->trigger();
    }
    EXPECT_EQ(Frame->PolicyCount(), 0);
    // Stores the removal of the link before the period goes, so the period is already empty in the
    // database when its own deletion is saved.
    Host->Save();
    EXPECT_EQ(Links(6), QStringList{});
    {
        TMessageBoxAnswerer Yes({mrYes});
        Frame->actDeletePeriod->trigger();
    }
    // With period 6 gone, the frame falls back to his older period.
    EXPECT_EQ(Frame->SelectedPeriodID(), 5) << "the period without policies goes";
    Host->Save();
    EXPECT_EQ(Rows("SELECT PatientInsuranceHistoryID FROM PatInsHi WHERE PatientID = 5"),
              QStringList{"5"});
    // Link 9 in the old period still uses policy 3, which is why the policy itself stays stored.
    EXPECT_EQ(Links(5), QStringList{"9:1"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PatIns WHERE PatientInsuranceID = 3"), QStringList{"1"});
}

// From a billing window: the policy editor on its own, for Marco's link 1, writes the policy
// itself.
TEST_F(PatientInsuranceEndToEnd, ThePolicyEditorOnItsOwnSavesThePolicy) {
    // The argument is a link's ID and not a policy's; link 1 happens to lead to policy 1.
    EditPatientInsuranceMDI(1, nullptr);
    auto *Editor = Opened<TfrmPatientInsuranceEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->SubscriberText(), "1 - Alvarez, Marco Antonio");
    TDataSet *Data = Editor->dsrMain->DataSet();
    Data->Edit();
    Data->FieldByName("ClaimIDNumber")->SetAsString("X");
    // Each click appends the nine digits to what is there, so two clicks after "X" give the digits
    // twice.
    Editor->bbnSSN->click();
    Editor->bbnSSN->click();
    EXPECT_EQ(Data->FieldByName("ClaimIDNumber")->AsString(), "X123456789123456789");
    // Changes how the amount is read: the 20 set next is displayed as 20.00% and no longer as
    // dollars.
    Editor->rbnPercentOfVisit->click();
    Data->FieldByName("Copay")->SetAsCurrency(Currency::FromInt64(20));
    EXPECT_EQ(Data->FieldByName("Copay")->DisplayText(), "20.00%");
    // No host takes part here, so this Save alone must write the policy to the database, as the
    // rows read below show.
    EXPECT_TRUE(Editor->Save(true, false, true));
    FreeReleased();
    EXPECT_EQ(Rows("SELECT ClaimIDNumber || ' ' || IsPercent || ' ' || (Copay / 10000) FROM "
                   "PatIns WHERE PatientInsuranceID = 1"),
              QStringList{"X123456789123456789 T 20"});
    EXPECT_EQ(Links(1), (QStringList{"1:1", "2:2"}));
}

// Marco's policy (link 1) gets each company in turn, picked in the list as a user does: the
// company's defaults go into the policy and reach the database, the buttons show them.
TEST_F(PatientInsuranceEndToEnd, ChoosingACompanyCopiesItsDefaultsIntoThePolicy) {
    // The policy starts with Prairie Mutual, so every case picks a company other than the current
    // one and the last returns to the first. Stored lists the three values in the order the query
    // joins them: "T 20 T" is 20 percent with assignment accepted.
    const struct {
        const char *Company;
        const char *Stored; // IsPercent, Copay, AcceptAssignment
        bool PercentShown;
    } Cases[] = {
        {"Medicare Part B", "T 20 T", true},
        {"Lakeside Health Plan HMO", "F 15 F", false},
        {"State Medicaid", "F 0 T", false},
        {"Prairie Mutual Health", "F 25 T", false},
    };
    for (const auto &C : Cases) {
        EditPatientInsuranceMDI(1, nullptr);
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor) << C.Company;
        Activate();
        PickInCombo(Editor->fraInsurance->cbxData, QLatin1String(C.Company));
        // The buttons are checked before the save, so the defaults must show as soon as the
        // company is picked.
        EXPECT_EQ(Editor->rbnPercentOfVisit->isChecked(), C.PercentShown) << C.Company;
        EXPECT_EQ(Editor->rbnDollarAmount->isChecked(), !C.PercentShown) << C.Company;
        EXPECT_TRUE(Editor->Save(true, false, true)) << C.Company;
        FreeReleased();
        EXPECT_EQ(Rows("SELECT IsPercent || ' ' || (Copay / 10000) || ' ' || AcceptAssignment FROM "
                       "PatIns WHERE PatientInsuranceID = 1"),
                  QStringList{C.Stored})
            << C.Company;
    }
}

// Marco's policy (1) with its copay and deductible emptied by the user saves them as none.
TEST_F(PatientInsuranceEndToEnd, AnEmptiedCopayAndDeductibleSaveAsZero) {
    EditPatientInsuranceMDI(1, nullptr);
    auto *Editor = Opened<TfrmPatientInsuranceEditor>();
    ASSERT_TRUE(Editor);
    Activate();
    for (QLineEdit *Edit :
         std::initializer_list<QLineEdit *>{Editor->edtCopay, Editor->edtDeductible}) {
        Edit->setFocus();
        // Selects the whole text and deletes it, as a user would, which leaves the edit empty and
        // not at zero.
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit, Qt::Key_Delete);
    }
    // Moving the focus away makes the deductible edit hand over its text before the save; the
    // copay edit lost the focus when the loop moved on.
    Editor->edtClaimIDNumber->setFocus();
    EXPECT_TRUE(Editor->Save(true, false, true)) << Balloon(Editor).toStdString();
    FreeReleased();
    // In SQL, joining with a NULL gives NULL, so "0 0" also proves that neither column was stored
    // as NULL.
    EXPECT_EQ(Rows("SELECT Copay || ' ' || Deductible FROM PatIns WHERE PatientInsuranceID = 1"),
              QStringList{"0 0"});
}

// Links 4 (Elena's period, to Marco's policy 1) and 1 (Marco's own): an editor per link, found
// again by the link it was asked for.
TEST_F(PatientInsuranceEndToEnd, EachLinkOpensOneEditorOfItsOwn) {
    // Collects the policy editors among the open forms. An entry whose form is already gone yields
    // a null pointer, which the cast passes on and the test skips.
    const auto Editors = [] {
        QList<TfrmPatientInsuranceEditor *> Found;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmPatientInsuranceEditor *>(Form.data()))
                Found << Editor;
        return Found;
    };
    EditPatientInsuranceMDI(4, nullptr);
    ASSERT_EQ(Editors().size(), 1);
    TfrmPatientInsuranceEditor *ForLink4 = Editors().front();
    EditPatientInsuranceMDI(1, nullptr);
    ASSERT_EQ(Editors().size(), 2) << "link 1 is another link, of the same policy";
    // The second request for link 4 must bring its existing editor to the front, past the one for
    // link 1 that was opened later.
    EditPatientInsuranceMDI(4, nullptr);
    EXPECT_EQ(Editors().size(), 2) << "link 4 is open already";
    EXPECT_EQ(Main->ActiveMDIChild(), ForLink4);
    EXPECT_EQ(ForLink4->dsrMain->DataSet()->FieldByName("PatientInsuranceLinkID")->AsInteger(), 4);
}

TEST_F(PatientInsuranceEndToEnd, TheCommentsTabShowsWhetherThePolicyHasComments) {
    // Written straight to the file before any editor opens, so the editors below load the changed
    // flag.
    LocalServerLogin::TDatabaseFile(FServer.DatabaseFile())
        .Exec(QStringLiteral("UPDATE PatIns SET HasComments = 'T' WHERE PatientInsuranceID = 2"));
    // Both images are brought to one pixel format, because QImage treats images of different
    // formats as unequal even when they look the same.
    const auto Shown = [](TfrmPatientInsuranceEditor *Editor) {
        return Editor->pgcMain->tabIcon(Editor->pgcMain->indexOf(Editor->tabComments))
            .pixmap(16, 16)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    // Link 1 leads to policy 1, whose flag was left alone, and link 3 to policy 2, which was
    // flagged above.
    for (const auto &[Link, Image] :
         {std::pair{1, "ZOLTCommentsNo"}, std::pair{3, "ZOLTCommentsYes"}}) {
        EditPatientInsuranceMDI(Link, nullptr);
        auto *Editor = Opened<TfrmPatientInsuranceEditor>();
        ASSERT_TRUE(Editor);
        const QImage Expected =
            ZOLTResImage(QLatin1String(Image)).convertToFormat(QImage::Format_ARGB32);
        // Guards the comparison: if the resource were missing, the tab would be measured against
        // an empty image.
        ASSERT_FALSE(Expected.isNull()) << Image;
        EXPECT_EQ(Shown(Editor), Expected) << Image;
        Editor->Close();
        FreeReleased();
    }
}

// Sofia (3) is linked to Elena's (2) policy, though Marco (1) is her responsible party: the
// link editor shows Elena, and the link saves with another relationship.
TEST_F(PatientInsuranceEndToEnd, ALinkToAThirdPersonsPolicyKeepsItsHolder) {
    Host->Open(3);
    TfraPatientInsurance *Frame = Host->Frame;
    Frame->SelectPolicy(1);
    // Makes sure that position 1 is the link to Elena's policy, since the query at the end looks
    // for link 6.
    ASSERT_EQ(Frame->SelectedInfo()->PatientInsuranceLinkID, 6);
    Frame->actEditLink->trigger();
    auto *Editor = Opened<TfrmPatientInsuranceLinkEditor>();
    ASSERT_TRUE(Editor);
    // Elena is neither the patient nor the responsible party, so the editor must open on the
    // option for other people.
    EXPECT_EQ(Editor->Option(), TfrmPatientInsuranceLinkEditor::TLinkOption::loOther);
    EXPECT_TRUE(Editor->rbnOther->isChecked());
    EXPECT_EQ(Editor->ChosenPatientID(), 2);
    EXPECT_EQ(Editor->lblSelectedPerson->text(), "2 - Alvarez, Elena (Lena)");
    ASSERT_TRUE(Editor->fraInsurance->SelectedInfo());
    EXPECT_EQ(Editor->fraInsurance->SelectedInfo()->PatientInsuranceID, 2);
    // Filling in the holder and the policy while opening must not count as a change by the user.
    EXPECT_FALSE(Editor->Modified());

    Activate();
    PickInCombo(Editor->cbxRelationship, QStringLiteral("O")); // drawn as "Other"
    EXPECT_TRUE(Editor->Save(true, false, true)) << Balloon(Editor).toStdString();
    FreeReleased();
    Host->Save();
    // The policy is still 2 and the relationship alone has changed, so the save did not turn the
    // link towards Marco.
    EXPECT_EQ(Rows("SELECT PatientInsuranceID || ' ' || RelationshipToInsured FROM PatInsLi "
                   "WHERE PatientInsuranceLinkID = 6"),
              QStringList{"2 O"});
}

// A link deleted elsewhere: nothing to delete, but the windows are told to show what is left.
TEST_F(PatientInsuranceEndToEnd, DeletingALinkThatIsGoneRefreshesTheWindows) {
    Host->Open(3);
    ASSERT_EQ(Host->Frame->PolicyCount(), 2);
    // Puts the dataset on link 6, which the next line deletes without telling the frame.
    ASSERT_TRUE(Host->Frame->cdsPatInsLi->Locate("PatientInsuranceLinkID", Variant(6)));
    Host->Frame->cdsPatInsLi->Delete();
    EXPECT_EQ(Host->Frame->PolicyCount(), 2) << "the list is not rebuilt yet";
    // EAbort is the exception that ends an operation without an error message. The windows must be
    // refreshed before it is raised, since the list checked next is already down to one policy.
    EXPECT_THROW(DeletePatientInsurance(6, false, Host), EAbort);
    EXPECT_EQ(Shown(), QStringList{"1 Prairie Mutual Health Alvarez, Marco Antonio"});
}

} // namespace
