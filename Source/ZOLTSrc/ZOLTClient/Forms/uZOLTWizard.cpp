#include "uZOLTWizard.h"

#include "KelButton.h"

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QFrame>
#include <QResizeEvent>

namespace {

const TClassRegistrar WizardClasses({&TZOLTWizard::StaticClassInfo(),
                                     &TZOLTWizardMainForm::StaticClassInfo()});

// The form data of the main form.
constexpr int BottomHeight = 49;
constexpr int ButtonPanelWidth = 337;
constexpr int TopMargin = 9;
constexpr int LeftMargin = 97;
constexpr int RightMargin = 6;
constexpr int ButtonTop = 12;

} // namespace

IZOLTWizardPanel::~IZOLTWizardPanel() = default;

// TZOLTWizard

KV_DEFINE_CLASS(TZOLTWizard, TComponent)

TZOLTWizard::TZOLTWizard(TForm *AMasterForm)
    : TComponent(nullptr)
    , FParentForm(AMasterForm) {}

TZOLTWizard::~TZOLTWizard() {
    FCurrPanel.reset();
    FreeAllPanels();
    if (FMainForm)
        FMainForm->Free();
}

void TZOLTWizard::DoFinish() {}

void TZOLTWizard::DoCancel() {}

void TZOLTWizard::BeforeGotoForm(int &) {}

void TZOLTWizard::NeedMainForm() {
    if (FMainForm)
        return;
    FMainForm = TfrmZOLTForm::Create<TZOLTWizardMainForm>(FParentForm.data());
    FMainForm->Wizard = this;
}

void TZOLTWizard::SetMainForm(TZOLTWizardMainForm *AWizard) {
    if (!AWizard || AWizard == FMainForm)
        return;
    if (FMainForm) {
        // The current page lives in the old one.
        if (FCurrPanel)
            FCurrPanel->SetParent(nullptr);
        FMainForm->Free();
    }
    FMainForm = AWizard;
    FMainForm->Wizard = this;
    if (FCurrPanel) {
        FCurrPanel->SetParent(FMainForm->PageArea());
        FCurrPanel->Show();
        FMainForm->UpdateFormInfo();
    }
}

bool TZOLTWizard::StartWizard() {
    NeedMainForm();
    GotoForm(0);
    FMainForm->Center(FParentForm);
    return FMainForm->ShowModal() == mrOk;
}

void TZOLTWizard::AddPanel(IZOLTWizardPanel *APanel) {
    if (!APanel)
        return;
    APanel->SetWizard(this);
    CompletePanelList.append(APanel);
    PartialPanelList.append(APanel);
}

bool TZOLTWizard::DoCurrentFormHide(bool WithValidityCheck) {
    if (!FCurrPanel)
        return true;
    if (WithValidityCheck && !FCurrPanel->CheckValidity())
        return false;
    FCurrPanel->Hide();
    FCurrPanel->SetParent(nullptr);
    return true;
}

bool TZOLTWizard::GotoForm(int Index) {
    if (Index < 0 || Index >= PartialPanelList.size())
        return false;
    NeedMainForm();
    if (!DoCurrentFormHide(true))
        return false;
    FCurrPanelIdx = Index;
    int Recorded = FCurrPanelIdx;
    BeforeGotoForm(Recorded);
    FCurrPanelIdx = Recorded;
    FCurrPanel = PartialPanelList.at(Index);
    FCurrPanel->SetParent(FMainForm->PageArea());
    FCurrPanel->Show();
    FMainForm->UpdateFormInfo();
    return true;
}

bool TZOLTWizard::Next() {
    return GotoForm(FCurrPanelIdx + 1);
}

bool TZOLTWizard::Prev() {
    return GotoForm(FCurrPanelIdx - 1);
}

bool TZOLTWizard::Last() {
    return GotoForm(int(PartialPanelList.size()) - 1);
}

void TZOLTWizard::Finish() {
    DoCurrentFormHide(false);
    DoFinish();
    if (FMainForm)
        FMainForm->SetModalResult(mrOk);
}

void TZOLTWizard::Cancel() {
    FCanceled = true;
    DoCancel();
    if (FMainForm)
        FMainForm->SetModalResult(mrCancel);
}

void TZOLTWizard::SetPartialFormList(std::initializer_list<int> Indices) {
    SetPartialFormList(QList<int>(Indices));
}

void TZOLTWizard::SetPartialFormList(const QList<int> &Indices) {
    QList<TInterfacePtr<IZOLTWizardPanel>> Panels;
    for (int I : Indices) {
        if (I < 0 || I >= CompletePanelList.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(I));
        Panels.append(CompletePanelList.at(I));
    }
    PartialPanelList = Panels;
}

void TZOLTWizard::PartialFormListReset() {
    PartialPanelList = CompletePanelList;
}

void TZOLTWizard::SetWizardPosition(int XPos, int YPos) {
    if (!FMainForm)
        return;
    FMainForm->SetLeft(XPos);
    FMainForm->SetTop(YPos);
}

void TZOLTWizard::FreeAllPanels() {
    FCurrPanel.reset();
    FCurrPanelIdx = -1;
    // The references go before the pages: a freed page cannot be released.
    QList<IZOLTWizardPanel *> Panels;
    for (const TInterfacePtr<IZOLTWizardPanel> &Panel : CompletePanelList)
        Panels.append(Panel.get());
    PartialPanelList.clear();
    CompletePanelList.clear();
    for (IZOLTWizardPanel *Panel : Panels)
        Panel->Free();
}

