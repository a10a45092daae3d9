/*
 * Holds what the billing reports share: the connection to the billing service, saved settings, a
 * patient picker, the registration of report windows and small printing helpers. The two
 * server-side window bases join the service in FormCreate and leave it in FormDestroy or, failing
 * that, in their destructor, so the service pointer is usable only between those points. The
 * patient picker gets its answer through a separate receiver object, which may outlive the box.
 * The print helpers work out their text at print time, not when the band is built.
 */
#include "uBillingReports.h"

#include "uBillingNeighbourWindows.h"

#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPatientStatistics.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"
#include "uZOLTServiceList.h"

#include "KVSvrBilling_Intf.h"

#include "KelEditButton.h"

#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

KV_DEFINE_CLASS(TReportsBillingSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSideBilling, TfrmReportOptionsFastReportServerSide)
KV_DEFINE_CLASS(TfrmReportOptionsTeeChartServerSideBilling, TfrmReportOptionsTeeChartServerSide)

namespace {

QString BrText(const char *Source) {
    return QCoreApplication::translate("uBillingReports", Source);
}

} // namespace

// -- the service -------------------------------------------------------------------------------

TReportsBillingSvcClient::TReportsBillingSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReportsBillingSvc"))
    , ReportsBillingSvc(Svc<IReportsBillingSvc>()) {}

TReportsBillingSvcClient::~TReportsBillingSvcClient() {
    ReportsBillingSvc.reset();
}

// Only names the service; nothing is connected until Join.
TReportsBillingBinding::TReportsBillingBinding()
    : Comp(std::make_unique<TRORemoteService>()) {
    Comp->SetServiceName(QStringLiteral("ReportsBillingSvc"));
}

// Covers a binding destroyed while still joined. FJoined, passed to both the join and the leave
// call, tells whether there is anything left to undo.
TReportsBillingBinding::~TReportsBillingBinding() {
    bool Joined = FJoined;
    if (Joined)
        ZOLTLeaveServiceList(*Comp, FJoined);
}

// The component joins the list before the interface is taken from it, so the caller's pointer
// comes from a joined component.
void TReportsBillingBinding::Join(TInterfacePtr<IReportsBillingSvc> &Svc) {
    ZOLTJoinServiceList(*Comp, FJoined);
    Svc = Comp->GetService<IReportsBillingSvc>();
}

// The reverse of Join: the interface is dropped before its component leaves the list.
void TReportsBillingBinding::Leave(TInterfacePtr<IReportsBillingSvc> &Svc) {
    Svc.reset();
    ZOLTLeaveServiceList(*Comp, FJoined);
}

TfrmReportOptionsFastReportServerSideBilling::TfrmReportOptionsFastReportServerSideBilling(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSide(AOwner) {}

// Needed for a window destroyed without FormDestroy. FBinding is declared after ReportsBillingSvc
// and so is destroyed before it; leaving here lets go of the interface while its component still
// exists.
TfrmReportOptionsFastReportServerSideBilling::~TfrmReportOptionsFastReportServerSideBilling() {
    FBinding.Leave(ReportsBillingSvc);
}

// A window that overrides this must call it, or ReportsBillingSvc stays null when the report is
// asked for.
void TfrmReportOptionsFastReportServerSideBilling::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormCreate(Sender);
    FBinding.Join(ReportsBillingSvc);
}

void TfrmReportOptionsFastReportServerSideBilling::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormDestroy(Sender);
    FBinding.Leave(ReportsBillingSvc);
}

TfrmReportOptionsTeeChartServerSideBilling::TfrmReportOptionsTeeChartServerSideBilling(
    TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSide(AOwner) {}

TfrmReportOptionsTeeChartServerSideBilling::~TfrmReportOptionsTeeChartServerSideBilling() {
    FBinding.Leave(ReportsBillingSvc);
}

// Same order as in the FastReport base: the form is set up first, then the service is joined.
void TfrmReportOptionsTeeChartServerSideBilling::FormCreate(TObject *Sender) {
    TfrmReportOptionsTeeChartServerSide::FormCreate(Sender);
    FBinding.Join(ReportsBillingSvc);
}

void TfrmReportOptionsTeeChartServerSideBilling::FormDestroy(TObject *Sender) {
    TfrmReportOptionsTeeChartServerSide::FormDestroy(Sender);
    FBinding.Leave(ReportsBillingSvc);
}

// -- settings ----------------------------------------------------------------------------------

std::unique_ptr<TZOLTDataList> NewBillingReportSettings(const QObject *Window, bool PerUser) {
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        return nullptr;
    TZOLTLogin &Login = *ZOLTGlobals()->Login;
    // typeid on the object gives its actual class, so a window passing this gets a list under its
    // own class name, not that of QObject.
    auto Settings = Login.NewConfig(KVClassDetail::ClassNameOf(typeid(*Window)));
    // The user's ID separates the lists of one window class; without it everybody shares one.
    if (PerUser)
        Settings->ConfigLookupID = Login.UserID;
    return Settings;
}

// -- the patient box ---------------------------------------------------------------------------

class TBillingReportPatientBox::TReceiver : public TZOLTInterfacedObject,
                                            public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TBillingReportPatientBox *Box)
        : FBox(Box) {}
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        if (FBox)
            FBox->Chosen(SearchForm, ID);
    }

