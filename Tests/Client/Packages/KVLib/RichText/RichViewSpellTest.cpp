/*
 * Drives the spelling dialog, its module, the shared edit actions and the office import through a
 * real editor widget, with clicks and key events sent as a user would cause them. A test loads a
 * text with known errors, starts a check, then reads the dialog's captions, fields and enabled
 * buttons after each step. Pressing a button moves the walk on to the next word, so the steps in a
 * test depend on their order. The spelling setup and the office program are process-wide settings,
 * which the fixture puts back after each test.
 */
#include "uRichViewEditActions.h"
#include "uZOLTRichViewGlobals.h"
#include "uZOLTSpellCheckRichview.h"
#include "uZOLTSpellForm.h"

#include "QStringPrinting.h"

#include "RTL/SysUtils.h"
#include "Spell/Spell.h"
#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary folder for spelling files, so that words or settings stored by
// one test cannot change what another finds.
class RichViewSpellTest : public ::testing::Test {
protected:
    // Starts from the current default setup and replaces just the folders and the user name. It
    // must run before a test makes a module, and a test that needs another setting changes a copy
    // of this one.
    void SetUp() override {
        Saved = DefaultSpellSetup();
        TSpellSetup S = Saved;
        S.ConfigFolder = Dir.filePath(QStringLiteral("config"));
        S.DataFolder = Dir.filePath(QStringLiteral("data"));
        S.UserName = QStringLiteral("tester");
        SetDefaultSpellSetup(S);
    }
    void TearDown() override {
        SetDefaultSpellSetup(Saved);
        TRVOfficeConverter::SetProgram(QString());
    }
    // The buttons that can be clicked, by caption.
    static QStringList Enabled(const TfrmZOLTSpellForm &F) {
        // Captions come out in the order of the list below, not in screen order, and the expected
        // lists in the tests must follow it. The Cancel button is not in the list, so an empty
        // result does not mean that Cancel is disabled.
        QStringList Names;
        for (QPushButton *B : {F.btnUndo, F.btnOptions, F.btnIgnoreAll, F.btnIgnore, F.btnChangeAll,
                               F.btnChange, F.btnAdd, F.btnAutoCorrect})
            if (B->isEnabled())
                Names << B->text();
        return Names;
    }
    // Types the text as key presses, letters beyond ASCII included.
    static void Type(QWidget *W, const QString &Text) {
        for (const QChar C : Text) {
            // The key code is unknown on purpose: the line edit inserts the event's text, so a
            // letter such as ö needs no key of its own.
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QApplication::sendEvent(W, &Press);
            QApplication::sendEvent(W, &Release);
        }
    }
    static void Click(QPushButton *B) {
        // A disabled button would swallow the click without a sign, so this check names it by its
        // caption. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(B->isEnabled()) << B->text().toStdString();
        QTest::mouseClick(B, Qt::LeftButton);
    }

    QTemporaryDir Dir;
    TSpellSetup Saved;
};

// Adds nothing to the base dialog. It exists as a separate type so that a dynamic_cast can tell
// which dialog the module made.
class TOwnSpellForm : public TfrmZOLTSpellForm {
public:
    using TfrmZOLTSpellForm::TfrmZOLTSpellForm;
};

// A module that brings its own dialog.
class TOwnDialogModule : public TdatZOLTSpellCheckRichview {
public:
    using TdatZOLTSpellCheckRichview::TdatZOLTSpellCheckRichview;

protected:
    TfrmZOLTSpellForm *NeedSpellForm() override { return new TOwnSpellForm(this, nullptr); }
};

} // namespace

