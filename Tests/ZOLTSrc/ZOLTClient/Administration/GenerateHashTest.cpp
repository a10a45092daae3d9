// The generate-hash window: SHA-1 of typed text (trimmed) and of a file's bytes, the message for
// an empty source, Clear All, and its quick-navigation item opening another window each time.

#include "PlugInItemsTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uGenerateHash.h"

#include "KelButton.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compared as exact text, so the window must show its digest in upper-case hex.
const QString AbcSHA1 = QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D");

// Replaces only the file prompt, so the file button can be clicked without a dialog opening;
// Chosen is what the next prompt returns.
class TTestGenerateHash : public TfrmGenerateHash {
public:
    using TfrmGenerateHash::TfrmGenerateHash;
    QString Chosen;

protected:
    QString PromptForFileName() override { return Chosen; }
};

class GenerateHashTest : public ZOLTEditorTest {
protected:
    // FOwner owns the window, so the tests never delete it.
    TTestGenerateHash *NewWindow() { return TfrmZOLTForm::Create<TTestGenerateHash>(FOwner.get()); }
};

TEST_F(GenerateHashTest, TheTextIsTrimmedBeforeItsDigestIsTaken) {
    TTestGenerateHash *Form = NewWindow();
    const struct {
        QString Source;
        QString Digest;
    } Cases[] = {
        {QStringLiteral("abc"), AbcSHA1},
        {QStringLiteral("abc\n"), AbcSHA1},
        {QStringLiteral("  \tabc \r\n"), AbcSHA1},
        {QStringLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         QStringLiteral("84983E441C3BD26EBAAE4AA1F95129E5E54670F1")},
    };
    // One window serves all four cases, so each click must replace the digest left by the one
    // before. The last case differs from the first three, which a box left unchanged would fail.
    for (const auto &C : Cases) {
        Form->mmoSourceData->setPlainText(C.Source);
        Form->btnGenerateFromMemo->click();
        EXPECT_EQ(Form->mmoGeneratedHash->toPlainText(), C.Digest) << C.Source.toStdString();
    }
}

TEST_F(GenerateHashTest, OnlyBlanksAndLineBreaksGiveTheMessageAndKeepTheResult) {
    TTestGenerateHash *Form = NewWindow();
    // The result is filled beforehand: with an empty box, a result that was kept could not be told
    // from one that was cleared.
    Form->mmoGeneratedHash->setPlainText(AbcSHA1);
    Form->mmoSourceData->setPlainText(QStringLiteral("  \n\t\n "));
    // Must exist before the click, since it answers the message box that the click brings up.
    TMessageBoxAnswerer Answers({mrOk});
    Form->btnGenerateFromMemo->click();
    // Fatal, because first() below may not be called on an empty list.
    ASSERT_EQ(Answers.Shown.size(), 1);
    EXPECT_TRUE(Answers.Shown.first().contains(
        QStringLiteral("Please enter some data into the 'Source Data' box, then try again")));
    EXPECT_EQ(Form->mmoGeneratedHash->toPlainText(), AbcSHA1);

    Form->btnClearAll->click();
    EXPECT_TRUE(Form->mmoSourceData->toPlainText().isEmpty());
    EXPECT_TRUE(Form->mmoGeneratedHash->toPlainText().isEmpty());
}

TEST_F(GenerateHashTest, AFilesDigestIsOfItsBytesAndNoFileLeavesTheResult) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Name = Dir.filePath(QStringLiteral("data.bin"));
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("abc");
    // Closing writes out the buffered bytes before the window reads the file by its name.
    File.close();

    TTestGenerateHash *Form = NewWindow();
    Form->Chosen = Name;
    Form->btnGenerateFromFile->click();
    EXPECT_EQ(Form->mmoGeneratedHash->toPlainText(), AbcSHA1);

    // No name, a path without a file, and a folder: each click must leave the digest of the good
    // file standing.
    for (const QString &None : {QString(), Dir.filePath(QStringLiteral("missing")), Dir.path()}) {
        Form->Chosen = None;
        Form->btnGenerateFromFile->click();
        EXPECT_EQ(Form->mmoGeneratedHash->toPlainText(), AbcSHA1) << None.toStdString();
    }
}

TEST_F(GenerateHashTest, TheQuickNavigationItemOpensAnotherWindowEachTime) {
    // The item has to be registered before the helper is built and its list is searched.
    FGlobals->PlugInManager->AddPlugIn(ZOLTPlugInLib::SharedLibFileName(), true, true);
    TZOLTPlugInConsumerHelper QuickNav(QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav),
                                       QString());
    const int Index = QuickNav.FindListIndexByPlugInIndex(QString::fromLatin1(GenerateHashItemID));
    ASSERT_GE(Index, 0);
    EXPECT_EQ(QuickNav.Items().Items(Index)->Title, QStringLiteral("Generate Hash"));
    QuickNav.ExecuteItemByListIndex(Index, QString());
    QuickNav.ExecuteItemByListIndex(Index, QString());
    int Open = 0;
    // The cast yields null both for other windows and for an entry whose window is gone, so
    // neither is counted.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Hash = dynamic_cast<TfrmGenerateHash *>(Form.data())) {
            ++Open;
            EXPECT_EQ(Hash->Caption(), QStringLiteral("Generate Hash"));
            EXPECT_EQ(Hash->FormShowStyle, TZOLTFormShowStyle::fssMDI);
        }
    EXPECT_EQ(Open, 2);
}

} // namespace
