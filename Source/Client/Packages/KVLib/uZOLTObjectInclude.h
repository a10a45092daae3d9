#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <functional>

// What a host gives a document-object editor: the texts of a printed page's header and
// footer lines, and word of every change.
class KVLIB_EXPORT IZOLTObjectEditorCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{4C4D0F74-D77C-4F74-A9FD-86C056B7127E}")
    virtual void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                           QString &Center, QString &RightSide) = 0;
    virtual void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                           QString &Center, QString &RightSide) = 0;
    virtual void OnModified(TObject *Sender) = 0;

protected:
    ~IZOLTObjectEditorCallback() override;
};

// A callback answered by functions, for hosts whose only wish is a header text and a change
// notice (the record editors' comments).
class KVLIB_EXPORT TZOLTObjectEditorCallbackEvents : public TInterfacedObject,
                                                     public IZOLTObjectEditorCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTObjectEditorCallback)

public:
    TZOLTObjectEditorCallbackEvents();
    ~TZOLTObjectEditorCallbackEvents() override;

    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *Sender) override;

    // The left text of the header and footer lines; empty: none.
    std::function<QString()> OnHeaderText;
    std::function<QString()> OnFooterText;
    std::function<void()> OnChange;
};
