/*
 * Lets the user pick one remit and print or preview its report. SetRemit stores the choice and the
 * text shown for it, whether the remit comes in through OpenRemitReport or from the remit
 * manager's selection. CheckValidity refuses an empty choice, and Print passes the stored ID to a
 * new report form. A registrar object at the end ties this window's class to its report item while
 * the program runs.
 */
#include "uRemitReportOptions.h"
#include "uRemitInclude.h"
#include "uRemitManager.h"
#include "uRemitReport.h"

#include "uBillingReports.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTReportOptionsOptions.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

KV_DEFINE_CLASS(TfrmRemitReportOptions, TfrmZOLTReportOptions)

namespace {

QString RroText(const char *Source) {
    return QCoreApplication::translate("uRemitReportOptions", Source);
}

constexpr char RemitReportItemID[] = "A269AB9FB8AA48799B9F9A9C39C3454C";
const QString RemitReportKey = QStringLiteral("Remit Report");

} // namespace

TfrmRemitReportOptions::TfrmRemitReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetName(QStringLiteral("frmRemitReportOptions"));
    SetCaption(RroText("Remit Report Options"));
    ZOLTReportOptionsOptions->SetPermission(RemitReportKey);
    auto *Group = new QGroupBox(RroText("Remit Options"), this);
    Group->setObjectName(QStringLiteral("grpRemitOptions"));
    Group->setGeometry(8, 8, 440, 64);
    auto *Row = new QHBoxLayout(Group);
    auto *Caption = new QLabel(RroText("Selected Remit"), Group);
    Caption->setObjectName(QStringLiteral("lblRemitSelect"));
    Row->addWidget(Caption);
    bedRemitSelect = new TZOLTButtonEdit(this);
    bedRemitSelect->SetName(QStringLiteral("bedRemitSelect"));
    bedRemitSelect->setParent(Group);
    // Kept in a member because the click handler below passes it to SelectRemit on each click,
    // long after the constructor has returned.
    FReceiver = NewSearchSelectForwarder(this, this);
    bedRemitSelect->OnButtonClick = [this] { SelectRemit(this, FReceiver.get()); };
    Row->addWidget(bedRemitSelect, 1);
    Caption->setBuddy(bedRemitSelect);
    // An empty ID makes SetRemit return early, so the blank date and amount are never formatted.
    SetRemit(QString(), QString(), TDateTime(), Currency());
}

TfrmRemitReportOptions::~TfrmRemitReportOptions() = default;

void TfrmRemitReportOptions::FormNeedString(int Kind, QString &Text) {
    // The base class answers first, so that for kinds 2 and 3001 the key replaces whatever it put
    // into Text; for other kinds its answer stands.
    TfrmZOLTReportOptions::FormNeedString(Kind, Text);
    if (Kind == 2 || Kind == 3001)
        Text = RemitReportKey;
}

void TfrmRemitReportOptions::SetRemit(const QString &RemitID, const QString &Payor,
                                      TDateTime RemitDate, Currency RemitAmount) {
    // Stored before the test for empty, so that an empty ID also clears an earlier choice.
    FRemitID = RemitID;
    if (RemitID.isEmpty()) {
        bedRemitSelect->SetText(RroText("< None Selected >"));
        return;
    }
    // Without globals or format settings the date falls back to month/day/year and the amount to
    // the billing reports' money format.
    TZOLTFormatSettings *Formats = ZOLTGlobals() ? ZOLTGlobals()->FormatSettings.get() : nullptr;
    const QString Day = Formats ? Formats->FormatDate(RemitDate)
                                : DateTimeToQDate(RemitDate).toString(QStringLiteral("MM/dd/yyyy"));
    const QString Amount =
        Formats ? Formats->FormatCurrency(RemitAmount) : BillingReportMoney(RemitAmount);
    bedRemitSelect->SetText(Day + u' ' + RroText("for") + u' ' + Amount + u' ' + RroText("from") +
                            u' ' + Payor);
}

void TfrmRemitReportOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                    TZOLTSearchCancel &) {
    const auto *Manager = dynamic_cast<TfrmRemitManager *>(SearchForm);
    // A result from another kind of form, or one without an ID, leaves the present choice as it
    // is.
    if (!Manager || VarIsNull(ID) || VarIsClear(ID))
        return;
    const TDataSet *Rows = Manager->dtSearch;
    // Payor, date and amount come from the manager's current row, not from a lookup by ID, so that
    // row has to be the chosen one. The amount is held in cents: 12345 is shown as 123.45.
    SetRemit(ID.AsString(), Manager->CurrentText("PAYOR"),
             Rows->FieldByName(QStringLiteral("REMITDATE"))->AsDateTime(),
             RemitCentsToCurrency(Rows->FieldByName(QStringLiteral("REMITAMOUNT"))->AsLargeInt()));
}

bool TfrmRemitReportOptions::CheckValidity() {
    // The base class's checks come first; if they fail, the message about the missing remit is not
    // added.
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (!FRemitID.isEmpty())
        return true;
    IssueAtControl(bedRemitSelect, RroText("Problem"),
                   RroText("There are no remits selected.  Please select a remit to print."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmRemitReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    auto *Report = TfrmZOLTForm::Create<TfrmRemitReport>(&Application());
    // The remit and the options have to be set before PrintReport. FRemitID is not tested again
    // here, so CheckValidity must have passed.
    Report->AddRemit(FRemitID);
    Report->SetOptions({Preview});
    Report->PrintReport(Preview);
}

void OpenRemitReport(const QString &RemitID, const QString &Payor, TDateTime RemitDate,
                     Currency RemitAmount, QWidget *ParentForm) {
    const TfrmZOLTReportOptionsClass Class =
        TfrmZOLTReportOptions::ClassOf<TfrmRemitReportOptions>();
    if (Class.BringOpenToFront())
        return;
    auto *Options = static_cast<TfrmRemitReportOptions *>(Class.Create());
    if (!RemitID.isEmpty())
        Options->SetRemit(RemitID, Payor, RemitDate, RemitAmount);
    Options->Execute(ParentForm);
}

namespace {

// Registers during static initialisation and clears the entry at exit. The item ID is a constexpr
// array, so it is ready before any constructor runs.
const struct TRemitReportRegistrar {
    TRemitReportRegistrar() {
        SetBillingReportOpener(RemitReportItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmRemitReportOptions>());
    }
    ~TRemitReportRegistrar() { ClearBillingReportOpener(RemitReportItemID); }
} RemitReportRegistrar;

} // namespace
