// The UB-04 form the billing report service draws, on the demo practice's hospital claim: the
// locators on their grid cells, the total against the lines and the stored amount, pages of 22
// lines, data-only printing, offsets, and the requests the service refuses (a copy of a claim
// that disagrees with the stored one, a user without the claims right).
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "UB04Form.h"

#include "KVSvrBilling_Intf.h"
#include "KVSvrCore_Intf.h"

#include "Report/ReportPages.h"
#include "RTL/Currency.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// The demo hospital claim: Walter Price's emergency visit, three lines, 512.50.
constexpr int ClaimTransaction = 5106;

class UB04Form : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        FConnection = QUuid::createUuid().toString();
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        Db.setDatabaseName(Server.DatabaseFile());
        Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        ASSERT_TRUE(Db.open());
    }
    void TearDown() override { QSqlDatabase::removeDatabase(FConnection); }
    QSqlDatabase Db() const { return QSqlDatabase::database(FConnection); }
    void Exec(const QString &Sql) {
        QSqlQuery Query(Db());
        ASSERT_TRUE(Query.exec(Sql)) << Sql.toStdString();
    }

    // The request the client makes of one stored claim, as PrintPaperClaim copies it.
    std::unique_ptr<TUB04Options> Request(int TransactionID = ClaimTransaction) {
        auto Options = std::make_unique<TUB04Options>();
        Options->SetLegacyClaims(new TLegacyClaims());
        QSqlQuery Row(Db());
        Row.exec(QStringLiteral("SELECT c.PatientID, c.LinkedTransactionID, c.DetailID, "
                                "c.TransactionAmount, p.InsuranceOrderID, v.DoctorID, "
                                "s.BILLINGDOCTORID FROM Trans c JOIN PatClaim p ON "
                                "p.PatientClaimID = c.DetailID JOIN Trans v ON v.TransactionID = "
                                "c.LinkedTransactionID JOIN Visits s ON s.VisitID = v.DetailID "
                                "WHERE c.TransactionID = %1")
                     .arg(TransactionID));
        EXPECT_TRUE(Row.next());
        TLegacyClaim *Claim = Options->LegacyClaims()->Add();
        Claim->SetTransactionID(TransactionID);
        Claim->SetPatientID(Row.value(0).toInt());
        Claim->SetLinkedTransactionID(Row.value(1).toInt());
        Claim->SetDetailID(Row.value(2).toInt());
        Claim->SetTransactionAmount(Currency::FromRaw(Row.value(3).toLongLong()));
        Claim->SetInsuranceOrderID(Row.value(4).toInt());
        Claim->SetDoctorID(Row.value(6).toInt() > 0 ? Row.value(6).toInt() : Row.value(5).toInt());
        Claim->SetClaimProfileID(32);
        return Options;
    }

    LocalServerFixture Server;
    QString FConnection;
};

const TRptItem *TextAt(const TRptPage &Page, int Line, int Column) {
    for (const TRptItem &Item : Page.Items)
        if (Item.Kind == TRptItemKind::Text && Item.Font.Name == u"Courier New" &&
            Item.Top == UB04LineY(Line) && Item.Left == UB04ColumnX(Column))
            return &Item;
    return nullptr;
}
QString TextIn(const TRptPage &Page, int Line, int Column) {
    const TRptItem *Item = TextAt(Page, Line, Column);
    return Item ? Item->Text : QStringLiteral("<none>");
}

} // namespace

