/*
 * Static helpers for placing windows and controls, mostly forwarding to the UI library's global
 * functions and Screen(). Control centring is a chain: CenterControlToParent finds the parent,
 * CenterControlToControl takes its rectangle and CenterControlToRect does the move. No state is
 * kept between calls.
 */
#include "uZOLTFormLib.h"

#include "uZOLTForm.h"

#include "UI/Controls.h"
#include "UI/Forms.h"

#include "RTL/SysUtils.h"

#include <QWidget>

bool ZOLTFormLib::IsHelpAvailable(const TForm *SomeForm) {
    return !Application().HelpFile().isEmpty() || (SomeForm && !SomeForm->HelpFile().isEmpty());
}

TForm *ZOLTFormLib::GetParentForm(const QWidget *Control) {
    return Control ? TopFormOf(Control->parentWidget()) : nullptr;
}

void ZOLTFormLib::CenterToForm(QWidget *ParentForm, TForm *ChildForm) {
    CenterFormToForm(ParentForm, ChildForm);
}

void ZOLTFormLib::CenterToScreen(TForm *ChildForm) {
    CenterFormToScreen(ChildForm);
}

QRect ZOLTFormLib::DesktopWorkArea() {
    return Screen().WorkAreaRect();
}

QRect ZOLTFormLib::MainFormMDIRect() {
    // The leading :: picks the global function; without it the member would call itself without
    // end. CenterRectInRect below needs it for the same reason.
    return ::MainFormMDIRect();
}

QRect ZOLTFormLib::ScreenRect() {
    return QRect(0, 0, Screen().Width(), Screen().Height());
}

QPoint ZOLTFormLib::CenterRectInRect(const QRect &ParentRect, const QRect &ChildRect) {
    return ::CenterRectInRect(ParentRect, ChildRect);
}

void ZOLTFormLib::CenterControlToRect(QWidget *Control, const QRect &SomeRect) {
    // In a 200 x 100 rectangle at (0, 0), a 50 x 20 control goes to (75, 40).
    Control->move(CenterRectInRect(SomeRect, Control->geometry()));
}

void ZOLTFormLib::CenterControlToControl(QWidget *Child, const QWidget *Parent) {
    // rect() starts at (0, 0) in Parent's own coordinates, which is what move() expects of a
    // direct child; geometry() would add Parent's offset.
    CenterControlToRect(Child, Parent->rect());
}

void ZOLTFormLib::CenterControlToParent(QWidget *Child) {
    QWidget *Parent = Child->parentWidget();
    if (!Parent) {
        const TControl *Control = ControlOf(Child);
        throw Exception(QStringLiteral("Child control must have parent control to center to: ") +
                        (Control ? Control->Name() : Child->objectName()));
    }
    CenterControlToControl(Child, Parent);
}

bool ZOLTFormLib::BringExistingToFront(const QString &ClassName,
                                       const std::function<bool(TForm *)> &Matches) {
    TForm *Existing = nullptr;
    GetExistingWindow(ClassName, [&](TForm *Form, bool &Cancel, bool &Result) {
        if (Matches(Form)) {
            Existing = Form;
            Cancel = true;
            Result = true;
        }
    });
    // Still null when no form matched, so the caller can go on to create one.
    if (!Existing)
        return false;
    BringToFrontExistingWindow(Existing);
    return true;
}
