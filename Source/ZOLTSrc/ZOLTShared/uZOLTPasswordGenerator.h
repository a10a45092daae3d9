#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Strings.h"

#include <QString>

enum class TZOLTPasswordGeneratorAlphaCase { acUpperOnly, acLowerOnly, acMixedCase };

// Random passwords under a policy. Every draw and the shuffle come from the operating system's
// cryptographic generator, never from a seeded one. Letters that are easily mistaken (l, I and
// O) are left out of the letter pools.
class KVCORE_EXPORT TZOLTPasswordGenerator : public TObject {
public:
    TZOLTPasswordGenerator();
    ~TZOLTPasswordGenerator() override;

    // Checks the policy, then returns a password that is none of PastPasswords.
    QString GeneratePassword();
    // Raises Exception with the first rule the policy breaks.
    void CheckValidity() const;

    // Earlier passwords, the most recent first.
    TStringList PastPasswords;
    int ResultLength = 0;
    TZOLTPasswordGeneratorAlphaCase AlphaCase = TZOLTPasswordGeneratorAlphaCase::acUpperOnly;
    // Used with acMixedCase only.
    int RequiredNumLowerCaseChar = 0;
    int RequiredNumUpperCaseChar = 0;
    int RequiredNumNumericChar = 0;
    int RequiredNumSpecialChar = 0;
    QString ValidSpecialChars = QStringLiteral(";*&^%$#@!");
    // Above 0: no character of the new password is among that many first characters of the
    // most recent past password.
    int RequiredNumCharUniqueFromLastPassword = 0;
};