TEST_F(UB04Form, TheHospitalClaimsLocatorsSitOnTheirGridCells) {
    const TRptDocument Pages = UB04FormPages(Db(), *Request());
    ASSERT_EQ(Pages.Pages.size(), 1);
    const TRptPage &Page = Pages.Pages[0];
    struct TCell {
        int Line;
        int Column;
        const char *Text;
    };
    const TCell Cells[] = {
        {1, 81, "0131"},                   // FL 4 type of bill
        {5, 2, "Price, Walter J"},         // FL 8
        {8, 1, "08021949"},                // FL 10
        {8, 32, "39"},                     // FL 18 condition code
        {10, 1, "11"},                     // FL 31 occurrence code
        {10, 4, "050524"},                 // and its date
        {13, 43, "80"},                    // FL 39 value code
        {UB04FirstServiceLine, 1, "0450"}, // FL 42
        {UB04FirstServiceLine + 1, 1, "0300"},
        {UB04FirstServiceLine + 2, 1, "0320"},
        {UB04FirstServiceLine, 31, "99283"},  // FL 44
        {UB04FirstServiceLine, 46, "050624"}, // FL 45
        {UB04FirstServiceLine, 61, "350.00"}, // FL 47
        {UB04FirstServiceLine + 1, 61, "42.50"},
        {UB04FirstServiceLine + 2, 61, "120.00"},
        {UB04TotalsLine, 6, "PAGE 1 OF 1"},
        {UB04TotalsLine, 61, "512.50"},     // the total: the lines, the claim
        {43, 1, "Heartland Hospital Plan"}, // FL 50
        {47, 30, "HHP320077"},              // FL 60: the member ID
        {55, 2, "R509"},                    // FL 67
        {60, 56, "1306849450"},             // FL 76 attending NPI
    };
    for (const TCell &Cell : Cells)
        EXPECT_EQ(TextIn(Page, Cell.Line, Cell.Column), QLatin1String(Cell.Text))
            << "line " << Cell.Line << " column " << Cell.Column;
    // Amounts stand right-aligned in their columns, so the cents line up.
    EXPECT_EQ(TextAt(Page, UB04TotalsLine, 61)->HAlign, TRptHAlign::Right);
    // No box of the form carries the patient's social security number.
    EXPECT_FALSE(Pages.PlainText().contains(u"891234567"));
    // Admission and discharge (FL 12-17) have no data here.
    EXPECT_EQ(TextAt(Page, 8, 12), nullptr);
    // The ruling is there unless text only is asked for.
    EXPECT_TRUE(std::any_of(Page.Items.cbegin(), Page.Items.cend(),
                            [](const TRptItem &I) { return I.Kind == TRptItemKind::Shape; }));
}

TEST_F(UB04Form, TwentyFiveLinesTakeTwoPagesWithTheTotalOnTheLast) {
    // 22 more lines of 1.00 on the claim and its visit, the amounts kept in step.
    for (int i = 0; i < 22; ++i) {
        const int Visit = 6000 + i;
        const int Claim = 6100 + i;
        Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, "
                            "ProcedureCodeID, Quantity, Price) VALUES (%1, 5105, 45418, 5112, 1, "
                            "10000)")
                 .arg(Visit));
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, DetailID, SubTransactionAmount) VALUES (%1, 5105, "
                            "'V', %1, 10000)")
                 .arg(Visit));
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, LinkedSubTransactionID, SubTransactionAmount) VALUES "
                            "(%1, 5106, 'I', %2, -10000)")
                 .arg(Claim)
                 .arg(Visit));
    }
    Exec(
        QStringLiteral("UPDATE Trans SET TransactionAmount = -5345000 WHERE TransactionID = 5106"));
    const TRptDocument Pages = UB04FormPages(Db(), *Request());
    ASSERT_EQ(Pages.Pages.size(), 2);
    EXPECT_EQ(TextIn(Pages.Pages[0], UB04TotalsLine, 6), u"PAGE 1 OF 2");
    EXPECT_EQ(TextAt(Pages.Pages[0], UB04TotalsLine, 61), nullptr) << "no total before the last";
    EXPECT_EQ(TextIn(Pages.Pages[1], UB04TotalsLine, 6), u"PAGE 2 OF 2");
    EXPECT_EQ(TextIn(Pages.Pages[1], UB04TotalsLine, 61), u"534.50");
    // Lines 23 to 25 on the second page, the form's header again on both.
    EXPECT_NE(TextAt(Pages.Pages[1], UB04FirstServiceLine + 2, 61), nullptr);
    EXPECT_EQ(TextAt(Pages.Pages[1], UB04FirstServiceLine + 3, 61), nullptr);
    EXPECT_EQ(TextIn(Pages.Pages[1], 1, 81), u"0131");
}

