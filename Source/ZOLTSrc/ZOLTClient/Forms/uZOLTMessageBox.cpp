/*
 * Shows message dialogs with one or two titled texts, a picture and a side bar of answer buttons,
 * and returns the answer. KelMsgBox, KelMsgBoxBit and AppMsgBox fill a TZOLTMessageBox through
 * Configure and call Execute, which creates a TfrmMessageBox, sizes it to the texts and runs Open;
 * Open waits for a modal result and maps it to the answer. Component and form point at each other
 * while the dialog is up, and Execute undoes both links at the end. AppMsgBox goes through
 * TAppMessageBox, which also reports the window to a form handler. The sound player is shared by
 * the whole process and guarded by a mutex.
 */
#include "uZOLTMessageBox.h"

#include "uZOLTGlobals.h"

#include "KelButton.h"
#include "KelStatus.h"
#include "qnResImageList.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

const TClassRegistrar MessageBoxClasses({&TZOLTMessageBox::StaticClassInfo(),
                                         &TfrmMessageBox::StaticClassInfo()});

// The progress dialog asks and warns with the framework's boxes once this library is loaded.
const struct TKelStatusBoxes {
    // Runs during static initialisation and just installs the callback; no dialog is built until
    // it is called. A notice answers mrCancel whatever was pressed. A question answers mrYes for
    // Yes alone, so a closed window counts as mrNo.
    TKelStatusBoxes() {
        SetKelStatusMessageBox([](const QString &Text, bool Question) {
            if (!Question) {
                KelMsgBox(QString(), QString(), Text, QString(), QString(),
                          TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0, 0, true);
                return mrCancel;
            }
            return KelMsgBox(QString(), QString(), Text, QString(), QString(),
                             TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                             1, 0, true) == TZOLTMessageBoxResult::frYes
                       ? mrYes
                       : mrNo;
        });
    }
} KelStatusBoxes;

// The form data of the window.
constexpr int LabelLeft = 8;
constexpr int LabelTop = 16;
constexpr int BoxLeft = 96;
constexpr int BoxTop = 4;
// Button, and the same margin on both sides of it: 4 + 85 + 4 = 93.
constexpr int SideBarWidth = 93;
constexpr int ButtonLeft = 4;
constexpr int ButtonWidth = 85;
constexpr int ButtonHeight = 25;
// Execute stacks the visible buttons from here with a gap of 3, so buttons 25 high stand at 8, 36
// and 64.
constexpr int FirstButtonTop = 8;
constexpr int PictureLeft = 5;
constexpr int PictureTop = 5;

// A named image of the framework's image master, else the platform's own.
QImage FrameworkImage(const QString &Name, QStyle::StandardPixmap Fallback, int Size) {
    // Size applies to the platform's icon alone; a picture from the image master keeps the size it
    // comes in, which is why Execute reads the width and height from the image itself.
    QImage image;
    if (TZOLTGlobals *globals = ZOLTGlobals();
        globals && globals->ResImageMasterZOLT &&
        globals->ResImageMasterZOLT->RetrieveBitmap(Name, &image) && !image.isNull())
        return image;
    return QApplication::style()->standardIcon(Fallback).pixmap(Size, Size).toImage();
}

