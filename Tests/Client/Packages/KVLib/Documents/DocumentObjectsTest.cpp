// Document objects against KVLocalServer: the object frame over the object manager with the
// rich-text editors, filing with and without content, the folder frame, and the codes.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ObjManTestGlobals.h"
#include "ExceptionText.h"

#include "uFastReportPlugIn.h"
#include "uFrameSelectObjectFolder.h"
#include "uProfilingSvcClient.h"
#include "uObjectIncludeShared.h"
#include "uObjectManagerInclude.h"
#include "uRichViewEditSubform.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTObjectSharedInclude.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTServiceList.h"
#include "uobjadd.h"
#include "uZOLTLib.h"

#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Streams.h"
#include "Report/ReportPages.h"
#include "UI/RichViewEdit.h"
#include "UI/frxPreview.h"
#include "UI/TreeList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DT = TObjectManagerConstsDataType;

// The product's legacy object manager over the test session.
using TObjectTestGlobals = TObjManTestGlobals<TSearchTestGlobals>;

// A lab-result viewer as the EMR module brings one: it notes what it was given.
class TTestLabViewer : public TRichViewEditPlugInWrapperBase {
public:
    TTestLabViewer()
        : TRichViewEditPlugInWrapperBase(TZOLTRichViewEditSubformFormat::rvfPlainText) {}
    // Notes the first stream's bytes before the base class gets both streams, so the test sees
    // what the frame handed over whatever the base does with them afterwards.
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) override {
        Loaded() = Stream1->Bytes();
        TRichViewEditPlugInWrapperBase::LoadFromStreams(Stream1, Stream2);
    }
    // The plug-in factory makes the viewer and the test holds no pointer to it, so the bytes live
    // in a static shared by the instances. They outlast the viewer and must be cleared between
    // tests.
    static QByteArray &Loaded() {
        static QByteArray Bytes;
        return Bytes;
    }
};

// The helper is built on the first call. Registrar calls this during static initialisation, when a
// plain global might not be constructed yet.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// The factory in Registrar reads this switch each time an instance is asked for. Turning it on in
// the middle of a test is therefore enough; nothing has to be registered again.
bool &LabViewerOn() {
    static bool On = false;
    return On;
}

// Registers the viewer under the data type's number written as decimal text, the key the frame's
// lookup goes by. While the switch is off the item stays registered but its factory returns an
// empty interface, which the frame has to treat like having no viewer.
const TZOLTPlugInRegistrar Registrar([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers);
    Item->Index = QString::number(DT::LabResults);
    Item->Title = QStringLiteral("Lab Results");
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        return LabViewerOn() ? TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestLabViewer>())
                             : TInterfacePtr<IZOLTPlugInItemIntf>();
    });
});

// Sends each character as the text of a key press and release, with no real key code, so umlauts,
// dashes and the check mark need no keyboard layout. sendEvent returns after the widget has
// handled the event, so the text is in place when this returns. It steps by QChar, so a character
// made of a surrogate pair would arrive as two events.
void Type(QWidget *W, const QString &Text) {
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(W, &Press);
        QApplication::sendEvent(W, &Release);
    }
}

// Null has two causes here: the frame has no editor, or its editor's window is not the rich-text
// form. Tests that expect text assert on the result before using it.
TfrmRichViewEditSubform *SubformOf(const TfraZOLTObjectFrame &Frame) {
    return Frame.CurrentEditor()
               ? dynamic_cast<TfrmRichViewEditSubform *>(Frame.CurrentEditor()->GetWinControl())
               : nullptr;
}

