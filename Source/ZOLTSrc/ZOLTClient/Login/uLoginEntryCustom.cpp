/*
 * Extends the login window with a warning, a location box and notices whose link opens the licence
 * text. PrepareControls fills the box with the locations of the database named in the login
 * information, and BeforeLogin writes the chosen ID and name back to it. Both need a
 * TKelvaLoginInformation; with another type the box stays empty and no location is handed on. The
 * window for changing the password differs from its base only in its help context.
 */
#include "uLoginEntryCustom.h"

#include "uEULAViewer.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaLogin.h"

#include "KVSvrCore_Intf.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

// The link target "terms" is a key and not an address. The handler in the constructor compares
// against the same text, so the two must change together.
const QString NoticesText = QStringLiteral(
    "<p>The procedure codes in this program are used under the licence of their code set; "
    "their use is bound by it.</p>"
    "<p>Using this software means that you agree to its "
    "<a href=\"terms\">terms and conditions</a>.</p>");

} // namespace

KV_DEFINE_CLASS(TfrmLoginEntryCustom, TfrmZOLTLoginEntry)

TfrmLoginEntryCustom::TfrmLoginEntryCustom(TComponent *AOwner)
    : TfrmZOLTLoginEntry(AOwner) {
    SetCaption(QStringLiteral("Kelvaro Login"));
    // The notices are the lowest of the controls placed here and end at 150 + 90 = 240, which
    // leaves 10 pixels to the bottom edge.
    SetClientWidth(420);
    SetClientHeight(250);

    imgWarning = new QLabel(this);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgWarning->setGeometry(12, 10, 32, 32);
    lblHeader = new QLabel(
        QStringLiteral("This system should only be accessed by authorized users."), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setWordWrap(true);
    lblHeader->setGeometry(52, 10, 260, 32);

    // The name and password boxes of the base move below the header.
    for (QWidget *W :
         std::initializer_list<QWidget *>{lblUserName, edtUserName, lblPassword, edtPassword})
        W->move(W->x(), W->y() + 44);

    lblLocation = new QLabel(QStringLiteral("&Location"), this);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->setGeometry(12, 118, 100, 16);
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setGeometry(112, 116, 200, 21);
    // The "&" in the caption needs a buddy to act as a shortcut: Alt+L then moves the focus to the
    // box.
    lblLocation->setBuddy(cboLocation);
    // The box is created after the base's controls, so without this it would not follow the
    // password in tab order.
    setTabOrder(edtPassword, cboLocation);

    lblNotices = new QLabel(NoticesText, this);
    lblNotices->setObjectName(QStringLiteral("lblNotices"));
    lblNotices->setTextFormat(Qt::RichText);
    lblNotices->setWordWrap(true);
    lblNotices->setGeometry(12, 150, 300, 90);
    // QLabel does not open links by itself by default; it emits the link target and leaves the
    // rest to this handler.
    connect(lblNotices, &QLabel::linkActivated, this, [this](const QString &Link) {
        if (Link == QLatin1String("terms"))
            Guarded([this] { ShowTerms(); });
    });
}

TfrmLoginEntryCustom::~TfrmLoginEntryCustom() = default;

TInterfacePtr<ILoginSvc> TfrmLoginEntryCustom::LoginSvc() {
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    // Missing globals give a null service, not an error; PrepareControls then leaves the location
    // box empty.
    return Globals ? Globals->LoginSvc : TInterfacePtr<ILoginSvc>();
}

void TfrmLoginEntryCustom::PrepareControls(bool VerifyCurrent, TZOLTLoginInformation &Info) {
    // The base must run first: it alone receives VerifyCurrent, and the last line here copies the
    // state in which it leaves the user name box.
    TfrmZOLTLoginEntry::PrepareControls(VerifyCurrent, Info);
    cboLocation->clear();
    const auto *KelvaInfo = dynamic_cast<const TKelvaLoginInformation *>(&Info);
    if (const TInterfacePtr<ILoginSvc> Svc = LoginSvc(); Svc && KelvaInfo) {
        // DatabaseName must be set before the window is prepared, because it decides whose
        // locations are listed. A null answer is treated as an empty list.
        const std::unique_ptr<TLoginLocations> Locations =
            Svc->AvailableLocations(KelvaInfo->DatabaseName);
        // The ID is stored beside the text as item data, so two locations of the same name can
        // still be told apart in BeforeLogin.
        for (int I = 0; Locations && I < Locations->Count(); ++I)
            cboLocation->addItem(Locations->GetItems(I)->LocationName(),
                                 Locations->GetItems(I)->LocationID());
    }
    if (cboLocation->count() > 0)
        cboLocation->setCurrentIndex(0);
    // The location follows the user name box.
    cboLocation->setEnabled(edtUserName->isEnabled());
}

void TfrmLoginEntryCustom::BeforeLogin(TZOLTLoginInformation &Info) {
    TfrmZOLTLoginEntry::BeforeLogin(Info);
    auto *KelvaInfo = dynamic_cast<TKelvaLoginInformation *>(&Info);
    // An empty box has index -1. LocationID and LocationName then keep what they held, which is 0
    // and an empty name in a new object.
    if (!KelvaInfo || cboLocation->currentIndex() < 0)
        return;
    KelvaInfo->LocationID = cboLocation->currentData().toInt();
    KelvaInfo->LocationName = cboLocation->currentText();
}

void TfrmLoginEntryCustom::ShowTerms() {
    TfrmEULAViewer::Execute();
}

KV_DEFINE_CLASS(TfrmLoginChangePasswordCustom, TfrmZOLTLoginChangePassword)

TfrmLoginChangePasswordCustom::TfrmLoginChangePasswordCustom(TComponent *AOwner)
    : TfrmZOLTLoginChangePassword(AOwner) {
    SetHelpContext(12);
}

TfrmLoginChangePasswordCustom::~TfrmLoginChangePasswordCustom() = default;
