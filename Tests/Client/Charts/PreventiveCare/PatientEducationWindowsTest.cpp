// Patient education against the local server with the demo practice, driven with the mouse: an
// encounter's recommendations from its diabetes assessment, its drug and its blood count, "Add
// All" and the save with its one "CPE" task, the removal of the last education taking the task
// after the plan heard of it; and the infobutton viewer over a table of feeds.
#include "VaccineSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "Infobutton.Viewer.h"
#include "ZOLT.Infobutton.XML.Parser.h"
#include "uPatientEducationEditor.h"
#include "uSelectPatientEducation.h"

#include "uEncounterPlan.h"

#include "uDiagnosisManager.h"

#include "uEDIFileManager.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using G = TEncounterPlanGroup;

// Shared fixture for the mouse-driven tests: before each test it puts one encounter into a known
// state with a diagnosis, a drug and a lab order, the three sources the recommendation tree is
// built from. The static helpers read and click that tree. The feed tests run on the same fixture
// but use none of its rows.
class PatientEducationWindows : public TVaccineSuite {
protected:
    // The rows have fixed keys, so all the deletes must run before the inserts, or a second test
    // would collide with the rows of the first. Lab tests go before the order they point to.
    // Clearing ChOrdEdu and the "CPE" tasks lets the tests expect exact counts, such as four
    // hand-outs and one task.
    void SetUp() override {
        TVaccineSuite::SetUp();
        UseAdminSession({"Patients", "Encounters", "Patient Education", "Lab Orders"});
        // The prescription editor's two amoxicillin hand-outs belong to its own tests.
        Exec(QStringLiteral("DELETE FROM CrossRef WHERE LINKID1 IN "
                            "('A7200000000000000000000000000001', "
                            "'A7200000000000000000000000000002')"));
        // The suite's encounter: the diabetes assessment, amoxicillin and a blood count.
        for (const char *Sql : {
                 "DELETE FROM ChOrdEdu WHERE ENCOUNTERID = '0E700000000000000000000000000001'",
                 "DELETE FROM Tasks WHERE TASKTYPE = 'CPE'",
                 "DELETE FROM ChProb WHERE ENCOUNTERID = '0E700000000000000000000000000001'",
                 "DELETE FROM ChMed WHERE ENCOUNTERID = '0E700000000000000000000000000001'",
                 "DELETE FROM CHORDLABTEST WHERE LABORDERID = '0E710000000000000000000000000001'",
                 "DELETE FROM CHORDLAB WHERE LABORDERID = '0E710000000000000000000000000001'",
                 "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                 "ORDERID) VALUES ('0E720000000000000000000000000001', 7, "
                 "'0E700000000000000000000000000001', 1, 0)",
                 "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, "
                 "DRUGID, DRUGFORMID) VALUES ('0E730000000000000000000000000001', 7, "
                 "'0E700000000000000000000000000001', 'Amoxicillin', "
                 "'D1000000000000000000000000000001', 'F1000000000000000000000000000001')",
                 "INSERT INTO CHORDLAB (LABORDERID, ENCOUNTERID, PATIENTID, LABID) VALUES "
                 "('0E710000000000000000000000000001', '0E700000000000000000000000000001', 7, "
                 "'1A000000000000000000000000000001')",
                 "INSERT INTO CHORDLABTEST (LABORDERTESTID, LABORDERID, LABTESTID) VALUES "
                 "('0E740000000000000000000000000001', '0E710000000000000000000000000001', "
                 "'1B000000000000000000000000000001')",
             })
            Exec(QLatin1String(Sql));
    }
    // Flattens the tree to one string per row so that a single comparison checks the texts, the
    // order and the nesting. The iterator visits a parent before its children, and any row with a
    // parent gets two spaces, however deep it lies.
    static QStringList TreeRows(QTreeWidget *Tree) {
        QStringList Rows;
        for (QTreeWidgetItemIterator It(Tree); *It; ++It)
            Rows << QString((*It)->parent() ? QStringLiteral("  ") : QString()) + (*It)->text(0);
        return Rows;
    }
    // Matches the whole text of the first column and returns the first hit, or null when there is
    // none. Use it only for texts that occur once: "Infobutton" appears under each item and would
    // give the first item's row.
    static QTreeWidgetItem *RowWith(QTreeWidget *Tree, const QString &Text) {
        for (QTreeWidgetItemIterator It(Tree); *It; ++It)
            if ((*It)->text(0) == Text)
                return *It;
        return nullptr;
    }
    // The row is scrolled into view first because its rectangle is in viewport coordinates and
    // could otherwise lie outside the visible area. For the same reason the click goes to the
    // viewport and not to the tree itself.
    static void ClickRow(QTreeWidget *Tree, QTreeWidgetItem *Row) {
        Tree->scrollToItem(Row);
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualItemRect(Row).center());
    }
    // Counts only the tasks whose DETAILID is this encounter and returns the number as text, so
    // callers compare it with "0" or "1".
    QString TaskCount() const {
        return Rows(QStringLiteral("SELECT count(*) FROM Tasks WHERE TASKTYPE = 'CPE' AND "
                                   "DETAILID = '%1'")
                        .arg(OwnEncounter))
            .value(0);
    }
};

} // namespace