class DocumentObjects : public TLocalServerSuite<TZOLTGlobalsTest<TObjectTestGlobals, 1000, 760>> {
protected:
    // The base goes first because it provides FGlobals and the Admin session used next. Then two
    // plug-in sources are added: the shared library, and this test program itself under its own
    // module file name, which brings in the lab viewer registered above.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                       ZOLTPlugInLib::SharedLibFileName());
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // Both values are static and survive from one test to the next in the same process, so
        // each test starts with the viewer off and nothing noted.
        LabViewerOn() = false;
        TTestLabViewer::Loaded().clear();
    }
    // The service list is not part of the fixture. Its current pair is cleared after the base has
    // finished, so the next test does not start with one left over from here.
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The tests that use this delete the frame themselves as their last step.
    TfraZOLTObjectFrame *NewFrame() {
        auto *Frame = TZOLTFrame::Create<TfraZOLTObjectFrame>(Main, Main, nullptr);
        Frame->resize(600, 400);
        Frame->show();
        return Frame;
    }
    // Gives the tests a way to the stored content that goes around the frame, so that what a frame
    // saved can be checked without trusting another frame to read it.
    TInterfacePtr<IZOLTObjMan> ObjMan() {
        TInterfacePtr<IZOLTObjMan> Intf;
        FGlobals->NeedLegacyObjManIntf(Intf);
        return Intf;
    }
    // Opens the server's database file anew for each query, so the answer is what the server has
    // written and not what a client holds. Callers join columns with ||, and in SQLite one NULL
    // operand makes the whole joined text NULL.
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
};

} // namespace

TEST_F(DocumentObjects, ARichTextObjectSavedInOneFrameOpensByIDInAnotherWithOneEditorForTwo) {
    TfraZOLTObjectFrame *First = NewFrame();
    // Frames start read-only, so typing needs this first.
    First->SetReadOnly(false);
    // The ID is handed out before anything is stored. The test keeps it to show that Save files
    // the object under this same ID and does not draw a new one.
    const QString ID = First->NewObject(DT::RichView, TObjectManagerConstsCompression::None);
    EXPECT_EQ(First->ObjID(), ID);
    TfrmRichViewEditSubform *Editor = SubformOf(*First);
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(First->lblNoViewer->isHidden());
    // The dash lies outside Latin-1 and the umlauts outside ASCII, so a narrowing conversion on
    // the way to the store or back would show up in the comparison below.
    Type(Editor->rveMain, QStringLiteral("Befund für Frau Müller – unauffällig"));
    EXPECT_TRUE(First->IsModified());
    First->Save();
    EXPECT_FALSE(First->IsModified());
    EXPECT_EQ(First->ObjID(), ID) << "the ID chosen at creation is the stored one";

    // The first object was saved just before, so the frame can move on to a new one. The data type
    // is the same, and comparing pointers shows that the form was kept and not rebuilt.
    const QString Second = First->NewObject(DT::RichView, TObjectManagerConstsCompression::None);
    EXPECT_EQ(SubformOf(*First), Editor) << "the same type keeps its editor";
    Type(SubformOf(*First)->rveMain, QStringLiteral("Zweiter Brief"));
    First->Save();

    TfraZOLTObjectFrame *Reader = NewFrame();
    Reader->LoadObject(ID);
    ASSERT_NE(SubformOf(*Reader), nullptr);
    EXPECT_EQ(Reader->ObjID(), ID);
    EXPECT_EQ(Reader->ObjTypeID(), DT::RichView);
    TfrmRichViewEditSubform *ReaderEditor = SubformOf(*Reader);
    EXPECT_EQ(ReaderEditor->rveMain->PlainText(),
              QStringLiteral("Befund für Frau Müller – unauffällig"));
    EXPECT_TRUE(ReaderEditor->rveMain->isReadOnly()) << "frames start read-only";
    // The editor interface and its form are separate pointers. Both are compared after the second
    // load, since a new form behind the same editor would otherwise go unnoticed.
    const IZOLTObjectEditorPlugInIntf *ReaderIntf = Reader->CurrentEditor();
    Reader->LoadObject(Second);
    EXPECT_EQ(Reader->CurrentEditor(), ReaderIntf);
    EXPECT_EQ(SubformOf(*Reader), ReaderEditor);
    EXPECT_EQ(ReaderEditor->rveMain->PlainText(), QStringLiteral("Zweiter Brief"));

    // Saved again after loading: under the same ID.
    Reader->SetReadOnly(false);
    // Typed text goes in at the cursor, and the check mark is expected behind the loaded words.
    ReaderEditor->rveMain->moveCursor(QTextCursor::End);
    Type(ReaderEditor->rveMain, QStringLiteral(" ✓"));
    Reader->Save();
    EXPECT_EQ(Reader->ObjID(), Second);
    TMemoryStream One, Two;
    // From here on the local Type hides the typing helper of that name, so any further typing
    // belongs above this line. Compression starts at -1 so that the 0 expected below must have
    // been written by GetObject.
    int Type = 0, Compression = -1;
    ASSERT_TRUE(ObjMan()->GetObject(Second, &One, &Two, Type, Compression));
    EXPECT_EQ(Type, DT::RichView);
    EXPECT_EQ(Compression, 0);
    // Loading again replaces the editor's text with the stored one, so the comparison tests the
    // store and not what was left in the editor.
    Reader->LoadObject(Second);
    EXPECT_EQ(SubformOf(*Reader)->rveMain->PlainText(), QStringLiteral("Zweiter Brief ✓"));
    delete Reader;
    delete First;
}

