/*
 * Lets the user pick one stored eligibility response, has the server render it as a report, and
 * ties that report into permissions, plug-in items and notifications. The options form holds the
 * response ID, which is what goes to the server; the text in the edit box is for display alone.
 * That ID arrives through the eligibility manager's select callbacks or through OpenWithID, the
 * route the notification action takes. Both routes end in SetResponse, which keeps ID and text in
 * step. Static objects at the end do the registering during static initialization, so their order
 * in the file matters.
 */
#include "uEligibilityResponseReport.h"

#include "uEligibilityRequests.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

KV_DEFINE_CLASS(TfrmEligibilityResponseReportOptions, TfrmReportOptionsFastReportServerSideMain)

namespace {

// Translations are looked up under this context name; changing the string would cut them off and
// leave the English source text showing.
QString EligRptText(const char *Source) {
    return QCoreApplication::translate("uEligibilityResponseReport", Source);
}

// Adding, removing and assigning the permission all use this key. It has to stay above the static
// objects below, because statics of one source file are constructed in order of definition and the
// permission's constructor reads it.
const QString EligRptPermission = QStringLiteral("ELIGIBILITYRESPONSE");

} // namespace

TfrmEligibilityResponseReportOptions::TfrmEligibilityResponseReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideMain(AOwner) {
    SetCaption(EligRptText("Eligibility Response Report Options"));
    auto *Label = new QLabel(EligRptText("Eligibility Response"), this);
    Label->setGeometry(16, 19, 130, 17);
    edtResponse = new QLineEdit(this);
    edtResponse->setObjectName(QStringLiteral("edtResponse"));
    edtResponse->setGeometry(150, 16, 300, 22);
    // Typed text would never reach FEligibilityResponseID, so the box only shows what SetResponse
    // wrote.
    edtResponse->setReadOnly(true);
    btnChoose = new QPushButton(QStringLiteral("..."), this);
    btnChoose->setObjectName(QStringLiteral("btnChoose"));
    btnChoose->setGeometry(454, 15, 26, 24);
    connect(btnChoose, &QPushButton::clicked, this,
            [this] { Guarded([this] { ChooseResponse(); }); });
    // Has to follow the creation of edtResponse, which SetResponse writes to. The empty ID selects
    // the "none" text, so the 0 and the zero date are not shown.
    SetResponse(QString(), 0, QString(), TDateTime());
}

TfrmEligibilityResponseReportOptions::~TfrmEligibilityResponseReportOptions() = default;

// The application object is passed as owner, so the returned form is not the caller's to delete.
// ParentForm goes only to Execute and may be null, as it is when a notification opens the report.
TfrmEligibilityResponseReportOptions *TfrmEligibilityResponseReportOptions::OpenWithID(
    QWidget *ParentForm, const QString &EligibilityResponseID, std::int32_t PatientID,
    const QString &PatientName, TDateTime RequestDate) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmEligibilityResponseReportOptions>(&Application());
    Form->ExecuteWithID(ParentForm, EligibilityResponseID, PatientID, PatientName, RequestDate);
    return Form;
}

void TfrmEligibilityResponseReportOptions::ExecuteWithID(QWidget *ParentForm,
                                                         const QString &EligibilityResponseID,
                                                         std::int32_t PatientID,
                                                         const QString &PatientName,
                                                         TDateTime RequestDate) {
    // Set before Execute, so that whatever Execute starts already finds the ID in place.
    SetResponse(EligibilityResponseID, PatientID, PatientName, RequestDate);
    Execute(ParentForm);
}

// For patient 42 named "Ann Lee" a zero date gives "42 - Ann Lee"; any other date is put in front
// with the same separator.
void TfrmEligibilityResponseReportOptions::SetResponse(const QString &EligibilityResponseID,
                                                       std::int32_t PatientID,
                                                       const QString &PatientName,
                                                       TDateTime RequestDate) {
    FEligibilityResponseID = EligibilityResponseID;
    // The empty ID has been stored by now, so this path also clears an earlier choice; the other
    // arguments are ignored.
    if (EligibilityResponseID.isEmpty()) {
        edtResponse->setText(EligRptText("< None Selected >"));
        return;
    }
    QStringList Parts;
    // A notification knows no request date: the zero date would read 12/30/1899.
    if (RequestDate.Value() != 0) {
        // Without the globals or their format settings the date falls back to DateToStr.
        TZOLTGlobals *Globals = ZOLTGlobals();
        Parts << (Globals && Globals->FormatSettings
                      ? Globals->FormatSettings->FormatDate(RequestDate)
                      : DateToStr(RequestDate));
    }
    Parts << QString::number(PatientID) << PatientName;
    edtResponse->setText(Parts.join(QStringLiteral(" - ")));
}

void TfrmEligibilityResponseReportOptions::ChooseResponse() {
    // This form is parent window, result receiver and validity checker at once. The returned bool
    // is not needed: a choice arrives through ZOLTSearchSelectResult, and without that call the
    // former response stays.
    SelectEligibilityResponse(this, this, this);
}

void TfrmEligibilityResponseReportOptions::ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) {
    auto *Manager = dynamic_cast<TfrmEligibilityManager *>(SearchForm);
    // The cast also yields null for a null or different form, which then counts as invalid, just
    // like a row with an empty response ID.
    Valid = Manager && !Manager->EligibilityResponseID().isEmpty();
    if (Valid)
        return;
    const QString Problem = EligRptText("Problem");
    AppMsgBox(Problem, Problem,
              EligRptText("Please choose a request that has a status of 'Completed'.  This "
                          "indicates that a response is ready."),
              QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1,
              0, ZOLTSoundOn(), nullptr);
}