// Follows the hand-outs through both windows: the plan opens the selection window, the save there
// writes the rows and the task, and the plan then shows and deletes them. The plan stays open
// throughout, since the test also checks that it hears of changes made elsewhere.
TEST_F(PatientEducationWindows, AddAllAndSaveRecordTheHandoutsWithOneTaskWhichTheLastRemovalTakes) {
    auto *Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
    Plan->Init(OwnEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
    ShowActive(*Plan);
    QPushButton *Add = nullptr;
    // The button is found by its caption; if none has it, Add stays null and the assertion below
    // ends the test before the click.
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Patient Education"))
            Add = Button;
    ASSERT_NE(Add, nullptr);
    QTest::mouseClick(Add, Qt::LeftButton);
    auto *Window = Last<TfrmSelectPatientEducation>();
    ASSERT_NE(Window, nullptr);
    ShowActive(*Window);
    // Each item with its infobutton row and its active hand-outs; the old leaflet is not offered.
    EXPECT_EQ(
        TreeRows(Window->tlsRecommendations),
        QStringList({"E11.9 - Type 2 diabetes mellitus without complications", "  Infobutton",
                     "  Living with type 2 diabetes", "  Vivir con diabetes tipo 2", "Amoxicillin",
                     "  Infobutton", "  Taking amoxicillin", "Complete blood count", "  Infobutton",
                     "  Blood tests: what to expect"}));
    EXPECT_EQ(
        RowWith(Window->tlsRecommendations, QStringLiteral("Vivir con diabetes tipo 2"))->text(1),
        QStringLiteral("Spanish"));
    // Nothing has been chosen yet, so there is nothing to remove.
    EXPECT_FALSE(Window->actRemove->isEnabled());

    // "Add" on one hand-out, then "Add All" adds the others once.
    ClickRow(Window->tlsRecommendations,
             RowWith(Window->tlsRecommendations, QStringLiteral("Taking amoxicillin")));
    ASSERT_TRUE(Window->actAdd->isEnabled());
    ClickToolbarItem(Window->barRecommendations, Window->actAdd);
    ClickToolbarItem(Window->barRecommendations, Window->actAddAll);
    // The second "Add All" is deliberate: the list must still hold four names afterwards, not
    // seven or eight.
    ClickToolbarItem(Window->barRecommendations, Window->actAddAll);
    Window->resize(1000, 600);
    SavePicture(Window, QStringLiteral("select-patient-education"));
    // The order shows how the list was filled. "Taking amoxicillin" comes first because it was
    // added alone; "Add All" then appends the other three in tree order. The infobutton rows are
    // not hand-outs and don't appear.
    EXPECT_EQ(Column(Window->memSelected, "PatientEducationName"),
              QStringList({"Taking amoxicillin", "Living with type 2 diabetes",
                           "Vivir con diabetes tipo 2", "Blood tests: what to expect"}));
    QTest::mouseClick(Window->bbnSave, Qt::LeftButton);
    // A failed save would leave the window modified, so the test stops here before it looks at the
    // database.
    ASSERT_FALSE(Window->Modified());
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChOrdEdu WHERE ENCOUNTERID = '%1' AND "
                                  "PATIENTID = 7")
                       .arg(OwnEncounter)),
              QStringList({"4"}));
    // One task stands for the whole encounter: four hand-outs were saved, yet the count is 1.
    EXPECT_EQ(TaskCount(), QStringLiteral("1"));
    // Message 126 made the plan read its education again.
    TTreeListNode *Group = Plan->GroupNode(G::pgEducation);
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->Count(), 4);
    // Saving again adds no second task.
    QTest::mouseClick(Window->bbnSave, Qt::LeftButton);
    EXPECT_EQ(TaskCount(), QStringLiteral("1"));
    Window->close();

    // The plan's Delete removes them one by one; the last takes the task, and 127 reloads it.
    for (int Left = 4; Left > 0; --Left) {
        // The group is looked up again on each pass because the plan reloads its education after a
        // removal, and a pointer kept from the previous pass might no longer be valid.
        Group = Plan->GroupNode(G::pgEducation);
        ASSERT_NE(Group, nullptr);
        Plan->tlsMain->SetFocusedNode(Group->Items(0));
        // The click runs inside the lambda because the question comes up while the delete action
        // is still running and has to be answered before the click returns. The returned texts
        // prove that it was asked exactly once.
        const QStringList Asked =
            AnsweredBoxes([&] { ClickToolbarItem(Plan->barMain, Plan->actDelete); });
        EXPECT_EQ(Asked, QStringList({"Are you sure you wish to remove this patient education "
                                      "from the encounter?"}));
        // Left counts the hand-outs before this removal. At 4, 3 and 2 others remain and the task
        // stays; at 1 the last one has just gone, so the count must be 0.
        EXPECT_EQ(TaskCount(), Left > 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // An education group without entries has no node at all, rather than an empty one.
    EXPECT_EQ(Plan->GroupNode(G::pgEducation), nullptr);
    Plan->close();
}

// Opens the selection window directly, without a plan, and follows one infobutton row to the
// server's answer and on to its raw feed.
TEST_F(PatientEducationWindows, TheInfobuttonRowsAskTheServerByTheirCodeSystem) {
    uSelectPatientEducation::EditEncounterEducation(OwnEncounter, 7, nullptr);
    auto *Window = Last<TfrmSelectPatientEducation>();
    ASSERT_NE(Window, nullptr);
    ShowActive(*Window);
    QTreeWidgetItem *Diabetes = RowWith(Window->tlsRecommendations,
                                        QStringLiteral("E11.9 - Type 2 diabetes mellitus without "
                                                       "complications"));
    ASSERT_NE(Diabetes, nullptr);
    // The infobutton row is reached as the first child of its diagnosis, since its own text is the
    // same under each item.
    ClickRow(Window->tlsRecommendations, Diabetes->child(0));
    ClickToolbarItem(Window->barRecommendations, Window->actView);
    auto *Viewer = Last<TfrmInfobuttonViewer>();
    ASSERT_NE(Viewer, nullptr);
    // The ICD-10 answer: the practice's two hand-outs, then its two reference links.
    const QString Shown = Viewer->htmlMain->toPlainText();
    // The viewer's plain text has to hold both the titles and the link's address, so the address
    // is written out on the page and not hidden behind a title.
    for (const char *Text : {"Living with type 2 diabetes", "Vivir con diabetes tipo 2",
                             "Type 2 diabetes", "https://medlineplus.gov/diabeticdiet.html"})
        EXPECT_TRUE(Shown.contains(QLatin1String(Text))) << Text;
    Viewer->resize(800, 560);
    SavePicture(Viewer, QStringLiteral("infobutton-viewer"));
    // "View Raw Data" shows the feed itself.
    ClickToolbarItem(Viewer->barMain, Viewer->itmViewRawData);
    EXPECT_NE(Last<TfrmEDIViewer>(), nullptr);
    Viewer->close();
    Window->close();
}

namespace {

// One feed and what must come of it. Shown is looked for in the viewer's plain text, NotInHTML in
// the HTML the parser produces. A non-empty Raised means that opening must fail with a message
// containing it, and the two lists are then not consulted.
struct TFeedCase {
    const char *Name;
    QString XML;
    QStringList Shown;
    QStringList NotInHTML;
    QString Raised;
};

// Wraps the entries in a minimal Atom feed. They are inserted as they stand, so HTML inside a
// summary must already be escaped by the caller, as in "&lt;b&gt;".
QString Feed(const char *Entries) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><feed "
                          "xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title>"
                          "<updated>2024-03-04T10:15:00Z</updated>") +
           QString::fromUtf8(Entries) + QStringLiteral("</feed>");
}

} // namespace

