// Quick free texts against the local server, driven with clicks and keys: a new one from a
// section's text, its blank name, its manager of one user's texts by name, one editor per text,
// and a delete that takes the text with the row.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uQuickFreeTextEditor.h"
#include "uQuickFreeTextManager.h"

#include "ZOLT.DB.Lib.h"
#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Notes messages 154 and 155 with the quick free text they carry.
class TQuickFreeTextRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first. Param1 is cast without a check, so the message
    // number, a non-null Param1 and a null Param2 are tested before it is read; other messages
    // leave no entry.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if ((Msg == QuickFreeTextMessages::Saved || Msg == QuickFreeTextMessages::Deleted) &&
            Param1 && !Param2)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<const TGUIDNotifier *>(Param1)->ID);
    }
    // One entry per noted message in order of arrival, the number followed by the ID. The tests
    // compare the whole list, so a message sent twice or for another text shows as a difference.
    QStringList Heard;
};

// The demo practice is set up once for the suite, while the rows, the log and the recorder start
// afresh before each test, so a test may compare whole tables and lists.
class QuickFreeTexts : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({});
        // Rows left by an earlier test would change the counts and lists checked below. Texts in
        // the object manager are not touched here; they are looked up by ID.
        Exec(QStringLiteral("DELETE FROM QuickFreeTexts"));
        TZOLTDataList *Users = Login().AddConfig(QStringLiteral("Users"));
        Users->AddConfigItem(QStringLiteral("LogDeletes"), true);
        Login().NoteLog = true;
        // Emptied once logging is on, so that the delete test can compare the whole list with the
        // entry its own delete makes.
        Login().LogEntries.clear();
        // FOwner is passed as the owner, so the fixture keeps a plain pointer and does not delete
        // the form itself.
        Recorder = TfrmZOLTForm::Create<TQuickFreeTextRecorder>(FOwner.get());
    }
    TInterfacePtr<IZOLTObjMan> ObjMan() const {
        TInterfacePtr<IZOLTObjMan> Intf;
        FGlobals->NeedLegacyObjManIntf(Intf);
        return Intf;
    }
    // The stored object's type and text, "none" when there is none.
    QString Stored(const QString &ID) {
        // A missing object counts as "none" whether GetObject returns false or throws an exception
        // that IsUnknownObjManID recognises. The message of another exception becomes the result,
        // so the failing comparison shows it.
        TMemoryStream Stream;
        int Type = 0;
        int Compression = 0;
        try {
            if (!ObjMan()->GetObject(ID, &Stream, nullptr, Type, Compression))
                return QStringLiteral("none");
        } catch (const Exception &E) {
            return IsUnknownObjManID(E) ? QStringLiteral("none") : E.Message();
        }
        // Type and UTF-8 text in one string: the plain text "Text of X" reads as "12 Text of X".
        return QStringLiteral("%1 %2").arg(Type).arg(QString::fromUtf8(Stream.Bytes()));
    }
    void StoreText(const QString &ID, const QString &Text) {
        const QByteArray Bytes = Text.toUtf8();
        TMemoryStream Stream;
        Stream.Write(Bytes.constData(), Bytes.size());
        // Writing leaves the position at the end; without going back to 0, a reader starting at
        // the current position would find no bytes.
        Stream.SetPosition(0);
        ObjMan()->EditObject(ID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                             TObjectManagerConstsCompression::Pkzip);
    }
    static void Shot(QWidget *Window, const char *Name) {
        // A null window ends just this helper, since ASSERT_NE returns from the function it stands
        // in; the calling test goes on.
        ASSERT_NE(Window, nullptr) << Name;
        QDir().mkpath(QStringLiteral("templates"));
        // Gives pending layout and paint events time to run before the texts are audited and the
        // window is grabbed.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name;
        Window->grab().save(QStringLiteral("templates/%1.png").arg(QLatin1String(Name)));
    }
    TQuickFreeTextRecorder *Recorder = nullptr;
};

} // namespace

TEST_F(QuickFreeTexts, ASectionsTextIsSavedUnderANameOnlyOnceItHasOne) {
    // The line break, the dash and the accents would show a loss in the UTF-8 round trip, as the
    // stored text is later compared with these same bytes.
    const QByteArray Text = QStringLiteral("Lungs clear.\nNo wheeze — résumé").toUtf8();
    TMemoryStream Stream;
    Stream.Write(Text.constData(), Text.size());
    Stream.SetPosition(0);
    // "Chest" fills both the name and the label. The name is replaced below while the label stays,
    // so the row checked at the end holds two different values.
    uQuickFreeTextEditor::AddQuickFreeText(&Stream, QStringLiteral("Chest"), nullptr);
    auto *Editor = Last<TfrmQuickFreeTextEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->edtQuickFreeTextName->text(), QStringLiteral("Chest"));
    EXPECT_EQ(Editor->edtTemplateLabel->text(), QStringLiteral("Chest"));
    EXPECT_FALSE(Editor->bbnSave->isVisible());
    Shot(Editor, "TfrmQuickFreeTextEditor");
    // A blank name is refused at the field.
    Editor->edtQuickFreeTextName->setFocus();
    QTest::keyClick(Editor->edtQuickFreeTextName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor->edtQuickFreeTextName, Qt::Key_Backspace);
    ASSERT_EQ(Editor->edtQuickFreeTextName->text(), QString());
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_EQ(
        Balloon(Editor),
        QStringLiteral("The quick free text name cannot be blank.  Please enter a value for it."));
    // The refusal comes before a row is written, and the editor stays open, so the test goes on
    // typing in the same field.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM QuickFreeTexts")), QStringList{"0"});
    FocusAndType(Editor->edtQuickFreeTextName, QStringLiteral("Poumons nets – clair"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    const QStringList IDs = Rows(QStringLiteral("SELECT QUICKFREETEXTID FROM QuickFreeTexts"));
    ASSERT_EQ(IDs.size(), 1);
    const QString ID = IDs[0];
    EXPECT_EQ(ID.size(), 32);
    EXPECT_EQ(Rows(QStringLiteral("SELECT QUICKFREETEXTID, QUICKFREETEXTNAME, "
                                  "TEMPLATEBROKERLABEL, USERID FROM QuickFreeTexts")),
              QStringList{ID + QStringLiteral("|Poumons nets – clair|Chest|1")});
    EXPECT_EQ(Stored(ID), QStringLiteral("12 ") + QString::fromUtf8(Text));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT ObjCompID FROM ObjManParts WHERE ObjManID = '%1'").arg(ID)),
        QStringList{"1"});
    EXPECT_EQ(Recorder->Heard, QStringList{"154 " + ID});
}