void TfrmEligibilityResponseReportOptions::ZOLTSearchSelectResult(TForm *SearchForm,
                                                                  const Variant &, bool,
                                                                  TZOLTSearchCancel &) {
    // The response ID is read from the manager's current row, not from the ID argument, along with
    // the patient and date for the display text. Any other form leaves the selection unchanged.
    if (auto *Manager = dynamic_cast<TfrmEligibilityManager *>(SearchForm))
        SetResponse(Manager->EligibilityResponseID(), Manager->PatientID(), Manager->PatientName(),
                    Manager->RequestDate());
}

void TfrmEligibilityResponseReportOptions::GetReportFromServer(QString &FileID) {
    // Options stays owned here and is freed on return or on an exception; the service gets a
    // pointer that is good only during the call.
    auto Options = std::make_unique<TEligibilityResponseReportOptions>();
    Options->SetEligibilityResponseID(FEligibilityResponseID);
    FileID = ReportsMainSvc->EligibilityResponseReport(Options.get());
}

// -- "response received"

QString TEligibilityNotificationsConsts::PlugInID() {
    return QStringLiteral("B76AA6DFBA5D4E88880D4752C35F2B35");
}

QString TEligibilityNotificationsConsts::Msg(const QString &Text) {
    return QStringLiteral("Eligibility response received: ") + Text;
}

// The quoted names are separate from the C++ members: a member can be renamed by changing its
// pointer here, while the strings must stay as they are.
KV_BEGIN_CLASS(TEligibilityNotificationsResponseReceivedData, TZOLTNotificationsData)
    .Property("EligiblityResponseID",
              &TEligibilityNotificationsResponseReceivedData::EligiblityResponseID)
    .Property("PatientID", &TEligibilityNotificationsResponseReceivedData::PatientID)
    .Property("PatientName", &TEligibilityNotificationsResponseReceivedData::PatientName);
KV_END_CLASS

TEligibilityNotificationsResponseReceivedData::TEligibilityNotificationsResponseReceivedData() =
    default;
TEligibilityNotificationsResponseReceivedData::~TEligibilityNotificationsResponseReceivedData() =
    default;

QString TEligibilityNotificationsClientHandler::PlugInID() {
    return TEligibilityNotificationsConsts::PlugInID();
}

TZOLTNotificationsDataClass TEligibilityNotificationsClientHandler::NotificationDataClass() {
    // View Response casts its data to this same type, so the two must change together.
    return &ZOLTNotificationsDataClassOf<TEligibilityNotificationsResponseReceivedData>;
}

void TEligibilityNotificationsClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    // The inherited actions are added first, then View Response ahead of the patient actions.
    TZOLTNotificationClientHandler::FillActionClassList(List);
    List.Add(
        ZOLTNotificationClientActionClassOf<TEligibilityNotificationsClientActionViewResponse>());
    List.Add(ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionEditPatient>());
    List.Add(ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionOpenInCentral>());
}

QString TEligibilityNotificationsClientActionViewResponse::ActionDesc() {
    return QStringLiteral("View Response");
}

void TEligibilityNotificationsClientActionViewResponse::DoExecute(TZOLTNotificationsData *Data,
                                                                  bool &) {
    auto *Payload = dynamic_cast<TEligibilityNotificationsResponseReceivedData *>(Data);
    // Null data fails the cast too and ends here.
    if (!Payload)
        throw EAssertionFailed(QStringLiteral("The data of a response notification is a "
                                              "TEligibilityNotificationsResponseReceivedData"));
    TfrmEligibilityResponseReportOptions::OpenWithID(nullptr, Payload->EligiblityResponseID,
                                                     Payload->PatientID, Payload->PatientName,
                                                     TDateTime());
}

namespace {

const TZOLTNotificationClientHandlerRegistrar EligibilityHandlerRegistrar(
    ZOLTNotificationClientHandlerClassOf<TEligibilityNotificationsClientHandler>());

// Registered with view and execute.
class TEligibilityReportPermission {
public:
    TEligibilityReportPermission() {
        ZOLTPermissionsMasterList()->AddPermissionExecute(
            EligRptPermission, EligRptText("Eligibility Response Report"));
    }
    ~TEligibilityReportPermission() {
        ZOLTPermissionsMasterList()->RemovePermission(EligRptPermission);
    }
};
// Being defined after EligRptPermission, it is destroyed before it, so the key still exists when
// the destructor removes the entry.
const TEligibilityReportPermission EligibilityReportPermission;

const TZOLTPlugInRegistrar EligibilityReportItems([] {
    auto Item = std::make_unique<TZOLTPlugInItemReport>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::Reports);
    Item->Index = QStringLiteral("A3195857E9D64077935799A52E74CC90");
    Item->Title = QStringLiteral("Eligibility Response Report");
    Item->OrderID = 0;
    Item->Permission = EligRptPermission;
    Item->Report = true;
    Item->Graph = false;
    // The item is moved away here, so its fields must be set beforehand. The second lambda makes a
    // new wrapper on each call, around the form's class and not an open form.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTReportOptionsPlugInWrapper>(
            TfrmZOLTReportOptions::ClassOf<TfrmEligibilityResponseReportOptions>()));
    });
});

} // namespace
