#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGlobals.h"

#include "UI/Graphics.h"

#include "RTL/Interfaces.h"

#include <initializer_list>

class QAbstractItemView;
class TObject;
class TZOLTUIHelper;

// How the globals hand out the user's interface preferences.
class KVLIB_EXPORT IZOLTGlobalsUIHelper : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E967D1D9-5357-4F54-8158-F4988CF6873E}")
    virtual TZOLTUIHelper *UIHelper() = 0;

protected:
    ~IZOLTGlobalsUIHelper() override;
};

// The logged-in user's interface preferences, which every form, frame, message box and tree
// list asks. The login reads them from the user's settings at every login; after a logout
// they are back at their defaults.
class KVLIB_EXPORT TZOLTUIHelper : public TZOLTGlobalsPlugIn, public IZOLTGlobalsUIHelper {
    KV_INTERFACES(TZOLTGlobalsPlugIn, IZOLTGlobalsUIHelper)

public:
    TZOLTUIHelper();
    ~TZOLTUIHelper() override;

    TZOLTUIHelper *UIHelper() override { return this; }

    void SetDefaults();

    // With Highlight on: keeps the control's colour and font colour in the two variables and
    // gives it the highlight colours. Otherwise nothing. Sender is the control entered.
    void EnterControl(TObject *Sender, TColor &OldBackground, TColor &OldFont);
    // With Highlight on: gives the control back the colours EnterControl kept.
    void ExitControl(TObject *Sender, TColor OldBackground, TColor OldFont);
    // The highlight colours become the views' selection colours (without the focus, the
    // tree-list helper's button face and window text).
    void SetTreeListColors(QAbstractItemView *Tree);
    void SetTreeListColors(std::initializer_list<QAbstractItemView *> Trees);

    bool UseEnter() const { return FUseEnter; }
    void SetUseEnter(bool Value) { FUseEnter = Value; }
    bool Highlight() const { return FHighlight; }
    void SetHighlight(bool Value) { FHighlight = Value; }
    TColor HighlightBackground() const { return FHighlightBackground; }
    void SetHighlightBackground(TColor Value) { FHighlightBackground = Value; }
    TColor HighlightFont() const { return FHighlightFont; }
    void SetHighlightFont(TColor Value) { FHighlightFont = Value; }
    bool AutoDecimal() const { return FAutoDecimal; }
    void SetAutoDecimal(bool Value) { FAutoDecimal = Value; }
    bool VerifyCancel() const { return FVerifyCancel; }
    void SetVerifyCancel(bool Value) { FVerifyCancel = Value; }
    bool SoundOn() const { return FSoundOn; }
    void SetSoundOn(bool Value) { FSoundOn = Value; }
    bool TrainingMode() const { return FTrainingMode; }
    void SetTrainingMode(bool Value) { FTrainingMode = Value; }

protected:
    void DoAfterLogout() override;

private:
    bool FUseEnter = true;
    bool FHighlight = false;
    TColor FHighlightBackground = clHighlight;
    TColor FHighlightFont = clHighlightText;
    bool FAutoDecimal = false;
    bool FVerifyCancel = true;
    bool FSoundOn = true;
    bool FTrainingMode = false;
};

// The helper of the globals, asked for once and kept while it lives. Raises EAssertionFailed
// "ZOLTGlobals does not support IZOLTGlobalsUIHelper" when the globals have none.
KVLIB_EXPORT TZOLTUIHelper *ZOLTUIHelper();
// Whether the user's messages sound; they do while the globals hand out no helper.
KVLIB_EXPORT bool ZOLTSoundOn();