TEST_F(PatientEducationWindows, TheViewerShowsAFeedSafely) {
    // The less-than case needs both lists. XML decoding turns the title into "a <b> c", which the
    // reader must see as text; the HTML must therefore have it escaped again, so a raw "<b> c" may
    // not occur there. The blank case consists of three spaces, so white space alone counts as
    // blank. The broken one never closes its title.
    const TFeedCase Cases[] = {
        {"two entries with links",
         Feed("<entry><title>One</title><link href=\"https://a.example/1\"/><summary>&lt;b&gt;"
              "first&lt;/b&gt;</summary></entry><entry><title>Two</title><link "
              "href=\"http://b.example/2\"/><summary>second</summary></entry>"),
         {"One", "https://a.example/1", "first", "Two", "http://b.example/2", "second"},
         {},
         {}},
        {"a summary with a script and a handler",
         Feed("<entry><title>S</title><link href=\"https://a.example\"/><summary>&lt;p "
              "onclick=\"steal()\"&gt;kept&lt;/p&gt;&lt;script&gt;steal()&lt;/script&gt;"
              "</summary></entry>"),
         {"kept"},
         {"onclick", "script", "steal"},
         {}},
        {"a title with a less-than sign",
         Feed("<entry><title>a &lt;b&gt; c</title><link href=\"https://a.example\"/>"
              "<summary>s</summary></entry>"),
         {"a <b> c"},
         {"<b> c"},
         {}},
        {"UTF-8 text",
         Feed("<entry><title>Gr\u00fc\u00dfe</title><link href=\"\"/></entry>"),
         {"Gr\u00fc\u00dfe"},
         {},
         {}},
        {"blank XML", QStringLiteral("   "), {}, {}, QStringLiteral("Infobutton XML is blank")},
        {"broken XML",
         QStringLiteral("<feed><title>x</feed>"),
         {},
         {},
         QStringLiteral("XML parser error")},
    };
    for (const TFeedCase &C : Cases) {
        auto *Viewer = TfrmZOLTForm::Create<TfrmInfobuttonViewer>(FOwner.get());
        // Raised hands back the message of the exception, or "no exception" when the call returns
        // normally, which is what the other branch compares with.
        const QString Raised = LocalServerLogin::Raised([&] { Viewer->Open(C.XML, nullptr); });
        if (!C.Raised.isEmpty()) {
            EXPECT_TRUE(Raised.contains(C.Raised)) << C.Name << ": " << Raised.toStdString();
            // A feed that can't be read must leave the page empty, with no half-built content.
            EXPECT_TRUE(Viewer->htmlMain->toPlainText().isEmpty()) << C.Name;
        } else {
            EXPECT_EQ(Raised, QStringLiteral("no exception")) << C.Name;
            const QString Text = Viewer->htmlMain->toPlainText();
            for (const QString &Shown : C.Shown)
                EXPECT_TRUE(Text.contains(Shown)) << C.Name << ": " << Shown.toStdString();
            // The feed is parsed a second time to get at the HTML itself. Plain text has already
            // lost its tags, so a script element or an onclick attribute that survived would not
            // be noticed there.
            ZOLTInfobuttonData Data;
            ZOLTInfobuttonXMLParser::Parse(C.XML, Data);
            for (const QString &Absent : C.NotInHTML)
                EXPECT_FALSE(Data.EntryHTML.contains(Absent))
                    << C.Name << ": " << Data.EntryHTML.toStdString();
        }
        Viewer->close();
        // Each case gets a viewer of its own, so text left by one feed can't satisfy the checks of
        // the next.
        delete Viewer;
    }
}