TEST_F(DocumentObjects, AnUnknownIDIsALabResultReferenceAndATypeWithoutEditorShowsTheNotice) {
    TfraZOLTObjectFrame *Frame = NewFrame();
    // No object is stored under this ID. The object manager asked directly raises "Object not
    // found" for such an ID, as the filing test shows, while the frame takes it as a reference to
    // a lab result and shows the notice.
    const QString Reference = QStringLiteral("LAB-2024-00017");
    Frame->LoadObject(Reference);
    EXPECT_EQ(Frame->ObjTypeID(), DT::LabResults);
    EXPECT_EQ(Frame->ObjID(), Reference);
    EXPECT_EQ(Frame->CurrentEditor(), nullptr) << "no lab-result viewer in this program yet";
    EXPECT_FALSE(Frame->lblNoViewer->isHidden());
    EXPECT_EQ(Frame->lblNoViewer->text(),
              QStringLiteral("There is no viewer configured for this type of object."));
    EXPECT_FALSE(Frame->IsModified());
    // Without an editor there is nothing to take content from, so Save raises instead of returning
    // quietly. The expected text carries the exception's class name before the message.
    EXPECT_EQ(MessageOf([&] { Frame->Save(); }),
              QStringLiteral("Exception: There is no editor to save this object from."));

    // The same reference is loaded a second time, so the frame must ask for an editor again and
    // not remember that it found none.
    LabViewerOn() = true;
    Frame->LoadObject(Reference);
    ASSERT_NE(Frame->CurrentEditor(), nullptr);
    EXPECT_TRUE(Frame->lblNoViewer->isHidden());
    // There is no stored content to show, so the viewer's first stream carries the reference
    // itself as Latin-1 bytes.
    EXPECT_EQ(TTestLabViewer::Loaded(), Reference.toLatin1());

    // Moving from a type with a viewer to one without must drop the old editor and bring the
    // notice back. Otherwise the lab viewer would stay up for an object it cannot show.
    Frame->NewObject(DT::DICOM, TObjectManagerConstsCompression::None);
    EXPECT_EQ(Frame->CurrentEditor(), nullptr);
    EXPECT_FALSE(Frame->lblNoViewer->isHidden());
    // An empty ID is accepted without an exception and leaves the frame with no editor.
    Frame->LoadObject(QString());
    EXPECT_EQ(Frame->CurrentEditor(), nullptr);
    delete Frame;
}