// Sizes a label and its group box for the text: as wide as the text needs within MaxWidth (at
// least MinWidth, and wide enough for the box's title), as high as the label's own word wrap
// makes it at that width, so that no line is cut off. A text higher than MaxHeight scrolls.
void SizeMessage(QGroupBox *Box, QLabel *Label, const QString &Text, const QFont &Font,
                 int MinWidth, int MaxWidth, int MaxHeight) {
    // Every property set, or the label would take the box's bold title font for those equal to
    // the application's and be measured in one font and drawn in another.
    QFont own = Font;
    own.setResolveMask(QFont::AllPropertiesResolved);
    Label->setFont(own);
    // The height given is practically unlimited, so the width alone decides where the lines wrap;
    // half of INT_MAX leaves room for the rectangle's edge arithmetic.
    const QFontMetrics metrics(Label->font());
    const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(MaxWidth, 1), INT_MAX / 2),
                                                Qt::TextWordWrap, Text);
    // The style draws the title over the frame, a little in from its left edge.
    const int titleWidth =
        Box->title().isEmpty()
            ? 0
            : QFontMetrics(Box->font()).horizontalAdvance(Box->title()) + 2 * LabelLeft;
    // MaxWidth limits the wrapping of the text, not the title: a long title can make the box
    // wider. A text of 90 under a minimum of 150 and a title needing 76 gives 150.
    const int width = std::max({measured.width(), MinWidth, titleWidth});
    Label->setText(Text);
    // The text has to be on the label before this, since heightForWidth measures what the label
    // holds. The larger of the two heights wins, as the font metrics and the label may wrap
    // differently.
    const int height = std::max(measured.height(), Label->heightForWidth(width));
    const int top = std::max(LabelTop, Box->contentsMargins().top() + 2);

    // Left over from an earlier call for the same box, in which case the label sits inside the
    // scroller and not directly in the box.
    auto *scroller = Box->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (height > MaxHeight) {
        if (!scroller) {
            scroller = new QScrollArea(Box);
            scroller->setObjectName(Label->objectName() + QStringLiteral("Scroller"));
            scroller->setFrameShape(QFrame::NoFrame);
            scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // This moves the label into the scroller, which owns it from now on.
            scroller->setWidget(Label);
            // The label keeps the full size it is given below; resized to the viewport it would
            // have nothing to scroll.
            scroller->setWidgetResizable(false);
        }
        // Room for the vertical scroll bar beside the text, so that it takes nothing from the
        // width the text was wrapped at.
        const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
        Label->resize(width, height);
        scroller->setGeometry(LabelLeft, top, width + bar, MaxHeight);
        scroller->show();
        // With a MaxHeight of 400 and a top of 16 the box is 400 + 16 + 8 = 424 high.
        Box->resize(scroller->width() + 2 * LabelLeft, MaxHeight + top + LabelTop / 2);
        return;
    }
    if (scroller) {
        // The label has to be taken out first, or deleting the scroller would delete it as well.
        // Changing a widget's parent hides it, hence the show afterwards.
        scroller->takeWidget();
        Label->setParent(Box);
        delete scroller;
        Label->show();
    }
    Label->setGeometry(LabelLeft, top, width, height);
    Box->resize(Label->width() + 2 * LabelLeft, Label->height() + top + LabelTop / 2);
}

// The highest a message's text may be before it scrolls: half the screen's work area.
int MaxMessageHeight(const QWidget *Form) {
    const QScreen *screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
    // A work area 1080 high gives 540. The floor of 100 holds on very small screens, and 400
    // stands in when there is no screen.
    return screen ? std::max(screen->availableGeometry().height() / 2, 100) : 400;
}

QImage Transparent(const QImage &Glyph) {
    if (Glyph.isNull() || Glyph.hasAlphaChannel())
        return Glyph;
    // As the class library draws a transparent bitmap: its lower-left pixel's colour is clear.
    QImage result = Glyph.convertToFormat(QImage::Format_ARGB32);
    // The comparison is exact, so a pixel of this colour inside the picture becomes clear too,
    // while one that differs slightly stays.
    const QRgb clear = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (result.pixel(x, y) == clear)
                result.setPixel(x, y, qRgba(0, 0, 0, 0));
    return result;
}

// The player and the lock that guards it. Both functions below take the lock before they touch
// Player.
struct TSoundSlot {
    QMutex Lock;
    TZOLTSoundPlayer Player;
};

// A local static is built on first use, so a player can be installed from another file's static
// initialiser.
TSoundSlot &SoundSlot() {
    static TSoundSlot slot;
    return slot;
}

QFont BoldFont() {
    QFont f = QApplication::font();
    f.setBold(true);
    return f;
}

} // namespace

const TEnumInfo &ZOLTMessageBoxKindEnumInfo() {
    static const TEnumInfo info(
        QStringLiteral("TZOLTMessageBoxKind"),
        {"fkInformation", "fkError", "fkConfirmation", "fkWarning", "fkCustom"});
    return info;
}

const TEnumInfo &ZOLTMessageBoxButtonsEnumInfo() {
    static const TEnumInfo info(
        QStringLiteral("TZOLTMessageBoxButtons"),
        {"fbOk", "fbOkCancel", "fbYesNo", "fbYesNoCancel", "fbYesNoYesToAll"});
    return info;
}

// Returns the previous player, so a caller can put it back later. An empty one restores the beep.
TZOLTSoundPlayer SetZOLTSoundPlayer(TZOLTSoundPlayer Player) {
    QMutexLocker lock(&SoundSlot().Lock);
    std::swap(SoundSlot().Player, Player);
    return Player;
}

