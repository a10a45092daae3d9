// The workflow editor and manager against KVLocalServer: a definition built through the
// editor's controls is saved, read back equal, validated by the server and drawn when the
// record is opened again; the server's checks and refusals; the manager's criteria.

#include "../ZOLTClient/ZOLTSearchTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "../../LocalServer/LocalServerLogin.h"

#include "uZOLTFlowDiagram.h"
#include "uZOLTServiceList.h"
#include "uZOLTWorkflowDefinition.h"
#include "uZOLTWorkflowEditor.h"
#include "uZOLTWorkflowManager.h"

#include "ZOLTServerWorkflowLib_Intf.h"

#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RO/Types.h"

#include <QAction>
#include <QCheckBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A record already in the server's database, at first with a name but no stored definition. The
// test of the server's checks deletes it, so other tests in this suite cannot count on it being
// there.
const QString LabWorkflowID = QStringLiteral("8C1D5E0F7A2B4C3D9E4F5A6B7C8D9E01");

// Looks through the items below the groups and compares column 1, which holds the ID. The groups
// themselves are not considered, and an unknown ID gives nullptr.
QTreeWidgetItem *AvailableItem(QTreeWidget *Tree, const QString &ID) {
    for (int G = 0; G < Tree->topLevelItemCount(); ++G)
        for (int I = 0; I < Tree->topLevelItem(G)->childCount(); ++I)
            if (Tree->topLevelItem(G)->child(I)->text(1) == ID)
                return Tree->topLevelItem(G)->child(I);
    return nullptr;
}

// Column 0 holds the issue code. Rows are returned as displayed, so callers can check the order
// too.
QStringList IssueRows(QTreeWidget *List) {
    QStringList Rows;
    for (int I = 0; I < List->topLevelItemCount(); ++I)
        Rows << List->topLevelItem(I)->text(0);
    return Rows;
}

// "ID:type:definition" per object and "from>to" per link.
QStringList Shape(const TZOLTWorkflowDefinition &Def) {
    // Used to compare definitions by structure alone: positions, comments and names are left out.
    // Objects come before links and both keep their order, so the same items in another order
    // count as a difference.
    QStringList Result;
    for (int I = 0; I < Def.Objects()->Count(); ++I) {
        const TZOLTWorkflowDefinitionObject *O = Def.Objects()->GetItem(I);
        Result << O->ID + QLatin1Char(':') + QString::number(int(O->ObjectType)) +
                      QLatin1Char(':') + O->DefinitionID;
    }
    for (int I = 0; I < Def.Links()->Count(); ++I)
        Result << Def.Links()->GetItem(I)->ObjectID1 + QLatin1Char('>') +
                      Def.Links()->GetItem(I)->ObjectID2;
    return Result;
}