TEST_F(PatientEducationWindows, OnlyWebLinksOpenInTheBrowser) {
    QStringList Opened;
    // The replacement records the address instead of starting a browser. It is set for the class,
    // not for one viewer, and holds a reference to the local list, so it must be taken out again
    // before this test ends.
    TfrmZOLTInfobuttonViewer::SetWebsiteOpener(
        [&Opened](QWidget *, const QString &URL) { Opened << URL; });
    auto *Viewer = TfrmZOLTForm::Create<TfrmInfobuttonViewer>(FOwner.get());
    Viewer->Open(Feed("<entry><title>Bad</title><link href=\"javascript:alert(1)\"/></entry>"
                      "<entry><title>Good</title><link href=\"https://good.example/x\"/></entry>"),
                 nullptr);
    // The window has to be shown, because the clicks below need text that is laid out at real
    // positions.
    ShowActive(*Viewer);
    Viewer->resize(720, 520);
    // A click on each link's text, as a person clicks it.
    for (const char *Link : {"javascript:alert(1)", "https://good.example/x"}) {
        QTextCursor Found = Viewer->htmlMain->document()->find(QLatin1String(Link));
        // The javascript address must be found too: it stays readable on the page and only its
        // opening is refused.
        ASSERT_FALSE(Found.isNull()) << Link;
        QTextCursor Inside = Found;
        // Moving two characters into the match drops the selection and puts the click inside the
        // link's text, not on its left edge where it could miss.
        Inside.setPosition(Found.selectionStart() + 2);
        const QPoint At = Viewer->htmlMain->cursorRect(Inside).center();
        QTest::mouseClick(Viewer->htmlMain->viewport(), Qt::LeftButton, {}, At);
    }
    // Both links were clicked, but only the https one reached the opener.
    EXPECT_EQ(Opened, QStringList({"https://good.example/x"}));
    // An empty function takes out the lambda while the list it refers to still exists.
    TfrmZOLTInfobuttonViewer::SetWebsiteOpener({});
    Viewer->close();
}

