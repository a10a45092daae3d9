#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class TComponent;
class TDataSource;
class TDBEdit;
class TKelDBDatePicker;

// The controls the charge editors build their pages from, placed where the page says.

QLabel *ChargeCaption(QWidget *Parent, const QString &Title, int X, int Y, int Width = 90);
// A box of the source's field; MaxLength 0 leaves the length free.
TDBEdit *ChargeEdit(TComponent *Owner, QWidget *Parent, TDataSource *Source, const QString &Name,
                    const char *Field, const QRect &At, int MaxLength = 0);
TKelDBDatePicker *ChargeDatePicker(TComponent *Owner, QWidget *Parent, TDataSource *Source,
                                   const char *Name, const char *Field, const QRect &At);
// The login's configuration item; Default while it is not registered.
bool ChargeConfigOn(const char *Name, bool Default);