void ZOLTPlaySoundAlias(const QString &Alias) {
    TZOLTSoundPlayer player;
    {
        // The player is copied under the lock and called after it is released. It may then take
        // its time, or call SetZOLTSoundPlayer itself, without blocking on a mutex that is not
        // recursive.
        QMutexLocker lock(&SoundSlot().Lock);
        player = SoundSlot().Player;
    }
    if (player)
        player(Alias);
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

// TZOLTMessageBox

KV_BEGIN_CLASS(TZOLTMessageBox, TComponent)
    .Property("MessageTitle1", &TZOLTMessageBox::FMessageTitle1)
    .Property("Message1", &TZOLTMessageBox::FMessage1)
    .Property("MessageTitle2", &TZOLTMessageBox::FMessageTitle2)
    .Property("Message2", &TZOLTMessageBox::FMessage2)
    .Property("FormCaption", &TZOLTMessageBox::FFormCaption)
    .Property("HelpContext", &TZOLTMessageBox::FHelpContext)
    .Default(0)
    .Enum("Kind", ZOLTMessageBoxKindEnumInfo(), &TZOLTMessageBox::Kind, &TZOLTMessageBox::SetKind)
    .Default(int(TZOLTMessageBoxKind::fkInformation))
    .Enum("Buttons", ZOLTMessageBoxButtonsEnumInfo(), &TZOLTMessageBox::Buttons,
          &TZOLTMessageBox::SetButtons)
    .Default(int(TZOLTMessageBoxButtons::fbOk))
    .Property("DefaultButton", &TZOLTMessageBox::DefaultButton, &TZOLTMessageBox::SetDefaultButton)
    .Default(1)
    .Property("DialogXPos", &TZOLTMessageBox::FDialogXPos)
    .Default(-1)
    .Property("DialogYPos", &TZOLTMessageBox::FDialogYPos)
    .Default(-1)
    .Property("DrawGlyphTransparent", &TZOLTMessageBox::FDrawGlyphTransparent)
    .Default(true)
    .Property("PlaySound", &TZOLTMessageBox::FPlaySound)
    .Default(true)
    .Property("MinTextWidth", &TZOLTMessageBox::MinTextWidth, &TZOLTMessageBox::SetMinTextWidth)
    .Default(150)
    .Property("MaxTextWidth", &TZOLTMessageBox::MaxTextWidth, &TZOLTMessageBox::SetMaxTextWidth)
    .Default(400)
    .Property("FakeModal", &TZOLTMessageBox::FFakeModal)
    .Default(false);
// Kind, Buttons, DefaultButton and the two text widths are bound to setters, so setting them as
// properties clamps or refuses values as a call from code does; the others are bound to their
// fields.
KV_END_CLASS

TZOLTMessageBox::TZOLTMessageBox(TComponent *AOwner)
    : TComponent(AOwner)
    , FTitleFont(BoldFont())
    , FMessageFont(QApplication::font()) {}

TZOLTMessageBox::~TZOLTMessageBox() = default;

// The upper limit for DefaultButton, which counts the answers from 1 at the top of the side bar.
// The Help button is not among them.
int TZOLTMessageBox::HighestDefaultButton() const {
    switch (FButtons) {
    case TZOLTMessageBoxButtons::fbOkCancel:
    case TZOLTMessageBoxButtons::fbYesNo:
        return 2;
    case TZOLTMessageBoxButtons::fbYesNoCancel:
        return 3;
    default:
        return 1;
    }
}

void TZOLTMessageBox::SetButtons(TZOLTMessageBoxButtons Value) {
    FButtons = Value;
    // The default may be out of range for the new set: 3 under fbYesNoCancel becomes 2 under
    // fbYesNo. Going back to the larger set does not bring the 3 back.
    SetDefaultButton(FDefaultButton);
}

void TZOLTMessageBox::SetDefaultButton(int Value) {
    // Out-of-range values are adjusted silently; a 0, as the progress dialog's error box passes,
    // becomes 1.
    FDefaultButton = std::clamp(Value, 1, HighestDefaultButton());
}

// The switch to fkCustom is what keeps the picture: for the other kinds Execute replaces FGlyph
// with a standard one. A caller who wants another kind has to set it after this.
void TZOLTMessageBox::SetGlyph(const QImage &Value) {
    FGlyph = Value;
    FKind = TZOLTMessageBoxKind::fkCustom;
}

// A value above the maximum is refused with a message and the old one stays; an equal one is
// accepted. To go from 150 and 400 to 500 and 600, set the maximum first.
void TZOLTMessageBox::SetMinTextWidth(int Value) {
    if (Value > FMaxTextWidth) {
        ZOLTShowMessage(QStringLiteral("MinTextWidth must be less than MaxTextLength"));
        return;
    }
    FMinTextWidth = Value;
}

// The mirror of SetMinTextWidth. To go from 150 and 400 down to 80 and 120, set the minimum first,
// since 120 is refused while the minimum is still 150.
void TZOLTMessageBox::SetMaxTextWidth(int Value) {
    if (Value < FMinTextWidth) {
        ZOLTShowMessage(QStringLiteral("MaxTextWidth must be greater than MinTextLength"));
        return;
    }
    FMaxTextWidth = Value;
}

// Builds a new form for each call, lays it out from the top down (texts, buttons, picture, then
// the window's own size) and returns when it is answered. The form can vanish while it is open, so
// it is held in a QPointer and tested after Open.
TZOLTMessageBoxResult TZOLTMessageBox::Execute() {
    QPointer<TfrmMessageBox> form(TfrmZOLTForm::Create<TfrmMessageBox>(this));
    // Set before Open, because Open, FormShow and FormClose find their settings and handlers
    // through this pointer.
    form->FZOLTMessageBox = this;
    frmMessageBox = form;
    const auto unlink = qScopeGuard([&] {
        frmMessageBox = nullptr;
        // Closing may have released it already; it goes now in every case.
        if (form) {
            // Cleared before the release, so that the form's destructor does not reach back into
            // this component.
            form->FZOLTMessageBox = nullptr;
            form->Free();
        }
    });

    // The title fonts go in before SizeMessage, which measures each title in its box's font.
    form->boxMessage1->setFont(FTitleFont);
    form->boxMessage2->setFont(FTitleFont);
    form->lblMessage1->setFont(FMessageFont);
    form->lblMessage2->setFont(FMessageFont);
    form->SetCaption(FFormCaption);
    form->boxMessage1->setTitle(FMessageTitle1);

    const int maxHeight = MaxMessageHeight(form);
    SizeMessage(form->boxMessage1, form->lblMessage1, FMessage1, FMessageFont, FMinTextWidth,
                FMaxTextWidth, maxHeight);
    int contentHeight = form->boxMessage1->height() + 2 * BoxTop;
    // The text decides: a second title without a second message shows nothing.
    form->boxMessage2->setVisible(!FMessage2.isEmpty());
    if (!FMessage2.isEmpty()) {
        form->boxMessage2->setTitle(FMessageTitle2);
        SizeMessage(form->boxMessage2, form->lblMessage2, FMessage2, FMessageFont, FMinTextWidth,
                    FMaxTextWidth, maxHeight);
        form->boxMessage2->move(form->boxMessage2->x(),
                                form->boxMessage1->y() + form->boxMessage1->height() + 5);
        // Both boxes take the larger width, so that their right edges line up. With heights of 40
        // and 60 the second box starts at 4 + 40 + 5 = 49, and the content is 49 + 60 + 4 = 113
        // high.
        const int wider = std::max(form->boxMessage1->width(), form->boxMessage2->width());
        form->boxMessage1->resize(wider, form->boxMessage1->height());
        form->boxMessage2->resize(wider, form->boxMessage2->height());
        contentHeight =
            form->boxMessage2->y() + form->boxMessage2->height() + form->boxMessage1->y();
    }

    form->SetHelpContext(FHelpContext);
    // The help file comes from the owner when that is a form; with no owner, or one of another
    // class, the form's help file is left as it is.
    if (auto *ownerForm = dynamic_cast<TForm *>(Owner()))
        form->SetHelpFile(ownerForm->HelpFile());
    form->bbnHelp->SetVisible(FHelpContext > 0);

    TKelButton *answers[] = {form->bbnYes, form->bbnNo, form->bbnOk, form->bbnCancel};
    for (TKelButton *button : answers)
        button->SetVisible(false);
    // The order of this list is the order on the side bar from the top down. FormShow counts
    // DefaultButton in the same order, so the two switches have to stay in step.
    QList<TKelButton *> shown;
    switch (FButtons) {
    case TZOLTMessageBoxButtons::fbOk:
        shown = {form->bbnOk};
        break;
    case TZOLTMessageBoxButtons::fbOkCancel:
        shown = {form->bbnOk, form->bbnCancel};
        break;
    case TZOLTMessageBoxButtons::fbYesNo:
    case TZOLTMessageBoxButtons::fbYesNoYesToAll:
        shown = {form->bbnYes, form->bbnNo};
        break;
    case TZOLTMessageBoxButtons::fbYesNoCancel:
        shown = {form->bbnYes, form->bbnNo, form->bbnCancel};
        break;
    }
    if (FHelpContext > 0)
        shown.append(form->bbnHelp);
    int top = FirstButtonTop;
    for (TKelButton *button : shown) {
        button->SetVisible(true);
        button->SetTop(top);
        top += button->Height() + 3;
    }
    // The list holds at least one button here, as each case above fills it. Three buttons of 25
    // need 64 + 25 + 8 = 97.
    const int buttonHeight = shown.last()->Top() + shown.last()->Height() + FirstButtonTop;
    int clientHeight = std::max(contentHeight, buttonHeight);

    // The standard picture is fetched anew on each call and overwrites FGlyph; with fkCustom the
    // picture given by SetGlyph stays.
    switch (FKind) {
    case TZOLTMessageBoxKind::fkInformation:
        FGlyph = FrameworkImage(QStringLiteral("ZOLTMessageBoxInformation"),
                                QStyle::SP_MessageBoxInformation, 32);
        break;
    case TZOLTMessageBoxKind::fkError:
        FGlyph = FrameworkImage(QStringLiteral("ZOLTMessageBoxError"),
                                QStyle::SP_MessageBoxCritical, 32);
        break;
    case TZOLTMessageBoxKind::fkConfirmation:
        FGlyph = FrameworkImage(QStringLiteral("ZOLTMessageBoxConfirmation"),
                                QStyle::SP_MessageBoxQuestion, 32);
        break;
    case TZOLTMessageBoxKind::fkWarning:
        FGlyph = FrameworkImage(QStringLiteral("ZOLTMessageBoxWarning"),
                                QStyle::SP_MessageBoxWarning, 32);
        break;
    case TZOLTMessageBoxKind::fkCustom:
        break;
    }
    QLabel *picture = form->Image;
    // A null image has width 0, so fkCustom without a glyph gives a dialog without a picture, and
    // the text moves to the left edge.
    const bool withPicture = FGlyph.width() > 0;
    if (!withPicture) {
        picture->hide();
        form->boxMessage1->move(8, form->boxMessage1->y());
    } else {
        picture->setPixmap(
            QPixmap::fromImage(FDrawGlyphTransparent ? Transparent(FGlyph) : FGlyph));
        picture->setGeometry(PictureLeft, PictureTop, FGlyph.width() + 2, FGlyph.height() + 2);
        picture->show();
        // A picture 32 wide gets a label of 34 at 5, so the text box starts at 5 + 34 + 8 = 47.
        form->boxMessage1->move(picture->x() + picture->width() + 8, form->boxMessage1->y());
        clientHeight = std::max(clientHeight, 2 * picture->y() + picture->height());
    }
    // The second box follows once the first has its final x.
    form->boxMessage2->move(form->boxMessage1->x(), form->boxMessage2->y());

    // For a box 166 wide and a picture 32 wide this is 47 + 166 + 93 + 5 + 8 = 319; without a
    // picture it is 166 + 93 + 16 + 8 = 283.
    const int clientWidth =
        withPicture
            ? form->boxMessage1->x() + form->boxMessage1->width() + SideBarWidth + picture->x() + 8
            : form->boxMessage1->width() + SideBarWidth + 2 * form->boxMessage1->x() + 8;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
    // The side bar keeps to the right edge, as it is aligned there.
    form->pnlSideBar->setGeometry(clientWidth - SideBarWidth, 0, SideBarWidth, clientHeight);

    // The dialog is centred when both coordinates are negative, as with the default of -1. If one
    // of them is 0 or more, both are used as given.
    if (FDialogXPos < 0 && FDialogYPos < 0) {
        CenterFormToScreen(form);
    } else {
        form->SetLeft(FDialogXPos);
        form->SetTop(FDialogYPos);
    }

    const TZOLTMessageBoxResult result = form->Open();
    if (form)
        form->Image->clear();
    return result;
}

// TfrmMessageBox

KV_DEFINE_CLASS(TfrmMessageBox, TfrmZOLTForm)

TfrmMessageBox::TfrmMessageBox(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(0);
    // Keeps the place that Execute gives the window before it is shown.
    SetPosition(TPosition::poDesigned);

    // The sizes and places given here are starting values; Execute fits them to the texts before
    // the window opens.
    boxMessage1 = new QGroupBox(QStringLiteral("Message1"), this);
    boxMessage1->setObjectName(QStringLiteral("boxMessage1"));
    boxMessage1->setGeometry(BoxLeft, BoxTop, 337, 41);
    lblMessage1 = new QLabel(boxMessage1);
    lblMessage1->setObjectName(QStringLiteral("lblMessage1"));
    lblMessage1->setGeometry(LabelLeft, LabelTop, 321, 13);
    // Needed for SizeMessage: without word wrap a label has no height that depends on its width.
    lblMessage1->setWordWrap(true);
    // Plain text shows tags as typed, which also matches the way SizeMessage measures the raw
    // string.
    lblMessage1->setTextFormat(Qt::PlainText);
    lblMessage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    boxMessage2 = new QGroupBox(QStringLiteral("Message2"), this);
    boxMessage2->setObjectName(QStringLiteral("boxMessage2"));
    boxMessage2->setGeometry(BoxLeft, 52, 337, 41);
    lblMessage2 = new QLabel(boxMessage2);
    lblMessage2->setObjectName(QStringLiteral("lblMessage2"));
    lblMessage2->setGeometry(LabelLeft, LabelTop, 321, 13);
    lblMessage2->setWordWrap(true);
    lblMessage2->setTextFormat(Qt::PlainText);
    lblMessage2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pnlSideBar = new QFrame(this);
    pnlSideBar->setObjectName(QStringLiteral("pnlSideBar"));
    pnlSideBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The side bar has to exist before this is called, as it becomes the button's parent, while
    // the form is the owner. The modal result is what ends the wait in Open when the button is
    // pressed.
    const auto makeButton = [this](const char *name, int top, TModalResult result) {
        auto *button = new TKelButton(this);
        button->SetName(QLatin1String(name));
        button->SetParent(pnlSideBar);
        button->SetBounds(ButtonLeft, top, ButtonWidth, ButtonHeight);
        button->SetModalResult(result);
        WireParentHandlers(button);
        return button;
    };
    bbnYes = makeButton("bbnYes", 8, mrYes);
    bbnNo = makeButton("bbnNo", 36, mrNo);
    bbnNo->SetCaption(QStringLiteral("&No"));
    // No is the one cancel button: Escape answers No, and nothing else.
    bbnNo->SetCancel(true);
    // With mrNone a click on Help leaves the dialog open, as the wait goes on while the result is
    // mrNone.
    bbnHelp = makeButton("bbnHelp", 64, mrNone);
    bbnHelp->OnClick = [this](TObject *Sender) { bbnHelpClick(Sender); };
    bbnOk = makeButton("bbnOk", 92, mrOk);
    bbnCancel = makeButton("bbnCancel", 120, mrCancel);
    bbnCancel->SetCaption(QStringLiteral("&Cancel"));
}

TfrmMessageBox::~TfrmMessageBox() {
    // For a form that is destroyed while still linked. The comparison leaves the pointer alone if
    // the component already refers to another form.
    if (FZOLTMessageBox && FZOLTMessageBox->frmMessageBox == this)
        FZOLTMessageBox->frmMessageBox = nullptr;
}

void TfrmMessageBox::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    // Cleared after the inherited FormCreate, so the form works without a handler of its own; for
    // AppMsgBox the window is registered through TAppMessageBox instead.
    FormHandler = nullptr;
    // Made here and not in the constructor, with FormDestroy as its counterpart. Execute uses it
    // right after creating the form.
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignCenter);
    Image->move(PictureLeft, PictureTop);
    const QImage ok = FrameworkImage(QStringLiteral("ZOLTOkSmall"), QStyle::SP_DialogOkButton, 16);
    const QImage cancel =
        FrameworkImage(QStringLiteral("ZOLTCancelSmall"), QStyle::SP_DialogCancelButton, 16);
    bbnYes->SetGlyph(ok);
    bbnOk->SetGlyph(ok);
    bbnCancel->SetGlyph(cancel);
    bbnNo->SetGlyph(cancel);
    bbnHelp->SetGlyph(
        FrameworkImage(QStringLiteral("ZOLTHelpSmall"), QStyle::SP_DialogHelpButton, 16));
    bbnYes->SetCaption(QStringLiteral("&Yes"));
    bbnNo->SetCaption(QStringLiteral("&No"));
    bbnHelp->SetCaption(QStringLiteral("&Help"));
    bbnCancel->SetCaption(QStringLiteral("&Cancel"));
    bbnOk->SetCaption(QStringLiteral("&Ok"));
}