namespace {

// The hand-outs' documents need the object manager.
class PatientEducationEditor : public TChartsObjManSuite {
protected:
    // Runs once for all tests of this class, so the demo practice is started a single time; the
    // session is set up before each test.
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({"Patients", "Patient Education"});
    }
};

} // namespace

// Uses a stored hand-out with two linked diagnoses and tries to add one of them, E11.9, a second
// time through the diagnosis search.
TEST_F(PatientEducationEditor, TheEditorShowsTheHandoutAndLinksACodeOnce) {
    ZOLTEditors()->EditorEdit(QStringLiteral("Patient Education"),
                              QStringLiteral("4A000000000000000000000000000001"), nullptr);
    auto *Editor = Last<TfrmPatientEducationEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    Editor->resize(900, 600);
    SavePicture(Editor, QStringLiteral("patient-education-editor"));
    // The links page is brought to the front so that the second picture shows it.
    Editor->pgcMain->setCurrentWidget(Editor->tabLinks);
    SavePicture(Editor, QStringLiteral("patient-education-editor-links"));
    EXPECT_EQ(Column(Editor->tblLinks, "LINKCODE"), QStringList({"E11.9", "E11.65"}));
    EXPECT_EQ(Column(Editor->tblLinks, "LINKTYPENAME"), QStringList({"Diagnosis", "Diagnosis"}));
    EXPECT_EQ(Editor->lblLinkCount->text(), QStringLiteral("Number of Links: 2"));
    // A code linked already adds nothing and says so once the choice is done.
    Editor->btnAddLink->menu()->actions().value(0)->trigger();
    auto *Diagnoses = Last<TfrmDiagnosisManager>();
    ASSERT_NE(Diagnoses, nullptr);
    Diagnoses->rowCode->SetText(QStringLiteral("E11.9"));
    Diagnoses->itmSearch->trigger();
    // The message appears while the selection is being handed back, so the trigger itself runs
    // inside the lambda.
    const QStringList Boxes = AnsweredBoxes([&] { Diagnoses->itmSelect->trigger(); });
    EXPECT_EQ(Boxes, QStringList({"One or more of the items selected to link to this patient "
                                  "education was a duplicate and was not added."}));
    // The count is still 2: the duplicate was dropped and the existing link was kept.
    EXPECT_EQ(Editor->tblLinks->RecordCount(), 2);
    Editor->close();
}

