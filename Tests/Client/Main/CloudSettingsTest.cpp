// The "Cloud Settings" panel against KVLocalServer: the default box, a save that sends only a
// change, the password that the server keeps sealed and never answers, and the connection test.

#include "FrontDeskTestSuite.h"

#include "uCloudSettingsAdmin.h"

#include "KeyTyping.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Works the panel through its own widgets and then checks the outcome in the server's tables with
// SQL. A test puts any starting row in place, calls Open to load the panel, types or clicks, and
// saves with Save or the connection button. Stored and StoredPassword read back what arrived.
// Panel and tables are reset before each test, so a starting row has to be inserted before Open,
// not after.
class CloudSettings : public TFrontDeskTestSuite {
protected:
    void SetUp() override {
        TFrontDeskTestSuite::SetUp();
        // The server is the suite's: each test starts without settings.
        Exec(QStringLiteral("DELETE FROM CloudSettings"));
        // Saving settings marks this step complete, so it is put back to 0 here. Otherwise the
        // test that expects "0" would depend on which test ran before it.
        Exec(QStringLiteral("UPDATE InitialSetupSteps SET IsComplete = 0 WHERE PlugInID = "
                            "'CLOUDNOTCONFIGURED'"));
        // Qt reports a child as visible only when its ancestors are shown too, so the host window
        // has to be on screen for the isVisible checks to mean anything.
        Host.resize(640, 520);
        Panel = TfrmZOLTForm::Create<TfrmCloudSettingsAdmin>(nullptr);
        Host.show();
    }
    void TearDown() override {
        // Host is a member and is destroyed only after TearDown. Deleting the panel first removes
        // it from any parent's child list, so it can't be deleted a second time along with Host.
        delete Panel;
        TFrontDeskTestSuite::TearDown();
    }
    // Tests call this again after a save to load the panel afresh. The events are processed so
    // that posted show and layout work is done before a test looks at the widgets.
    void Open() {
        Panel->Prepare(&Host);
        QCoreApplication::processEvents();
    }
    // What the server stores, the password as kept.
    static QStringList Stored() {
        // A row without host and with port 0 reads "|0|C1|V1". No row at all gives an empty list,
        // which is how the tests recognise that nothing was stored.
        return Rows(QStringLiteral("SELECT HOST || '|' || PORT || '|' || CUSTOMERID || '|' || "
                                   "VERIFICATIONID FROM CloudSettings"));
    }
    static QString StoredPassword() {
        return Rows(QStringLiteral("SELECT PASSWORD FROM CloudSettings")).value(0);
    }
    TInterfacePtr<ICloudAdminSvc> Svc() const {
        return CoCloudAdminSvc::Create(Admin->Message, Admin->Channel);
    }

    QWidget Host;
    TfrmCloudSettingsAdmin *Panel = nullptr;
};

TEST_F(CloudSettings, EmptySettingsOpenOnTheDefaultsAndAnUnchangedSaveSendsNothing) {
    Open();
    EXPECT_TRUE(Panel->chkUseDefault->isChecked());
    EXPECT_FALSE(Panel->edtHost->isVisible());
    EXPECT_FALSE(Panel->edtPort->isVisible());
    EXPECT_FALSE(Panel->lblPasswordsDiffer->isVisible());
    EXPECT_FALSE(Panel->lblPasswordsMatch->isVisible()) << "both empty show neither note";
    EXPECT_EQ(Panel->lblStatus->text(), QStringLiteral("Not connected"));
    Panel->Save();
    EXPECT_TRUE(Stored().isEmpty()) << "nothing was sent";
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsComplete FROM InitialSetupSteps WHERE PlugInID = "
                                  "'CLOUDNOTCONFIGURED'")),
              QStringList{"0"});

    // click() is used instead of setChecked() because only a click emits the clicked signal, as a
    // user's click does.
    Panel->chkUseDefault->click();
    EXPECT_TRUE(Panel->edtHost->isVisible());
    EXPECT_TRUE(Panel->edtPort->isVisible());
}

