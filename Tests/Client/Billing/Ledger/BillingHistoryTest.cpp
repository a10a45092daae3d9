// The billing history panel and its report against the demo practice: the rows of a charge
// that went out on paper and electronic claims and statements (types, pictures, profiles,
// newest first), the two notices with Print off, a claim row standing for its visit, Print
// previewing the server's report of the same rows, and the report refusing no transaction.
#include "Reports/BillingReportsSuite.h"

#include "uBillingHistoryInclude.h"
#include "uBillingHistoryReportOptions.h"
#include "uBillingHistorySubform.h"
#include "uCentralTabAccount.h"
#include "uPreviewFastReport.h"

#include "UI/TreeList.h"
#include "UI/frxPreview.h"

#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

namespace {

// The demo's visit of patient 1 (02/12/2024), its insurance claim row, and a charge never billed.
constexpr int BilledVisit = 1;
constexpr int ClaimOfTheVisit = 4;
constexpr int NeverBilled = 5;

} // namespace

// Beside the demo's paper and electronic claims and printed statement of the visit, an
// electronic statement of it.
class BillingHistoryPanel : public TBillingReportsSuite {
protected:
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, BillingHistoryTime, "
            "BillingHistoryType) VALUES ('B1570E1EC0000000000000000000000A', "
            "julianday('2024-04-15') - 2415018.5, 0.5, 'T')"));
        Exec(QStringLiteral(
            "INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, "
            "TransactionID, SubTransactionID) VALUES ('B1570E1EC0000000000000000000001A', "
            "'B1570E1EC0000000000000000000000A', 1, 1, 1), ('B1570E1EC0000000000000000000002A', "
            "'B1570E1EC0000000000000000000000A', 1, 1, 2)"));
    }
    void TearDown() override {
        delete Panel;
        Exec(QStringLiteral("DELETE FROM BillHDt WHERE BillingHistoryID = "
                            "'B1570E1EC0000000000000000000000A'"));
        Exec(QStringLiteral(
            "DELETE FROM BillHist WHERE BillingHistoryID = 'B1570E1EC0000000000000000000000A'"));
        TBillingReportsSuite::TearDown();
    }
    TfrmBillingHistorySubform *Open(int TransID) {
        Panel = TfrmZOLTForm::Create<TfrmBillingHistorySubform>(nullptr);
        Panel->resize(520, 260);
        Panel->show();
        Panel->LoadFor(TransID);
        QCoreApplication::processEvents();
        return Panel;
    }
    // Type | profile | date | picture, in the order shown.
    QStringList Shown() const {
        QStringList Result;
        TCustomdxTreeList *Tree = Panel->tlsBillHist;
        for (int I = 0; I < Tree->Count(); ++I) {
            TTreeListNode *Node = Tree->Items(I);
            Result << QStringList{Node->DisplayText(0), Node->DisplayText(1), Node->DisplayText(2),
                                  QString::number(Node->ImageIndex())}
                          .join(u'|');
        }
        return Result;
    }
    TfrmBillingHistorySubform *Panel = nullptr;
};

TEST_F(BillingHistoryPanel, ABilledChargeListsEachKindNewestFirstWithItsPicture) {
    LogInWithMainForm();
    Open(BilledVisit);
    ASSERT_TRUE(Panel->tlsBillHist->isVisible()) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_FALSE(Panel->pnlNoBillingHistory->isVisible());
    EXPECT_TRUE(Panel->itmPrint->isEnabled());
    EXPECT_EQ(Shown(),
              (QStringList{"Electronic Statement||04/15/2024|-1", "Paper Statement||03/15/2024|0",
                           "Insurance Paper Filed|Standard Paper Claim|02/20/2024|1",
                           "Insurance Electronic Filed|Electronic Claims|02/14/2024|2"}));
    // The hidden description says what went out; the time of day is kept beside the date.
    TMemDataSet &Rows = *Panel->memBillHist;
    ASSERT_TRUE(Rows.Locate(u"Type"_qs, Variant(u"Insurance Electronic Filed"_qs)));
    EXPECT_EQ(Rows.FieldByName(u"Description"_qs)->AsString(),
              u"Claim file 1001 sent with Electronic Claims (2 charge lines)"_qs);
    EXPECT_EQ(FormatDateTime(u"hh:nn"_qs, Rows.FieldByName(u"Time"_qs)->AsDateTime()), u"09:45"_qs);
    Grab(Panel, QStringLiteral("BillingHistoryPanel"));

    // The claim row of the ledger shows its visit's history.
    Panel->LoadBillingHistory(ClaimOfTheVisit);
    EXPECT_EQ(Shown().size(), 4);
}