TEST_F(RichViewSpellTest, AModuleMayBringItsOwnDialog) {
    TRichViewEdit Edit;
    Edit.LoadText(QStringLiteral("A wrod"));
    TOwnDialogModule Module(nullptr);
    Module.CheckRichViewEdit(&Edit, nullptr);
    EXPECT_NE(dynamic_cast<TOwnSpellForm *>(Module.SpellForm()), nullptr);
    EXPECT_EQ(Module.SpellForm()->NotFoundEdit->text(), QStringLiteral("wrod"));
    // Ending the check also lets go of the dialog, so SpellForm() must be null from here on.
    Module.Controller().Cancel();
    EXPECT_EQ(Module.SpellForm(), nullptr);
}

TEST_F(RichViewSpellTest, TheDialogPromptsAsTheWordAllows) {
    QWidget Parent;
    TRichViewEdit Edit(&Parent);
    Edit.LoadText(QStringLiteral("See the the chart of qzxjvkwq."));
    TdatZOLTSpellCheckRichview Module(nullptr);
    int Complete = 0;
    Module.OnCheckComplete = [&] { ++Complete; };
    Module.CheckRichViewEdit(&Edit, &Parent);
    TfrmZOLTSpellForm *Form = Module.SpellForm();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->PopupParent(), &Parent);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Spelling"));
    EXPECT_EQ(Form->lblNotFound->text(), QStringLiteral("Repeated Word"));
    EXPECT_EQ(Form->NotFoundEdit->text(), QStringLiteral("the the"));
    EXPECT_EQ(Form->ReplaceWithEdit->text(), QStringLiteral("the"));
    // Undo is missing because nothing has been changed yet. Change is offered since a replacement,
    // a single "the", is already filled in, while the actions that would apply to a word
    // everywhere are not offered for a repetition.
    EXPECT_EQ(Enabled(*Form), (QStringList{QStringLiteral("Options"), QStringLiteral("Ignore"),
                                           QStringLiteral("Change")}));
    EXPECT_EQ(Edit.textCursor().selectedText(), QStringLiteral("the the"));

    // Losing and regaining the front keeps to what the word allows.
    QEvent Off(QEvent::WindowDeactivate), On(QEvent::WindowActivate);
    // Reactivation has to restore the three buttons from before, not switch on all eight.
    QApplication::sendEvent(Form, &Off);
    EXPECT_TRUE(Enabled(*Form).isEmpty());
    QApplication::sendEvent(Form, &On);
    EXPECT_EQ(Enabled(*Form).size(), 3);

    Click(Form->btnChange);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("See the chart of qzxjvkwq."));
    EXPECT_EQ(Form->lblNotFound->text(), QStringLiteral("Not Found"));
    EXPECT_EQ(Form->NotFoundEdit->text(), QStringLiteral("qzxjvkwq"));
    // The list holds one row even without suggestions: a placeholder, kept from being picked by
    // disabling the whole list.
    ASSERT_EQ(Form->SuggestionsListbox->count(), 1);
    EXPECT_EQ(Form->SuggestionsListbox->item(0)->text(), QStringLiteral("(no suggestions)"));
    EXPECT_FALSE(Form->SuggestionsListbox->isEnabled());
    EXPECT_EQ(Enabled(*Form), (QStringList{QStringLiteral("Undo"), QStringLiteral("Options"),
                                           QStringLiteral("Ignore All"), QStringLiteral("Ignore"),
                                           QStringLiteral("Add")}));
    // Typing a replacement offers the changes.
    Type(Form->ReplaceWithEdit, QStringLiteral("Größe"));
    EXPECT_TRUE(Form->btnChange->isEnabled());
    EXPECT_TRUE(Form->btnChangeAll->isEnabled());
    EXPECT_TRUE(Form->btnAutoCorrect->isEnabled());
    // This was the last error, so the change ends the walk: the callback has run once and the
    // dialog is gone. Form must not be used after this line. The new word is not itself asked
    // about.
    Click(Form->btnChange);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("See the chart of Größe."));
    EXPECT_EQ(Complete, 1);
    EXPECT_EQ(Module.SpellForm(), nullptr);
}