private:
    // Becomes null when the box is destroyed, so an answer that arrives after the options window
    // has closed is dropped.
    QPointer<TBillingReportPatientBox> FBox;
};

TBillingReportPatientBox::TBillingReportPatientBox(TComponent *Owner, QWidget *Parent,
                                                   const QString &Name)
    : QObject(Parent)
    , FReceiver(NewInterfaced<TReceiver>(this)) {
    FEdit = new TKelEditButton(Owner);
    FEdit->setParent(Parent);
    FEdit->setObjectName(Name);
    FEdit->SetReadOnly(true);
    FEdit->SetOnButtonClick([this](TObject *) { Choose(); });
    // A click (a double click begins with one) opens the manager as the button does.
    FEdit->OnClick = [this](TObject *) { Choose(); };
    FEdit->installEventFilter(this);
    // Comes last because it writes to FEdit. Neither callback can be set yet, so the box starts
    // with its own text for no patient.
    SetPatientID(0);
}

TBillingReportPatientBox::~TBillingReportPatientBox() = default;

// Values below 0 count as 0, no patient. For 12 the box shows "12 - " and the name, unless
// OnDisplayText is set, which also saves the name lookup. OnChange runs on every call, even when
// the ID stays the same. Setting OnDisplayText does not redraw the box; call this again to show
// its text.
void TBillingReportPatientBox::SetPatientID(int Value) {
    FPatientID = Value > 0 ? Value : 0;
    FEdit->SetText(OnDisplayText    ? OnDisplayText(FPatientID)
                   : FPatientID > 0 ? QString::number(FPatientID) + QStringLiteral(" - ") +
                                          LookupPatientName(FPatientID)
                                    : BrText("No Patient Selected"));
    // Puts the cursor at the start so that a long name shows from its beginning.
    FEdit->setCursorPosition(0);
    if (OnChange)
        OnChange();
}

void TBillingReportPatientBox::Choose() {
    // The choice does not come back from this call; it arrives through the receiver in Chosen.
    SelectPatient(FEdit->window(), FReceiver.get());
}

void TBillingReportPatientBox::Chosen(TForm *SearchForm, const Variant &ID) {
    // The empty value is tested before it is read as a number. Whatever is refused here leaves the
    // present patient as it was.
    if (!dynamic_cast<TfrmPatientManager *>(SearchForm) || VarIsClear(ID) || ID.AsInteger() <= 0)
        return;
    SetPatientID(ID.AsInteger());
}

bool TBillingReportPatientBox::eventFilter(QObject *Watched, QEvent *Event) {
    // The key press is tested before the cast, as only then is the event a QKeyEvent. Returning
    // true keeps the space from reaching the edit; other keys go on as usual.
    if (Watched == FEdit && FEdit->isEnabled() && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        Guarded([this] { Choose(); });
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// -- openers -----------------------------------------------------------------------------------

void SetBillingReportOpener(const char *ItemID, TfrmZOLTReportOptionsClass Class) {
    // Only the class is kept, and a new wrapper is made each time the opener runs, so registering
    // creates no window.
    BillingNeighbourWindows().SetOpener(QLatin1String(ItemID), [Class] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTReportOptionsPlugInWrapper>(Class));
    });
}

void ClearBillingReportOpener(const char *ItemID) {
    // An empty function takes the place of the opener.
    BillingNeighbourWindows().SetOpener(QLatin1String(ItemID), {});
}

// -- layout ------------------------------------------------------------------------------------

QString BillingReportMoney(Currency Value) {
    // The part after the semicolon is for negative amounts: 1234.5 gives $1,234.50 and -1234.5
    // gives ($1,234.50).
    return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Value);
}

QString BillingReportDate(TField *Field) {
    // A date value of 0 or less counts as no date and prints as nothing.
    if (!Field || Field->IsNull() || Field->AsDateTime().Value() <= 0)
        return QString();
    return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Field->AsDateTime());
}

TQRDBText *AddBillingReportMoney(TQRCustomBand *Band, TDataSet *Data, const QString &Field,
                                 double Left, double Width) {
    TQRDBText *Text = PatientStatistics::AddDBText(Band, Data, Field, Left, Width);
    Text->Alignment = TAlignment::taRightJustify;
    // Reads the record that is current when the band prints. Data is held as a plain pointer, so
    // it must live until printing ends.
    Text->OnPrint = [Data, Field](TQRCustomLabel *, QString &Value) {
        Value = BillingReportMoney(Data->FieldByName(Field)->AsCurrency());
    };
    return Text;
}

TQRCustomLabel *AddBillingReportText(TQRCustomBand *Band, const QString &Name, double Left,
                                     double Top, double Width, std::function<QString()> Text) {
    auto *Label = new TQRLabel(Band);
    Label->SetName(Name);
    Label->Left = Left;
    Label->Top = Top;
    Label->Width = Width;
    // The function is moved into the label and called at each print, so whatever it refers to must
    // last as long as the label prints.
    Label->OnPrint = [Text = std::move(Text)](TQRCustomLabel *, QString &Value) { Value = Text(); };
    return Label;
}
