#pragma once

#include <QString>

// The connection pass phrases in the settings file: AES-256-GCM under a random key kept in the
// key file beside the settings (mode 0600, made on first need), written as Base64. On Windows
// the machine's data protection did this; the key file is what keeps the protected texts
// bound to this workstation's installation.

// The protected form; an empty pass phrase stays empty. Raises when the key file cannot be made
// or is damaged (a new key would leave the stored pass phrases unreadable).
QString ClientSvcProtectPassphrase(const QString &PassPhrase);
// False when the text is not in the protected form or does not open with this key: such a text
// is a pass phrase an earlier version stored in the clear.
bool ClientSvcUnprotectPassphrase(const QString &Protected, QString &PassPhrase);
