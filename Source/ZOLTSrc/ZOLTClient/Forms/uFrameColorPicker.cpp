/*
 * Implements a colour button with a drop-down palette and a frame that pairs two of them, for text
 * and background, over a sample label painted in both. A pick from a swatch or the custom dialog
 * runs through SetSelectionColor, which fires the button's change event; the frame's handler then
 * repaints the sample and, when a field is bound, writes the colour into it. Binding takes the
 * handlers off the buttons while it loads the fields' colours, so that loading does not write
 * back. The popup is rebuilt whole from the button's settings whenever one of them is set.
 */
#include "uFrameColorPicker.h"

#include "DB/DB.h"

#include "UI/Guard.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QWidgetAction>

#include <span>
#include <utility>

namespace {
const TClassRegistrar FrameColorPickerClasses({&TZOLTColorPickerButton::StaticClassInfo(),
                                               &TfraColorPicker::StaticClassInfo(),
                                               &TfraColorPickerDA::StaticClassInfo()});

// The order here is the order in the popup, eight to a row: clRed has index 9 and lands in the
// second row, second column.
constexpr TColor StandardColors[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                     clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                     clBlue,  clFuchsia, clAqua,   clWhite};
constexpr TColor SystemColors[] = {clWindow,    clWindowText, clBtnFace,       clBtnText,
                                   clBtnShadow, clHighlight,  clHighlightText, clGrayText};
constexpr int SwatchSize = 16;

QPixmap Swatch(TColor Color, int Size) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(ColorToQColor(Color));
    return pixmap;
}
} // namespace

KV_BEGIN_CLASS(TZOLTColorPickerButton, TControl)
    .Property("CustomText", &TZOLTColorPickerButton::CustomText,
              &TZOLTColorPickerButton::SetCustomText)
    .Property("PopupSpacing", &TZOLTColorPickerButton::PopupSpacing,
              &TZOLTColorPickerButton::SetPopupSpacing)
    .Default(2)
    .Property("ShowSystemColors", &TZOLTColorPickerButton::ShowSystemColors,
              &TZOLTColorPickerButton::SetShowSystemColors)
    .Default(true);
KV_END_CLASS

TZOLTColorPickerButton::TZOLTColorPickerButton(TComponent *AOwner)
    : QToolButton(nullptr)
    , TControl(AOwner, this) {
    resize(75, 25);
    setPopupMode(QToolButton::InstantPopup);
    // The menu has to exist before BuildPopup runs, which clears and refills whatever menu()
    // returns.
    setMenu(new QMenu(this));
    BuildPopup();
    ShowColor();
}

TZOLTColorPickerButton::~TZOLTColorPickerButton() = default;

// An equal colour returns early, so picking the current one again fires nothing. The field and the
// icon are updated before Change, because the handlers read SelectionColor() back from the button.
void TZOLTColorPickerButton::SetSelectionColor(TColor Value) {
    if (Value == FSelectionColor)
        return;
    FSelectionColor = Value;
    ShowColor();
    Change();
}

// This setter and the next two rebuild the popup even for an unchanged value; the entries hold no
// link to the settings and would otherwise keep the old ones.
void TZOLTColorPickerButton::SetCustomText(const QString &Value) {
    FCustomText = Value;
    BuildPopup();
}

void TZOLTColorPickerButton::SetPopupSpacing(int Value) {
    FPopupSpacing = Value;
    BuildPopup();
}

void TZOLTColorPickerButton::SetShowSystemColors(bool Value) {
    FShowSystemColors = Value;
    BuildPopup();
}

// Color is the dialog's starting colour on the way in and the choice on the way out. Cancelling
// gives an invalid QColor, and Color is then left untouched.
bool TZOLTColorPickerButton::ChooseCustomColor(TColor &Color) {
    const QColor chosen = QColorDialog::getColor(ColorToQColor(Color), window(), FCustomText);
    if (!chosen.isValid())
        return false;
    Color = QColorToColor(chosen);
    return true;
}

