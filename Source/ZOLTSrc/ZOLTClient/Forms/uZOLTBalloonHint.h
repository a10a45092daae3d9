#pragma once

#include "KVLibGlobal.h"

#include "UI/Controls.h"

#include "RTL/Interfaces.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

// The icon of a balloon.
enum class TZOLTBalloonHintType { bhtInfo, bhtWarning, bhtError };
// Where the body sits against the pointed-at spot, as asked; hpAuto keeps it on the screen.
enum class TZOLTBalloonHintPos { hpAuto, hpTopRight, hpTopLeft, hpBottomRight, hpBottomLeft };
// The corner of the body that carries the arrow, as placed.
enum class TZOLTBalloonArrowPos { apTopRight, apTopLeft, apBottomRight, apBottomLeft };

KVLIB_EXPORT const TEnumInfo &ZOLTBalloonHintTypeEnumInfo();
KVLIB_EXPORT const TEnumInfo &ZOLTBalloonHintPosEnumInfo();

// Told when the link line of a balloon is clicked; the base form implements it.
class KVLIB_EXPORT IZOLTBalloonCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{FA2658E6-5ED0-4689-8F18-EF015B0B1C8F}")
    virtual void LinkClicked(int LinkIndex) = 0;

protected:
    ~IZOLTBalloonCallback() override;
};

// A borderless top-most popup with a rounded body and an arrow pointing at a control: a bold
// caption beside an icon, the message, an optional second caption and text (by convention
// "Solution"), an optional help line and an optional link. Its manager owns it; the caller
// sets the properties and shows it with one of the ShowAt operations.
class KVLIB_EXPORT TZOLTBalloonHintWindow : public QWidget, public TControl {
    KV_CLASS(TZOLTBalloonHintWindow, TControl)

public:
    explicit TZOLTBalloonHintWindow(TComponent *AOwner = nullptr);
    ~TZOLTBalloonHintWindow() override;

    const QString &PrimaryCaption() const { return FPriCap; }
    void SetPrimaryCaption(const QString &Value) { FPriCap = Value; }
    const QString &PrimaryMessage() const { return FPriMsg; }
    void SetPrimaryMessage(const QString &Value) { FPriMsg = Value; }
    const QString &SecondaryCaption() const { return FSecCap; }
    void SetSecondaryCaption(const QString &Value) { FSecCap = Value; }
    const QString &SecondaryMessage() const { return FSecMsg; }
    void SetSecondaryMessage(const QString &Value) { FSecMsg = Value; }
    const QString &HelpCaption() const { return FHelpCaption; }
    void SetHelpCaption(const QString &Value) { FHelpCaption = Value; }
    // The help keyword, used when HelpContext is 0.
    const QString &HelpJump() const { return FHelpJump; }
    void SetHelpJump(const QString &Value) { FHelpJump = Value; }
    int LinkIndex() const { return FLinkIndex; }
    void SetLinkIndex(int Value) { FLinkIndex = Value; }
    const QString &LinkCaption() const { return FLinkCaption; }
    void SetLinkCaption(const QString &Value) { FLinkCaption = Value; }
    IZOLTBalloonCallback *Callback() const { return FCallback.get(); }
    void SetCallback(IZOLTBalloonCallback *Value) { FCallback = Value; }
    bool CloseButton() const { return FCloseButton; }
    void SetCloseButton(bool Value) { FCloseButton = Value; }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value) { FMaxWidth = Value; }
    TZOLTBalloonHintType BalloonType() const { return FType; }
    void SetBalloonType(TZOLTBalloonHintType Value);
    bool ClickToClose() const { return FClickToClose; }
    void SetClickToClose(bool Value) { FClickToClose = Value; }
    TZOLTBalloonHintPos BalloonPosition() const { return FBalloonPosition; }
    void SetBalloonPosition(TZOLTBalloonHintPos Value) { FBalloonPosition = Value; }
    // Where the arrow went at the last layout.
    TZOLTBalloonArrowPos BalloonPos() const { return FBalloonPos; }
    // True while the window is being placed.
    bool Activating() const { return FActivating; }

    // Measures the texts and places the balloon against Target (screen coordinates): answers
    // the balloon's rectangle before Activate adds the 4 pixels at the bottom.
    QRect CalcBalloonRect(int AMaxWidth, const QRect &Target);
    // Shapes the window for the rectangle and shows it, top-most and without taking the focus.
    void Activate(const QRect &Rect);
    // Points at the rectangle (X-1, Y-1, X+1, Y+1) of the screen.
    void ShowAtPoint(int X, int Y);
    // Points at the control's client area.
    void ShowAtControl(QWidget *SomeControl);
    // Points at a screen rectangle.
    void ShowAtRect(const QRect &SomeRect);

    // The rectangles of the last layout, in window coordinates where they are drawn: the help
    // and link lines are where the mouse finds them.
    QRect HelpRect() const;
    QRect LinkRect() const;
    const QRect &CloseRect() const { return FCloseRect; }

    // Frees the balloon; deferred while one of its own event handlers runs.
    void Release();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage IconImage() const;
    int TextTop() const;
    // Where the lines under the message and its secondary text start.
    int BelowTextTop() const;
    QRect MeasureText(const QString &Text, int Width, bool Bold) const;
    void DoMouseDown(const QPoint &At);
    void DoMouseMove(const QPoint &At);

    QRect FPriRect;
    QRect FSecRect;
    QRect FHelpRect;
    QRect FLinkRect;
    QRect FCloseRect;
    QString FPriCap;
    QString FPriMsg;
    QString FSecCap;
    QString FSecMsg;
    QString FHelpCaption;
    QString FHelpJump;
    bool FActivating = false;
    TZOLTBalloonHintType FType = TZOLTBalloonHintType::bhtInfo;
    bool FCloseButton = false;
    int FMaxWidth = 300;
    TZOLTBalloonArrowPos FBalloonPos = TZOLTBalloonArrowPos::apBottomRight;
    TZOLTBalloonHintPos FBalloonPosition = TZOLTBalloonHintPos::hpAuto;
    bool FClickToClose = false;
    QString FLinkCaption;
    int FLinkIndex = 0;
    TInterfacePtr<IZOLTBalloonCallback> FCallback;
    int FInEvent = 0;
    bool FReleased = false;
};

// The open balloons of one form, so that they can be removed together. It owns them; a
// balloon freed by its own click leaves the list by itself.
class KVLIB_EXPORT TZOLTBalloonHintManager : public TComponent {
    KV_CLASS(TZOLTBalloonHintManager, TComponent)

public:
    explicit TZOLTBalloonHintManager(TComponent *AOwner = nullptr);
    ~TZOLTBalloonHintManager() override;

    // A new balloon of this manager, not shown yet.
    TZOLTBalloonHintWindow *NewBalloonHintWindow();
    // Frees every balloon.
    void Clear();
    int Count() const { return int(BalloonList.size()); }
    TZOLTBalloonHintWindow *Balloons(int Index) const { return BalloonList.at(Index); }

    // Kept for the form data; nothing depends on it.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int Value) { FTimeOut = Value; }

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    QList<TZOLTBalloonHintWindow *> BalloonList;
    int FTimeOut = 0;
    bool FDestroying = false;
};

// The help of a balloon's help line when it has a keyword and no context. The help viewer
// installs it; without one nothing is shown.
using TZOLTHelpJumpHandler = std::function<void(const QString &HelpJump)>;
KVLIB_EXPORT TZOLTHelpJumpHandler SetZOLTHelpJumpHandler(TZOLTHelpJumpHandler Handler);
