#pragma once

class TLibraryServices;

// "RecallSvc" on the local server: the recall editor's row ("RecallEditor", by RECALLID, writing
// Recalls, the patient's names joined in and never written), a patient's recalls for the Central
// tab ("CentralTabAppointmentRecalls" by PATIENTID, with STARTDATE and ENDDATE bounding the
// target date; a null bound is open) and DeleteRecall.
//
// Rights: "Recalls", reads the view bit, the row's change its own bit, DeleteRecall the delete
// bit. Every change is announced as "Recalls" with the recall's patient as the related
// ("PATIENT", id).
namespace RecallServices {

void RegisterRecallSvc(TLibraryServices &library);

} // namespace RecallServices
