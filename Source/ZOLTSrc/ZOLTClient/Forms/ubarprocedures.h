#pragma once

#include "KVLibGlobal.h"

#include <QRect>

class QAction;
class QWidget;

// When a bar item shows: always, never, or only while the bars are being customised.
enum class TBarItemVisible { ivNever, ivInCustomizing, ivAlways };

// Marks the form as active without activating its window: it paints as the active one while
// another window keeps the focus.
KVLIB_EXPORT void HactivateForm(QWidget *Form);
// The screen rectangle of the item's first button on a toolbar (menus do not count); false,
// Rect unchanged, when no toolbar shows it.
KVLIB_EXPORT bool GetBarItemRect(QAction *Item, QRect &Rect);
KVLIB_EXPORT TBarItemVisible BoolToBarVis(bool Value);
