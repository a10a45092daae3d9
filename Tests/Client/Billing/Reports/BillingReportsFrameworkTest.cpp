// What every billing report stands on, against KVLocalServer: the service binding of the two
// server-side bases and of the service client lasts exactly as long as they do, and the patient
// box takes a patient only from the patient manager.
#include "BillingReportsSuite.h"

#include "uBillingReports.h"

#include "uZOLTServiceList.h"

#include "KVSvrBilling_Intf.h"

#include "KelEditButton.h"

#include <memory>

namespace {

class TfrmTestBillingList : public TfrmReportOptionsFastReportServerSideBilling {
public:
    using TfrmReportOptionsFastReportServerSideBilling::
        TfrmReportOptionsFastReportServerSideBilling;
    void GetReportFromServer(QString &) override {}
};

class TfrmTestBillingGraph : public TfrmReportOptionsTeeChartServerSideBilling {
public:
    using TfrmReportOptionsTeeChartServerSideBilling::TfrmReportOptionsTeeChartServerSideBilling;
    void GetGraphFromServer(QString &) override {}
};

class BillingReportsFramework : public TBillingReportsSuite {};

} // namespace

TEST_F(BillingReportsFramework, AServiceBindingLastsAsLongAsItsWindowOrClient) {
    LogInWithMainForm();
    const int Before = ZOLTServiceList()->Count();
    {
        TReportsBillingSvcClient Client;
        EXPECT_EQ(ZOLTServiceList()->Count(), Before + 1);
        EXPECT_TRUE(Client.ReportsBillingSvc);
    }
    EXPECT_EQ(ZOLTServiceList()->Count(), Before);

    // Closed without a report run, each base leaves the list again.
    const std::function<TfrmZOLTReportOptions *()> Open[] = {
        [] { return TfrmZOLTForm::CreateMDI<TfrmTestBillingList>(&Application()); },
        [] { return TfrmZOLTForm::CreateMDI<TfrmTestBillingGraph>(&Application()); },
    };
    for (const auto &Make : Open) {
        TfrmZOLTReportOptions *Form = Make();
        EXPECT_EQ(ZOLTServiceList()->Count(), Before + 1);
        const auto *List = dynamic_cast<TfrmReportOptionsFastReportServerSideBilling *>(Form);
        const auto *Graph = dynamic_cast<TfrmReportOptionsTeeChartServerSideBilling *>(Form);
        EXPECT_TRUE(List ? bool(List->ReportsBillingSvc) : bool(Graph->ReportsBillingSvc));
        EXPECT_EQ(
            (List ? List->ReportsBillingSvcComp() : Graph->ReportsBillingSvcComp())->ServiceName(),
            QStringLiteral("ReportsBillingSvc"));
        Form->Close();
        FreeReleased();
        EXPECT_EQ(ZOLTServiceList()->Count(), Before);
    }
}

TEST_F(BillingReportsFramework, ThePatientBoxShowsItsPatientAndTakesOnlyTheManagersChoice) {
    LogInWithMainForm();
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmTestBillingList>(&Application());
    auto *Box = new TBillingReportPatientBox(Form, Form, QStringLiteral("edtPatient"));
    int Changes = 0;
    Box->OnChange = [&] { ++Changes; };
    EXPECT_EQ(Box->Edit()->text(), QStringLiteral("No Patient Selected"));
    EXPECT_TRUE(Box->Edit()->isReadOnly());
    Box->SetPatientID(5);
    EXPECT_EQ(Box->Edit()->text(), QStringLiteral("5 - Brennan, Thomas J (Tom)"));
    // A key handed over by any other search is not a patient.
    Box->Chosen(Form, Variant(7));
    EXPECT_EQ(Box->PatientID(), 5);
    Box->SetPatientID(0);
    EXPECT_EQ(Box->Edit()->text(), QStringLiteral("No Patient Selected"));
    EXPECT_EQ(Changes, 2);
    Form->Close();
    FreeReleased();
}
