/*
 * Passes each power event to its handler if the component is enabled and a handler is set.
 * QuerySuspend starts from consent, so with no handler the suspend may proceed.
 */
#include "uqnPowerControl.h"

TqnPowerControl::TqnPowerControl(QObject *Owner)
    : QObject(Owner) {}

TqnPowerControl::~TqnPowerControl() = default;

bool TqnPowerControl::QuerySuspend() {
    bool Deny = false;
    if (FEnabled && OnQuerySuspend)
        OnQuerySuspend(this, Deny);
    return !Deny;
}

void TqnPowerControl::Suspend() {
    if (FEnabled && OnSuspend)
        OnSuspend(this);
}

void TqnPowerControl::ResumeSuspend() {
    if (FEnabled && OnResumeSuspend)
        OnResumeSuspend(this);
}

void TqnPowerControl::ResumeCritical() {
    if (FEnabled && OnResumeCritical)
        OnResumeCritical(this);
}