void TfrmMessageBox::FormShow(TObject *Sender) {
    TfrmZOLTForm::FormShow(Sender);
    // Without a component there is no default button and no sound to choose.
    if (!FZOLTMessageBox)
        return;
    // Counted from 1 and already clamped: under fbYesNoCancel a 2 puts the focus on No and a 3 on
    // Cancel.
    const int n = FZOLTMessageBox->DefaultButton();
    TKelButton *focus = nullptr;
    switch (FZOLTMessageBox->Buttons()) {
    case TZOLTMessageBoxButtons::fbOk:
        focus = bbnOk;
        break;
    case TZOLTMessageBoxButtons::fbOkCancel:
        focus = n == 2 ? bbnCancel : bbnOk;
        break;
    case TZOLTMessageBoxButtons::fbYesNo:
    case TZOLTMessageBoxButtons::fbYesNoYesToAll:
        focus = n == 2 ? bbnNo : bbnYes;
        break;
    case TZOLTMessageBoxButtons::fbYesNoCancel:
        focus = n == 3 ? bbnCancel : n == 2 ? bbnNo : bbnYes;
        break;
    }
    // SetActiveControl is skipped for a button that cannot take the focus at this moment.
    if (focus && focus->CanFocus())
        SetActiveControl(focus);
    // Information, warning and custom boxes share the Asterisk sound.
    if (FZOLTMessageBox->PlaySound()) {
        switch (FZOLTMessageBox->Kind()) {
        case TZOLTMessageBoxKind::fkError:
            ZOLTPlaySoundAlias(QStringLiteral("Exclamation"));
            break;
        case TZOLTMessageBoxKind::fkConfirmation:
            ZOLTPlaySoundAlias(QStringLiteral("Question"));
            break;
        default:
            ZOLTPlaySoundAlias(QStringLiteral("Asterisk"));
            break;
        }
    }
}