TEST_F(DocumentObjects, TheRichTextEditorsAreRegisteredByDataTypeAndSupportFunctionsZeroAndThree) {
    TZOLTPlugInConsumerHelper Viewers(
        QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers), QString());
    // An item is found by its item type and data type together: RichView is listed under three
    // item types and has the title "RichView Files" in the first but "Text" in the other two.
    const struct {
        const char *ItemType;
        int DataType;
        const char *Title;
    } Items[] = {{ZOLTPlugInItemTypes::DocumentObjectViewers, DT::RichView, "RichView Files"},
                 {ZOLTPlugInItemTypes::DocumentObjectViewers, DT::RichText, "RichText Files"},
                 {ZOLTPlugInItemTypes::DocumentObjectViewers, DT::PlainText, "PlainText Files"},
                 {ZOLTNewDocumentObjectTypes, DT::RichView, "Text"},
                 {ZOLTMailMergeTemplateObjectTypes, DT::RichView, "Text"}};
    for (const auto &I : Items) {
        TZOLTPlugInConsumerHelper Helper(QString::fromLatin1(I.ItemType), QString());
        // The index is text, so the number has to be written in the same decimal form that the
        // registration used.
        TZOLTPlugInItem *Item = Helper.FindItemByPlugInIndex(QString::number(I.DataType));
        ASSERT_NE(Item, nullptr) << I.Title;
        EXPECT_EQ(Item->Title, QLatin1String(I.Title));
        EXPECT_EQ(Item->GroupIndex, QString());
        TInterfacePtr<IZOLTObjectEditorPlugInIntf> Editor;
        // Fills Editor if the created instance implements the interface. The assertion stops the
        // test here, as the calls below would go through an empty pointer.
        ASSERT_TRUE(Supports(FGlobals->PlugInManager->CreateInstance(*Item), Editor));
        // The range runs past 0 and 3 on both sides, so a negative number and higher ones must be
        // answered with false as well.
        for (int Func = -1; Func <= 6; ++Func)
            EXPECT_EQ(Editor->FuncSupported(Func), Func == 0 || Func == 3) << I.Title << Func;
        TInterfacePtr<IZOLTMailMergeSupport> Merge;
        // Mail merge follows the data type and not the item type: the three RichView rows must
        // offer it, while RichText and PlainText must not.
        EXPECT_EQ(Supports(Editor, Merge), I.DataType == DT::RichView) << I.Title;
    }
}

TEST_F(DocumentObjects, FilingBindsEveryValueAndAFailedRowLeavesNoStoredContent) {
    const QString Folder = QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E23");
    // The quote would end an SQL literal and the rest would be read as a statement and a comment.
    // The name only comes back unchanged if it is passed as a bound value.
    const QString Name = QStringLiteral("O'Brien's letter; DROP TABLE Obj --");
    // The date is a day count with the time as its fraction, so 45000.5 is noon of day 45000.
    // Getting it back in full shows that the time of day is not cut off.
    ObjectAdd(QStringLiteral("OBJ-1"), Folder, QStringLiteral("10"), QStringLiteral("N"), Name,
              QStringLiteral("{MAN-1}"), 45000.5);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectFolderID || '|' || DetailID || '|' || "
                                  "ObjectStatus || '|' || ObjectName || '|' || ObjectDate || "
                                  "'|' || ObjManID FROM Obj WHERE ObjectID = 'OBJ-1'")),
              QStringList{Folder + "|10|N|" + Name + "|45000.5|{MAN-1}"});

    TMemoryStream One, Two;
    One.WriteBytes("first part");
    Two.WriteBytes("<xml/>");
    // The content has an ID of its own, apart from the object ID "OBJ-2". The row refers to it,
    // and the object manager is asked by it.
    const QString Stored = TGUID::NewGuid().ToString();
    ObjectAddByStreams(QStringLiteral("OBJ-2"), QString(), QStringLiteral("11"),
                       QStringLiteral("S"), QStringLiteral("Scan"), 45001, &One, &Two, Stored,
                       DT::PDF, TObjectManagerConstsCompression::Pkzip);
    TMemoryStream Back1, Back2;
    int Type = 0, Compression = 0;
    ASSERT_TRUE(ObjMan()->GetObject(Stored, &Back1, &Back2, Type, Compression));
    // The object was filed with the Pkzip setting, yet the bytes are compared in plain form: the
    // reader gets back what the caller handed in.
    EXPECT_EQ(Back1.Bytes(), QByteArray("first part"));
    EXPECT_EQ(Type, DT::PDF);
    // IFNULL keeps a NULL folder from turning the whole text NULL, and the brackets make an empty
    // value visible as "[]".
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT '[' || IFNULL(ObjectFolderID, '') || ']' FROM Obj WHERE ObjectID = 'OBJ-2'")),
        QStringList{"[]"})
        << "no folder is an empty folder ID";

    // The same object ID again: the row is refused after the content went in.
    const QString Orphan = TGUID::NewGuid().ToString();
    // Takes the same object ID but a new content ID. The content itself can be stored, and only
    // the row is in conflict, so this reaches the point where the stored content has to be taken
    // back.
    const QString Error = MessageOf([&] {
        ObjectAddByStreams(QStringLiteral("OBJ-2"), Folder, QStringLiteral("11"),
                           QStringLiteral("S"), QStringLiteral("Again"), 45002, &One, &Two, Orphan,
                           DT::PDF, TObjectManagerConstsCompression::None);
    });
    EXPECT_FALSE(Error.isEmpty());
    // The content ID must be unknown again, since no row would ever lead to it.
    EXPECT_EQ(MessageOf([&] { ObjMan()->GetObject(Orphan, &Back1, &Back2, Type, Compression); }),
              QStringLiteral("EROException: Object not found: %1").arg(Orphan));
    // The refused call must not overwrite the first row either, so the name is still "Scan" and
    // not "Again".
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectName FROM Obj WHERE ObjectID = 'OBJ-2'")),
              QStringList{"Scan"});
}