TEST_F(RichViewSpellTest, SuggestionsIgnoreAllAndCancel) {
    TRichViewEdit Edit;
    Edit.resize(400, 200);
    Edit.show();
    Edit.LoadText(QStringLiteral("We recieve Qwertzy and Qwertzy."));
    TdatZOLTSpellCheckRichview Module(nullptr);
    // The editor asks the module about each word, so a word ignored in the dialog loses its mark
    // in the editor as well.
    Edit.SetWordAcceptable([&](const QString &W) { return Module.WordAcceptable(W); });
    Module.SetActiveRichView(&Edit);
    // The first "Qwertzy" starts at 11: "We " takes 3 characters, "recieve" 7 and the space 1.
    const int At = int(Edit.PlainText().indexOf(QStringLiteral("Qwertzy")));
    EXPECT_TRUE(Edit.IsMisspelledAt(At));
    int Complete = 0;
    Module.OnCheckComplete = [&] { ++Complete; };
    Module.CheckRichViewEdit(&Edit, nullptr);
    TfrmZOLTSpellForm *Form = Module.SpellForm();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->ReplaceWithEdit->text(), QStringLiteral("receive"));
    EXPECT_EQ(Form->SuggestionsListbox->currentRow(), 0);
    // Clicking a suggestion takes it; double-clicking changes at once.
    const QRect Second =
        Form->SuggestionsListbox->visualItemRect(Form->SuggestionsListbox->item(1));
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // the same coordinates.
    QTest::mouseClick(Form->SuggestionsListbox->viewport(), Qt::LeftButton, {}, Second.center());
    EXPECT_EQ(Form->ReplaceWithEdit->text(), Form->SuggestionsListbox->item(1)->text());
    const QRect First = Form->SuggestionsListbox->visualItemRect(Form->SuggestionsListbox->item(0));
    // The delay of 1000 ms keeps this press apart from the click on the second row, so the two are
    // not taken for one double click. It moves the choice back to row 0, "receive", which the
    // double click then applies.
    QTest::mousePress(Form->SuggestionsListbox->viewport(), Qt::LeftButton, {}, First.center(),
                      1000);
    QTest::mouseRelease(Form->SuggestionsListbox->viewport(), Qt::LeftButton, {}, First.center());
    QTest::mouseDClick(Form->SuggestionsListbox->viewport(), Qt::LeftButton, {}, First.center());
    EXPECT_TRUE(Edit.PlainText().startsWith(QStringLiteral("We receive ")));
    EXPECT_EQ(Form->NotFoundEdit->text(), QStringLiteral("Qwertzy"));
    // The word occurs twice, so one click can end the walk only if the second occurrence is passed
    // over too.
    Click(Form->btnIgnoreAll);
    // Ignored everywhere: the marks are gone and the walk ended.
    EXPECT_FALSE(Edit.IsMisspelledAt(int(Edit.PlainText().indexOf(QStringLiteral("Qwertzy")))));
    EXPECT_EQ(Complete, 1);

    // A cancelled check says nothing and ends.
    Edit.LoadText(QStringLiteral("Anothr wrod"));
    Module.CheckRichViewEdit(&Edit, nullptr);
    ASSERT_NE(Module.SpellForm(), nullptr);
    Click(Module.SpellForm()->btnCancel);
    EXPECT_EQ(Module.SpellForm(), nullptr);
    EXPECT_FALSE(Module.Controller().Active());
    // Still 1 from the first check; the same module and callback served both.
    EXPECT_EQ(Complete, 1);
    // Closing the window cancels too.
    Module.CheckRichViewEdit(&Edit, nullptr);
    Module.SpellForm()->close();
    EXPECT_FALSE(Module.Controller().Active());
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Anothr wrod"));
}

