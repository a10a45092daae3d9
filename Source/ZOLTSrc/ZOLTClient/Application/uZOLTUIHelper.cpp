/*
 * Keeps the user's interface preferences as a globals plug-in and puts the highlight colours on
 * controls and tree lists. ZOLTUIHelper asks the globals for the helper through its interface once
 * and then serves a cached pointer, which the helper's destructor clears. EnterControl and
 * ExitControl work as a pair: the caller holds the old colours between the two calls, since the
 * helper stores nothing per control.
 */
#include "uZOLTUIHelper.h"

#include "uZOLTTreeListLib.h"

#include "UI/Controls.h"

#include "RTL/SysUtils.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QWidget>

namespace {

// The helper handed out by ZOLTUIHelper. The helper clears it when it goes with its globals,
// so a later set of globals is asked again instead of a freed helper being handed out.
TZOLTUIHelper *&CachedUIHelper() {
    static TZOLTUIHelper *Helper = nullptr;
    return Helper;
}

TControl *ControlOfSender(TObject *Sender) {
    return dynamic_cast<TControl *>(Sender);
}

// The palette is read after SetColor, so setPalette writes back what SetColor left there and not
// an older copy.
void PaintControl(TControl *Control, TColor Background, TColor Font) {
    QWidget *Widget = Control->Widget();
    Control->SetColor(Background);
    QPalette Palette = Widget->palette();
    Palette.setColor(Widget->foregroundRole(), ColorToQColor(Font, Palette));
    Widget->setPalette(Palette);
}

} // namespace

IZOLTGlobalsUIHelper::~IZOLTGlobalsUIHelper() = default;

TZOLTUIHelper::TZOLTUIHelper() {
    SetDefaults();
}

TZOLTUIHelper::~TZOLTUIHelper() {
    if (CachedUIHelper() == this)
        CachedUIHelper() = nullptr;
}

void TZOLTUIHelper::SetDefaults() {
    FUseEnter = true;
    FHighlight = false;
    FHighlightBackground = clHighlight;
    FHighlightFont = clHighlightText;
    FAutoDecimal = false;
    FVerifyCancel = true;
    FSoundOn = true;
    FTrainingMode = false;
}

void TZOLTUIHelper::DoAfterLogout() {
    TZOLTGlobalsPlugIn::DoAfterLogout();
    SetDefaults();
}

void TZOLTUIHelper::EnterControl(TObject *Sender, TColor &OldBackground, TColor &OldFont) {
    TControl *Control = ControlOfSender(Sender);
    // A Sender that is null or no TControl ends here too, with both variables left untouched.
    if (!FHighlight || !Control)
        return;
    const QWidget *Widget = Control->Widget();
    OldBackground = Control->Color();
    OldFont = QColorToColor(Widget->palette().color(Widget->foregroundRole()));
    PaintControl(Control, FHighlightBackground, FHighlightFont);
}

void TZOLTUIHelper::ExitControl(TObject *Sender, TColor OldBackground, TColor OldFont) {
    TControl *Control = ControlOfSender(Sender);
    if (!FHighlight || !Control)
        return;
    PaintControl(Control, OldBackground, OldFont);
}

void TZOLTUIHelper::SetTreeListColors(QAbstractItemView *Tree) {
    ZOLTTreeListLib::SetTreeListColors(Tree, FHighlightBackground, FHighlightFont);
}

void TZOLTUIHelper::SetTreeListColors(std::initializer_list<QAbstractItemView *> Trees) {
    for (QAbstractItemView *Tree : Trees)
        SetTreeListColors(Tree);
}

TZOLTUIHelper *ZOLTUIHelper() {
    TZOLTUIHelper *&Helper = CachedUIHelper();
    if (!Helper) {
        TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
        if (!Supports(ZOLTGlobals(), Intf))
            throw EAssertionFailed(
                QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsUIHelper"));
        // Helper refers to the cache itself, so this fills it. After the exception above it is
        // still null and the next call asks again.
        Helper = Intf->UIHelper();
    }
    return Helper;
}

bool ZOLTSoundOn() {
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    // Asks the globals directly, because ZOLTUIHelper would throw where this has to answer true.
    return !Supports(ZOLTGlobals(), Intf) || Intf->UIHelper()->SoundOn();
}