TEST_F(UB04Form, TextOnlyDropsTheRulingAndOffsetsMoveEveryText) {
    auto Plain = Request();
    Plain->SetPrintTextOnly(true);
    const TRptDocument Bare = UB04FormPages(Db(), *Plain);
    for (const TRptItem &Item : Bare.Pages[0].Items)
        EXPECT_EQ(Item.Kind, TRptItemKind::Text) << Item.Text.toStdString();
    auto Moved = Request();
    Moved->SetPrintTextOnly(true);
    Moved->SetXOffset(0.25);
    Moved->SetYOffset(-0.1);
    const TRptDocument Shifted = UB04FormPages(Db(), *Moved);
    ASSERT_EQ(Shifted.Pages[0].Items.size(), Bare.Pages[0].Items.size());
    for (int i = 0; i < Bare.Pages[0].Items.size(); ++i) {
        EXPECT_EQ(Shifted.Pages[0].Items[i].Left, Bare.Pages[0].Items[i].Left + 250);
        EXPECT_EQ(Shifted.Pages[0].Items[i].Top, Bare.Pages[0].Items[i].Top - 100);
    }
}

TEST_F(UB04Form, ASampleFillsEveryBoxWithPlaceholdersAndReadsNoClaim) {
    TUB04Options Sample;
    Sample.SetSampleOnly(true);
    const TRptDocument Pages = UB04FormPages(Db(), Sample);
    ASSERT_EQ(Pages.Pages.size(), 1);
    EXPECT_EQ(TextIn(Pages.Pages[0], 1, 81), u"XXXX");
    EXPECT_EQ(TextIn(Pages.Pages[0], UB04TotalsLine, 6), u"PAGE 1 OF 1");
    EXPECT_FALSE(Pages.PlainText().contains(u"Price"));
}

TEST_F(UB04Form, TheServiceRefusesATamperedClaimAndAUserWithoutTheClaimsRight) {
    TSession Admin(Server);
    ASSERT_TRUE(Admin.LoggedIn);
    const auto Reports = CoReportsBillingSvc::Create(Admin.Message, Admin.Channel);
    EXPECT_FALSE(Reports->UB04(Request().get()).isEmpty());

    // Each copy that disagrees with the stored claim is refused, whatever it changed.
    const std::function<void(TLegacyClaim &)> Tamper[] = {
        [](TLegacyClaim &C) { C.SetTransactionAmount(C.TransactionAmount() + Currency(1)); },
        [](TLegacyClaim &C) { C.SetPatientID(31); },
        [](TLegacyClaim &C) { C.SetInsuranceOrderID(2); },
        [](TLegacyClaim &C) { C.SetDoctorID(31); },
        [](TLegacyClaim &C) { C.SetTransactionID(5101); },
    };
    for (const auto &Change : Tamper) {
        auto Options = Request();
        Change(*(*Options->LegacyClaims())[0]);
        const QString Answer = Raised([&] { Reports->UB04(Options.get()); });
        EXPECT_TRUE(Answer.contains(u"cannot be printed")) << Answer.toStdString();
    }
    // Lines that do not add up to the claim are never printed as if they did.
    Exec(QStringLiteral("UPDATE SubTrans SET SubTransactionAmount = -3400000 WHERE "
                        "SubTransactionID = 5115"));
    const QString Short = Raised([&] { Reports->UB04(Request().get()); });
    EXPECT_TRUE(Short.contains(u"do not add up")) << Short.toStdString();
    // No claims and no sample: nothing to print.
    TUB04Options Empty;
    EXPECT_TRUE(Raised([&] { Reports->UB04(&Empty); }).startsWith(u"EZOLTReportEmpty"));

    {
        TDatabaseFile File(Server.DatabaseFile());
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                                 "PermissionValue) VALUES (2, 'Transmit / Print Claims', 1)"));
    }
    TSession FrontDesk(Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    TUB04Options Sample;
    Sample.SetSampleOnly(true);
    const QString Denied = Raised(
        [&] { CoReportsBillingSvc::Create(FrontDesk.Message, FrontDesk.Channel)->UB04(&Sample); });
    EXPECT_TRUE(Denied.startsWith(u"EZOLTPermissionDenied")) << Denied.toStdString();
}
