/*
 * Runs a workflow design's diagram by giving the mapped decision blocks a handler, and converts
 * diagram data to and from its stored form. Execute installs the handlers, resolves the
 * expressions and starts the diagram; DecisionStep then answers for a block through the design's
 * decision map, and Unhook takes the handlers off at termination. The writer walks the blocks in
 * its constructor, and the shape code function and the reader's MapDecisionShape are inverses of
 * each other.
 */
#include "uZOLTWorkflowDiagramExecute.h"

#include "uZOLTFlowDiagram.h"
#include "uZOLTWorkflowDesign.h"

#include "RTL/SysUtils.h"

TZOLTWorkflowDiagramExecute::TZOLTWorkflowDiagramExecute(TZOLTWorkflowDesign *Design)
    : FDesign(Design) {
    if (!Design)
        throw Exception(QStringLiteral("The diagram executor needs its design"));
}

TZOLTWorkflowDiagramExecute::~TZOLTWorkflowDiagramExecute() {
    if (FDesign->Diagram() && !FDesign->Diagram()->Running())
        Unhook();
}

void TZOLTWorkflowDiagramExecute::Execute() {
    TZOLTFlowDiagram *Diagram = FDesign->Diagram();
    Diagram->OnStart = [] {};
    Diagram->OnTerminate = [this] { Unhook(); };
    TZOLTWorkflowDesignDecisionMap *Map = FDesign->DecisionMap();
    for (int I = 0; I < Map->Count(); ++I)
        Map->Keys(I)->OnExecute = [this](TZOLTDiagramBlock *Block) { return DecisionStep(Block); };
    // Expressions are resolved before Run because DecisionStep evaluates decisions while the
    // diagram is running.
    Map->ResolveExpressions();
    Diagram->Run();
}

bool TZOLTWorkflowDiagramExecute::DecisionStep(TZOLTDiagramBlock *Block) {
    if (!Block || Block->Kind() != TZOLTDiagramBlockKind::bkDecision)
        throw Exception(QStringLiteral("Only a decision block decides"));
    // Get may yield null for a block outside the map, so the pointer is tested before Evaluate and
    // such a block answers false.
    const TZOLTWorkflowDecision *Decision = FDesign->DecisionMap()->Get(Block);
    return Decision && Decision->Evaluate();
}

void TZOLTWorkflowDiagramExecute::Unhook() {
    TZOLTFlowDiagram *Diagram = FDesign->Diagram();
    Diagram->OnStart = nullptr;
    Diagram->OnTerminate = nullptr;
    TZOLTWorkflowDesignDecisionMap *Map = FDesign->DecisionMap();
    for (int I = 0; I < Map->Count(); ++I)
        Map->Keys(I)->OnExecute = nullptr;
}

void TZOLTWorkflow::Execute() {
    Validate();
}

void TZOLTWorkflow::Validate() {}

int ZOLTWorkflowDecisionShapeCode(TZOLTDecisionShape Shape) {
    // Stored codes start at 1 while the enum starts at 0: ordinal 2 is stored as 3, and
    // MapDecisionShape(3) gives ordinal 2 back.
    return int(Shape) + 1;
}

TZOLTWorkflowDiagramWriter::TZOLTWorkflowDiagramWriter(TZOLTFlowDiagram *Diagram) {
    if (!Diagram)
        return;
    for (const auto &Block : Diagram->Blocks())
        WriteBlock(Block.get());
}

TZOLTWorkflowDiagramWriter::~TZOLTWorkflowDiagramWriter() = default;

void TZOLTWorkflowDiagramWriter::WriteBlock(TZOLTDiagramBlock *Block) {
    WriteFloat(QStringLiteral("Left"), Block->BoundsRect().left());
    if (Block->Kind() == TZOLTDiagramBlockKind::bkDecision)
        WriteInteger(QStringLiteral("Orientation"), ZOLTWorkflowDecisionShapeCode(Block->Shape()));
}

void TZOLTWorkflowDiagramWriter::WriteInteger(const QString &, int) {}
void TZOLTWorkflowDiagramWriter::WriteFloat(const QString &, double) {}
void TZOLTWorkflowDiagramWriter::WriteBoolean(const QString &, bool) {}
void TZOLTWorkflowDiagramWriter::WriteString(const QString &, const QString &) {}

TZOLTWorkflowDiagramReader::TZOLTWorkflowDiagramReader(TZOLTFlowDiagram *) {}

TZOLTWorkflowDiagramReader::~TZOLTWorkflowDiagramReader() = default;

TZOLTDecisionShape TZOLTWorkflowDiagramReader::MapDecisionShape(int Code) {
    // The range is checked before the cast, since code 0 would become ordinal -1 and code 7
    // ordinal 6, neither of them a shape.
    if (Code < 1 || Code > 6)
        throw Exception(QStringLiteral("Invalid shape: ") + QString::number(Code));
    return TZOLTDecisionShape(Code - 1);
}
