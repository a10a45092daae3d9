// Waiting in a test for what the event loop brings: timers, sockets, queued calls.

#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

// Runs the events until the condition holds or the time is up; says whether it holds.
inline bool WaitFor(const std::function<bool()> &Condition, int Milliseconds = 10000) {
    QDeadlineTimer Deadline(Milliseconds);
    while (!Condition() && !Deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Condition();
}
