#include "uZOLTChoice.h"

#include "uZOLTChoiceOptions.h"
#include "uZOLTGlobals.h"
#include "uZOLTSelectDataHandler.h"

#include "KelButton.h"
#include "qnResImageList.h"

#include <QCoreApplication>
#include <QImage>

#include <initializer_list>

namespace {

QString sYes() {
    return QCoreApplication::translate("uZOLTChoice", "&Yes");
}
QString sNo() {
    return QCoreApplication::translate("uZOLTChoice", "&No");
}
QString sOk() {
    return QCoreApplication::translate("uZOLTChoice", "&Ok");
}
QString sCancel() {
    return QCoreApplication::translate("uZOLTChoice", "&Cancel");
}
QString sClose() {
    return QCoreApplication::translate("uZOLTChoice", "&Close");
}
QString sHelp() {
    return QCoreApplication::translate("uZOLTChoice", "&Help");
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTChoice, TfrmZOLTDBForm)

TfrmZOLTChoice::TfrmZOLTChoice(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    pnlSideBar = new TZOLTSideBarPanel(this);
    pnlSideBar->SetName(QStringLiteral("pnlSideBar"));
    pnlSideBar->SetParent(this);
    pnlSideBar->SetAlign(TAlign::alRight);

    // The buttons carry no modal result: our button would apply it after its click handler
    // and end a modal dialog that validation keeps open. The handlers close the dialog.
    struct TButtonData {
        TKelButton *&Button;
        const char *Name;
        QString Caption;
        TKelButtonKind Kind;
        void (TfrmZOLTChoice::*Click)(TObject *);
    };
    const std::initializer_list<TButtonData> Buttons = {
        {bbnYes, "bbnYes", sYes(), TKelButtonKind::kbkCustom, &TfrmZOLTChoice::bbnOkClick},
        {bbnNo, "bbnNo", sNo(), TKelButtonKind::kbkNo, &TfrmZOLTChoice::bbnCancelClick},
        {bbnOk, "bbnOk", sOk(), TKelButtonKind::kbkCustom, &TfrmZOLTChoice::bbnOkClick},
        {bbnCancel, "bbnCancel", sCancel(), TKelButtonKind::kbkCancel,
         &TfrmZOLTChoice::bbnCancelClick},
        {bbnClose, "bbnClose", sClose(), TKelButtonKind::kbkCancel,
         &TfrmZOLTChoice::bbnCancelClick},
        {bbnHelp, "bbnHelp", sHelp(), TKelButtonKind::kbkHelp, &TfrmZOLTChoice::bbnHelpClick},
    };
    for (const TButtonData &Data : Buttons) {
        TKelButton *Button = pnlSideBar->NewButton(this, QString::fromLatin1(Data.Name));
        Button->SetKind(Data.Kind);
        Button->SetModalResult(mrNone);
        Button->SetCaption(Data.Caption);
        Button->OnClick = [this, Click = Data.Click](TObject *Sender) { (this->*Click)(Sender); };
        Data.Button = Button;
    }

    ZOLTChoiceOptions = new TZOLTChoiceOptions(this);
    ZOLTChoiceOptions->SetName(QStringLiteral("ZOLTChoiceOptions"));
    ZOLTChoiceOptions->SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
}

TfrmZOLTChoice::~TfrmZOLTChoice() = default;

void TfrmZOLTChoice::GoodClick() {
    if (ZOLTChoiceOptions->OnGoodClick)
        ZOLTChoiceOptions->OnGoodClick(this);
}

void TfrmZOLTChoice::BadClick() {
    if (ZOLTChoiceOptions->OnBadClick)
        ZOLTChoiceOptions->OnBadClick(this);
}

bool TfrmZOLTChoice::CheckValidity() {
    bool Valid = true;
    if (ZOLTChoiceOptions->OnCheckValidity)
        ZOLTChoiceOptions->OnCheckValidity(this, Valid);
    return Valid;
}

void TfrmZOLTChoice::UpdateButtons() {
    if (!ZOLTChoiceOptions)
        return;
    const TZOLTChoiceButtons Set = ZOLTChoiceOptions->Buttons();
    const auto Has = [Set](TZOLTChoiceButton B) { return HasChoiceButton(Set, B); };
    bbnYes->SetVisible(Has(TZOLTChoiceButton::zcbYes));
    bbnNo->SetVisible(Has(TZOLTChoiceButton::zcbNo));
    bbnOk->SetVisible(Has(TZOLTChoiceButton::zcbOk));
    bbnCancel->SetVisible(Has(TZOLTChoiceButton::zcbCancel));
    bbnClose->SetVisible(Has(TZOLTChoiceButton::zcbClose));
    bbnHelp->SetVisible(Has(TZOLTChoiceButton::zcbHelp) && IsHelpAvailable() &&
                        bool(bbnHelp->OnClick));

    TZOLTSideBarPanel::StackButtons({bbnYes, bbnOk}, {bbnCancel, bbnNo, bbnClose, bbnHelp},
                                    bbnYes->Height() + 3);
}

TZOLTChoiceButtons TfrmZOLTChoice::GetButtons() const {
    return ZOLTChoiceOptions->Buttons();
}

void TfrmZOLTChoice::SetButtons(TZOLTChoiceButtons Value) {
    ZOLTChoiceOptions->SetButtons(Value);
}

void TfrmZOLTChoice::SetButtonEnable(bool Value) {
    for (TKelButton *Button : {bbnYes, bbnNo, bbnOk, bbnCancel, bbnClose, bbnHelp})
        Button->SetEnabled(Value);
}

void TfrmZOLTChoice::bbnOkClick(TObject *) {
    const TZOLTButtonsDisabled Disabled(this);
    if (CheckValidity()) {
        GoodClick();
        ZOLTFormClose(mrOk);
    }
}

void TfrmZOLTChoice::bbnCancelClick(TObject *) {
    const TZOLTButtonsDisabled Disabled(this);
    BadClick();
    ZOLTFormClose(mrCancel);
}

void TfrmZOLTChoice::bbnHelpClick(TObject *) {
    if (ZOLTChoiceOptions->OnHelp)
        ZOLTChoiceOptions->OnHelp(this);
    else if (HelpContext() > 0)
        ShowHelpContext(HelpContext());
}

void TfrmZOLTChoice::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    const QImage Ok = ZOLTResImage(QStringLiteral("ZOLTOkSmall"));
    const QImage Cancel = ZOLTResImage(QStringLiteral("ZOLTCancelSmall"));
    bbnYes->SetGlyph(Ok);
    bbnOk->SetGlyph(Ok);
    bbnCancel->SetGlyph(Cancel);
    bbnNo->SetGlyph(Cancel);
    bbnHelp->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTHelpSmall")));
    bbnClose->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTCloseSmall")));
    bbnClose->SetNumGlyphs(1);
}

void TfrmZOLTChoice::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    SelectDataHandler()->GetData();
}
