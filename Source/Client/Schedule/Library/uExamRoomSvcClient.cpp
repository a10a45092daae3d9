/*
 * Connects to ExamRoomSvc through the base module and holds its interface for the client's
 * lifetime.
 */
#include "uExamRoomSvcClient.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TExamRoomSvcClient, TZOLTROSvcClientDataModule)

TExamRoomSvcClient::TExamRoomSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ExamRoomSvc"))
    , ExamRoomSvc(Svc<IExamRoomSvc>()) {}

TExamRoomSvcClient::~TExamRoomSvcClient() {
    // Released before the base destructor runs.
    ExamRoomSvc.reset();
}
