/*
 * Builds the remote exceptions and gives the base class empty member streaming.
 */
#include "RO/Exceptions.h"

EROException::EROException(const QString &message)
    : Exception(message) {}

EROException::~EROException() = default;

// Nothing is streamed by default. A class with members overrides both, reading exactly what it
// writes.
void EROException::ReadException(TROSerializer &) {}
void EROException::WriteException(TROSerializer &) const {}

EROUnregisteredServerException::EROUnregisteredServerException(const QString &serverClassName,
                                                               const QString &serverMessage)
    : EROException(QStringLiteral("An exception of class %1 was raised on the server: %2")
                       .arg(serverClassName, serverMessage))
    , FServerClassName(serverClassName)
    , FServerMessage(serverMessage) {}

EROUnregisteredServerException::~EROUnregisteredServerException() = default;

EROTimeout::~EROTimeout() = default;

KV_DEFINE_EXCEPTION(EROSessionNotFound)
KV_DEFINE_EXCEPTION(EROEnvelopeNotFound)
