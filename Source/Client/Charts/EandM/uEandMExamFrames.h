#pragma once
// The examination frames of the E&M coder: one inspector tree of the elements of one exam type,
// its level rules and its documentation. The coder holds a frame only through IEMExam; the
// eleven frame classes are aliases over one generic frame, one per row of EMExamTypes().
#include "uZOLTFrame.h"

#include "RTL/Interfaces.h"

#include "uZOLTInterfacedObjects.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <span>

class TEandMItemList;
class TInspector;
class TInspectorRow;
class TZOLTFormHandler;
enum class TEandMListKind;

class IEMExamCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{2F2976A1-75B8-4D5D-B3F4-8E9AE245E445}")
    // Recalculates the whole suggestion.
    virtual void Recalc() = 0;
    // Appends one paragraph to the documentation.
    virtual void GenDocAddText(const QString &SomeText, bool IsHeader) = 0;
    // For message boxes modal to the coder.
    virtual TZOLTFormHandler *GetFormHandler() = 0;
};

class IEMExam : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9DAD3F97-2C1C-4269-B216-473ABE3478D8}")
    // 1 problem focused .. 4 comprehensive, 0 unknown.
    virtual int GetLevel(QString &Status, bool &Unknown) = 0;
    virtual void GenerateDocumentation() = 0;
    virtual void Init(IEMExamCallback *ACallback, QWidget *AParent) = 0;
    virtual void Reset() = 0;
    virtual bool HasChecks() = 0;
    virtual TObject *ExposeObject() = 0;
    // An unknown identifier is ignored.
    virtual void SetValue(const QString &UniqueID, bool Value) = 0;
    virtual bool GetValue(const QString &UniqueID) = 0;
};

enum class TEMExamKind {
    GeneralMS,
    Cardiovascular,
    ENT,
    Eyes,
    Genitourinary,
    HemaLymphImmune,
    Musculoskeletal,
    Neurological,
    Psychiatric,
    Respiratory,
    Skin,
};

enum class TEMExamRule { erSingleSystem, erGeneralMS, erMusculoskeletal, erSkin, erGenitourinary };

struct TEMExamType {
    TEMExamKind Kind;
    const char *ClassName;
    const char *Caption; // the coder's menu entry
    TEandMListKind List;
    TEMExamRule Rule;
    int DetailedFrom; // single-system rule only
    // The elements whose parent rows are the male and female branches; none: no branches.
    const char *MaleID;
    const char *FemaleID;
};

// In the coder's menu order.
std::span<const TEMExamType> EMExamTypes();
const TEMExamType &EMExamType(TEMExamKind Kind);

class TfraEandMExamBase : public TZOLTFrame, public IEMExam {
    KV_INTERFACES(TZOLTFrame, IEMExam)

public:
    ~TfraEandMExamBase() override;

    void AfterConstruction() override;
    virtual TEandMItemList *GetItemList() = 0;
    int GetLevel(QString &Status, bool &Unknown) override = 0;

    void GenerateDocumentation() override;
    void Init(IEMExamCallback *ACallback, QWidget *AParent) override;
    void Reset() override;
    bool HasChecks() override;
    TObject *ExposeObject() override { return this; }
    void SetValue(const QString &UniqueID, bool Value) override;
    bool GetValue(const QString &UniqueID) override;

    TInspector *insExam = nullptr;
    TInterfacePtr<IEMExamCallback> EandMCallback;

protected:
    explicit TfraEandMExamBase(TComponent *AOwner);
    virtual void EditChange(TInspectorRow *Row);
    // Post and recalculate.
    void BaseEditChange();

private:
    void BuildTree();
    void RowClick(TInspectorRow *Row);
    void BeforeExpand(TInspectorRow *Row);
};

// One exam type's frame: its element list, its rule and, where it has them, its gender branches.
class TfraEandMExam : public TfraEandMExamBase {
public:
    TfraEandMExam(TComponent *AOwner, TEMExamKind AKind);
    ~TfraEandMExam() override;

    const TEMExamType &ExamType() const { return FType; }
    TEandMItemList *GetItemList() override;
    int GetLevel(QString &Status, bool &Unknown) override;
    void BeforeDestruction() override;

protected:
    void EditChange(TInspectorRow *Row) override;

private:
    const TEMExamType &FType;
    std::unique_ptr<TEandMItemList> FItemList;
    bool FUpdating = false;
};

template <TEMExamKind K> class TfraEandMExamOf final : public TfraEandMExam {
public:
    explicit TfraEandMExamOf(TComponent *AOwner)
        : TfraEandMExam(AOwner, K) {}
};

using TfraEandMExamGeneralMS = TfraEandMExamOf<TEMExamKind::GeneralMS>;
using TfraEandMExamCardiovascular = TfraEandMExamOf<TEMExamKind::Cardiovascular>;
using TfraEandMExamENT = TfraEandMExamOf<TEMExamKind::ENT>;
using TfraEandMExamEyes = TfraEandMExamOf<TEMExamKind::Eyes>;
using TfraEandMExamGenitourinary = TfraEandMExamOf<TEMExamKind::Genitourinary>;
using TfraEandMExamHemaLymphImmune = TfraEandMExamOf<TEMExamKind::HemaLymphImmune>;
using TfraEandMExamMusculoskeletal = TfraEandMExamOf<TEMExamKind::Musculoskeletal>;
using TfraEandMExamNeurological = TfraEandMExamOf<TEMExamKind::Neurological>;
using TfraEandMExamPsychiatric = TfraEandMExamOf<TEMExamKind::Psychiatric>;
using TfraEandMExamRespiratory = TfraEandMExamOf<TEMExamKind::Respiratory>;
using TfraEandMExamSkin = TfraEandMExamOf<TEMExamKind::Skin>;

// A frame of that exam type, built; unowned.
TfraEandMExam *CreateEMExamFrame(TEMExamKind Kind);

// Holds a frame for the coder: releasing the last reference frees the frame.
class TEandMWrapper : public TZOLTInterfacedObject, public IEMExam {
    KV_INTERFACES(TZOLTInterfacedObject, IEMExam)

public:
    explicit TEandMWrapper(TEMExamKind ExamClass);
    ~TEandMWrapper() override;

    int GetLevel(QString &Status, bool &Unknown) override;
    void GenerateDocumentation() override;
    void Init(IEMExamCallback *ACallback, QWidget *AParent) override;
    void Reset() override;
    bool HasChecks() override;
    TObject *ExposeObject() override;
    void SetValue(const QString &UniqueID, bool Value) override;
    bool GetValue(const QString &UniqueID) override;

private:
    QPointer<TfraEandMExam> FFrame;
};