TEST_F(CloudSettings, ThePasswordIsStoredSealedAndNeverAnsweredAndEmptyKeepsIt) {
    Open();
    FocusAndType(Panel->edtCustomerID, QStringLiteral("Praxis-Müller"));
    FocusAndType(Panel->edtPassword, QStringLiteral("Geheim-ß1"));
    // Typing adds to what a box holds. "Geheim" alone differs from the password, and the later
    // "-ß1" completes it to "Geheim-ß1", so both notes are seen in one pass.
    FocusAndType(Panel->edtVerifyPassword, QStringLiteral("Geheim"));
    EXPECT_TRUE(Panel->lblPasswordsDiffer->isVisible());
    EXPECT_FALSE(Panel->lblPasswordsMatch->isVisible());
    FocusAndType(Panel->edtVerifyPassword, QStringLiteral("-ß1"));
    EXPECT_FALSE(Panel->lblPasswordsDiffer->isVisible());
    EXPECT_TRUE(Panel->lblPasswordsMatch->isVisible());
    EXPECT_EQ(Panel->edtPassword->echoMode(), QLineEdit::Password);
    FocusAndType(Panel->edtVerificationID, QStringLiteral("V-42"));
    Panel->Save();

    EXPECT_EQ(Stored(), QStringList{"|0|Praxis-Müller|V-42"});
    const QString Sealed = StoredPassword();
    EXPECT_TRUE(Sealed.startsWith(QStringLiteral("KVSEAL1:"))) << Sealed.toStdString();
    EXPECT_FALSE(Sealed.contains(QStringLiteral("Geheim")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsComplete FROM InitialSetupSteps WHERE PlugInID = "
                                  "'CLOUDNOTCONFIGURED'")),
              QStringList{"1"})
        << "the set-up step is done once settings are stored";

    // The answer carries no password, so the boxes open empty.
    const std::unique_ptr<TCloudSettings> Answer = Svc()->GetCloudSettings();
    EXPECT_TRUE(Answer->Password().isEmpty());
    EXPECT_EQ(Answer->CustomerID(), QStringLiteral("Praxis-Müller"));
    Open();
    EXPECT_TRUE(Panel->edtPassword->text().isEmpty());
    EXPECT_TRUE(Panel->edtVerifyPassword->text().isEmpty());

    // Another ID with the password boxes left empty: the stored password stays.
    FocusAndType(Panel->edtVerificationID, QStringLiteral("7"));
    Panel->Save();
    EXPECT_EQ(Stored(), QStringList{"|0|Praxis-Müller|V-427"});
    // Compared with the sealed text of the first save, so storing an empty password over it would
    // show here.
    EXPECT_EQ(StoredPassword(), Sealed);
}

TEST_F(CloudSettings, TheDefaultBoxClearsHostAndPortAndKeepsTheCredentials) {
    Exec(QStringLiteral("INSERT INTO CloudSettings (CLOUDSETTINGSID, HOST, PORT, CUSTOMERID, "
                        "VERIFICATIONID, PASSWORD) VALUES (1, 'cloud.example', 4443, 'C1', 'V1', "
                        "'KVSEAL1:x')"));
    Open();
    EXPECT_FALSE(Panel->chkUseDefault->isChecked());
    EXPECT_TRUE(Panel->edtHost->isVisible());
    EXPECT_EQ(Panel->edtHost->text(), QStringLiteral("cloud.example"));
    EXPECT_EQ(Panel->edtPort->text(), QStringLiteral("4443"));
    Panel->chkUseDefault->click();
    EXPECT_FALSE(Panel->edtHost->isVisible());
    Panel->Save();
    EXPECT_EQ(Stored(), QStringList{"|0|C1|V1"});
    EXPECT_EQ(StoredPassword(), QStringLiteral("KVSEAL1:x"));
}

TEST_F(CloudSettings, TestConnectionSavesFirstAndReportsTheServersAnswer) {
    QTcpServer Cloud;
    // Port 0 lets the system pick a free port. Nothing here reads or answers, so an accepted
    // connection alone has to count as success.
    ASSERT_TRUE(Cloud.listen(QHostAddress::LocalHost, 0));
    Open();
    Panel->chkUseDefault->click();
    FocusAndType(Panel->edtHost, QStringLiteral("127.0.0.1"));
    FocusAndType(Panel->edtPort, QString::number(Cloud.serverPort()));
    // Save is not called here. The row checked below can only come from the button's own save.
    QTest::mouseClick(Panel->bbnTestConnection, Qt::LeftButton);
    EXPECT_EQ(Panel->memTestOutput->toPlainText(), QStringLiteral("Test connection successful."));
    EXPECT_EQ(Panel->lblStatus->text(), QStringLiteral("Connected"));
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("127.0.0.1|%1||").arg(Cloud.serverPort())});

    // Read before close(), because a server that no longer listens reports port 0.
    const quint16 Port = Cloud.serverPort();
    Cloud.close();
    QTest::mouseClick(Panel->bbnTestConnection, Qt::LeftButton);
    EXPECT_TRUE(Panel->memTestOutput->toPlainText().startsWith(
        QStringLiteral("The cloud service at 127.0.0.1:%1 could not be reached").arg(Port)))
        << Panel->memTestOutput->toPlainText().toStdString();
    EXPECT_EQ(Panel->lblStatus->text(), QStringLiteral("Not connected"));
}

TEST_F(CloudSettings, AGroupWithoutTheCloudRightNeitherReadsNorWritesThem) {
    TInterfacePtr<ICloudAdminSvc> Svc =
        CoCloudAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    EXPECT_THROW(Svc->GetCloudSettings(), Exception);
    TCloudSettings Settings;
    Settings.SetCustomerID(QStringLiteral("X"));
    EXPECT_THROW(Svc->SetCloudSettings(&Settings), Exception);
    QString Message;
    EXPECT_THROW(Svc->TestConnection(Message), Exception);
    // The refused write must also have left no row behind, which the exception alone would not
    // show.
    EXPECT_TRUE(Stored().isEmpty());
}

} // namespace