TEST_F(RichViewSpellTest, WithoutACustomDictionaryNothingCanBeAdded) {
    TSpellSetup S = DefaultSpellSetup();
    S.CustomDictionary = false;
    SetDefaultSpellSetup(S);
    TRichViewEdit Edit;
    Edit.LoadText(QStringLiteral("We recieve it."));
    TdatZOLTSpellCheckRichview Module(nullptr);
    Module.CheckRichViewEdit(&Edit, nullptr);
    TfrmZOLTSpellForm *Form = Module.SpellForm();
    ASSERT_NE(Form, nullptr);
    EXPECT_FALSE(Form->btnAdd->isEnabled());
    EXPECT_FALSE(Form->btnAutoCorrect->isEnabled());
    // With a custom dictionary, typing a replacement enables Change and AutoCorrect together. Here
    // just Change may follow, as AutoCorrect would have to store the pair.
    Type(Form->ReplaceWithEdit, QStringLiteral("x"));
    EXPECT_TRUE(Form->btnChange->isEnabled());
    EXPECT_FALSE(Form->btnAutoCorrect->isEnabled());
    // The refusal also holds below the dialog: calling the checker directly throws instead of
    // dropping the word silently.
    EXPECT_THROW(Module.splchkRichView().AddWord(QStringLiteral("recieve")), Exception);
    Module.Controller().Cancel();
}

TEST_F(RichViewSpellTest, SharedEditActionsAreCountedAndCheckTheActiveEditor) {
    EXPECT_EQ(RichViewEditActionsCount(), 0);
    TdatRichViewEditActions *A = GetRichViewEditActions();
    // This call takes a reference too, which is why the count below is 2 after what looks like a
    // single request.
    EXPECT_EQ(GetRichViewEditActions(), A);
    EXPECT_EQ(RichViewEditActionsCount(), 2);
    ReleaseRichViewEditActions();
    EXPECT_EQ(RichViewEditActionsCount(), 1);
    ASSERT_NE(A->SpellModule(), nullptr);
    EXPECT_EQ(A->rcpMain.DefaultFileName, QStringLiteral("Untitled.rvf"));
    EXPECT_TRUE(A->WordAcceptable(QStringLiteral("thrombocytopenia")));
    EXPECT_FALSE(A->WordAcceptable(QStringLiteral("recieve")));

    QWidget Window;
    auto *Edit = new TRichViewEdit(&Window);
    Edit->LoadText(QStringLiteral("A wrod"));
    A->SetActiveRichView(Edit);
    A->SpellModule()->OnCheckComplete = [] {};
    A->SpellCheck();
    ASSERT_NE(A->SpellModule()->SpellForm(), nullptr);
    EXPECT_EQ(A->SpellModule()->SpellForm()->PopupParent(), &Window);
    EXPECT_EQ(A->SpellModule()->SpellForm()->NotFoundEdit->text(), QStringLiteral("wrod"));
    A->SpellModule()->Controller().Cancel();
    // Drops the last reference, so A must not be used after this line.
    ReleaseRichViewEditActions();
    EXPECT_EQ(RichViewEditActionsCount(), 0);
    ReleaseRichViewEditActions(); // one too many frees nothing twice
    EXPECT_EQ(RichViewEditActionsCount(), 0);
    // Asking again after the count fell to zero yields a usable object and starts again at 1. The
    // release below balances it, since this test expects to begin at 0.
    EXPECT_NE(GetRichViewEditActions(), nullptr);
    EXPECT_EQ(RichViewEditActionsCount(), 1);
    ReleaseRichViewEditActions();

    // The process-wide checker judges as the modules do.
    EXPECT_FALSE(ZOLTRichViewGlobals().WordAcceptable(QStringLiteral("recieve")));
}