TEST_F(QuickFreeTexts, TheManagerListsOneUsersTextsByNameAndADeleteTakesTheText) {
    // Wound care goes in before Asthma plan, so a list in insertion order would fail the check by
    // name. The third row belongs to user 10 and must neither be listed for user 1 nor go with the
    // delete.
    Exec(QStringLiteral(
        "INSERT INTO QuickFreeTexts (QUICKFREETEXTID, QUICKFREETEXTNAME, TEMPLATEBROKERLABEL, "
        "USERID) VALUES ('QF000000000000000000000000000002', 'Wound care', '', 1), "
        "('QF000000000000000000000000000001', 'Asthma plan', 'Plan', 1), "
        "('QF000000000000000000000000000003', 'Front desk''s', '', 10)"));
    for (const char *ID : {"QF000000000000000000000000000001", "QF000000000000000000000000000002",
                           "QF000000000000000000000000000003"})
        StoreText(QLatin1String(ID), QStringLiteral("Text of ") + QLatin1String(ID));
    ASSERT_TRUE(TfrmQuickFreeTextManager::MiniManage(1, nullptr));
    auto *Manager = Last<TfrmQuickFreeTextManager>();
    ASSERT_NE(Manager, nullptr);
    ShowActive(*Manager);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Quick Free Text Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch), QStringList{"Description"});
    EXPECT_EQ(Column(Manager->DataSource->DataSet(), "QUICKFREETEXTNAME"),
              (QStringList{"Asthma plan", "Wound care"}));
    Shot(Manager, "TfrmQuickFreeTextManager");

    // Opened twice, one editor holds the stored text.
    for (int Time = 0; Time < 2; ++Time) {
        if (Time > 0) {
            ASSERT_TRUE(TfrmQuickFreeTextManager::MiniManage(1, nullptr));
            Manager = Last<TfrmQuickFreeTextManager>();
        }
        // Edit acts on the current row, which after opening is the first by name: Asthma plan,
        // whose ID ends in 01.
        Manager->itmEdit->trigger();
        FreeReleased();
    }
    // Last gives a single form and would hide a second editor, so the screen's list is counted. A
    // QPointer whose form is gone yields null, which dynamic_cast passes on as null and the count
    // skips.
    int Editors = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (dynamic_cast<TfrmQuickFreeTextEditor *>(Form.data()))
            ++Editors;
    EXPECT_EQ(Editors, 1);
    auto *Editor = Last<TfrmQuickFreeTextEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->Content(), QByteArray("Text of QF000000000000000000000000000001"));
    EXPECT_EQ(Editor->edtTemplateLabel->text(), QStringLiteral("Plan"));
    Editor->Cancel(true);
    FreeReleased();

    ASSERT_TRUE(TfrmQuickFreeTextManager::MiniManage(1, nullptr));
    Manager = Last<TfrmQuickFreeTextManager>();
    ASSERT_NE(Manager, nullptr);
    // Declined, nothing goes.
    EXPECT_EQ(AnsweredBoxes([&] { Manager->itmDelete->trigger(); }, false),
              QStringList{"Are you sure you want to delete this quick free text?"});
    EXPECT_EQ(Manager->DataSource->DataSet()->RecordCount(), 2);
    EXPECT_EQ(AnsweredBoxes([&] { Manager->itmDelete->trigger(); }),
              QStringList{"Are you sure you want to delete this quick free text?"});
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT QUICKFREETEXTID FROM QuickFreeTexts ORDER BY 1")),
        (QStringList{"QF000000000000000000000000000002", "QF000000000000000000000000000003"}));
    EXPECT_EQ(Stored(QStringLiteral("QF000000000000000000000000000001")), QStringLiteral("none"));
    EXPECT_EQ(Stored(QStringLiteral("QF000000000000000000000000000002")),
              QStringLiteral("12 Text of QF000000000000000000000000000002"));
    // One entry for two triggers of the action: the declined delete is not logged.
    EXPECT_EQ(Login().LogEntries, QStringList{"3|" + Login().UserName + "|0|Quick Free Text: "});
    // No 154 appears, since the editor was cancelled, and the one 155 belongs to the confirmed
    // delete.
    EXPECT_EQ(Recorder->Heard, QStringList{"155 QF000000000000000000000000000001"});
    // Message 155 searched again.
    EXPECT_EQ(Column(Manager->DataSource->DataSet(), "QUICKFREETEXTNAME"),
              QStringList{"Wound care"});
    Manager->close();
    FreeReleased();
}
