/*
 * Drives the rich text subform with key presses and checks what it shows, what it refuses and what
 * it writes back. One test runs it on streams; the others use a memo field in a dataset of one
 * record, where text goes from the field into the editor and returns when SaveToField is called. A
 * document that was not edited must keep its stored text exactly.
 */
#include "uRichViewEditSubform.h"
#include "uZOLTRichViewEditSubform.h"

#include "QStringPrinting.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Fmt = TZOLTRichViewEditSubformFormat;

// Types the text as key presses, letters beyond ASCII included.
void Type(QWidget *W, const QString &Text) {
    // The events go straight to the widget, so it needs neither focus nor a visible window. The
    // character travels as the event's text, without a key code.
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(W, &Press);
        QApplication::sendEvent(W, &Release);
    }
}

void Key(QWidget *W, Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(W, K, Mods);
}

void Fill(TMemoryStream &S, const QByteArray &Bytes) {
    S.Clear();
    S.WriteBytes(Bytes);
}

// One record with a memo field.
class RichViewEditSubformDB : public ::testing::Test {
protected:
    // The field has to be defined before CreateDataSet. Posting leaves the dataset in browse
    // state, so a later switch to edit can be seen.
    void SetUp() override {
        Data.FieldDefs().Add(QStringLiteral("COMMENTS"), TFieldType::ftMemo);
        Data.CreateDataSet();
        Data.Append();
        Data.Post();
    }
    void Store(const QString &Text) {
        Data.Edit();
        Field()->SetAsString(Text);
        Data.Post();
    }
    // The cast is unchecked and relies on the field being defined as ftMemo.
    TBlobField *Field() { return static_cast<TBlobField *>(Data.FieldByName(QStringLiteral("COMMENTS"))); }
    TfrmRichViewEditSubform *Open(Fmt Format) {
        return TfrmRichViewEditSubform::CreateForDB(&Host, Field(), Format, nullptr, nullptr, false,
                                                    false);
    }
    // Members are destroyed in reverse order, so Host and its child subforms go before the dataset
    // whose field they use.
    TMemDataSet Data;
    QWidget Host;
};

} // namespace

TEST(RichViewEditSubform, AReadOnlyPlainTextFromStreamsShowsAndKeepsItsText) {
    QWidget Host;
    auto *F = TfrmRichViewEditSubform::CreateNonDB(&Host, Fmt::rvfPlainText, nullptr, nullptr,
                                                   true, false);
    const QString Text = QStringLiteral("Zürich café – Œuvre\nzweite Zeile");
    TMemoryStream S1;
    Fill(S1, Text.toUtf8());
    F->LoadFromStreams(&S1, nullptr);
    EXPECT_EQ(F->rveMain->PlainText(), Text);
    EXPECT_TRUE(F->rveMain->isReadOnly());
    // isVisibleTo asks whether the toolbar would show along with its form. The window is never
    // shown here, so isVisible would be false either way.
    EXPECT_FALSE(F->tbrFonts->isVisibleTo(F));
    EXPECT_FALSE(F->actPaste->isVisible());
    EXPECT_TRUE(F->actCopy->isVisible());
    Type(F->rveMain, QStringLiteral("ß"));
    Key(F->rveMain, Qt::Key_Backspace);
    EXPECT_EQ(F->rveMain->PlainText(), Text) << "read-only";
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(F->NextID(), 10000);
    EXPECT_EQ(F->DocMMItems().Count(), 0);
    TMemoryStream Out, Side;
    Fill(Side, "kept");
    F->SaveToStreams(&Out, &Side, true);
    EXPECT_EQ(QString::fromUtf8(Out.Bytes()), Text);
    EXPECT_EQ(Side.Bytes(), QByteArray("kept")) << "outside design mode the side stream is left alone";
}

TEST_F(RichViewEditSubformDB, CreationRefusesAMissingFieldAndTheNativeFormInAMemo) {
    const struct {
        TBlobField *Field;
        Fmt Format;
        const char *Message;
    } Cases[] = {{nullptr, Fmt::rvfRTF, "Field is not assigned!"},
                 {Field(), Fmt::rvfRVF, "RVF format requires a TBlobField."}};
    for (const auto &C : Cases) {
        try {
            TfrmRichViewEditSubform::CreateForDB(&Host, C.Field, C.Format, nullptr, nullptr, false,
                                                 false);
            ADD_FAILURE() << C.Message;
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QLatin1String(C.Message));
        }
    }
    // A refused creation must leave no such form among Host's children.
    EXPECT_TRUE(Host.findChildren<TfrmZOLTRichViewEditSubform *>().isEmpty());
}

TEST_F(RichViewEditSubformDB, APlainTextMemoKeepsWhatIsTypedIntoIt) {
    Store(QStringLiteral("Grüße"));
    auto *F = Open(Fmt::rvfPlainText);
    EXPECT_FALSE(F->Modified());
    F->rveMain->moveCursor(QTextCursor::End);
    Type(F->rveMain, QStringLiteral(" – naïve"));
    EXPECT_TRUE(F->Modified());
    F->SaveToField();
    // SaveToField puts the dataset into edit state and leaves posting to the caller, yet it clears
    // the modified mark.
    EXPECT_EQ(Data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Field()->AsString(), QStringLiteral("Grüße – naïve"));
    EXPECT_FALSE(F->Modified());
}

TEST_F(RichViewEditSubformDB, AnUneditedDocumentIsNeverWrittenBack) {
    // A destination the layer skips would be lost by a rewrite.
    const QString Stored = QStringLiteral(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\company Acme}{\info{\author Anna}}\f0 Call Mr. M\u252?ller\par})");
    Store(Stored);
    auto *F = Open(Fmt::rvfRTF);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Call Mr. Müller"));
    // Nothing was typed, so the save must not even open the record for editing.
    F->SaveToField();
    EXPECT_EQ(Data.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field()->AsString(), Stored);

    F->rveMain->moveCursor(QTextCursor::End);
    Type(F->rveMain, QStringLiteral(" ✓"));
    F->SaveToField();
    // The document is written anew here, so its exact RTF may differ from the stored one; the
    // signature and the plain text are what count.
    EXPECT_TRUE(Field()->AsString().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(RichTextToPlainText(Field()->AsString()), QStringLiteral("Call Mr. Müller ✓"));

    // Emptied comments leave no text behind.
    F->rveMain->selectAll();
    Key(F->rveMain, Qt::Key_Delete);
    EXPECT_TRUE(F->IsEmpty());
    // An emptied document is stored as null, not as RTF without text.
    F->SaveToField();
    EXPECT_TRUE(Field()->IsNull());
}
