// The statement settings window against KVLocalServer with the demo practice and the product's
// login: a message written in the rich-text editor is stored as rich text on row 1 and shown
// again, and the accepted payment types follow the office information when it is saved.
#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uStatementSettings.h"

#include "uZOLTRichViewEditSubform.h"
#include "uZOLTRichViewEditor.h"

#include "UI/Forms.h"
#include "UI/RichViewEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class StatementSettings : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        CloseMainWindow();
        TBillingSuite::TearDown();
    }
    static TfrmStatementSettings *Open() {
        auto *Window = TfrmZOLTForm::CreateMDISizeable<TfrmStatementSettings>(nullptr);
        EXPECT_TRUE(Window->Edit(1, nullptr));
        Window->show();
        QApplication::setActiveWindow(Window);
        (void)QTest::qWaitForWindowActive(Window);
        return Window;
    }
};

TEST_F(StatementSettings, AMessageIsStoredAsRichTextAndThePaymentTypesFollowTheOffice) {
    TfrmStatementSettings *Window = Open();
    EXPECT_EQ(Window->Caption(), QStringLiteral("Statement Settings"));
    EXPECT_EQ(Window->lblPaymentTypes->text(), QStringLiteral("Cash, Checks"));
    Window->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/StatementSettings.png"));

    // "Edit" of "0 - 30 days": the text typed in the editor, then OK.
    QString Title;
    QTimer Typist;
    QObject::connect(&Typist, &QTimer::timeout, [&] {
        auto *Editor = dynamic_cast<TfrmZOLTRichViewEditor *>(QApplication::activeModalWidget());
        if (!Editor || !Editor->isVisible() || !Title.isEmpty())
            return;
        Title = Editor->Caption();
        TRichViewEdit *Edit = Editor->Message()->rveMain;
        FocusAndType(Edit, QStringLiteral("Bitte zahlen – merci"));
        QTest::mouseClick(Editor->bbnOk, Qt::LeftButton);
    });
    Typist.start(10);
    QTest::mouseClick(Window->btnMessages[1], Qt::LeftButton);
    for (int i = 0; i < 100 && Title.isEmpty(); ++i)
        QTest::qWait(20);
    Typist.stop();
    EXPECT_EQ(Title, QStringLiteral("0 - 30 days"));
    EXPECT_TRUE(
        Window->rveMessages[1]->toPlainText().contains(QStringLiteral("Bitte zahlen – merci")));
    QTest::mouseClick(Window->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    const QString Stored =
        Rows(QStringLiteral("SELECT DUNNING030 FROM STATESET WHERE STATESETID = 1")).value(0);
    EXPECT_TRUE(Stored.startsWith(QStringLiteral("{\\rtf"))) << Stored.left(40).toStdString();

    TfrmStatementSettings *Again = Open();
    EXPECT_TRUE(
        Again->rveMessages[1]->toPlainText().contains(QStringLiteral("Bitte zahlen – merci")));
    EXPECT_TRUE(
        Again->rveMessages[0]->toPlainText().startsWith(QStringLiteral("Thank you for choosing")));
    // The office information saved: message 4 refreshes the accepted kinds.
    Exec(QStringLiteral("UPDATE Office SET AcceptVisa = 'T'"));
    AppMessage(nullptr, QString(), 4, 0, 0);
    EXPECT_EQ(Again->lblPaymentTypes->text(), QStringLiteral("Cash, Checks, Visa"));
    Exec(QStringLiteral("UPDATE Office SET AcceptVisa = 'F'"));
    QTest::mouseClick(Again->bbnClose, Qt::LeftButton);
    FreeReleased();
}

} // namespace
