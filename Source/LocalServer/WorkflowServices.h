#pragma once

class TLocalServer;
class TZOLTWorkflowDefinition;
class TZOLTWorkflowDefinitionValidatorResults;
class TZOLTWorkflowAvailableObjects;

// "ZOLTWorkflowSvc" and the core library's copy "WorkflowSvc": the workflow records (table
// Workflows, data ID "ZOLTWORKFLOWITEM") and their definitions.
// - "WorkflowEditor": one record by WORKFLOWID; "WorkflowManager": every record, searched by
//   the client's where clause. WORKFLOWINACTIVE is "T" or "F".
// - GetAvailableObjects: the catalogue (below) as a component stream.
// - GetDefinition (WorkflowID): the stored definition, its ID and name those of the record; an
//   empty one (ID only) when none was stored.
// - SetDefinition: stores the definition under its WorkflowID, whose record must exist; needs
//   the edit right of "ZOLTWORKFLOWITEM".
// - ValidateDefinition: the checks of ValidateWorkflowDefinition as a result stream.
// - DeleteWorkflow (WorkflowID): the record and its definition; needs the delete right.
void RegisterWorkflowServices(TLocalServer &server);

// The building blocks the server offers, filled into Objects.
void FillWorkflowCatalogue(TZOLTWorkflowAvailableObjects &Objects);

// Errors: "NOTRIGGER" (no trigger), "DUPLICATEID" (two objects of one ID), "UNKNOWNOBJECT" (an
// object whose DefinitionID is not in the catalogue under its type), "MISSINGOBJECT" (a link to
// or from an ID no object has), "SELFLINK", "ENDPOINTOUTGOING" (a link leaving an end point),
// "TRIGGERINCOMING" (a link into a trigger). Warnings: "NOENDPOINT" (no end point), "NOLINKS"
// (an object no link touches). A link's issues carry its position in the list as LinkID.
void ValidateWorkflowDefinition(const TZOLTWorkflowDefinition &Definition,
                                const TZOLTWorkflowAvailableObjects &Catalogue,
                                TZOLTWorkflowDefinitionValidatorResults &Results);