class WorkflowEndToEnd : public ZOLTSearchTest {
protected:
    static void SetUpTestSuite() {
        // One server and one login serve the whole suite, so changes made to the database by one
        // test are seen by those that run after it.
        Server = new LocalServerFixture;
        Admin = new LocalServerLogin::TSession(*Server);
    }
    static void TearDownTestSuite() {
        // The session was built on the server, so it has to go first.
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // Stops here if the login failed, before a session that is not logged in is made current
        // for the editors.
        ASSERT_TRUE(Admin->LoggedIn);
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
        Login().Values[QStringLiteral("ZOLTWORKFLOWITEM")] = 0xF;
    }
    void TearDown() override {
        // The reverse of SetUp: the base class cleans up while the session is still current, and
        // only then is it withdrawn, so that the service list keeps no pointers between tests.
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Talks to the server directly over the shared session, so a test can check stored data
    // without going through the editor.
    static TInterfacePtr<IZOLTWorkflowSvc> Svc() {
        return CoZOLTWorkflowSvc::Create(Admin->Message, Admin->Channel);
    }
    // Fills the caller's definition from the stream, so pass a fresh one. An ID with nothing
    // stored gives a definition without objects and raises no error.
    static void ReadDefinition(const QString &ID, TZOLTWorkflowDefinition &Def) {
        std::unique_ptr<TROBinaryMemoryStream> Stream = Svc()->GetDefinition(ID);
        ZOLTWorkflowReadComponent(Stream->Bytes(), &Def);
    }
    // The server's issue codes for a definition: warnings, then "|", then errors.
    static QString Validated(TZOLTWorkflowDefinition &Def) {
        // The bar is added even when there are no issues, so a definition without any gives "|".
        // One warning and one error give, for example, "NOENDPOINT | UNKNOWNOBJECT". Codes keep
        // the order of the server's lists.
        TROBinaryMemoryStream Data(ZOLTWorkflowWriteComponent(&Def));
        std::unique_ptr<TROBinaryMemoryStream> Answer = Svc()->ValidateDefinition(&Data);
        TZOLTWorkflowDefinitionValidatorResults Results;
        ZOLTWorkflowReadComponent(Answer->Bytes(), &Results);
        QStringList Codes;
        for (int I = 0; I < Results.Warnings()->Count(); ++I)
            Codes << Results.Warnings()->GetItem(I)->IssueTypeID;
        Codes << QStringLiteral("|");
        for (int I = 0; I < Results.Errors()->Count(); ++I)
            Codes << Results.Errors()->GetItem(I)->IssueTypeID;
        return Codes.join(QLatin1Char(' '));
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline LocalServerLogin::TSession *Admin = nullptr;
};

} // namespace

TEST_F(WorkflowEndToEnd, ADefinitionBuiltInTheEditorIsSavedReadBackValidatedAndDrawn) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmWorkflowEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    // A new record already has this value before anything is entered, and the check box agrees
    // with it.
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("WORKFLOWINACTIVE"))->AsString(),
              QStringLiteral("F"));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    // The key exists as soon as the record is added. It is kept here because it is needed to find
    // the record after the editor has closed.
    const QString Key = Editor->PKValue();
    ASSERT_EQ(Key.size(), 32);

    // The catalogue, under its four groups.
    QTreeWidget *Tree = Editor->tvAvailableObjects;
    ASSERT_EQ(Tree->topLevelItemCount(), 4);
    EXPECT_EQ(Tree->topLevelItem(2)->text(0), QStringLiteral("Flow Control"));
    EXPECT_EQ(Tree->topLevelItem(2)->text(1), QStringLiteral("FLOWCONTROL"));
    EXPECT_GT(Tree->topLevelItem(0)->childCount(), 0);

    Editor->tblMain->FieldByName(QStringLiteral("WORKFLOWNAME"))
        ->SetAsString(QStringLiteral("Abnormal result task"));
    // Each call adds to the selection, so all four items are selected when the loop ends. The
    // definition below is expected to hold them in this same order.
    for (const char *ID : {"LABRESULTINCOMING", "IFABNORMAL", "CREATETASK", "END"}) {
        QTreeWidgetItem *Item = AvailableItem(Tree, QLatin1String(ID));
        ASSERT_TRUE(Item) << ID;
        Item->setSelected(true);
    }
    Tree->topLevelItem(0)->setSelected(true); // a group adds nothing
    // The signal is raised by hand in place of a double-click. One signal yields four objects
    // because the handler works on the selection and not just on the item clicked.
    emit Tree->itemDoubleClicked(Tree->topLevelItem(0)->child(0), 0);
    TZOLTFlowDiagram &Diagram = *Editor->Diagram;
    TZOLTWorkflowDefinition &Def = *Editor->WorkflowDef();
    ASSERT_EQ(Def.Objects()->Count(), 4);
    ASSERT_EQ(Diagram.Blocks().size(), 4u);
    const QList<TZOLTWorkflowDefinitionObjType> Types = {
        TZOLTWorkflowDefinitionObjType::otTrigger, TZOLTWorkflowDefinitionObjType::otFlowControl,
        TZOLTWorkflowDefinitionObjType::otAction, TZOLTWorkflowDefinitionObjType::otEndPoint};
    std::vector<TZOLTDiagramBlock *> Blocks;
    for (int I = 0; I < 4; ++I) {
        const TZOLTWorkflowDefinitionObject *Object = Def.Objects()->GetItem(I);
        EXPECT_EQ(Object->ObjectType, Types[I]);
        EXPECT_EQ(Object->ID.size(), 32);
        // DiagramObject is an untyped link from the definition to the drawing, so it has to be
        // cast back to the block type.
        Blocks.push_back(static_cast<TZOLTDiagramBlock *>(Object->DiagramObject));
        ASSERT_TRUE(Blocks.back());
        // All four blocks get the same default rectangle and lie on top of each other, which is
        // why they are reached through their objects and not by position.
        EXPECT_EQ(Blocks.back()->BoundsRect(), QRectF(10, 10, 150, 50));
    }
    EXPECT_EQ(Blocks[0]->Color(), QColor(128, 255, 128));
    EXPECT_EQ(Blocks[1]->Kind(), TZOLTDiagramBlockKind::bkDecision);
    EXPECT_EQ(Blocks[0]->TextLines().value(0), QStringLiteral("Lab result received"));

    // Wires become links, source to target; a wire to the same block is refused.
    EXPECT_FALSE(Diagram.AddLine(Blocks[0], 1, Blocks[0], 0));
    // Wires run from block 0 to 1, 1 to 2 and 2 to 3. The wire refused above must leave no link
    // behind, or the count below would be 4.
    for (int I = 0; I < 3; ++I)
        ASSERT_TRUE(
            Diagram.AddLine(Blocks[I], 1, Blocks[I + 1], 0, QStringLiteral("TDFDDataFlowLine")));
    ASSERT_EQ(Def.Links()->Count(), 3);
    // The last wire joins blocks 2 and 3, and its link names the IDs of the objects at the same
    // indexes, source first.
    EXPECT_EQ(Def.Links()->GetItem(2)->ObjectID1, Def.Objects()->GetItem(2)->ID);
    EXPECT_EQ(Def.Links()->GetItem(2)->ObjectID2, Def.Objects()->GetItem(3)->ID);

    // Runs before the save, so what is checked is the definition as it stands in the editor.
    Editor->actValidate->trigger();
    EXPECT_TRUE(IssueRows(Editor->lstIssues).isEmpty());

    ASSERT_TRUE(Editor->Save(false, false, true));
    TZOLTWorkflowDefinition Stored;
    ReadDefinition(Key, Stored);
    // The test set neither of these on the definition: the ID comes from the record's key and the
    // name from the table field filled in above.
    EXPECT_EQ(Stored.WorkflowID, Key);
    EXPECT_EQ(Stored.WorkflowName, QStringLiteral("Abnormal result task"));
    EXPECT_EQ(Shape(Stored), Shape(Def));
    // Taken before closing, because Def and Diagram refer to objects held by this editor and must
    // not be touched once it is freed.
    const QStringList Expected = Shape(Def);
    Editor->Close();
    FreeReleased();

    // Opened again, the loaded definition is drawn.
    auto *Again = TfrmZOLTForm::CreateMDI<TfrmWorkflowEditor>(&Application());
    ASSERT_TRUE(Again->Edit(Key, Main));
    EXPECT_EQ(Shape(*Again->WorkflowDef()), Expected);
    ASSERT_EQ(Again->Diagram->Blocks().size(), 4u);
    // Nothing was drawn by hand in this second editor, so blocks and lines can only come from the
    // stored definition.
    ASSERT_EQ(Again->Diagram->Lines().size(), 3u);
    EXPECT_EQ(Again->Diagram->Blocks()[1]->Kind(), TZOLTDiagramBlockKind::bkDecision);
    EXPECT_EQ(Again->Diagram->Blocks()[3]->TextLines().value(0), QStringLiteral("End"));
    EXPECT_EQ(Again->Diagram->Lines()[0]->Source(), Again->Diagram->Blocks()[0].get());
    // Drawing the loaded definition goes through the same diagram that turns user changes into
    // definition changes, yet it must not mark the record as modified.
    EXPECT_FALSE(Again->Modified());

    // Deleting the trigger takes its link out of the definition too; what remains is invalid.
    TZOLTDiagramBlock *Trigger = Again->Diagram->Blocks()[0].get();
    Again->Diagram->Select(Trigger);
    {
        // Answers the confirmation with Yes. The braces end its life right after the delete, so it
        // does not answer later message boxes.
        TMessageBoxAnswerer Answers({mrYes});
        Again->actDelete->trigger();
        // The recorded text starts with the caption, up to the first bar.
        EXPECT_EQ(Answers.Shown.value(0).section(QLatin1Char('|'), 0, 0),
                  QStringLiteral("Confirm Delete"));
    }
    // Four objects and three links were loaded. The trigger had one link, to the decision, so
    // three and two remain.
    EXPECT_EQ(Again->WorkflowDef()->Objects()->Count(), 3);
    EXPECT_EQ(Again->WorkflowDef()->Links()->Count(), 2);
    // Cleared first because the call below adds whatever is selected, and only the one new end
    // point is wanted.
    Again->tvAvailableObjects->clearSelection();
    AvailableItem(Again->tvAvailableObjects, QStringLiteral("ENDCOMPLETE"))->setSelected(true);
    Again->AddSelectedAvailableObjects();
    // Three objects were left, so the new one is at index 3. It has no wires and is therefore the
    // object the NOLINKS warning is about.
    const QString Lonely = Again->WorkflowDef()->Objects()->GetItem(3)->ID;

    Again->actValidate->trigger();
    EXPECT_EQ(IssueRows(Again->lstIssues), (QStringList{"NOLINKS", "NOTRIGGER"}))
        << "the server's warnings first, then its errors";
    QTreeWidgetItem *Warning = Again->lstIssues->topLevelItem(0);
    // The first issue becomes the current row without a click.
    EXPECT_EQ(Again->lstIssues->currentItem(), Warning);
    // Column 3 carries the ID of the object concerned, which is how a click on the row can find
    // the block to mark.
    EXPECT_EQ(Warning->text(3), Lonely);
    emit Again->lstIssues->itemClicked(Warning, 0);
    auto *Marked = static_cast<TZOLTDiagramBlock *>(
        Again->WorkflowDef()->Objects()->GetItem(3)->DiagramObject);
    EXPECT_EQ(Marked->BorderColor(), QColor(Qt::red));
    EXPECT_EQ(Marked->BorderWidth(), 4);
    // Drops the changes made in this editor, so the stored record is still the one with four
    // objects when it is deleted below.
    Again->Cancel(true);

    // The registry's delete of the record takes its definition along.
    EditorClassOf<TfrmWorkflowEditor>().DoDelete(Key);
    // Reading after the delete raises nothing; the empty name and the empty object list are the
    // sign that the definition is gone.
    TZOLTWorkflowDefinition Gone;
    ReadDefinition(Key, Gone);
    EXPECT_TRUE(Gone.WorkflowName.isEmpty());
    EXPECT_EQ(Gone.Objects()->Count(), 0);
}

