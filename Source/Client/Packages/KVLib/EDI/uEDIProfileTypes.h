#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

#include <QString>

class IEDIProfileSvc;
class QWidget;

// The item type of the EDI profile types: each item's index is its EDI data type ID, its title
// the type's name, its order its place in menus; its factory answers IEDIProfileType.
struct TEDIProfileConstsClient {
    static constexpr char PlugInTypeID[] = "F59159A6C8744305A46751529476EF02";
};

// What a profile type offers: its editor on a new profile or on an existing one.
class KVLIB_EXPORT IEDIProfileType : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3B22932C-4F67-44EF-B9A6-4D9ED4F80F04}")
    virtual void Add(QWidget *ParentForm) = 0;
    virtual void Edit(const QString &ID, QWidget *ParentForm) = 0;
};

// One profile type; no fields of its own.
class KVLIB_EXPORT TEDIProfileTypePlugInItem : public TZOLTPlugInItem {
public:
    TEDIProfileTypePlugInItem();
    ~TEDIProfileTypePlugInItem() override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;
};

// Opens the editor of the profile's type on it; nothing when no type of that ID answers.
KVLIB_EXPORT void EditEDIProfileMDI(const QString &ID, const QString &ProfileTypeID,
                                    QWidget *ParentForm);
// The delete permission and (with Verify) the question, then Delete on the service and message
// 217 with a TGUIDNotifier of the ID to every open form. False when the user declined.
KVLIB_EXPORT bool DeleteEDIProfile(IEDIProfileSvc &Svc, const QString &ID, QWidget *ParentForm,
                                   bool Verify);
