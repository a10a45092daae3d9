#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFlowDiagram.h"

#include "RTL/Objects.h"

class TZOLTDiagramBlock;
class TZOLTFlowDiagram;
class TZOLTWorkflowDesign;

// Runs a design: the diagram walks its blocks and asks here, at every decision block the
// design maps, whether to take the true exit. Action blocks run nothing.
class KVLIB_EXPORT TZOLTWorkflowDiagramExecute : public TObject {
public:
    // The design is required, not owned.
    explicit TZOLTWorkflowDiagramExecute(TZOLTWorkflowDesign *Design);
    ~TZOLTWorkflowDiagramExecute() override;

    void Execute();
    // True when the block's decision holds; false for a block the design does not map.
    bool DecisionStep(TZOLTDiagramBlock *Block);

private:
    void Unhook();

    TZOLTWorkflowDesign *FDesign;
};

// A workflow to run: checks itself first.
class KVLIB_EXPORT TZOLTWorkflow : public TObject {
public:
    void Execute();
    // Nothing yet.
    virtual void Validate();
};

// The shape codes of decisions in a stored diagram: dsBottomRight 1 ... dsLeftBottom 6.
KVLIB_EXPORT int ZOLTWorkflowDecisionShapeCode(TZOLTDecisionShape Shape);

// Would turn a diagram into stored properties ("Left" of each block, "Orientation" of each
// decision as its shape code); the stored form is not settled, so the property writers write
// nothing.
class KVLIB_EXPORT TZOLTWorkflowDiagramWriter : public TObject {
public:
    // Writes the diagram at once.
    explicit TZOLTWorkflowDiagramWriter(TZOLTFlowDiagram *Diagram);
    ~TZOLTWorkflowDiagramWriter() override;

protected:
    virtual void WriteInteger(const QString &Name, int Value);
    virtual void WriteFloat(const QString &Name, double Value);
    virtual void WriteBoolean(const QString &Name, bool Value);
    virtual void WriteString(const QString &Name, const QString &Value);

private:
    void WriteBlock(TZOLTDiagramBlock *Block);
};

class KVLIB_EXPORT TZOLTWorkflowDiagramReader : public TObject {
public:
    // Reads nothing yet.
    explicit TZOLTWorkflowDiagramReader(TZOLTFlowDiagram *Diagram);
    ~TZOLTWorkflowDiagramReader() override;
    // Raises "Invalid shape: <code>" outside 1..6.
    static TZOLTDecisionShape MapDecisionShape(int Code);
};
