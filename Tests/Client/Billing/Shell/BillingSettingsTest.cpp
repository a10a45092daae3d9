// The billing settings page as the configuration window hosts it, against KVLocalServer with the
// product's login: its defaults, a user's own switches against the application's, and the
// server's rule when the page's right is missing.
#include "BillingSuite.h"

#include "uConfigBillingSettings.h"

#include "uZOLTDataList.h"

#include <QCheckBox>
#include <QTest>

namespace {

class BillingSettings : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName IN ('Application', "
                            "'Users')"));
        Grant(QStringLiteral("Configure - Billing Settings"), 1);
    }

    // The page as the configuration window makes and places it, for the logged-in user.
    struct TPage {
        TPage()
            : Wrapper(NewInterfaced<TConfigBillingSettingsWrapper>()) {
            Wrapper->Prepare(&Host);
            Host.resize(600, 400);
            Host.show();
            Page = Host.findChild<TfrmBillingSettings *>();
        }
        ~TPage() {
            Wrapper->FreePanel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The boxes checked, by their captions' first words.
        QStringList Checked() const {
            QStringList Result;
            for (QCheckBox *Box : {Page->chkBlankRendProvOnNewVisits, Page->chkCopyDiagPointers,
                                   Page->chkCopyVisitStartEndDate, Page->chkWarnExistingVisit})
                if (Box->isChecked())
                    Result << Box->text().section(u' ', 0, 1);
            return Result;
        }
        QWidget Host;
        TInterfacePtr<IZOLTConfigurePlugInIntf> Wrapper;
        TfrmBillingSettings *Page = nullptr;
    };

    // On its box, where a user clicks (the box is as wide as its group).
    static void ClickBox(QCheckBox *Box) {
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    }
    // Saved as the configuration window's OK does.
    void Save(TPage &Page) {
        Page.Wrapper->Save();
        Session->Login().WriteConfigToStorage();
    }
};

TEST_F(BillingSettings, OnlyTheWarningIsOnByDefaultAndAUsersBoxesAreHisWhileTheApplicationsAreAll) {
    LogInAsFrontDesk();
    {
        TPage Page;
        ASSERT_TRUE(Page.Page);
        EXPECT_EQ(Page.Checked(), QStringList{"Warn if"});
        for (QCheckBox *Box : {Page.Page->chkBlankRendProvOnNewVisits,
                               Page.Page->chkCopyDiagPointers, Page.Page->chkWarnExistingVisit})
            ClickBox(Box);
        Save(Page);
    }
    LogOut();

    // The application's box is the administrator's too; the front desk's own are not.
    LogInAsAdmin();
    {
        TPage Page;
        EXPECT_EQ(Page.Checked(), (QStringList{"Leave rendering", "Warn if"}));
        EXPECT_TRUE(
            Session->Login().LookUpItem(QStringLiteral("BlankRendProvOnNewVisits"))->AsBoolean());
    }
    LogOut();
    LogInAsFrontDesk();
    TPage Page;
    EXPECT_EQ(Page.Checked(), (QStringList{"Leave rendering", "Copy treatment"}));
}

// A client that skips the page and writes the application list itself: without the page's right
// the server keeps it; the user's own list is his to write.
TEST_F(BillingSettings, WithoutThePagesRightTheServerRefusesTheApplicationsSwitch) {
    Grant(QStringLiteral("Configure - Billing Settings"), 0);
    LogInAsFrontDesk();
    TZOLTLogin &Login = Session->Login();
    Login.LookUpItem(QStringLiteral("BlankRendProvOnNewVisits"))->SetAsBoolean(true);
    TZOLTDataList *Application = Login.LookUpConfig(QStringLiteral("Application"));
    EXPECT_TRUE(ErrorOf([&] {
                    Application->WriteConfigToStorage();
                }).contains("Configure - Groups and Users"));
    // What the server refused is not sent again at the logout.
    Application->ReadConfigFromStorage();
    Login.LookUpItem(QStringLiteral("COPYTREATMENTDIAGPOINTERS"))->SetAsBoolean(true);
    Login.LookUpConfig(QStringLiteral("Users"))->WriteConfigToStorage();
    LogOut();
    LogInAsFrontDesk();
    TPage Page;
    EXPECT_EQ(Page.Checked(), (QStringList{"Copy treatment", "Warn if"}));
}

} // namespace