// TZOLTWizardMainForm

KV_DEFINE_CLASS(TZOLTWizardMainForm, TfrmZOLTForm)

TZOLTWizardMainForm::TZOLTWizardMainForm(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
    SetCaption(QString());
    SetClientWidth(549);
    SetClientHeight(317);
    OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };

    const auto frame = [](const char *name, QWidget *parent) {
        auto *f = new QFrame(parent);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    pnlBottom = frame("pnlBottom", this);
    pnlButtons = frame("pnlButtons", pnlBottom);
    pnlTop = frame("pnlTop", this);
    pnlLeft = frame("pnlLeft", this);
    pnlRight = frame("pnlRight", this);
    pnlPage = new QWidget(this);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));

    const auto button = [this](const char *name, QWidget *parent, int left,
                               void (TZOLTWizardMainForm::*handler)(TObject *)) {
        auto *b = new TKelButton(this);
        b->SetName(QLatin1String(name));
        b->SetParent(parent);
        b->SetBounds(left, ButtonTop, 75, 25);
        b->OnClick = [this, handler](TObject *Sender) { (this->*handler)(Sender); };
        return b;
    };
    bbnHelp = button("bbnHelp", pnlBottom, 8, &TZOLTWizardMainForm::bbnHelpClick);
    bbnPrevious = button("bbnPrevious", pnlButtons, 36, &TZOLTWizardMainForm::bbnPreviousClick);
    bbnNext = button("bbnNext", pnlButtons, 114, &TZOLTWizardMainForm::bbnNextClick);
    bbnNext->SetDefault(true);
    bbnFinish = button("bbnFinish", pnlButtons, 114, &TZOLTWizardMainForm::bbnFinishClick);
    bbnFinish->SetDefault(true);
    bbnCancel = button("bbnCancel", pnlButtons, 242, &TZOLTWizardMainForm::bbnCancelClick);
    PlaceFrames();
}

TZOLTWizardMainForm::~TZOLTWizardMainForm() {
    // Freed before its controller (with its owner): the page shown is the controller's, and
    // must not go with this window.
    if (Wizard && Wizard->CurrPanel())
        Wizard->CurrPanel()->SetParent(nullptr);
}

void TZOLTWizardMainForm::PlaceFrames() {
    const int w = width();
    const int h = height();
    pnlBottom->setGeometry(0, h - BottomHeight, w, BottomHeight);
    pnlButtons->setGeometry(w - ButtonPanelWidth, 0, ButtonPanelWidth, BottomHeight);
    const int areaHeight = h - BottomHeight;
    pnlTop->setGeometry(0, 0, w, TopMargin);
    pnlLeft->setGeometry(0, TopMargin, LeftMargin, areaHeight - TopMargin);
    pnlRight->setGeometry(w - RightMargin, TopMargin, RightMargin, areaHeight - TopMargin);
    pnlPage->setGeometry(LeftMargin, TopMargin, w - LeftMargin - RightMargin,
                         areaHeight - TopMargin);
}

void TZOLTWizardMainForm::resizeEvent(QResizeEvent *event) {
    TfrmZOLTForm::resizeEvent(event);
    Guarded([&] { PlaceFrames(); });
}

bool TZOLTWizardMainForm::CheckValidity() {
    return true;
}

void TZOLTWizardMainForm::UpdateFormInfo() {
    const int Index = Wizard ? Wizard->CurrPanelIdx() : -1;
    const int Count = Wizard ? Wizard->PartialPanelCount() : 0;
    bbnNext->SetVisible(Index < Count - 1);
    bbnFinish->SetVisible(!bbnNext->Visible());
    bbnNext->SetDefault(bbnNext->Visible());
    bbnFinish->SetDefault(bbnFinish->Visible());
    bbnPrevious->SetVisible(Index > 0);
}

void TZOLTWizardMainForm::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    bbnCancel->SetCaption(QStringLiteral("&Cancel"));
    bbnNext->SetCaption(QStringLiteral("&Next"));
    bbnPrevious->SetCaption(QStringLiteral("&Previous"));
    bbnFinish->SetCaption(QStringLiteral("&Finish"));
    bbnHelp->SetCaption(QStringLiteral("&Help"));
    bbnHelp->SetVisible(IsHelpAvailable() && HelpContext() > 0);
}

void TZOLTWizardMainForm::FormShow(TObject *Sender) {
    TfrmZOLTForm::FormShow(Sender);
    UpdateFormInfo();
    if (Wizard && Wizard->CurrPanel())
        Wizard->CurrPanel()->SetFocus();
}

void TZOLTWizardMainForm::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    if (Wizard && Action == TCloseAction::caFree)
        Action = TCloseAction::caHide;
}

void TZOLTWizardMainForm::FormCloseQuery(TObject *, bool &CanClose) {
    CanClose = CheckValidity();
}

void TZOLTWizardMainForm::bbnFinishClick(TObject *) {
    if (Wizard)
        Wizard->Finish();
}

void TZOLTWizardMainForm::bbnHelpClick(TObject *) {
    ShowHelpContext(HelpContext());
}

void TZOLTWizardMainForm::bbnPreviousClick(TObject *) {
    if (Wizard)
        Wizard->Prev();
}

void TZOLTWizardMainForm::bbnNextClick(TObject *) {
    if (Wizard)
        Wizard->Next();
}

void TZOLTWizardMainForm::bbnCancelClick(TObject *) {
    if (Wizard)
        Wizard->Cancel();
}