TZOLTMessageBoxResult TfrmMessageBox::Open() {
    // Fired before the window is shown, so that a handler can still register it or set its popup
    // parent, as TAppMessageBox::MsgBoxShow does.
    if (FZOLTMessageBox && FZOLTMessageBox->OnMessageBoxShow)
        FZOLTMessageBox->OnMessageBoxShow(FZOLTMessageBox, this);
    const TModalResult result =
        FZOLTMessageBox && FZOLTMessageBox->FakeModal() ? ShowFakeModal() : ShowModal();
    // Whatever is not Ok, Yes or No counts as Cancel, including a window closed without an answer.
    switch (result) {
    case mrOk:
        return TZOLTMessageBoxResult::frOk;
    case mrYes:
        return TZOLTMessageBoxResult::frYes;
    case mrNo:
        return TZOLTMessageBoxResult::frNo;
    default:
        return TZOLTMessageBoxResult::frCancel;
    }
}

// Shows the window with Show and handles messages here until a modal result is set. Handling a
// message can run other code that frees this form, so self is tested before a member is touched
// again.
TModalResult TfrmMessageBox::ShowFakeModal() {
    QPointer<TfrmMessageBox> self(this);
    // A result left from before would end the loop at once.
    SetModalResult(mrNone);
    Show();
    while (self && ModalResult() == mrNone) {
        // When the application is ending no answer will come, so the wait is given up as Cancel.
        if (Application().Terminated()) {
            SetModalResult(mrCancel);
            break;
        }
        Application().HandleMessage();
    }
    // Freed while waiting: its owner went.
    if (!self)
        return mrCancel;
    // Read before Close, which may change the result or release the form; nothing of the form is
    // used after that.
    const TModalResult result = ModalResult();
    Close();
    return result;
}