void TZOLTColorPickerButton::BuildPopup() {
    QMenu *popup = menu();
    // Clearing deletes the actions the menu owns, and a QWidgetAction takes its grid widget with
    // it, so repeated rebuilds do not pile up old swatches.
    popup->clear();
    const auto addGrid = [&](std::span<const TColor> Colors) {
        auto *grid = new QWidget(popup);
        auto *layout = new QGridLayout(grid);
        layout->setSpacing(FPopupSpacing);
        layout->setContentsMargins(FPopupSpacing, FPopupSpacing, FPopupSpacing, FPopupSpacing);
        int index = 0;
        for (TColor color : Colors) {
            auto *swatch = new QToolButton(grid);
            swatch->setAutoRaise(true);
            swatch->setIcon(Swatch(color, SwatchSize));
            swatch->setToolTip(ColorToString(color));
            // The colour is captured by value since the connection outlives the loop. A tool
            // button inside a widget action does not close the menu by itself, so the popup is
            // closed here, before any change handler runs.
            connect(swatch, &QToolButton::clicked, this, [this, popup, color] {
                popup->close();
                Guarded([&] { SetSelectionColor(color); });
            });
            layout->addWidget(swatch, index / 8, index % 8);
            ++index;
        }
        auto *action = new QWidgetAction(popup);
        action->setDefaultWidget(grid);
        popup->addAction(action);
    };
    addGrid(StandardColors);
    if (FShowSystemColors) {
        popup->addSeparator();
        addGrid(SystemColors);
    }
    // Without a custom text there is no custom entry, and the popup offers its fixed swatches
    // only.
    if (!FCustomText.isEmpty()) {
        popup->addSeparator();
        connect(popup->addAction(FCustomText), &QAction::triggered, this, [this] {
            Guarded([&] {
                // The dialog works on a copy, so the selection changes, and OnChange fires, only
                // after the user has accepted a colour.
                TColor color = FSelectionColor;
                if (ChooseCustomColor(color))
                    SetSelectionColor(color);
            });
        });
    }
}

// Needed in the constructor too, where the initial colour has not gone through SetSelectionColor.
void TZOLTColorPickerButton::ShowColor() {
    setIcon(Swatch(FSelectionColor, SwatchSize));
    setToolTip(ColorToString(FSelectionColor));
}

KV_DEFINE_CLASS(TfraColorPicker, TZOLTFrame)

TfraColorPicker::TfraColorPicker(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    SetName(QStringLiteral("fraColorPicker"));
    resize(260, 120);
    lblTextColor = new QLabel(QStringLiteral("Text Color"), this);
    lblBackgroundColor = new QLabel(QStringLiteral("Background Color"), this);
    lblSample = new QLabel(QStringLiteral("Sample"), this);
    clrText = new TZOLTColorPickerButton(this);
    clrBackground = new TZOLTColorPickerButton(this);
    clrText->SetName(QStringLiteral("clrText"));
    clrBackground->SetName(QStringLiteral("clrBackground"));
    for (TZOLTColorPickerButton *button : {clrText, clrBackground}) {
        button->SetCustomText(QStringLiteral("Custom Color"));
        button->SetPopupSpacing(8);
        button->SetShowSystemColors(false);
    }
    // Set before the change events are hooked; the sample starts in it.
    clrBackground->SetSelectionColor(clWhite);
    txtSample = new QLabel(QStringLiteral("Selected Colors"), this);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setAlignment(Qt::AlignCenter);
    txtSample->setFrameShape(QFrame::Panel);
    txtSample->setAutoFillBackground(true);

    // Three rows of 20 pixels: the frame fits the room windows give it (an alert's 68).
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Three rows of 20 and two gaps of 2 make 64 pixels, inside the 68 named above.
    layout->setVerticalSpacing(2);
    for (TZOLTColorPickerButton *button : {clrText, clrBackground})
        button->setFixedSize(75, 20);
    txtSample->setMinimumHeight(20);
    layout->addWidget(lblTextColor, 0, 0);
    layout->addWidget(clrText, 0, 1, Qt::AlignLeft);
    layout->addWidget(lblBackgroundColor, 1, 0);
    layout->addWidget(clrBackground, 1, 1, Qt::AlignLeft);
    layout->addWidget(lblSample, 2, 0);
    layout->addWidget(txtSample, 2, 1);
    layout->setColumnStretch(1, 1);

    // Hooked only now because the handlers paint txtSample. The background was set to white
    // without a handler, hence the explicit PaintSample.
    HookButtons();
    PaintSample();
    SetTabStop(false);
}

