#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IImageTemplateSvc;
class IZOLTObjMan;
class QImage;
class QString;
struct TKelvaRecordKind;

// The EMR server's image template service for one call: made, used and freed by its caller.
class TImageTemplateSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TImageTemplateSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TImageTemplateSvcClient(TComponent *AOwner = nullptr);
    ~TImageTemplateSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IImageTemplateSvc> ImageTemplateSvc;
};

// Image templates ("ImageTemplates") as a record kind of "ImageTemplateSvc": the editor's row
// and the manager's search. Each template's picture is a PNG in the object manager under the
// template's own ID, named by OBJMANID.
const TKelvaRecordKind &ImageTemplateRecordKind();

// The picture stored under ObjManID; a null image without an ID, an object manager or a stored
// picture.
QImage ImageTemplatePicture(IZOLTObjMan *ObjMan, const QString &ObjManID);