// Creates a hand-out from the manager's menu, checks its defaults before anything is typed, and
// then checks that one save writes both the record and its document.
TEST_F(PatientEducationEditor, ANewHandoutIsActiveInEnglishAndStoresItsDocumentWithIt) {
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmPatientEducationManager>(FOwner.get());
    Manager->Manage(nullptr);
    ShowActive(*Manager);
    // Without an entry, value(0) below would return null, so the test ends here when the menu is
    // empty.
    ASSERT_FALSE(Manager->mnuAdd->actions().isEmpty()) << "a new-document type is offered";
    EXPECT_EQ(Manager->mnuAdd->actions().value(0)->text(), QStringLiteral("Text"));
    Manager->mnuAdd->actions().value(0)->trigger();
    auto *Editor = Last<TfrmPatientEducationEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    // The document's ID is read before the save and is the key for both queries below, which ties
    // the stored record and the stored object to this very editor.
    const QString Document = Editor->tblMain->FieldByName(QStringLiteral("OBJMANID"))->AsString();
    EXPECT_FALSE(Document.isEmpty()) << "the new document is named before the save";
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("PATIENTEDUCATIONLANG"))->AsString(),
              QStringLiteral("ENG"));
    // The field holds the code ENG while the combo box shows the name, so both the stored value
    // and its display are checked.
    EXPECT_EQ(Editor->cbxLanguage->ShowText(Editor->cbxLanguage->currentIndex()),
              QStringLiteral("English"));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    FocusAndType(Editor->findChild<QLineEdit *>(QStringLiteral("edtName")),
                 QStringLiteral("Fu\u00dfpflege bei Diabetes"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // If the save is refused, the failure output includes the editor's balloon text, which helps
    // to tell why.
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // The two columns are joined with a space, so "F ENG" checks in one comparison that the
    // hand-out is not inactive and is in English. The name with its ß also has to come back from
    // the database unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTEDUCATIONINACTIVE || ' ' || "
                                  "PATIENTEDUCATIONLANG FROM ChPatEdu WHERE OBJMANID = '%1' AND "
                                  "PATIENTEDUCATIONNAME = 'Fu\u00dfpflege bei Diabetes'")
                       .arg(Document)),
              QStringList({"F ENG"}));
    // The ID is compared without regard to letter case, so a difference in case between the two
    // tables doesn't matter. Exactly one object must exist for it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ObjManObjects WHERE ObjManID = '%1' "
                                  "COLLATE NOCASE")
                       .arg(Document)),
              QStringList({"1"}));
    Editor->close();
    Manager->close();
}
