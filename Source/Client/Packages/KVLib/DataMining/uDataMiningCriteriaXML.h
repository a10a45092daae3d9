#pragma once

#include "KVLibGlobal.h"

#include <QByteArray>
#include <QString>

class TDataMiningCriteria;

// The criteria tree of the data-mining window as one XML document: what "E&xport" and
// "&Import" write and read, and what the saved sets and run headers hold (zipped) in the
// database. The window's tree is reached through the two interfaces below, so the document
// knows nothing of the tree control.

enum class TDataMiningCriteriaNodeKind {
    // An "AND" or "OR" node: its children are written.
    cnkBranch,
    // A node with a criteria object: its Name=Value lines are written.
    cnkCriteria,
    // Anything else (a criteria type no module registers): not written.
    cnkOther
};

class KVLIB_EXPORT IDataMiningCriteriaNode {
public:
    virtual ~IDataMiningCriteriaNode();

    virtual TDataMiningCriteriaNodeKind Kind() const = 0;
    virtual QString UniqueIdx() const = 0;
    virtual QString PlugInItemIdx() const = 0;
    virtual QString DisplayText() const = 0;
    // The criteria's string-list text.
    virtual QString CriteriaText() const = 0;
    virtual int ChildCount() const = 0;
    virtual IDataMiningCriteriaNode *Child(int Index) const = 0;
    // The node's criteria object, what mining hands to its criteria type; nullptr for a branch
    // and a criteria type no module registers.
    virtual TDataMiningCriteria *CriteriaObject() const { return nullptr; }
};

class KVLIB_EXPORT IDataMiningCriteriaTree {
public:
    virtual ~IDataMiningCriteriaTree();

    // The first top-level node: the one mined and written; nullptr for an empty tree.
    virtual IDataMiningCriteriaNode *RootNode() const = 0;
    // Empties the tree and the criteria list, adds no root and clears the modified flag.
    virtual void ClearCriteria() = 0;
    // A child of Parent, or a top-level node for nullptr. A criteria object is made and linked
    // when PlugInItemIdx names a loaded criteria item ("AND" and "OR" name none).
    virtual IDataMiningCriteriaNode *AddCriteriaNode(IDataMiningCriteriaNode *Parent,
                                                     const QString &PlugInItemIdx) = 0;
    virtual void SetUniqueIdx(IDataMiningCriteriaNode *Node, const QString &Value) = 0;
    virtual void SetDisplayText(IDataMiningCriteriaNode *Node, const QString &Value) = 0;
    // Only for a node that got a criteria object; the text is split at line breaks.
    virtual void SetCriteriaText(IDataMiningCriteriaNode *Node, const QString &Value) = 0;
    // Expands every node and updates the window's commands.
    virtual void CriteriaLoaded() = 0;
};

// The document's bytes: UTF-8 without byte-order mark, the declaration without encoding,
// then CR LF and the indented elements.
KVLIB_EXPORT QByteArray BuildCriteriaXML(const IDataMiningCriteriaTree &Tree);

// Rebuilds the tree from a document's bytes (encoding from a byte-order mark or the
// declaration, else UTF-8). A document that is not well-formed, declares a document type or
// nests CRITERIA more than 256 levels deep raises EZOLTXMLError before the tree is touched.
KVLIB_EXPORT void LoadCriteriaFromXML(const QByteArray &Data, IDataMiningCriteriaTree &Tree);
