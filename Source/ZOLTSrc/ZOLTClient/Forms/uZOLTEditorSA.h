#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorBase.h"

#include <QString>

// The base of editors whose record is one row of a dataset the caller already holds (the
// detail lists of a larger editor): no record of their own to start and no key of their own.
class KVLIB_EXPORT TfrmZOLTEditorSA : public TfrmZOLTEditorBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEditorSA, TfrmZOLTEditorBase)

public:
    explicit TfrmZOLTEditorSA(TComponent *AOwner);
    ~TfrmZOLTEditorSA() override;

    // The record's name, capitalised or in lower case; empty in the base. Answers kinds 3 and 4
    // when not empty.
    virtual QString NeedDataName(bool Capitalised);
    void NewRecord() override;
    QString PKValue() override;
    void FormNeedString(int Kind, QString &Text) override;
};
