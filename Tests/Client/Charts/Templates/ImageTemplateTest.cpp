// Image templates against the local server with the demo practice: added with a picture from a
// file through the editor, found by the manager's criteria, previewed once the highlight has
// rested 200 ms, deleted with their picture; the server's Delete and the editor table's rule
// for a client that skips the windows.
#include "ChartsSuite.h"
#include "ManualTimerPool.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "ZOLTLoginTestSupport.h"

#include "uImageTemplateEditor.h"
#include "uImageTemplateManager.h"

#include "uImageFrame.h"
#include "uZOLTEditorBase.h"
#include "uZOLTImageFrame.h"
#include "uZOLTTimerPool.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every ID starting with 1A is kept by the cleanup in SetUp, so this template is there for each
// test.
const QString BodyFront = QStringLiteral("1A000000000000000000000000000001");

// Puts a hand-driven timer pool in place of the application's, so a test decides when delayed
// calls run and never has to wait for real time to pass.
class ImageTemplates : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({"ImageTemplates"});
        // Removes templates that earlier tests added, so that searches return the demo's rows and
        // nothing else.
        Exec(QStringLiteral("DELETE FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID NOT LIKE '1A%'"));
        auto Manual = std::make_unique<TManualTimerPool>();
        // The plain pointer has to be taken before the move below, which leaves Manual empty. The
        // global object owns the pool from then on.
        Timers = Manual.get();
        FKeptPool = std::exchange(ZOLTGlobals()->TimerPool, std::move(Manual));
    }
    void TearDown() override {
        // The windows go while the pool that holds their calls is still there.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmImageTemplateManager *>(Form.data()) ||
                dynamic_cast<TfrmImageTemplateEditor *>(Form.data()))
                delete Form.data();
        // Putting the old pool back destroys the manual one, so Timers must not be used after this
        // line.
        ZOLTGlobals()->TimerPool = std::move(FKeptPool);
        TChartsObjManSuite::TearDown();
    }

    // Returns a manager that hasn't searched yet. Adding a template closes the manager, so a test
    // has to call this again afterwards and drop its old pointer.
    TfrmImageTemplateManager *OpenManager() {
        auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmImageTemplateManager>(FOwner.get());
        Manager->Manage(nullptr);
        ShowActive(*Manager);
        return Manager;
    }
    // Runs the search with the criteria currently set and returns the names in the order of the
    // result, which the tests compare as well.
    static QStringList Search(TfrmImageTemplateManager *Manager) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Column(Manager->dtSearch, "IMAGETEMPLATENAME");
    }
    // Compares the exact text of column 0, the template name, and clicks the first row that
    // matches. Returns false when no row does, so callers have to check the result.
    static bool ClickRowWith(TdxDBGrid *Grid, const QString &Text) {
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            const QModelIndex Index = Model->index(Row, 0);
            if (Model->data(Index).toString() != Text)
                continue;
            // Apart enough that two clicks are never taken for a double click (an edit).
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                              Grid->visualRect(Index).center(),
                              QApplication::doubleClickInterval() + 10);
            return true;
        }
        return false;
    }
    // The window whole, its picture in templates/ beside this program.
    static void Grabbed(QWidget *Window, const char *Name) {
        QDir().mkpath(QStringLiteral("templates"));
        // Gives the event loop a moment to lay out and paint the window before it is examined and
        // grabbed.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name;
        Window->grab().save(QStringLiteral("templates/%1.png").arg(QLatin1String(Name)));
    }
    // Gives the count as text: "1" while the object manager holds the picture, "0" once it is
    // gone.
    static QString Objects(const QString &ObjManID) {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects WHERE ObjManID = '%1'")
                        .arg(ObjManID))
            .join(u',');
    }

    // Not owned, and valid only between SetUp and TearDown.
    TManualTimerPool *Timers = nullptr;
    // Holds the application's own pool while the manual one is in its place.
    std::unique_ptr<TZOLTTimerPool> FKeptPool;
};

} // namespace

