/*
 * Binds the generic service client to "DropDownSvc" and hands out its typed interface, obtained
 * through Svc at each call.
 */
#include "uDropdownSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TDropdownSvcClient, TZOLTROSvcClientDataModule)

TDropdownSvcClient::TDropdownSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DropDownSvc")) {}

TDropdownSvcClient::~TDropdownSvcClient() = default;

TInterfacePtr<IDropDownSvc> TDropdownSvcClient::DropdownSvc() const {
    return Svc<IDropDownSvc>();
}