void TfrmMessageBox::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    if (FZOLTMessageBox && FZOLTMessageBox->OnMessageBoxClose)
        FZOLTMessageBox->OnMessageBoxClose(FZOLTMessageBox, this);
}

void TfrmMessageBox::bbnHelpClick(TObject *Sender) {
    if (!FZOLTMessageBox)
        return;
    // A handler replaces the default help call entirely and gets the button as its sender.
    if (FZOLTMessageBox->OnHelp)
        FZOLTMessageBox->OnHelp(Sender, FZOLTMessageBox->HelpContext());
    else
        ShowHelpContext(FZOLTMessageBox->HelpContext());
}

void TfrmMessageBox::FormDestroy(TObject *Sender) {
    delete Image;
    // Set to null so that nothing in the inherited FormDestroy, or after it, meets a dangling
    // pointer.
    Image = nullptr;
    TfrmZOLTForm::FormDestroy(Sender);
}

// TAppMessageBox

TAppMessageBox::TAppMessageBox(TZOLTFormHandler *AFormHandler)
    : FormHandler(AFormHandler)
    , MsgBox(std::make_unique<TZOLTMessageBox>(nullptr)) {
    // The handlers capture this, so the object must stay in place while its box can call them. It
    // owns the box, which has no other owner, and both go together.
    MsgBox->OnMessageBoxShow = [this](TObject *Sender, TfrmMessageBox *Form) {
        MsgBoxShow(Sender, Form);
    };
    MsgBox->OnMessageBoxClose = [this](TObject *Sender, TfrmMessageBox *Form) {
        MsgBoxClose(Sender, Form);
    };
    MsgBox->OnHelp = [this](TObject *Sender, int HelpContextID) {
        MsgBoxHelp(Sender, HelpContextID);
    };
}