TEST_F(ImageTemplates, ATemplateAddedWithAPictureIsPreviewedAfterItsPauseAndDeletedWithIt) {
    QTemporaryDir Dir;
    // The size of 40 by 30 and the single colour identify this picture again later. PNG keeps
    // colours exactly, so the pixel can be compared for equality.
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(QColor(200, 30, 30));
    const QString File = Dir.filePath(QStringLiteral("knie.png"));
    ASSERT_TRUE(Picture.save(File));

    TfrmImageTemplateManager *Manager = OpenManager();
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Image Template Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              QStringList({"Image Template Name", "Inactive"}));
    EXPECT_EQ(Manager->rowName->Caption(), QStringLiteral("Template Name"));
    EXPECT_EQ(Manager->lblPreview->text(), QStringLiteral("Preview of Selected Image Template"));
    // "Active Only" at first: the retired diagram is not listed.
    EXPECT_EQ(Search(Manager), QStringList({"Body Outline - Front", "Left Hand"}));

    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    auto *Editor = Last<TfrmImageTemplateEditor>();
    ASSERT_NE(Editor, nullptr);
    // At the size the window gives itself.
    Editor->show();
    QApplication::setActiveWindow(Editor);
    (void)QTest::qWaitForWindowActive(Editor);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Image Templates"));
    FocusAndType(Editor->edtName, QStringLiteral("Knie rechts – außen"));
    TModalDriver Driver;
    // The step is registered before the click that opens the dialog, because that click doesn't
    // return until the modal dialog has been closed.
    Driver.Then("QFileDialog", [&](QWidget *Window) {
        // "fileNameEdit" is the object name of the input line in Qt's own file dialog. A native
        // system dialog has no such child, so the test relies on Qt's version being used.
        auto *Name = Window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(Name, nullptr);
        Name->setText(File);
        QTest::keyClick(Name, Qt::Key_Return);
    });
    ClickToolbarItem(Editor->frmImage->tbrMain, Editor->frmImage->itmLoad);
    // Shows that the dialog really came up. Otherwise the step would just never have run.
    EXPECT_TRUE(Driver.Done());
    EXPECT_EQ(Editor->frmImage->vctMain->Image().size(), QSize(40, 30));
    EXPECT_TRUE(Editor->Modified()) << "a new picture is a change";
    Grabbed(Editor, "TfrmImageTemplateEditor");
    // Read now because the editor no longer exists after the save and FreeReleased.
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The row names its own ID as the object that holds the picture, the rule that a later test
    // checks on the server.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IMAGETEMPLATENAME || '|' || IMAGETEMPLATEINACTIVE || "
                                  "'|' || OBJMANID FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID = "
                                  "'%1'")
                       .arg(ID)),
              QStringList({QStringLiteral("Knie rechts – außen|F|") + ID}));
    EXPECT_EQ(Objects(ID), QStringLiteral("1"));

    // The highlight moves to the new row in a manager opened again (an add closes it); its
    // picture comes only when the pause is over.
    Manager = OpenManager();
    // The two active demo templates and the new one.
    ASSERT_EQ(Search(Manager).size(), 3);
    // The search has already highlighted a row and may have left a preview waiting. That call is
    // run, the preview emptied and the recorded intervals dropped, so that what follows comes from
    // the click alone.
    Timers->FireAll();
    Manager->imgPreview->Clear();
    Timers->Intervals.clear();
    ASSERT_TRUE(ClickRowWith(Manager->grdSearch, QStringLiteral("Knie rechts – außen")));
    ASSERT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("IMAGETEMPLATEID"))->AsString(), ID);
    ASSERT_FALSE(Timers->Intervals.empty());
    EXPECT_EQ(Timers->Intervals.back(), 200);
    // One waiting call for one change of the highlight, with nothing left over from the search.
    EXPECT_EQ(Timers->Pending(), 1);
    EXPECT_TRUE(Manager->imgPreview->IsEmpty()) << "not before the pause is over";
    // Stands in for the 200 ms passing.
    Timers->FireAll();
    EXPECT_EQ(Manager->imgPreview->Image().size(), QSize(40, 30));
    EXPECT_EQ(Manager->imgPreview->Image().pixelColor(5, 5), QColor(200, 30, 30));
    Grabbed(Manager, "TfrmImageTemplateManager");

    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    EXPECT_EQ(Boxes, QStringList({"Are you sure you want to delete this image templates?"}));
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID = '%1'").arg(ID))
            .isEmpty());
    EXPECT_EQ(Objects(ID), QStringLiteral("0")) << "its picture goes with it";
}

