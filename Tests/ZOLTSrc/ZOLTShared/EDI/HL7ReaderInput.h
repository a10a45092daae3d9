#pragma once

#include <QByteArray>
#include <QList>

// One input through the reader (every field, component and subcomponent decoded) and through
// both message classes: each reads whole or raises the format's own error; anything else (a
// crash, another exception) is a fault.
void ReadHL7Input(const QByteArray &Input);
// The hand-made corpus, as the inputs to start from.
QList<QByteArray> HL7ReaderSeeds();
QByteArray HL7Fixture(const QString &Name);
