/*
 * Hands its owner to QObject as parent and reports itself inactive.
 */
#include "uZOLTVistaThemeFix.h"

#include <QWidget>

TZOLTVistaThemeFix::TZOLTVistaThemeFix(QWidget *Owner)
    : QObject(Owner) {}

TZOLTVistaThemeFix::~TZOLTVistaThemeFix() = default;

bool TZOLTVistaThemeFix::Active() {
    return false;
}
