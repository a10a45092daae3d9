/*
 * Four selection frames differ only in the data ID they report; the rest of their behaviour comes
 * from TZOLTSelectDataFrame. Each DataID is also the key under which the .cpp registers a
 * permission and a data ID at library load, so a new frame needs an entry there as well as a class
 * here.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataFrame.h"

// The lookups of patient-related data the patient windows place, all with text keys.

// "PATIENTCLASS".
class KVLIB_EXPORT TPatientClassSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPatientClassSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TPatientClassSelectDataFrame(TComponent *AOwner);
    ~TPatientClassSelectDataFrame() override;
    QString DataID() const override;
    // Patient class keys such as "PATIENTCLASS" rows carry are text, so the frame must not present
    // them as integers; the three frames below answer the same.
    bool IsInteger() const override { return false; }
};

// "PATIENTREFERRALSOURCE".
class KVLIB_EXPORT TPatientReferralSourceSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPatientReferralSourceSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TPatientReferralSourceSelectDataFrame(TComponent *AOwner);
    ~TPatientReferralSourceSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// "LANGUAGE".
class KVLIB_EXPORT TLanguageSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TLanguageSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TLanguageSelectDataFrame(TComponent *AOwner);
    ~TLanguageSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// "EMPLOYERS".
class KVLIB_EXPORT TEmployerSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TEmployerSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TEmployerSelectDataFrame(TComponent *AOwner);
    ~TEmployerSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};