TEST_F(DocumentObjects, TheFolderFrameOffersABlankEntryThenTheTypesFoldersAndWritesTheChoice) {
    // A record in memory stands in for the form's data. It is posted at the end, so the dsEdit
    // state seen later must come from the frame itself.
    TMemDataSet Target;
    Target.FieldDefs().Add(QStringLiteral("ObjectFolderID"), TFieldType::ftString, 32);
    Target.CreateDataSet();
    Target.Append();
    Target.FieldByName(QStringLiteral("ObjectFolderID"))->SetAsString(QStringLiteral("OLD"));
    Target.Post();

    std::unique_ptr<TfraSelectObjectFolder> Frame(
        TZOLTFrame::Create<TfraSelectObjectFolder>(nullptr));
    Frame->show();
    // Before Init the frame has neither a folder type nor a field to write to, so dropping down
    // raises instead of opening an empty list.
    EXPECT_EQ(MessageOf([&] { Frame->DropDown(); }),
              QStringLiteral("Exception: TfraSelectObjectFolder: Init has not been run yet!"));

    Frame->Init(ObjectConsts().FolderTypes.Chart->ID,
                Target.FieldByName(QStringLiteral("ObjectFolderID")));
    TdxDBTreeList *Tree = Frame->tlsFolders;
    EXPECT_TRUE(Tree->isHidden());
    ASSERT_GE(Tree->Count(), 3);
    EXPECT_EQ(Tree->Items(0)->Strings(0), QString()) << "the blank entry comes first";
    QStringList Top;
    // Starts at 1 to pass over the blank entry. Items counts top-level nodes, so a sub-folder
    // missing from this list is not necessarily missing from the tree.
    for (int I = 1; I < Tree->Count(); ++I)
        Top << Tree->Items(I)->Strings(0);
    EXPECT_TRUE(Top.contains(QStringLiteral("Correspondence"))) << Top.join(',').toStdString();
    EXPECT_FALSE(Top.contains(QStringLiteral("Lab Reports")))
        << "a sub-folder sits under its parent";
    EXPECT_FALSE(Top.contains(QStringLiteral("Scanned Mail"))) << "another type's folder";
    // The field holds "OLD" at this point. The box stays blank instead of showing an ID for which
    // it has no folder name.
    EXPECT_EQ(Frame->edtObjectFolderID->text(), QString());

    // Drop down with the mouse and click the sub-folder.
    QTest::mouseClick(Frame->edtObjectFolderID, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Frame->DroppedDown());
    TTreeListNode *Lab = nullptr;
    // AbsoluteItems runs through child nodes too, which is needed because "Lab Reports" is not a
    // top-level entry.
    for (int I = 0; I < Tree->AbsoluteCount(); ++I)
        if (Tree->AbsoluteItems(I)->Strings(0) == QStringLiteral("Lab Reports"))
            Lab = Tree->AbsoluteItems(I);
    ASSERT_NE(Lab, nullptr);
    ASSERT_NE(Lab->Parent(), nullptr);
    EXPECT_EQ(Lab->Parent()->Strings(0), QStringLiteral("Correspondence"));
    // Asked for after the drop-down, when the tree is laid out. The click goes to the viewport
    // because that is the widget in a Qt scroll area that receives mouse events.
    const QPoint At = Tree->NodeRect(Lab).center();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, At);
    EXPECT_FALSE(Frame->DroppedDown());
    EXPECT_EQ(Frame->edtObjectFolderID->text(), QStringLiteral("Lab Reports"));
    EXPECT_EQ(Frame->GetObjFldID(), QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24"));
    // The frame puts the dataset into edit mode and writes the field but does not post, so saving
    // or cancelling the choice stays with the owner of the data.
    EXPECT_EQ(Target.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Target.FieldByName(QStringLiteral("ObjectFolderID"))->AsString(),
              QStringLiteral("0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24"));

    // A type without folders: only the blank entry, which writes an empty ID.
    Frame->Init(99, Target.FieldByName(QStringLiteral("ObjectFolderID")));
    EXPECT_EQ(Tree->AbsoluteCount(), 1);
    // F4 is the keyboard way to the same drop-down that the mouse opened above.
    QTest::keyClick(Frame->edtObjectFolderID, Qt::Key_F4);
    ASSERT_TRUE(Frame->DroppedDown());
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                      Tree->NodeRect(Tree->Items(0)).center());
    EXPECT_FALSE(Frame->DroppedDown());
    // Choosing the blank entry is a real choice: it overwrites the folder picked before with an
    // empty ID.
    EXPECT_EQ(Target.FieldByName(QStringLiteral("ObjectFolderID"))->AsString(), QString());
    EXPECT_EQ(Frame->GetObjFldID(), QString());
}

