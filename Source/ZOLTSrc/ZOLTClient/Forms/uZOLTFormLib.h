#pragma once

#include "KVLibGlobal.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;
class TForm;

// Centring windows and controls, the desktop's areas and help availability.
class KVLIB_EXPORT ZOLTFormLib {
public:
    ZOLTFormLib() = delete;

    // The application or the form names a help file.
    static bool IsHelpAvailable(const TForm *SomeForm);
    // From the control's parent up, the first form that is a window of its own (an MDI child
    // or a top-level form; a form placed in a control is passed by); nil when none.
    static TForm *GetParentForm(const QWidget *Control);
    // Centred on the parent form and kept on the screen; on the screen without a parent. A
    // missing child fails the assertion "CenterToForm: No child form passed.".
    static void CenterToForm(QWidget *ParentForm, TForm *ChildForm);
    static void CenterToScreen(TForm *ChildForm);
    // The screen without the task bar.
    static QRect DesktopWorkArea();
    // The client rectangle of the main window's MDI area.
    static QRect MainFormMDIRect();
    // (0, 0, screen width, screen height).
    static QRect ScreenRect();
    // Where the child's top-left goes to be centred in the parent (halves toward zero).
    static QPoint CenterRectInRect(const QRect &ParentRect, const QRect &ChildRect);
    static int GetRectWidth(const QRect &aRect) { return aRect.width(); }
    static int GetRectHeight(const QRect &aRect) { return aRect.height(); }
    // Moves the control so that it is centred in the rectangle of its parent's coordinates.
    static void CenterControlToRect(QWidget *Control, const QRect &SomeRect);
    // In the parent control's client area.
    static void CenterControlToControl(QWidget *Child, const QWidget *Parent);
    // In its own parent; raises "Child control must have parent control to center to: " and
    // the child's name when it has none.
    static void CenterControlToParent(QWidget *Child);
    // The first MDI child of the class that Matches is brought to front; false when none is.
    static bool BringExistingToFront(const QString &ClassName,
                                     const std::function<bool(TForm *)> &Matches);
};
