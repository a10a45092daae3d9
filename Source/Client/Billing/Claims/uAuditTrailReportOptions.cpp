/*
 * Lets the user pick an audit trail and prints it through one of two reports. The choice arrives
 * either from a caller through ExecuteSingle or from the audit-trail manager, which answers
 * through a receiver object; both end in SetAuditTrail, which keeps key, flag and displayed text
 * in step. CheckValidity demands a key, and Print uses the plain-text flag to select the report. A
 * static object registers the form as the opener of its report entry for as long as the program or
 * library is loaded.
 */
#include "uAuditTrailReportOptions.h"
#include "uAuditTrailManager.h"
#include "uAuditTrailReport.h"

#include "uBillingReports.h"

#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelEditButton.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

KV_DEFINE_CLASS(TfrmAuditTrailReportOptions, TfrmZOLTReportOptions)

namespace {

QString AtoText(const char *Source) {
    return QCoreApplication::translate("uAuditTrailReportOptions", Source);
}

// "Audit Trail Report" among the reports.
constexpr char AuditTrailReportItemID[] = "9123F3455290496A8A09BB7CF97DC3AE";

// A click on the read-only field chooses, as its button does.
class TAtoClickFilter final : public QObject {
public:
    TAtoClickFilter(QObject *Parent, std::function<void()> Click)
        : QObject(Parent)
        , FClick(std::move(Click)) {}

protected:
    // Acts on the release of the left button and consumes that event, so the field does not handle
    // it as well. Other events, including releases of other buttons, go on to the base class.
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            // The callback runs under Guarded because Qt's event dispatch is no place for an
            // exception to pass through.
            Guarded([this] { FClick(); });
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FClick;
};

} // namespace

// The manager's answer: the chosen row's key, plain-text flag and description.
class TfrmAuditTrailReportOptions::TReceiver : public TZOLTInterfacedObject,
                                               public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TfrmAuditTrailReportOptions *Form)
        : FForm(Form) {}
    // Takes over the chosen row. An answer without a usable key, or from a form that is not the
    // manager, leaves the present selection as it was.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        auto *Manager = dynamic_cast<TfrmAuditTrailManager *>(SearchForm);
        if (!FForm || !Manager || VarIsNull(ID) || VarIsClear(ID) || VarToStr(ID).isEmpty())
            return;
        // Description and flag are read from the manager while it is at hand, because the answer
        // itself carries only the key.
        FForm->SetAuditTrail(VarToStr(ID), Manager->AuditTrailDesc(), Manager->PlainText());
    }

private:
    // Turns null when the form is destroyed, so an answer that arrives afterwards is dropped
    // instead of reaching a deleted form.
    QPointer<TfrmAuditTrailReportOptions> FForm;
};

TfrmAuditTrailReportOptions::TfrmAuditTrailReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , FReceiver(NewInterfaced<TReceiver>(this)) {
    SetCaption(AtoText("Audit Trail Report Options"));
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 80);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Label = new QLabel(AtoText("Audit Trail"), Panel);
    Layout->addWidget(Label);
    edtAuditTrail = new TKelEditButton(this);
    edtAuditTrail->setParent(Panel);
    edtAuditTrail->setObjectName(QStringLiteral("edtAuditTrail"));
    edtAuditTrail->SetReadOnly(true);
    edtAuditTrail->SetOnButtonClick([this](TObject *) { edtAuditTrailClick(); });
    // The filter is a child of the form and is deleted with it, so its captured pointer does not
    // outlive the form.
    edtAuditTrail->installEventFilter(new TAtoClickFilter(this, [this] { edtAuditTrailClick(); }));
    Label->setBuddy(edtAuditTrail);
    Layout->addWidget(edtAuditTrail);
    Layout->addStretch(1);
    resize(std::max(width(), 520), std::max(height(), 200));
    // Starts with no selection, which also puts the "none selected" text into the field. The field
    // must exist by now.
    SetAuditTrail(QString(), QString(), false);
}

TfrmAuditTrailReportOptions::~TfrmAuditTrailReportOptions() = default;

void TfrmAuditTrailReportOptions::SetAuditTrail(const QString &AuditTrailID,
                                                const QString &Description, bool PlainText) {
    FAuditTrailID = AuditTrailID;
    // The flag counts only together with a key: an empty key with PlainText true still stores
    // false, so clearing the selection also clears the flag.
    FPlainText = !AuditTrailID.isEmpty() && PlainText;
    const QString Shown = AuditTrailID.isEmpty() ? sZOLTNoneSelectedEdit() : Description;
    edtAuditTrail->SetText(Shown);
    edtAuditTrail->setToolTip(Shown);
}

void TfrmAuditTrailReportOptions::ExecuteSingle(const QString &AuditTrailID,
                                                const QString &Description, QWidget *AParentForm,
                                                bool PlainText) {
    SetAuditTrail(AuditTrailID, Description, PlainText);
    Execute(AParentForm);
}

void TfrmAuditTrailReportOptions::edtAuditTrailClick() {
    auto *Manager = TfrmZOLTForm::CreateSimModal<TfrmAuditTrailManager>(&Application(), nullptr);
    Manager->Select(this, FReceiver.get(), true, false, nullptr);
}

// The base class checks first; only if it agrees is a missing audit trail reported at the field.
bool TfrmAuditTrailReportOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (FAuditTrailID.isEmpty()) {
        IssueAtControl(edtAuditTrail, sZOLTProblem(), AtoText("There is no audit trail selected."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmAuditTrailReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Each report releases itself once printed or previewed.
    if (FPlainText) {
        auto *Report = TfrmZOLTForm::Create<TfrmAuditTrailReportText>(&Application());
        Report->Run({FAuditTrailID, Preview});
        return;
    }
    auto *Report = TfrmZOLTForm::Create<TfrmAuditTrailReport>(&Application());
    Report->Run({TAuditTrailReportPrintType::ptSingle, FAuditTrailID, Preview});
}

void TfrmAuditTrailReportOptions::FormNeedString(int Kind, QString &Text) {
    if (Kind == 2 || Kind == 3001)
        Text = AtoText("Audit Trail Report");
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Text);
}

// Reuses an open window if there is one, which replaces whatever selection it held. The cast is
// valid because Class stands for exactly this form class, both when finding and when creating.
void OpenAuditTrailReportOptions(const QString &AuditTrailID, const QString &Description,
                                 QWidget *AParentForm, bool PlainText) {
    const TfrmZOLTReportOptionsClass Class =
        TfrmZOLTReportOptions::ClassOf<TfrmAuditTrailReportOptions>();
    TfrmZOLTReportOptions *Open = Class.BringOpenToFront();
    auto *Form = static_cast<TfrmAuditTrailReportOptions *>(Open ? Open : Class.Create());
    Form->ExecuteSingle(AuditTrailID, Description, AParentForm, PlainText);
}

namespace {

// The constructor registers during static initialisation and the destructor withdraws the entry at
// unload, so no opener remains for a class whose code is gone.
const struct TAuditTrailReportRegistrar {
    TAuditTrailReportRegistrar() {
        SetBillingReportOpener(AuditTrailReportItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmAuditTrailReportOptions>());
    }
    ~TAuditTrailReportRegistrar() { ClearBillingReportOpener(AuditTrailReportItemID); }
} AuditTrailReportRegistrar;

} // namespace
