/*
 * Lets an administrator edit one text kept by the prescription service. DoInit reads it into the
 * memo and DoSave writes it back, both through a service client the panel owns; a handler on the
 * memo holds the text to its limit in between.
 */
#include "uPrescriptionAdmin.h"
#include "uMedicationSvcClients.h"

#include "KVSvrCharts_Intf.h"

#include "UI/Forms.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPrescriptionAdmin, TfrmZOLTConfigurePanel)

namespace {

QString PaText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionAdmin", Source);
}

// Counted in QString's UTF-16 units, so a character outside the basic plane takes two.
constexpr int MaxAllProvidersText = 1024;

} // namespace

TfrmPrescriptionAdmin::TfrmPrescriptionAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FPrescriptionSvc(std::make_unique<TPrescriptionSvcClient>()) {
    SetCaption(PaText("Prescription Options"));
    SetHelpContext(1593);
    setMinimumSize(390, 292);
    auto *Layout = new QVBoxLayout(this);
    lblAllProvidersText = new QLabel(PaText("Extra Info to Print at Bottom (Optional)"), this);
    lblAllProvidersText->setObjectName(QStringLiteral("lblAllProvidersText"));
    Layout->addWidget(lblAllProvidersText);
    memAllProvidersText = new QPlainTextEdit(this);
    memAllProvidersText->setObjectName(QStringLiteral("memAllProvidersText"));
    memAllProvidersText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memAllProvidersText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memAllProvidersText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblAllProvidersText->setBuddy(memAllProvidersText);
    // The memo holds at most its limit: what is typed or pasted beyond it is cut.
    connect(memAllProvidersText, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text below emits textChanged again; that nested call finds 1024 units and
        // returns here, which ends the recursion.
        const QString Text = memAllProvidersText->toPlainText();
        if (Text.size() <= MaxAllProvidersText)
            return;
        QTextCursor Cursor = memAllProvidersText->textCursor();
        // Replacing the text sends the cursor to the start, so its place is kept first. After a
        // paste that ends at 1030 it goes back to 1024; a cursor at 200 stays at 200.
        const int At = std::min(Cursor.position(), MaxAllProvidersText);
        memAllProvidersText->setPlainText(Text.left(MaxAllProvidersText));
        Cursor = memAllProvidersText->textCursor();
        Cursor.setPosition(At);
        memAllProvidersText->setTextCursor(Cursor);
    });
    Layout->addWidget(memAllProvidersText, 1);
}

// Defined here, where the service client's type is complete, as the unique_ptr needs to delete it.
TfrmPrescriptionAdmin::~TfrmPrescriptionAdmin() = default;

void TfrmPrescriptionAdmin::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    // This passes through the limit handler too, so a longer stored text shows cut.
    memAllProvidersText->setPlainText(FPrescriptionSvc->PrescriptionSvc->GetAllProvidersText());
}

void TfrmPrescriptionAdmin::DoSave() {
    TfrmZOLTConfigurePanel::DoSave();
    // A memo of nothing but blanks is saved as an empty text.
    FPrescriptionSvc->PrescriptionSvc->SetAllProvidersText(
        memAllProvidersText->toPlainText().trimmed());
}

TPrescriptionAdminWrapper::TPrescriptionAdminWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmPrescriptionAdmin>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}