// As a person sees it: the Account tab's view of the history, then a click on the visit's row.
TEST_F(BillingHistoryPanel, TheAccountTabShowsTheHistoryOfTheClickedCharge) {
    LogInWithMainForm();
    QWidget Host;
    Host.resize(1000, 640);
    const TInterfacePtr<IZOLTPlugInItemIntf> Hold{NewInterfaced<TCentralTabAccountWrapper>()};
    auto *Wrapper = static_cast<TCentralTabAccountWrapper *>(Hold.get());
    Wrapper->Prepare(&Host);
    Host.show();
    PatientPassRec Patient;
    Patient.PatientID = 1;
    Wrapper->SetPatient(Patient);
    TfrmCentralTabAccount &Tab = *Wrapper->Form();
    // The view is on by default but made only when the user toggles it.
    if (Tab.actViewBillingHistory->isChecked())
        Tab.actViewBillingHistory->trigger();
    Tab.actViewBillingHistory->trigger();
    ASSERT_TRUE(Tab.BillingHistory());
    QCoreApplication::processEvents();
    auto *Shown = Tab.findChild<TfrmBillingHistorySubform *>();
    ASSERT_NE(Shown, nullptr) << Caught.Messages.join(u'\n').toStdString();
    QTableView &Grid = *Tab.drwLinked;
    int Visit = -1;
    for (int Row = 0; Row < Grid.model()->rowCount() && Visit < 0; ++Row)
        if (Tab.Ledger().Linked()[size_t(Row)]->TransactionID == BilledVisit)
            Visit = Row;
    ASSERT_GE(Visit, 0);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {},
                      Grid.visualRect(Grid.model()->index(Visit, 4)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown->TransID(), BilledVisit);
    EXPECT_EQ(Shown->tlsBillHist->Count(), 4);
    EXPECT_TRUE(Shown->itmPrint->isEnabled());
    Host.grab().save(QCoreApplication::applicationDirPath() + u"/AccountTabBillingHistory.png"_qs);
    Tab.actViewBillingHistory->trigger();
}

TEST_F(BillingHistoryPanel, NoChargeAndANeverBilledChargeShowTheirNoticesWithPrintOff) {
    LogInWithMainForm();
    const struct {
        int TransID;
        const char *Notice;
    } Cases[] = {
        {-1, "To view billing information, a charge must be selected.  Click here for more "
             "information"},
        {NeverBilled, "There is no billing information for the currently selected charge.  Click "
                      "here for more information."},
    };
    for (const auto &Case : Cases) {
        Open(Case.TransID);
        EXPECT_EQ(Panel->TransID(), std::max(Case.TransID, 0));
        EXPECT_FALSE(Panel->tlsBillHist->isVisible());
        EXPECT_TRUE(Panel->pnlNoBillingHistory->isVisible());
        EXPECT_EQ(Panel->lblNoBillingHistory->text(), QLatin1String(Case.Notice));
        EXPECT_FALSE(Panel->itmPrint->isEnabled());
        // The notice stands centred, its picture and text where the layout puts them.
        const QRect Notice = Panel->pnlNoBillingHistory->geometry();
        const int Area = Panel->pnlNoBillingHistory->parentWidget()->width();
        EXPECT_LE(std::abs(Notice.left() - (Area - Notice.right() - 1)), 1);
        EXPECT_EQ(Panel->imgNoBillingHistory->x(), 8);
        EXPECT_EQ(Panel->lblNoBillingHistory->x(), 28);
        if (Case.TransID == NeverBilled)
            Grab(Panel, QStringLiteral("BillingHistoryPanelEmpty"));
        delete Panel;
        Panel = nullptr;
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(BillingHistoryPanel, PrintPreviewsTheServersReportOfTheSameRows) {
    LogInWithMainForm();
    Open(BilledVisit);
    ClickToolbarItem(Panel->tbrMain, Panel->itmPrint);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Preview, nullptr) << Caught.Messages.join(u'\n').toStdString();
    const QList<TRptDocument> Pages{Preview->FRPreview->Pages()};
    ASSERT_FALSE(Pages.isEmpty());
    SavePage(Pages.first(), QStringLiteral("BillingHistoryReport"));
    const QString Text = ReportTexts(Pages.first()).join(u'\n');
    for (const char *Expected :
         {"Billing History", "Visit 1 - Alvarez, Marco", "Electronic Statement", "Paper Statement",
          "Insurance Paper Filed", "Standard Paper Claim", "Insurance Electronic Filed",
          "Electronic Claims", "1001", "09:45", "02/14/2024", "Grand Total (Entries: 4)"})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected;
    Preview->Close();
    FreeReleased();
    // The options window was only the means: it is gone.
    EXPECT_EQ(Last<TfrmBillingHistoryReportOptions>(), nullptr);
}

TEST_F(BillingHistoryPanel, TheReportRefusesNoTransactionAndTheKindsKeepTheirCodes) {
    LogInWithMainForm();
    auto *Options = TfrmZOLTForm::Create<TfrmBillingHistoryReportOptions>(&Application());
    QString FileID;
    EXPECT_EQ(Raised([&] { Options->GetReportFromServer(FileID); }),
              "TBillingHistoryReportOptions.GetReportFromServer: No Transaction ID specified!");
    Options->Release();
    FreeReleased();
    const TBillingHistoryBillTypes &Types = *BillingHistoryConsts()->BillTypes;
    EXPECT_EQ(Types.GetItemName(u"S"_qs), u"Paper Statement"_qs);
    EXPECT_EQ(Types.GetItemName(u"T"_qs), u"Electronic Statement"_qs);
    EXPECT_EQ(Types.GetItemName(u"P"_qs), u"Insurance Paper Filed"_qs);
    EXPECT_EQ(Types.GetItemName(u"E"_qs), u"Insurance Electronic Filed"_qs);
}
