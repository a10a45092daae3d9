#pragma once

// What the billing module's end-to-end tests share: one local server with the demo practice for
// the suite, the product's real login on it as the administrator or the front desk (whose rights
// a test sets on the server), and the boxes a run shows, answered in turn.

#include "MainLoginTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "UiTestSupport.h"

#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TBillingSuite : public ::testing::Test {
public:
    enum class TAnswer { Yes, No };

    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile Db(Server->DatabaseFile());
        Db.Exec(Sql);
    }
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile Db(Server->DatabaseFile());
        return Db.Rows(Sql);
    }
    // The open window of class T, not one on its way out; nullptr for none.
    template <class T> static T *Last() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Found = dynamic_cast<T *>(Form.data()); Found && !Found->Releasing())
                return Found;
        return nullptr;
    }
    // Deferred frees (a closed window) happen now.
    static void FreeReleased() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--login-delay"), QStringLiteral("0")});
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override {
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }

    void LogIn(const QString &UserName, const QString &Password) {
        Session = std::make_unique<TLoginTestSession>(Server->Port());
        AnswerProgramLogin(Driver, UserName, Password);
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    }
    void LogInAsAdmin() {
        LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(*Server));
    }
    void LogInAsFrontDesk() {
        LogIn(QStringLiteral("frontdesk"),
              LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    }
    // The program's main window, an MDI frame, for the windows that open as its children.
    void OpenMainWindow() {
        Main = TForm::CreateForm<TForm>(nullptr);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1000, 760);
        Application().SetMainForm(Main);
        Main->Show();
    }
    void CloseMainWindow() {
        if (!Main)
            return;
        Application().SetMainForm(nullptr);
        delete Main;
        Main = nullptr;
    }
    void LogOut() {
        Session->Login().LogOut(false);
        Session.reset();
    }
    // The front desk's group holds the right with these bits from the next login on (0: none).
    static void Grant(const QString &Key, int Bits) {
        Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = '%1' AND GroupID "
                            "= (SELECT GroupID FROM Users WHERE UserName = 'frontdesk')")
                 .arg(Key));
        if (Bits)
            Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                                "PermissionValue) SELECT GroupID, '%1', %2 FROM Users WHERE "
                                "UserName = 'frontdesk'")
                     .arg(Key)
                     .arg(Bits));
    }
    // As Grant, but 0 too is written as a row of its own: without one the window goes by the
    // right's registered default, and only the server would refuse.
    static void SetRight(const QString &Key, int Bits) {
        Grant(Key, 0);
        Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                            "PermissionValue) SELECT GroupID, '%1', %2 FROM Users WHERE UserName "
                            "= 'frontdesk'")
                 .arg(Key)
                 .arg(Bits));
    }

    // The framework boxes shown while Run runs, each answered with the next answer where it
    // asks (No once they run out), with OK where it only tells.
    static QStringList AnsweredBoxes(const std::function<void()> &Run,
                                     QList<TAnswer> Answers = {}) {
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget());
            if (!Box || !Box->isVisible() || Box->ModalResult() != mrNone)
                return;
            Boxes << Box->lblMessage1->text();
            if (!Box->bbnYes->isVisible()) {
                Box->bbnOk->Click();
                return;
            }
            const TAnswer Answer = Answers.isEmpty() ? TAnswer::No : Answers.takeFirst();
            (Answer == TAnswer::Yes ? Box->bbnYes : Box->bbnNo)->Click();
        });
        Answerer.start(10);
        Run();
        return Boxes;
    }

    static inline LocalServerFixture *Server = nullptr;
    TCaughtExceptions Caught;
    TModalDriver Driver;
    std::unique_ptr<TLoginTestSession> Session;
    TForm *Main = nullptr;
};