TfraColorPicker::~TfraColorPicker() {
    // The handlers hold a plain pointer to this frame, so they are removed before its parts are
    // taken down.
    clrText->OnChange = nullptr;
    clrBackground->OnChange = nullptr;
}

void TfraColorPicker::HookButtons() {
    clrText->OnChange = [this](TObject *Sender) { clrTextChange(Sender); };
    clrBackground->OnChange = [this](TObject *Sender) { clrBackgroundChange(Sender); };
}

TColor TfraColorPicker::TextColor() const {
    return clrText->SelectionColor();
}

// Takes the same path as a user's pick: on a bound frame a new colour set by code reaches the
// field as well, and an equal one does nothing.
void TfraColorPicker::SetTextColor(TColor Value) {
    clrText->SetSelectionColor(Value);
}

TColor TfraColorPicker::BackgroundColor() const {
    return clrBackground->SelectionColor();
}

void TfraColorPicker::SetBackgroundColor(TColor Value) {
    clrBackground->SetSelectionColor(Value);
}

// May be called again to bind other fields, or with two nulls to stop writing. The fields are kept
// as plain pointers and must stay alive while colours can still change.
void TfraColorPicker::MakeDataBound(TField *TextField, TField *BackgroundField) {
    FTextField = TextField;
    FBackgroundField = BackgroundField;
    for (auto [button, field] :
         {std::pair{clrText, TextField}, std::pair{clrBackground, BackgroundField}}) {
        // With the handler in place, loading a differing colour would count as a pick and put the
        // record into edit. A null field leaves the button's present colour.
        button->OnChange = nullptr;
        if (field)
            button->SetSelectionColor(TColor(field->AsInteger()));
    }
    HookButtons();
    // A null sender means repaint only, so the sample catches up with the loaded colours and no
    // field is written.
    clrTextChange(nullptr);
    clrBackgroundChange(nullptr);
}

void TfraColorPicker::clrTextChange(TObject *Sender) {
    PaintSample();
    if (Sender && FTextField)
        WriteField(FTextField, clrText->SelectionColor());
}

void TfraColorPicker::clrBackgroundChange(TObject *Sender) {
    PaintSample();
    if (Sender && FBackgroundField)
        WriteField(FBackgroundField, clrBackground->SelectionColor());
}

// A record already in edit or insert stays in that state; from any other, Edit is called first.
// Nothing is posted here, so the colour waits in the record for whoever posts it.
void TfraColorPicker::WriteField(TField *Field, TColor Color) {
    TDataSet *dataSet = Field->DataSet();
    if (dataSet && dataSet->State() != TDataSetState::dsEdit &&
        dataSet->State() != TDataSetState::dsInsert)
        dataSet->Edit();
    Field->SetAsInteger(int(Color));
}

void TfraColorPicker::PaintSample() {
    // Starts from the label's own palette so that its other roles survive. The Window colour shows
    // only because the constructor turned on auto-fill.
    QPalette palette = txtSample->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(clrText->SelectionColor()));
    palette.setColor(QPalette::Window, ColorToQColor(clrBackground->SelectionColor()));
    txtSample->setPalette(palette);
}

KV_DEFINE_CLASS(TfraColorPickerDA, TfraColorPicker)

TfraColorPickerDA::TfraColorPickerDA(TComponent *AOwner)
    : TfraColorPicker(AOwner) {
    // Replaces the name the base constructor has just given.
    SetName(QStringLiteral("fraColorPickerDA"));
}

TfraColorPickerDA::~TfraColorPickerDA() = default;

void TfraColorPickerDA::MakeDataBound(TDAMemDataTable *Dataset, TField *TextField,
                                      TField *BackgroundField) {
    // The table is only remembered for Dataset(); WriteField finds the data set through the field.
    // This overload hides the two-field one of the base class, which is why the call below is
    // qualified.
    FDataset = Dataset;
    TfraColorPicker::MakeDataBound(TextField, BackgroundField);
}
