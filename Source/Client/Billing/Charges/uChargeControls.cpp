/*
 * Builds single captions, data-bound edit boxes and date pickers at given positions for the charge
 * pages, and reads on/off configuration items with a fallback value.
 */
#include "uChargeControls.h"

#include "uZOLTLogin.h"

#include "KelDBDatePicker.h"

#include "UI/DBCtrls.h"

#include "RTL/SysUtils.h"

#include <QLabel>

QLabel *ChargeCaption(QWidget *Parent, const QString &Title, int X, int Y, int Width) {
    auto *Label = new QLabel(Title, Parent);
    Label->setGeometry(X, Y, Width, 20);
    return Label;
}

TDBEdit *ChargeEdit(TComponent *Owner, QWidget *Parent, TDataSource *Source, const QString &Name,
                    const char *Field, const QRect &At, int MaxLength) {
    // Owner and Parent are separate roles: the component owner goes to the constructor, while the
    // Qt parent that shows the box is set afterwards.
    auto *Box = new TDBEdit(Owner);
    Box->SetName(Name);
    Box->setParent(Parent);
    Box->setGeometry(At);
    Box->SetDataSource(Source);
    Box->SetDataField(QLatin1String(Field));
    if (MaxLength > 0)
        Box->setMaxLength(MaxLength);
    return Box;
}

TKelDBDatePicker *ChargeDatePicker(TComponent *Owner, QWidget *Parent, TDataSource *Source,
                                   const char *Name, const char *Field, const QRect &At) {
    auto *Picker = new TKelDBDatePicker(Owner);
    Picker->SetName(QLatin1String(Name));
    Picker->setParent(Parent);
    Picker->setGeometry(At);
    Picker->SetDataSource(Source);
    Picker->SetDataField(QLatin1String(Field));
    return Picker;
}

bool ChargeConfigOn(const char *Name, bool Default) {
    try {
        return ZOLTConfigItemOn(QLatin1String(Name));
    } catch (const Exception &) {
        // A lookup that raises Exception yields Default, so a page can still be built; exceptions
        // of other types pass through to the caller.
        return Default;
    }
}
