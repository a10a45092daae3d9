// The script editor window driven as the user would: typing a script with tokens, filling a
// token's value in its cell, compiling, following a message, loading and saving a file, and
// confirming or cancelling.

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uScriptEditor.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTScriptEditorFrame.h"
#include "uZOLTScriptEngine.h"

#include "KelButton.h"

#include "UI/SynEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Hears what the editor hands back, in order.
class TCallbackNotes : public TZOLTInterfacedObjectNoRef, public IZOLTScriptEditorCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTScriptEditorCallback)

public:
    // Both callbacks append to the one list, each with a prefix and the script ID, so comparing
    // the whole list checks the order of the calls as well as their content.
    void SaveScript(const QString &ScriptText, int ScriptID) override {
        Calls << QStringLiteral("script %1: %2").arg(ScriptID).arg(ScriptText);
    }
    void SaveTokens(const QString &TokenText, int ScriptID) override {
        // Trimmed so that a line break at the end of the token list does not count: "A=1" is noted
        // with or without one.
        Calls << QStringLiteral("tokens %1: %2").arg(ScriptID).arg(TokenText.trimmed());
    }
    QStringList Calls;
};

// The file dialogs answer with the test's file.
class TFileScriptEditor : public TfrmScriptEditor {
public:
    using TfrmScriptEditor::TfrmScriptEditor;
    // Both prompts answer with this name, so a test sets it before it triggers actSave or actLoad.
    QString FileName;

protected:
    QString PromptForOpenFileName() override { return FileName; }
    QString PromptForSaveFileName() override { return FileName; }
};

class ScriptEditor : public ZOLTEditorTest {
protected:
    // T picks the form class: the default for most tests, TFileScriptEditor where a file name is
    // needed. The 7 passed on is the script ID that comes back in the notes, as in "script 7:
    // {A}".
    template <class T = TfrmEDIProfileScriptEditor>
    T *Open(const QString &Script, const QString &Tokens, TdatZOLTScriptEngine *Engine) {
        return TfrmScriptEditor::EditScriptMDI<T>(Script, Tokens, Engine, &Notes, Main, 7, true);
    }
    static void Type(QWidget *Widget, const QString &Text) {
        Widget->setFocus();
        TypeKeys(Widget, Text);
    }
    // Double-clicks the token's value cell, types the value and presses Enter.
    static void TypeTokenValue(TZOLTValueListEditor *Grid, int Row, const QString &Value) {
        // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to
        // the grid itself.
        const QRect Cell = Grid->visualItemRect(Grid->item(Row, 1));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        auto *Editor = Grid->viewport()->findChild<QLineEdit *>();
        // A failed assertion here leaves this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(Editor) << "the cell's editor opened";
        // Selected first so that the typed value replaces what the cell held instead of being
        // added to it.
        Editor->selectAll();
        TypeKeys(Editor, Value);
        QTest::keyClick(Editor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTest::qWait(0);
    }
    static void DoubleClick(QListWidget *List, QListWidgetItem *Item) {
        const QPoint At = List->visualItemRect(Item).center();
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At);
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, At);
    }
    // Each row as "name=value" with the value the grid displays, not the stored one: a secret
    // reads as dots, and a token without a value reads "Host=".
    static QStringList Rows(TZOLTValueListEditor *Grid) {
        QStringList Result;
        for (int Row = 0; Row < Grid->rowCount(); ++Row)
            Result << Grid->item(Row, 0)->text() + QLatin1Char('=') + Grid->ShownValue(Row);
        return Result;
    }

    // Built anew with the fixture for each test, so the list starts empty.
    TCallbackNotes Notes;
};

TEST_F(ScriptEditor, TheTokenGridFollowsTheTextAfterAPauseAndKeepsValuesThatComeBack) {
    auto *Form = Open(QString(), QString(), nullptr);
    TZOLTValueListEditor *Grid = Form->fraEditor->valTokens;
    TSynEdit *Text = Form->fraEditor->mmoMain;
    Type(Text, QStringLiteral("Connect('{Host}');"));
    // No events are waited for between typing and this check. The 350 ms below must outlast the
    // editor's own pause; if that grows, the waits in this file must grow too.
    EXPECT_EQ(Grid->rowCount(), 0) << "not before the pause";
    QTest::qWait(350);
    ASSERT_EQ(Rows(Grid), QStringList{QStringLiteral("Host=")});

    TypeTokenValue(Grid, 0, QStringLiteral("übung.example"));
    EXPECT_EQ(Form->GetTokenValues().trimmed(), QStringLiteral("Host=übung.example"));

    // The token goes with the text, and its value comes back with it.
    Text->selectAll();
    QTest::keyClick(Text, Qt::Key_Delete);
    QTest::qWait(350);
    EXPECT_EQ(Grid->rowCount(), 0);
    // The new text names the token but gives no value, so the one expected below can only have
    // been remembered while the grid had no rows.
    Type(Text, QStringLiteral("X := '{Host}'"));
    QTest::qWait(350);
    EXPECT_EQ(Rows(Grid), QStringList{QStringLiteral("Host=übung.example")});
    EXPECT_EQ(Form->pnlCaret->text(), QStringLiteral("1:14"));
}