TEST_F(WorkflowEndToEnd, TheServerChecksWhatItIsSent) {
    // Objects: trigger T, decision D, action A, end E; links as each case gives them.
    const auto Make = [](TZOLTWorkflowDefinition &Def, QStringList Objects, QStringList Links) {
        // "T=LABRESULTINCOMING" gives the ID T and, from the third character on, the catalogue ID.
        // "T>D" links T to D by its first and last letters. A catalogue ID that is not one of the
        // three named below is made an action.
        Def.WorkflowID = QStringLiteral("X");
        for (const QString &Spec : Objects) {
            TZOLTWorkflowDefinitionObject *O = Def.Objects()->Add();
            O->ID = Spec.left(1);
            const QString Kind = Spec.mid(2);
            O->DefinitionID = Kind;
            O->ObjectType = Kind == QLatin1String("LABRESULTINCOMING")
                                ? TZOLTWorkflowDefinitionObjType::otTrigger
                            : Kind == QLatin1String("IFABNORMAL")
                                ? TZOLTWorkflowDefinitionObjType::otFlowControl
                            : Kind == QLatin1String("END")
                                ? TZOLTWorkflowDefinitionObjType::otEndPoint
                                : TZOLTWorkflowDefinitionObjType::otAction;
        }
        for (const QString &Link : Links) {
            TZOLTWorkflowDefinitionLink *L = Def.Links()->Add();
            L->ObjectID1 = Link.left(1);
            L->ObjectID2 = Link.right(1);
        }
    };
    // A complete chart from trigger to end point. The cases that use it differ only in their
    // links, so the code they expect comes from the links alone.
    const QStringList Chain = {"T=LABRESULTINCOMING", "D=IFABNORMAL", "A=CREATETASK", "E=END"};
    // In the third case nothing leads to or from A, hence NOLINKS. In the fifth, Q is not among
    // the objects. In the last, NOSUCHEND becomes an action under the rule in Make, so the chart
    // lacks an end point as well as naming an object the catalogue does not offer. Warnings stand
    // before the bar, errors after it.
    const struct {
        const char *Name;
        QStringList Objects;
        QStringList Links;
        const char *Codes;
    } Cases[] = {
        {"valid", Chain, {"T>D", "D>A", "A>E"}, "|"},
        {"no trigger", {"A=CREATETASK", "E=END"}, {"A>E"}, "| NOTRIGGER"},
        {"unlinked object", Chain, {"T>D", "D>E"}, "NOLINKS |"},
        {"no end point", {"T=LABRESULTINCOMING", "A=CREATETASK"}, {"T>A"}, "NOENDPOINT |"},
        {"link to a missing object", Chain, {"T>D", "D>A", "A>E", "A>Q"}, "| MISSINGOBJECT"},
        {"end point leading on", Chain, {"T>D", "D>A", "A>E", "E>A"}, "| ENDPOINTOUTGOING"},
        {"into the trigger", Chain, {"T>D", "D>A", "A>E", "A>T"}, "| TRIGGERINCOMING"},
        {"not offered",
         {"T=LABRESULTINCOMING", "E=NOSUCHEND"},
         {"T>E"},
         "NOENDPOINT | UNKNOWNOBJECT"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        TZOLTWorkflowDefinition Def;
        Make(Def, C.Objects, C.Links);
        EXPECT_EQ(Validated(Def), QLatin1String(C.Codes));
    }

    // Nothing is stored for a record that does not exist, nor from bytes that are no definition.
    TZOLTWorkflowDefinition Orphan;
    // The objects are those of the valid case and the ID is replaced after Make has set it, so the
    // refusal is about the missing record.
    Make(Orphan, Chain, {});
    Orphan.WorkflowID = QStringLiteral("NOSUCHWORKFLOW");
    TROBinaryMemoryStream OrphanData(ZOLTWorkflowWriteComponent(&Orphan));
    EXPECT_EQ(RaisedMessage([&] { Svc()->SetDefinition(&OrphanData); }),
              QStringLiteral("The workflow NOSUCHWORKFLOW does not exist."));
    // Begins with the right signature, so the failure comes from what follows it. Only the start
    // of the message is compared, as the remainder depends on the reader.
    TROBinaryMemoryStream Garbage(QByteArray("TPF0 not a definition"));
    EXPECT_TRUE(RaisedMessage([&] {
                    Svc()->SetDefinition(&Garbage);
                }).startsWith(QStringLiteral("The workflow definition cannot be read: ")));
    TZOLTWorkflowDefinition Demo;
    ReadDefinition(LabWorkflowID, Demo);
    EXPECT_EQ(Demo.WorkflowName, QStringLiteral("Abnormal lab result follow-up"));
    EXPECT_EQ(Demo.Objects()->Count(), 0) << "untouched by the refused writes";

    // A stored definition goes with its record.
    Make(Demo, Chain, {"T>D"});
    // Make has just set the ID to X, so it has to be put back before sending. Demo was read
    // without objects, which is why the four added by Make are all there are.
    Demo.WorkflowID = LabWorkflowID;
    TROBinaryMemoryStream Kept(ZOLTWorkflowWriteComponent(&Demo));
    Svc()->SetDefinition(&Kept);
    TZOLTWorkflowDefinition Back;
    ReadDefinition(LabWorkflowID, Back);
    EXPECT_EQ(Back.Objects()->Count(), 4);
    Svc()->DeleteWorkflow(LabWorkflowID);
    // Looks in the database file itself, so the check does not rest on the service's own account.
    // The count comes back as text.
    LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
    EXPECT_EQ(File.Rows(QStringLiteral("SELECT COUNT(*) FROM Workflows WHERE WORKFLOWID = '%1'")
                            .arg(LabWorkflowID)),
              QStringList{"0"});
}

TEST_F(WorkflowEndToEnd, TheManagerSearchesByNameAndActiveStatus) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmWorkflowManager>(&Application());
    Form->Manage(Main);
    EXPECT_EQ(Form->catStandard->Caption(), QStringLiteral("  Standard Criteria"));
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    // Walks the whole result from the first record and sorts the names, so that the comparisons do
    // not depend on the order the server returns.
    const auto Names = [Form] {
        QStringList Result;
        for (Form->dtSearch->First(); !Form->dtSearch->Eof(); Form->dtSearch->Next())
            Result << Form->dtSearch->FieldByName(QStringLiteral("WORKFLOWNAME"))->AsString();
        Result.sort();
        return Result;
    };

    Form->rowName->SetText(QStringLiteral("o"));
    Form->itmSearch->trigger();
    // Only two names are checked here and not the full list, since other tests in the suite add
    // and delete workflows on the same server.
    EXPECT_FALSE(Names().contains(QStringLiteral("Old recall reminders")));
    EXPECT_TRUE(Names().contains(QStringLiteral("New patient welcome letter")));

    // The name criterion is still "o". The only one in "Old recall reminders" is the capital, so
    // the match has to ignore case.
    Form->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    Form->itmSearch->trigger();
    EXPECT_EQ(Names(), QStringList{"Old recall reminders"});

    Form->rowActiveStatus->SetText(QStringLiteral("Any"));
    // The word stands in the middle of the name, so the criterion matches anywhere and not just at
    // the start.
    Form->rowName->SetText(QStringLiteral("welcome"));
    Form->itmSearch->trigger();
    EXPECT_EQ(Names(), QStringList{"New patient welcome letter"});

    // Clearing returns to the defaults and does not remove every restriction: the status goes from
    // Any back to Active Only.
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowName->Text().isEmpty());
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    Form->Close();
}