TAppMessageBox::~TAppMessageBox() = default;

void TAppMessageBox::MsgBoxShow(TObject *, TfrmMessageBox *Form) {
    if (!FormHandler)
        return;
    // Paired with DeregisterModalWindow in MsgBoxClose, which runs when the form closes. Without a
    // form handler both do nothing, and the dialog works as a plain one.
    FormHandler->RegisterModalWindow(Form);
    if (FormHandler->AssignParentWindow())
        Form->SetPopupParent(FormHandler->MainForm());
}

void TAppMessageBox::MsgBoxClose(TObject *, TfrmMessageBox *Form) {
    if (FormHandler)
        FormHandler->DeregisterModalWindow(Form, -1);
}

void TAppMessageBox::MsgBoxHelp(TObject *, int HelpContextID) {
    ShowHelpContext(HelpContextID);
}

// The functions

namespace {

void Configure(TZOLTMessageBox &Box, const QString &Caption, const QString &Title,
               const QString &Message, const QString &SolutionTitle, const QString &Solution,
               TZOLTMessageBoxKind Kind, TZOLTMessageBoxButtons Buttons, int DefaultButton,
               int HelpContext, bool PlaySound) {
    Box.SetFormCaption(Caption);
    Box.SetMessageTitle1(Title);
    Box.SetMessage1(Message);
    Box.SetMessageTitle2(SolutionTitle);
    Box.SetMessage2(Solution);
    Box.SetKind(Kind);
    // Buttons goes before DefaultButton, which is clamped to the set in force: while that is still
    // fbOk, a 2 would become 1.
    Box.SetButtons(Buttons);
    Box.SetDefaultButton(DefaultButton);
    Box.SetHelpContext(HelpContext);
    Box.SetPlaySound(PlaySound);
}

} // namespace