TEST_F(ScriptEditor, ASecretTokenShowsAsDotsUntilItsCellIsEdited) {
    auto *Form = Open(QStringLiteral("Login('{User}', '{FtpPassword}', '{ApiSecret}');"),
                      QStringLiteral("User=anna\r\nFtpPassword=geheim\r\nApiSecret=k3y"), nullptr);
    TZOLTValueListEditor *Grid = Form->fraEditor->valTokens;
    QTest::qWait(350);
    // Eight dots whatever the length: the six letters of "geheim" and the three of "k3y" look the
    // same, so the display does not tell how long a secret is.
    const QString Dots(8, QChar(0x2022));
    EXPECT_EQ(Rows(Grid), (QStringList{QStringLiteral("User=anna"), "FtpPassword=" + Dots,
                                       "ApiSecret=" + Dots}));
    // The stored value is the real one; the grid's editor shows it to the one who edits it.
    const QRect Cell = Grid->visualItemRect(Grid->item(1, 1));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    auto *Editor = Grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->text(), QStringLiteral("geheim"));
    // Escape drops the edit, so the check after it also shows that opening the cell did not put
    // dots into the stored value.
    QTest::keyClick(Editor, Qt::Key_Escape);
    EXPECT_TRUE(Form->GetTokenValues().contains(QStringLiteral("FtpPassword=geheim")));
}

TEST_F(ScriptEditor, ConfirmingHandsBackScriptThenTokensAndCancellingNothing) {
    auto *Form = Open(QStringLiteral("{A}"), QStringLiteral("A=1"), nullptr);
    EXPECT_FALSE(Form->actCompile->isVisible()) << "no engine, no Compile";
    QTest::qWait(350);
    QTest::mouseClick(Form->bbnCancel, Qt::LeftButton);
    EXPECT_TRUE(Notes.Calls.isEmpty());

    // A second form, as the first was cancelled. The notes are still empty here, so what is
    // compared below comes from OK alone.
    Form = Open(QStringLiteral("{A}"), QStringLiteral("A=1"), nullptr);
    QTest::qWait(350);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Notes.Calls, (QStringList{"script 7: {A}", "tokens 7: A=1"}));
}

TEST_F(ScriptEditor, CompileListsTheMessagesAndADoubleClickGoesToOne) {
    TdatZOLTScriptEngine Engine;
    // The unknown X stands on the second line of the script, which is where "(2:" in the message
    // comes from.
    auto *Form = Open(QStringLiteral("begin\n  X := {Value};\nend."), QStringLiteral("Value=1"),
                      &Engine);
    ASSERT_TRUE(Form->actCompile->isVisible());
    QTest::qWait(350);
    Form->actCompile->trigger();
    QListWidget *List = Form->fraEditor->lbxMessages;
    // At least one error and the closing line; the first and the last row are used below and must
    // differ.
    ASSERT_GE(List->count(), 2);
    EXPECT_EQ(List->item(List->count() - 1)->text(), QStringLiteral("Compile complete..."));
    QListWidgetItem *Message = List->item(0);
    EXPECT_TRUE(Message->text().contains(QStringLiteral("(2:")))
        << qPrintable(Message->text()) << ": X is unknown on line 2";

    DoubleClick(List, Message);
    EXPECT_EQ(Form->fraEditor->mmoMain->CaretY(), 2);
    EXPECT_EQ(Form->pnlCaret->text(), Form->fraEditor->mmoMain->CaretXYText());
    // "Compile complete..." carries no message: the caret stays.
    const QString Before = Form->pnlCaret->text();
    DoubleClick(List, List->item(List->count() - 1));
    EXPECT_EQ(Form->pnlCaret->text(), Before);
}

TEST_F(ScriptEditor, FilesAreSavedAndLoadedAndOverwritingTextIsAskedFirst) {
    QTemporaryDir Dir;
    // The umlaut and the sharp s make the comparison below fail if the file is not written as
    // UTF-8.
    auto *Form = Open<TFileScriptEditor>(QStringLiteral("Log('Grüße {Name}');"), QString(), nullptr);
    Form->FileName = Dir.filePath(QStringLiteral("script.pas"));
    Form->actSave->trigger();
    QFile Saved(Form->FileName);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(Saved.readAll()).trimmed(), QStringLiteral("Log('Grüße {Name}');"));

    // Declining keeps the text.
    QTimer::singleShot(50, [] {
        // Armed before the load, because the question box runs an event loop of its own and the
        // trigger returns only once it is answered.
        if (auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(Box->windowTitle(), QStringLiteral("Confirm"));
            Box->button(QMessageBox::No)->click();
        }
    });
    // Differs from what the file holds, so a load that went ahead despite the No would show.
    Form->SetScript(QStringLiteral("other"));
    Form->actLoad->trigger();
    EXPECT_EQ(Form->GetScript(), QStringLiteral("other"));

    // An empty editor asks nothing; the loaded text's tokens follow.
    Form->SetScript(QString());
    // No timer waits to answer this time: a question here would keep the trigger from returning.
    Form->actLoad->trigger();
    EXPECT_EQ(Form->GetScript().trimmed(), QStringLiteral("Log('Grüße {Name}');"));
    QTest::qWait(350);
    EXPECT_EQ(Rows(Form->fraEditor->valTokens), QStringList{QStringLiteral("Name=")});
}

TEST(ScriptValueList, SecretNamesAreKnownInAnyCase) {
    // "Passage" is no password but is expected to count as secret, so part of a name is enough to
    // hide its value.
    for (const auto &[Name, Secret] :
         {std::pair{"FTPPASSWORD", true}, std::pair{"dbPwd", true}, std::pair{"ClientSecret", true},
          std::pair{"Passage", true}, std::pair{"Host", false}, std::pair{"UserName", false}})
        EXPECT_EQ(TZOLTValueListEditor::IsSecretName(QLatin1String(Name)), Secret) << Name;
}

} // namespace