TEST_F(RichViewSpellTest, OfficeFilesAreImportedThroughTheOfficeProgram) {
    TdatRichViewEditActions Actions(nullptr);
    // C++ does not call this by itself, so the test does it once the constructor is done.
    Actions.AfterConstruction();
    TRichViewEdit Edit;
    Edit.LoadText(QStringLiteral("kept"));
    // The name starts with a dash, as a command option would; the last check on the arguments
    // searches for it.
    const QString Doc = Dir.filePath(QStringLiteral("-letter.docx"));
    QFile D(Doc);
    ASSERT_TRUE(D.open(QIODevice::WriteOnly));
    D.write("not really a document");
    D.close();
    // False means the request was not handled, unlike a failed import, which throws. Opening with
    // index 0 and saving with index 1 are both declined; the calls below show that opening with
    // index 1 is the import.
    EXPECT_FALSE(Actions.CustomFileOperation(TRVAFileOperation::rvafoOpen, Doc, 0, &Edit));
    EXPECT_FALSE(Actions.CustomFileOperation(TRVAFileOperation::rvafoSave, Doc, 1, &Edit));

    TRVOfficeConverter::SetProgram(Dir.filePath(QStringLiteral("missing-soffice")));
    TRVOfficeConverter::SetProgram(QStringLiteral("/nonexistent/soffice"));
    EXPECT_THROW(Actions.CustomFileOperation(TRVAFileOperation::rvafoOpen, Doc, 1, &Edit),
                 Exception);

    // A stand-in office program: writes the RTF into the folder it is given, with the name of
    // the input it was handed, and notes its arguments.
    const QString Fake = Dir.filePath(QStringLiteral("soffice"));
    QFile F(Fake);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The script logs one argument per line, then shifts until --outdir comes first, so the folder
    // is $2 and the input must follow as $3. An input a.docx gives a.rtf in that folder, and a
    // missing input exits with 3. Backslashes are halved twice: four in this source are two in the
    // script, and printf writes one.
    F.write("#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > \"" +
            QFile::encodeName(Dir.filePath(QStringLiteral("args"))) +
            "\"\n"
            "while [ \"$1\" != --outdir ]; do shift; done\n"
            "out=\"$2\"; in=\"$3\"; base=$(basename \"$in\"); base=${base%.*}\n"
            "[ -f \"$in\" ] || exit 3\n"
            "printf '{\\\\rtf1\\\\ansi Imported \\\\b text\\\\b0 .}' > \"$out/$base.rtf\"\n");
    // The file must be closed before it is run: that flushes the script, and Linux refuses to
    // execute a file still open for writing.
    F.close();
    // A newly created file has no execute permission, so the script could not be started without
    // this.
    F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TRVOfficeConverter::SetProgram(Fake);
    EXPECT_TRUE(Actions.CustomFileOperation(TRVAFileOperation::rvafoOpen, Doc, 1, &Edit));
    // The space after an RTF control word belongs to the word and is not text, so "Imported ",
    // "text" and "." join without extra blanks.
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Imported text."));
    QFile Args(Dir.filePath(QStringLiteral("args")));
    ASSERT_TRUE(Args.open(QIODevice::ReadOnly));
    const QString Used = QString::fromUtf8(Args.readAll());
    // With one argument per line, this match proves that the three stand next to each other and in
    // this order.
    EXPECT_TRUE(Used.contains(QStringLiteral("--headless\n--convert-to\nrtf\n")));
    EXPECT_FALSE(Used.contains(QStringLiteral("-letter"))); // the user's name never reaches it

    TRVOfficeConverter::SetProgram(QString());
    // The refusal can be tested only where no office program is found, so the block is skipped on
    // machines where Program() still names one.
    if (TRVOfficeConverter::Program().isEmpty()) {
        try {
            Actions.CustomFileOperation(TRVAFileOperation::rvafoOpen, Doc, 1, &Edit);
            // Reached only if the call did not throw. A try block is used because the message is
            // examined, which EXPECT_THROW does not allow.
            ADD_FAILURE();
        } catch (const Exception &E) {
            EXPECT_TRUE(E.Message().contains(QStringLiteral("not supported on this system")));
        }
        // The text of the earlier import is still there, so a refused import leaves the editor as
        // it was.
        EXPECT_EQ(Edit.PlainText(), QStringLiteral("Imported text."));
    }
}
