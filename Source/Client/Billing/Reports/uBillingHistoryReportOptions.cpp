/*
 * Runs the server's billing history report for one transaction, through an options window that
 * offers no choices. RunBillingHistoryReport makes the window, gives it the transaction and prints
 * it as a preview; GetReportFromServer then passes the transaction to the billing service.
 */
#include "uBillingHistoryReportOptions.h"

#include "uZOLTForm.h"

#include "KVSvrBilling_Intf.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

KV_DEFINE_CLASS(TfrmBillingHistoryReportOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

QString BhrText(const char *Source) {
    return QCoreApplication::translate("uBillingHistoryReportOptions", Source);
}

} // namespace

TfrmBillingHistoryReportOptions::TfrmBillingHistoryReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(BhrText("Billing History Report Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 200);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    for (const char *Text :
         {"There are no options available for this report.",
          "This report is designed to be run from the billing history panel on Kelvaro "
          "Central's billing tab."}) {
        auto *Label = new QLabel(BhrText(Text), Panel);
        Label->setWordWrap(true);
        Layout->addWidget(Label);
    }
    Layout->addStretch(1);
    resize(std::max(width(), 500), std::max(height(), 240));
}

TfrmBillingHistoryReportOptions::~TfrmBillingHistoryReportOptions() = default;

void TfrmBillingHistoryReportOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 3001)
        Value = BhrText("Billing History Report");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

void TfrmBillingHistoryReportOptions::GetReportFromServer(QString &FileID) {
    // The field starts at -1, so a window opened without a transaction stops here instead of
    // asking the server. 0 is let through.
    if (FTransactionID < 0)
        throw Exception(QStringLiteral(
            "TBillingHistoryReportOptions.GetReportFromServer: No Transaction ID specified!"));
    // The service gets a plain pointer; the options stay owned here and are freed when the method
    // ends.
    auto Options = std::make_unique<TBillingHistoryReportOptions>();
    Options->SetTransactionID(FTransactionID);
    FileID = ReportsBillingSvc->BillingHistoryReport(Options.get());
}

void RunBillingHistoryReport(std::int32_t TransactionID) {
    auto *Form = TfrmZOLTForm::Create<TfrmBillingHistoryReportOptions>(&Application());
    // The guard releases the form on every way out, also when Print raises an exception.
    const auto Free = qScopeGuard([Form] { Form->Release(); });
    // Must be set before Print, since GetReportFromServer reads it.
    Form->FTransactionID = TransactionID;
    Form->Print(true);
}
