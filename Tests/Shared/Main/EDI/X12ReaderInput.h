#pragma once

#include <QByteArray>
#include <QList>

// One input through the reader and through the 271 class: either reads whole or raises the
// format's own error; anything else (a crash, another exception) is a fault.
void ReadX12Input(const QByteArray &Input);
// The valid fixtures, as the corpus to start from.
QList<QByteArray> X12ReaderSeeds();
