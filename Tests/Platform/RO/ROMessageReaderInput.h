#pragma once

#include <QByteArray>
#include <QList>

// One input for the message reader, taken as a server and as a client take a message in: the
// dispatcher (with the test service and an envelope) must answer it with a readable message,
// and a client's reading may raise only the runtime's exceptions. Anything else (a crash, a
// sanitizer report, another exception) is a fault. Shared by the seeded random test and the
// fuzz target.
void ReadMessageInput(const QByteArray &input);

// Well-formed messages to start from: plain, deflated and enveloped requests and answers.
QList<QByteArray> MessageReaderSeeds();
