/*
 * Shows the criteria for the remittance list and asks the billing server to produce it. The form
 * only gathers input: GetReportFromServer copies the controls into an options object, calls the
 * service and hands back the file ID it returns. A static object registers the form under the
 * report's item ID.
 */
#include "uRemitList.h"

#include "uListDateRange.h"

#include "KVSvrBilling_Intf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmRemitListOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *RlItemID = "823B2C56631C4C11B8C8EB550C98AF86";

QString RlText(const char *Source) {
    return QCoreApplication::translate("uRemitList", Source);
}

} // namespace

TfrmRemitListOptions::TfrmRemitListOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(RlText("Remit List Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 400, 330);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    // The order of the captions matters: GetReportFromServer takes index 1 as the check date.
    grpDates = new TListDateRange(this, Panel, {RlText("Remit Date"), RlText("Remit Check Date")});
    Layout->addWidget(grpDates);
    grpOther = new QGroupBox(RlText("Other"), Panel);
    grpOther->setObjectName(QStringLiteral("grpOther"));
    auto *Other = new QGridLayout(grpOther);
    chkEFT = new QCheckBox(RlText("Include EFT Remits"), grpOther);
    chkEFT->setObjectName(QStringLiteral("chkEFT"));
    // Both kinds of remit start included, so an untouched form asks for EFT and paper checks
    // alike.
    chkEFT->setChecked(true);
    chkPaperCheck = new QCheckBox(RlText("Include Paper Check Remits"), grpOther);
    chkPaperCheck->setObjectName(QStringLiteral("chkPaperCheck"));
    chkPaperCheck->setChecked(true);
    edtPayor = new QLineEdit(grpOther);
    edtPayor->setObjectName(QStringLiteral("edtPayor"));
    edtPayee = new QLineEdit(grpOther);
    edtPayee->setObjectName(QStringLiteral("edtPayee"));
    Other->addWidget(chkEFT, 0, 0, 1, 2);
    Other->addWidget(chkPaperCheck, 1, 0, 1, 2);
    Other->addWidget(new QLabel(RlText("Filter Payor by"), grpOther), 2, 0);
    Other->addWidget(edtPayor, 2, 1);
    Other->addWidget(new QLabel(RlText("Filter Payee by"), grpOther), 3, 0);
    Other->addWidget(edtPayee, 3, 1);
    Other->setColumnStretch(1, 1);
    Layout->addWidget(grpOther);
    Layout->addStretch(1);
    // Only enlarges: a form already wider than 540 or taller than 360 keeps that measure.
    resize(std::max(width(), 540), std::max(height(), 360));
}

TfrmRemitListOptions::~TfrmRemitListOptions() = default;

void TfrmRemitListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TRemitListOptions>();
    Options->SetAllDates(grpDates->AllDates());
    // The range and its date field mean something only when dates are limited. With all dates they
    // keep the defaults of the options object.
    if (!Options->AllDates()) {
        Options->SetStartDate(grpDates->StartDate());
        Options->SetEndDate(grpDates->EndDate());
        // Any index but 1 falls back to the remit date, including the -1 of a combo box without a
        // selection.
        Options->SetDateFilterField(grpDates->cboDateFilterField->currentIndex() == 1
                                        ? TRemitListDateFilterField::rffRemitCheckDate
                                        : TRemitListDateFilterField::rffRemitDate);
    }
    Options->SetEFT(chkEFT->isChecked());
    Options->SetCheck(chkPaperCheck->isChecked());
    Options->SetPayor(edtPayor->text());
    Options->SetPayee(edtPayee->text());
    // The options object stays owned here and is freed on return, so the service has it only for
    // the length of the call.
    FileID = ReportsBillingSvc->RemitList(Options.get());
}

namespace {

const struct TRemitListRegistrar {
    // Ties the item ID to the form class at static initialization; the destructor removes the
    // entry.
    TRemitListRegistrar() {
        SetBillingReportOpener(RlItemID, TfrmZOLTReportOptions::ClassOf<TfrmRemitListOptions>());
    }
    ~TRemitListRegistrar() { ClearBillingReportOpener(RlItemID); }
} RemitListRegistrar;

} // namespace