// Covers the criteria other than the default "Active Only", then opens a stored template without
// touching it.
TEST_F(ImageTemplates, TheEditorShowsTheStoredPictureAndAnInactiveOneIsFoundByItsStatus) {
    TfrmImageTemplateManager *Manager = OpenManager();
    Manager->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    EXPECT_EQ(Search(Manager), QStringList({"Body Outline (Old)"}));
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    // The lower-case "outline" finds "Body Outline" in mid-name, so the match ignores case and
    // position. "Left Hand" drops out although the status is "Any".
    Manager->rowName->SetText(QStringLiteral("outline"));
    EXPECT_EQ(Search(Manager), QStringList({"Body Outline (Old)", "Body Outline - Front"}));

    EditorClassOf<TfrmImageTemplateEditor>().NewOrShowExisting(BodyFront, nullptr);
    auto *Editor = Last<TfrmImageTemplateEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Body Outline - Front"));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    EXPECT_EQ(Editor->frmImage->vctMain->Image().size(), QSize(240, 320));
    // Loading the stored picture must not count as a change, unlike loading one from a file.
    EXPECT_FALSE(Editor->Modified());
}

// Calls the server directly, without the windows, so the refusals seen here are the server's own.
// The row of "Left Hand" is put back at the end but its picture is not, so a later test in this
// suite can list that template but not rely on its picture.
TEST_F(ImageTemplates, TheServerDeletesOnlyWithTheDeleteRightAndKeepsPicturesUnderTheirOwnID) {
    const QString Hand = QStringLiteral("1A000000000000000000000000000002");
    // Gives back the text of the exception, or "no exception" when the call went through. A new
    // session with the given rights is used for each call.
    const auto Delete = [&](int Rights) {
        return AsUserWithRightsOf("ImageTemplates", Rights, [&](LocalServerLogin::TSession &S) {
            CoImageTemplateSvc::Create(S.Message, S.Channel)->Delete(Hand);
        });
    };
    // Rights 7 and 15 differ by 8 alone, and only 15 lets the delete through. The second Delete(7)
    // is evaluated just when the check fails, to print its message.
    EXPECT_TRUE(Delete(7).contains(QStringLiteral("may not delete"))) << Delete(7).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHIMAGETEMPLATE WHERE IMAGETEMPLATEID = "
                                  "'%1'")
                       .arg(Hand)),
              QStringList({"1"}));
    EXPECT_EQ(Objects(Hand), QStringLiteral("1"));

    // A row may name no other object than its own: a Delete could remove it otherwise.
    const QString Raised =
        AsUserWithRightsOf("ImageTemplates", 15, [&](LocalServerLogin::TSession &S) {
            TDAMemDataTable Row;
            TRORemoteService Service(S.Message, S.Channel);
            Service.SetServiceName(QStringLiteral("ImageTemplateSvc"));
            TDARemoteDataAdapter Adapter;
            Adapter.SetRemoteService(&Service);
            Row.SetRemoteDataAdapter(&Adapter);
            Row.SetLogicalName(QStringLiteral("ImageTemplateEditor"));
            // Selects the single row to be fetched by Open, so the edit below applies to the
            // template of the hand.
            Row.Params().Add(QStringLiteral("IMAGETEMPLATEID"))->SetValue(Variant(Hand));
            Row.Open();
            Row.Edit();
            // If this were accepted, deleting the hand's template would remove the picture of
            // BodyFront.
            Row.FieldByName(QStringLiteral("OBJMANID"))->SetAsString(BodyFront);
            Row.Post();
            // Post changes only the local table. The row reaches the server with this call, which
            // is where the refusal is raised.
            Row.ApplyUpdates();
        });
    EXPECT_TRUE(Raised.contains(QStringLiteral("kept under its own ID"))) << Raised.toStdString();

    EXPECT_EQ(Delete(15), QStringLiteral("no exception"));
    EXPECT_EQ(Objects(Hand), QStringLiteral("0"));
    // The refused update left the hand's row naming its own object, so the delete took that one
    // and spared this picture.
    EXPECT_EQ(Objects(BodyFront), QStringLiteral("1"));
    // The demo's row again, for the tests that follow.
    Exec(QStringLiteral("INSERT INTO CHIMAGETEMPLATE VALUES ('%1', 'Left Hand', 'F', '%1')")
             .arg(Hand));
}
