#include "uZOLTDBForm.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"

#include "DB/DB.h"
#include "RTL/Currency.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

bool AutoDecimalApplies() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login || !Globals->Login->LoggedIn())
        return false;
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    return Supports(Globals, Intf) && Intf->UIHelper()->AutoDecimal();
}

} // namespace

KV_DEFINE_CLASS(TZOLTSideBarPanel, TControl)

TZOLTSideBarPanel::TZOLTSideBarPanel(TComponent *AOwner)
    : QFrame(nullptr)
    , TControl(AOwner, this) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetWidth(93);
}

TZOLTSideBarPanel::~TZOLTSideBarPanel() = default;

TKelButton *TZOLTSideBarPanel::NewButton(TfrmZOLTForm *Form, const QString &Name) {
    auto *Button = new TKelButton(Form);
    Button->SetName(Name);
    Button->SetParent(this);
    Button->SetBounds(4, 4, 85, 25);
    Form->WireParentHandlers(Button);
    return Button;
}

void TZOLTSideBarPanel::StackButtons(std::initializer_list<TControl *> Upper,
                                     std::initializer_list<TControl *> Lower, int Step) {
    int Top = 4;
    const auto Stack = [&Top, Step](std::initializer_list<TControl *> Buttons) {
        bool Placed = false;
        for (TControl *Button : Buttons) {
            if (!Button->Visible())
                continue;
            Button->SetTop(Top);
            Top += Step;
            Placed = true;
        }
        return Placed;
    };
    if (Stack(Upper))
        Top += 6;
    Stack(Lower);
}

KV_DEFINE_CLASS(TfrmZOLTDBForm, TfrmZOLTForm)

TfrmZOLTDBForm::TfrmZOLTDBForm(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {}

TfrmZOLTDBForm::~TfrmZOLTDBForm() {
    // A window freed without BeforeDestruction still lets its consumers go.
    if (FSelectDataHandler)
        FSelectDataHandler->AboutToFree();
}

void TfrmZOLTDBForm::SetReadOnly(bool Value) {
    FReadOnly = Value;
}

TZOLTSelectDataHandler *TfrmZOLTDBForm::SelectDataHandler() {
    if (!FSelectDataHandler)
        FSelectDataHandler = std::make_unique<TZOLTSelectDataHandler>();
    return FSelectDataHandler.get();
}

void TfrmZOLTDBForm::SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    SelectDataHandler()->SelectDataRegisterConsumer(Consumer);
}

void TfrmZOLTDBForm::SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    if (FSelectDataHandler)
        FSelectDataHandler->SelectDataUnregisterConsumer(Consumer);
}

void TfrmZOLTDBForm::SelectDataUpdateNow(IZOLTSelectDataConsumer *Consumer) {
    SelectDataHandler()->SelectDataUpdateNow(Consumer);
}

void TfrmZOLTDBForm::CloseDBConnections() {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *DataSet = dynamic_cast<TDataSet *>(Components(i)))
            DataSet->Close();
}

void TfrmZOLTDBForm::PrepareEditFields() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto *Edit = dynamic_cast<TDBEdit *>(Components(i));
        TField *Field = Edit ? Edit->Field() : nullptr;
        if (!Field)
            continue;
        // A size of 0 (numbers, dates) means no limit: Qt's default, not a length of 0.
        if (Field->Size() > 0)
            Edit->setMaxLength(Field->Size());
        if (dynamic_cast<TStringField *>(Field) && !Field->OnSetText)
            Field->OnSetText = [this](TField *Sender, const QString &Text) {
                ParentTrimStringSetText(Sender, Text);
            };
    }
}

void TfrmZOLTDBForm::ParentTrimStringSetText(TField *Sender, const QString &Text) {
    Sender->SetAsString(Text.trimmed());
}

void TfrmZOLTDBForm::ParentCurrencySetText(TField *Sender, const QString &Text) {
    if (!AutoDecimalApplies() || Text.contains(QLatin1Char('.'))) {
        Sender->SetAsString(Text);
        return;
    }
    if (Text.trimmed().isEmpty()) {
        Sender->SetAsString(QStringLiteral("0.00"));
        return;
    }
    // Bad text raises here and the field keeps its value.
    const Currency Amount = Currency::FromString(Text.trimmed()) / Currency(100);
    Sender->SetAsString(Amount.Rounded(4).ToString());
}

void TfrmZOLTDBForm::ParentKeyPress(TObject *Sender, QChar &Key) {
    if (Key == QChar(13)) {
        auto *Control = dynamic_cast<TControl *>(Sender);
        auto *Combo = Control ? qobject_cast<QComboBox *>(Control->Widget()) : nullptr;
        if (Combo && Combo->view() && Combo->view()->isVisible()) {
            const int Row = Combo->view()->currentIndex().row();
            if (Row >= 0)
                Combo->setCurrentIndex(Row);
            Combo->hidePopup();
            Key = QChar(0);
        }
    }
    TfrmZOLTForm::ParentKeyPress(Sender, Key);
}

void TfrmZOLTDBForm::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    SelectDataHandler();
    SetReadOnly(false);
}

void TfrmZOLTDBForm::BeforeDestruction() {
    TfrmZOLTForm::BeforeDestruction();
    if (FSelectDataHandler) {
        FSelectDataHandler->AboutToFree();
        FSelectDataHandler.reset();
    }
}
