#pragma once

#include "KVLibGlobal.h"
#include "uPatientInclude.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>

class QKeyEvent;
class QWidget;
class TObject;
class TZOLTFormHandler;

// What the Central window offers its tabs.
class KVLIB_EXPORT ICentral : public virtual IInterface {
public:
    KV_INTERFACE_ID("{F3C4CE54-CBB4-4228-92D7-E21AAA28B85B}")
    // The status bar's text and the progress (shown while above 0).
    virtual void UpdateStatus(const QString &Text, int Position) = 0;
    virtual void SetPatientID(std::int32_t ID) = 0;
    // The window's own form handler: a tab's modal windows go under it.
    virtual TZOLTFormHandler *GetFormHandler() = 0;
};

// A Central tab; it also offers the panel interface through which it places itself.
class KVLIB_EXPORT ICentralPlugInIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{41FCABAB-23EB-4C86-A631-0E64E7B41B7A}")
    virtual void Init(ICentral *Central) = 0;
    virtual void SetPatient(const PatientPassRec &Patient) = 0;
    // Any key but Escape; Key set to 0 when handled.
    virtual void CentralKeyDown(TObject *Sender, int &Key, Qt::KeyboardModifiers Shift) = 0;
    // While true the window keeps its group tab and stays open.
    virtual bool IsBusy() = 0;
};

// A tab-notification plug-in: told of each group tab made and focused.
class KVLIB_EXPORT ICentralTabNotification : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9BD03D29-2F35-49FE-8401-183E9992BA3D}")
    virtual void TabCreated(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) = 0;
    virtual void TabFocused(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) = 0;
};

// The item IDs OpenCentralToTab's tab numbers choose.
namespace CentralTabItems {
inline constexpr char Transactions[] = "5DB89E9B594348ACA54F449916681946";
inline constexpr char Appointments[] = "90C6639BC1F3410AA3EC77B04349BCDF";
inline constexpr char Summary[] = "3EEC8FE3CDFA478A935AED018C92DF64";
} // namespace CentralTabItems