TZOLTMessageBoxResult AppMsgBox(const QString &Caption, const QString &Title,
                                const QString &Message, const QString &SolutionTitle,
                                const QString &Solution, TZOLTMessageBoxKind Kind,
                                TZOLTMessageBoxButtons Buttons, int DefaultButton, int HelpContext,
                                bool PlaySound, TZOLTFormHandler *FormHandler) {
    TAppMessageBox box(FormHandler);
    Configure(*box.MsgBox, Caption, Title, Message, SolutionTitle, Solution, Kind, Buttons,
              DefaultButton, HelpContext, PlaySound);
    // With a form handler the dialog waits in ShowFakeModal; without one it is shown by ShowModal.
    box.MsgBox->SetFakeModal(FormHandler != nullptr);
    return box.MsgBox->Execute();
}

TZOLTMessageBoxResult KelMsgBox(const QString &Caption, const QString &Title,
                                const QString &Message, const QString &SolutionTitle,
                                const QString &Solution, TZOLTMessageBoxKind Kind,
                                TZOLTMessageBoxButtons Buttons, int DefaultButton, int HelpContext,
                                bool PlaySound) {
    return KelMsgBoxBit(Caption, Title, Message, SolutionTitle, Solution, Kind, Buttons,
                        DefaultButton, HelpContext, PlaySound, QImage());
}

TZOLTMessageBoxResult KelMsgBoxBit(const QString &Caption, const QString &Title,
                                   const QString &Message, const QString &SolutionTitle,
                                   const QString &Solution, TZOLTMessageBoxKind Kind,
                                   TZOLTMessageBoxButtons Buttons, int DefaultButton,
                                   int HelpContext, bool PlaySound, const QImage &Bitmap) {
    auto box = std::make_unique<TZOLTMessageBox>(&Application());
    Configure(*box, Caption, Title, Message, SolutionTitle, Solution, Kind, Buttons, DefaultButton,
              HelpContext, PlaySound);
    if (!Bitmap.isNull()) {
        // The picture only shows with fkCustom: the kind stays as asked.
        box->SetGlyph(Bitmap);
        // SetGlyph has just switched the kind to fkCustom. With another kind put back here,
        // Execute shows that kind's standard picture instead of Bitmap.
        box->SetKind(Kind);
    }
    const TZOLTMessageBoxResult result = box->Execute();
    box->SetGlyph(QImage());
    return result;
}

void ZOLTShowMessage(const QString &Text) {
    // Without a QApplication no widget can be built, so the text goes to the log. The "%s" format
    // keeps percent signs in the text from being read as format codes.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(Text));
        return;
    }
    // With fkCustom and no glyph the box appears without a picture, and the last argument keeps it
    // silent.
    KelMsgBox(QCoreApplication::applicationName(), QString(), Text, QString(), QString(),
              TZOLTMessageBoxKind::fkCustom, TZOLTMessageBoxButtons::fbOk, 1, 0, false);
}