TEST_F(DocumentObjects, AStoredPreparedReportOpensInItsViewerAndSavesBackTheSamePages) {
    TRptDocument Report;
    Report.Title = QStringLiteral("Laborbefund Müller");
    // The two pages differ in their text ("Seite 1", "Seite 2"), so a lost, doubled or swapped
    // page makes the comparison fail.
    for (int P = 1; P <= 2; ++P) {
        TRptPage Page;
        TRptItem Item;
        Item.Left = Item.Top = 600;
        Item.Width = 3000;
        Item.Height = 200;
        Item.Text = QStringLiteral("Seite %1").arg(P);
        Page.Items.append(Item);
        Report.Pages.append(Page);
    }
    TMemoryStream Stored;
    Stored.WriteBytes(SaveReportPages(Report));
    const QString ID = TGUID::NewGuid().ToString();
    // Stored through the object manager, without a frame or a second stream, so the first time the
    // viewer handles this report is when it loads it.
    ObjMan()->EditObject(ID, &Stored, nullptr, DT::FastReport,
                         TObjectManagerConstsCompression::None);

    TfraZOLTObjectFrame *Frame = NewFrame();
    Frame->LoadObject(ID);
    ASSERT_NE(Frame->CurrentEditor(), nullptr);
    EXPECT_EQ(Frame->CurrentItem()->Title, QStringLiteral("Fast Reports"));
    auto *Viewer = dynamic_cast<TFastReportPlugInWrapper *>(Frame->CurrentEditor());
    ASSERT_NE(Viewer, nullptr);
    ASSERT_NE(Viewer->Form, nullptr);
    EXPECT_EQ(Viewer->Form->FRPreview->Pages(), Report);
    // Nothing was edited and the frame is still read-only, yet Save writes. Storing a report again
    // must leave its type and pages as they were.
    Frame->Save();
    TMemoryStream Back, Side;
    int Type = 0, Compression = 0;
    ASSERT_TRUE(ObjMan()->GetObject(ID, &Back, &Side, Type, Compression));
    EXPECT_EQ(Type, DT::FastReport);
    // The pages are compared after parsing, so the stored bytes themselves are free to differ.
    EXPECT_EQ(LoadReportPages(Back.Bytes()), Report);
    delete Frame;
}

TEST_F(DocumentObjects, AReportOfSlownessReachesTheServer) {
    TProfilingSvcClient Client;
    // The call passes no user. The "admin" found in the row comes from the session the request
    // arrives on.
    Client.ProfilingSvc()->ReportPerformanceIssue();
    EXPECT_EQ(Rows(QStringLiteral("SELECT UserName FROM PerformanceIssues")),
              QStringList{QStringLiteral("admin")});
}

TEST(DocumentObjectCodes, NamesStatusesAndPermissions) {
    // Codes match in either case, so "s" and "p" work like "S" and "P". One code can mean
    // something in one list and nothing in the other: "f" is the action Filed but no status, and
    // "N" is the status Not Signed but no action.
    const struct {
        const char *Code;
        const char *Status;
        const char *Action;
    } Cases[] = {{"s", "Signed", "Signed"},
                 {"N", "Not Signed", "Unknown"},
                 {"p", "Partially Signed", "Unknown"},
                 {"D", "Unknown", "Unknown"},
                 {"", "Unknown", "Unknown"},
                 {"Created", "Unknown", "Created"},
                 {"f", "Unknown", "Filed"},
                 {"R", "Unknown", "Routed"}};
    for (const auto &C : Cases) {
        EXPECT_EQ(GetObjectStatusName(QLatin1String(C.Code)), QLatin1String(C.Status)) << C.Code;
        EXPECT_EQ(GetActionTakenName(QLatin1String(C.Code)), QLatin1String(C.Action)) << C.Code;
    }
    TZOLTObjectConstsStatus &Status = ZOLTObjectConsts().Status();
    // The list does hold an item for "D", although GetObjectStatusName answers "Unknown" for the
    // same code in the table above.
    EXPECT_EQ(Status.GetItemByStrongType(TZOLTObjectStatus::osDiscarded)->ID, QStringLiteral("D"));
    EXPECT_EQ(Status.GetItemName(QStringLiteral("N")), QStringLiteral("Not Signed"));
    EXPECT_EQ(ObjectConsts().ObjectStatuses.GetItemName(QStringLiteral("P")),
              QStringLiteral("Partially Signed"));
    EXPECT_EQ(ObjectConsts().FolderTypes.GetItemName(3), QStringLiteral("Billing"));
    // Both keys must be in the master list with the value 17, the same value the sign-off tests
    // give to users who may sign.
    for (const char *Key : {"SIGNOBJECTS", "UNSIGNOBJECTS"}) {
        TZOLTDataListItem *Permission = ZOLTPermissionsMasterList()->LookUp(QLatin1String(Key));
        ASSERT_TRUE(Permission) << Key;
        EXPECT_EQ(Permission->AsInteger(), 17) << Key;
    }
    EXPECT_EQ(ObjectManagerConsts().DataType()->FastReport, 18);
    EXPECT_NE(dynamic_cast<TObjectManagerConstsDataType *>(
                  static_cast<TZOLTObjectManagerConsts &>(ObjectManagerConsts()).DataType()),
              nullptr);
}
// Makes the program a plug-in module of its own, with the helper that Registrar filled. SetUp
// relies on this when it adds the program's module file as a plug-in.
KV_PLUGIN_ENTRY(ProgramPlugIn)
